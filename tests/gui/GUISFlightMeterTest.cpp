// The HUD: its bar, face, empty hearts and letters drawn from the player's
// values and read back from the back buffer; missing, foreign and destroyed
// pictures left out; GUISFM_SetVisible; and the HUD in the whole game.
#include "actors/PlayerTarrow.h"
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "graphics/Texture.h"
#include "graphics/VeskoAnimation.h"
#include "gui/GUIManager.h"
#include "gui/GUISFlightMeter.h"
#include "gui/GUISFlightMeterScript.h"
#include "gui/GUITestSupport.h"
#include "gui/ScreenGameSupport.h"
#include "scripting/DataLibrary.h"
#include "support/ScriptFixture.h"
#include "support/StderrCapture.h"
#include "world/EntityManager.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Picture
{
    const char* path;
    int w, h;
    Rgba colour;
};

const Rgba kGrey = {60, 60, 60, 255};
const Rgba kWhite = {255, 255, 255, 255};
const Rgba kRed = {255, 0, 0, 255};
const Rgba kBlue = {0, 0, 255, 255};
const Rgba kGreen = {0, 255, 0, 255};
const Rgba kYellow = {255, 255, 0, 255};
const Rgba kMagenta = {255, 0, 255, 255};
const Rgba kCyan = {0, 255, 255, 255};
const Rgba kBlack = {0, 0, 0, 255};

// One solid picture of each kind, the strip 240 by 28; on the 800 by 600
// test screen the HUD stands at (0, 152).
const Picture kPictures[] = {
    {"Root/Images/GUI/HUD/Main", 240, 28, kGrey},     {"Root/Images/GUI/HUD/EHeart", 10, 8, kBlue},
    {"Root/Images/GUI/HUD/FHeart", 10, 8, kRed},      {"Root/Images/GUI/HUD/DHappy", 16, 16, kGreen},
    {"Root/Images/GUI/HUD/DSad", 16, 16, kYellow},    {"Root/Images/GUI/HUD/DDown", 16, 16, kMagenta},
    {"Root/Images/GUI/HUD/Bar", 30, 4, kWhite},       {"Root/Images/Envelope/All/Letter", 6, 3, kCyan},
};

class FlightMeterDrawTest : public GUIDrawTest
{
protected:
    void SetUp() override
    {
        GUIDrawTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        EngineRecord* e = GetEngineRecord();
        e->dataLibrary = new DataLibrary();
        e->entityManager = new EntityManager();
        meter = new GUISFlightMeter();
        GetGUIManager()->AddObject("FlightMeter", meter);
        meter->MoveTo(0, 152);
    }
    void TearDown() override
    {
        EngineRecord* e = GetEngineRecord();
        delete e->guiManager;
        e->guiManager = nullptr;
        delete e->entityManager;
        e->entityManager = nullptr;
        delete e->dataLibrary;
        e->dataLibrary = nullptr;
        GUIDrawTest::TearDown();
    }

    // Stored as a script stores pictures: the library owns them.
    void Store(const Picture& picture)
    {
        std::vector<Rgba> pixels(static_cast<size_t>(picture.w * picture.h), picture.colour);
        Texture* texture = new Texture();
        texture->InitWithPixels(pixels.data(), picture.w, picture.h);
        GetDataLibrary()->AddPath(picture.path);
        GetDataLibrary()->AddEntry(picture.path, texture, DeleteTexture);
    }

    void StoreAll(const char* except = "")
    {
        for (const Picture& picture : kPictures)
            if (std::string(picture.path) != except) Store(picture);
    }

    void SetPlayer(float power, int health, int ammo)
    {
        PlayerTarrow* player = GetPlayer();
        player->flightPower = power;
        player->health = health;
        player->ammo = ammo;
    }

    static ::testing::AssertionResult Is(int x, int y, Rgba c) { return PixelIs(x, y, c.r, c.g, c.b); }

    GUISFlightMeter* meter = nullptr;
};
}

TEST_F(FlightMeterDrawTest, TheBarFaceHeartsAndLettersFollowThePlayer)
{
    StoreAll();
    meter->LoadImages();
    struct Row
    {
        float power;
        int health, ammo;
        // The first column past the bar, 43 + 30 p / 3 + 2; a full bar's
        // last two columns lie past the picture's edge, whose border is
        // clear.
        int barEnd;
        Rgba bar;
        Rgba face;
    };
    const Row rows[] = {
        {3.0f, 5, 5, 73, kWhite, kGreen},   {1.0f, 2, 0, 55, kWhite, kYellow}, {0.5f, 0, 3, 50, kRed, kMagenta},
        {0.0f, 4, 1, 45, kRed, kGrey},      {0.0f, 3, 2, 45, kRed, kGrey},     {2.0f, 1, 4, 65, kWhite, kMagenta},
    };
    for (const Row& row : rows)
    {
        SetPlayer(row.power, row.health, row.ammo);
        meter->Show();
        DrawGUI();
        std::string what = "p " + std::to_string(row.power) + ", health " + std::to_string(row.health);
        EXPECT_TRUE(Is(10, 175, kGrey)) << what << ": the strip";
        // The bar, at (43, 20) and 4 high.
        EXPECT_TRUE(Is(42, 173, kGrey)) << what;
        EXPECT_TRUE(Is(43, 172, row.bar)) << what;
        EXPECT_TRUE(Is(row.barEnd - 1, 175, row.bar)) << what;
        EXPECT_TRUE(Is(row.barEnd, 173, kGrey)) << what;
        EXPECT_TRUE(Is(44, 176, kGrey)) << what;
        // The face at (3, 3); none at health 3 or 4.
        EXPECT_TRUE(Is(4, 156, row.face)) << what;
        EXPECT_TRUE(Is(18, 170, row.face)) << what;
        // An empty heart at (25 + 14 i, 5) for each point lost.
        for (int i = 0; i < 5; i++)
        {
            bool lost = i >= row.health;
            EXPECT_TRUE(Is(26 + 14 * i, 158, lost ? kBlue : kGrey)) << what << ", heart " << i;
            EXPECT_TRUE(Is(34 + 14 * i, 164, lost ? kBlue : kGrey)) << what << ", heart " << i;
        }
        // A letter at (3 + 9 i, -3) for each carried: at x 3, 12, 21, 30, 39.
        for (int i = 0; i < 5; i++)
        {
            Rgba letter = i < row.ammo ? kCyan : kBlack;
            EXPECT_TRUE(Is(3 + 9 * i, 149, letter)) << what << ", letter " << i;
            EXPECT_TRUE(Is(8 + 9 * i, 151, letter)) << what << ", letter " << i;
            EXPECT_TRUE(Is(9 + 9 * i, 150, kBlack)) << what << ", letter " << i;
        }
    }
    EXPECT_EQ(GUISFlightMeter::BarWidth(30, 3), 32.0f);
    EXPECT_EQ(GUISFlightMeter::BarWidth(30, 0), 2.0f);

    // Hidden, nothing.
    meter->Hide();
    DrawGUI();
    EXPECT_TRUE(Is(10, 175, kBlack));
}

TEST_F(FlightMeterDrawTest, MissingForeignAndDestroyedPicturesAreLeftOut)
{
    // Nothing is drawn before the pictures are looked up.
    StoreAll("Root/Images/GUI/HUD/Bar");
    meter->Show();
    SetPlayer(3.0f, 2, 5);
    DrawGUI();
    EXPECT_TRUE(Is(10, 175, kBlack));

    // No bar picture, no bar; an animation where the strip should be is no
    // picture. The rest still draws.
    GetDataLibrary()->Purge("Root/Images/GUI/HUD/Main");
    VeskoAnimation* animation = new VeskoAnimation();
    GetDataLibrary()->AddEntry("Root/Images/GUI/HUD/Main", animation, DeleteVeskoAnimation);
    {
        StderrCapture err;
        meter->LoadImages();
    }
    EXPECT_EQ(meter->GetImage(GUISFlightMeter::kBar), nullptr);
    EXPECT_EQ(meter->GetImage(GUISFlightMeter::kMain), nullptr);
    DrawGUI();
    EXPECT_TRUE(Is(10, 175, kBlack));
    EXPECT_TRUE(Is(50, 173, kBlack));
    EXPECT_TRUE(Is(4, 156, kYellow));
    EXPECT_TRUE(Is(26 + 14 * 4, 158, kBlue));
    EXPECT_TRUE(Is(3, 149, kCyan));

    // A picture a script destroys is forgotten and not drawn.
    GetDataLibrary()->Purge("Root/Images/GUI/HUD/EHeart");
    GetDataLibrary()->Purge("Root/Images/Envelope/All/Letter");
    EXPECT_EQ(meter->GetImage(GUISFlightMeter::kEmptyHeart), nullptr);
    DrawGUI();
    EXPECT_TRUE(Is(26 + 14 * 4, 158, kBlack));
    EXPECT_TRUE(Is(3, 149, kBlack));
    EXPECT_TRUE(Is(4, 156, kYellow));

    // Looked up once only.
    Store(kPictures[6]);
    meter->LoadImages();
    EXPECT_EQ(meter->GetImage(GUISFlightMeter::kBar), nullptr);
}

namespace
{
class FlightMeterScriptTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        GetEngineRecord()->guiManager = new GUIManager();
        RegisterGUISFlightMeterScriptFunctions(L());
    }
};
}

TEST_F(FlightMeterScriptTest, SetVisibleTakesTheLuaTruthOfItsFirstArgument)
{
    // Before the HUD is made (as from the start-up script): nothing at all.
    {
        StderrCapture err;
        EXPECT_TRUE(Run("GUISFM_SetVisible(true)"));
        GetGUIManager()->ShowFlightMeter();
        EXPECT_EQ(err.Text(), "");
    }
    GUISFlightMeter* meter = new GUISFlightMeter();
    GetGUIManager()->AddObject("FlightMeter", meter);
    meter->Hide();
    GetGUIManager()->ShowFlightMeter();
    EXPECT_TRUE(meter->IsVisible());
    meter->Hide();
    struct Row
    {
        const char* call;
        bool visible;
        const char* message;
    };
    const Row rows[] = {
        {"GUISFM_SetVisible(true)", true, ""},
        {"GUISFM_SetVisible(false)", false, ""},
        {"GUISFM_SetVisible(0)", true, ""},
        {"GUISFM_SetVisible(nil)", false, ""},
        {"GUISFM_SetVisible('no', false)", true, ""},
        {"GUISFM_SetVisible()", true, "GUISFM_SetVisible: Failed, invalid argument list\n"},
    };
    for (const Row& row : rows)
    {
        StderrCapture err;
        EXPECT_TRUE(Run(row.call));
        EXPECT_EQ(meter->IsVisible(), row.visible) << row.call;
        EXPECT_EQ(err.Text(), row.message) << row.call;
    }
    EXPECT_EQ(GetFlightMeter(), meter);
}

namespace
{
// The HUD's strip is a red picture from a lump file, stored by the start-up
// script, which also asks for the HUD before it exists.
class FlightMeterGameTest : public ScreenGameTest
{
protected:
    void WriteGame()
    {
        ASSERT_TRUE(WritePicture("main.png", 240, 28, [](int, int) { return FixturePixel{255, 0, 0, 255}; }));
        ASSERT_TRUE(WritePicture("back.png", 16, 16, [](int, int) { return FixturePixel{0, 0, 90, 255}; }));
        ASSERT_TRUE(WritePicture("clip.png", 16, 16, [](int, int) { return FixturePixel{255, 255, 255, 255}; }));
        Write("Data/Graphics/Readme.txt", "pictures\n");
        Write("Data/Maps/Readme.txt", "maps\n");
        ASSERT_TRUE(MakeLumpFile("Data/Graphics/HUD.vlf --image GUI/HUD/Main main.png"));
        ASSERT_TRUE(MakeLumpFile("Data/Maps/Field.vlf --map-back back.png --map-clip clip.png --chunk 8x8"));
        Write("Data/Scripts/Startup.lua", std::string(kRegisterAudio) +
                                              "GUISFM_SetVisible(true)\n"
                                              "VLF_Open('Data/Graphics/HUD.vlf')\n"
                                              "DL_AddPath('Root/Images/GUI/HUD/')\n"
                                              "DL_ExtractBitmap('GUI/HUD/Main', 'Root/Images/GUI/HUD/Main')\n");
    }

    bool Red(FixturePixel p) { return p.r > 200 && p.g < 50 && p.b < 50; }
};
}

TEST_F(FlightMeterGameTest, StartUpMakesTheHiddenHUDAndEveryMapLoadShowsIt)
{
    WriteGame();
    ASSERT_TRUE(Boot());
    GUISFlightMeter* meter = GetFlightMeter();
    ASSERT_NE(meter, nullptr);
    EXPECT_FALSE(meter->GetOwnVisible());
    EXPECT_EQ(meter->GetLeft(), 0.0f);
    EXPECT_EQ(meter->GetTop(), 152.0f);
    EXPECT_TRUE(meter->AreImagesLoaded());
    EXPECT_NE(meter->GetImage(GUISFlightMeter::kMain), nullptr);
    EXPECT_EQ(meter->GetImage(GUISFlightMeter::kBar), nullptr);

    GameGear_Install();
    GetGUIManager()->FindObject("LevelSelect")->Hide();
    ASSERT_TRUE(GetMapManager()->LoadMapFile("Field"));
    EXPECT_TRUE(meter->IsVisible());
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(Red(LogicalPixel(120, 170)));
    EXPECT_FALSE(Red(LogicalPixel(120, 140)));

    // Hidden by a script until the next load.
    ASSERT_TRUE(RunLua("GUISFM_SetVisible(false)"));
    ASSERT_TRUE(Frame());
    EXPECT_FALSE(Red(LogicalPixel(120, 170)));
    ASSERT_TRUE(GetMapManager()->LoadMapFile("Field"));
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(Red(LogicalPixel(120, 170)));
}
