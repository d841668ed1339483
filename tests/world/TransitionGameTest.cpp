// Screen transitions in the whole game: a level chosen in the level select
// fades the last picture shown to black, loads the map in the game gear and
// fades the live picture back in; while it fades out or executes, the world
// rests.
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "gui/GUIButton.h"
#include "gui/GUIExec_ShowHideObject.h"
#include "gui/GUIImage.h"
#include "gui/GUIManager.h"
#include "gui/GUITestSupport.h"
#include "support/GameFixture.h"
#include "world/EntityManager.h"
#include "world/MapManager.h"
#include "world/RootExecutor.h"
#include "world/TransitionManager.h"
#include "world/WorldTestSupport.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

class TransitionGameTest : public GameFixture
{
protected:
    // Every pixel of the last frame.
    std::vector<FixturePixel> Picture() const
    {
        std::vector<FixturePixel> pixels;
        for (int y = 0; y < FrameHeight(); y++)
            for (int x = 0; x < FrameWidth(); x++) pixels.push_back(PixelAt(x, y));
        return pixels;
    }

    bool HasLine(const std::vector<std::string>& lines, const std::string& text)
    {
        for (const std::string& line : lines)
            if (line == text) return true;
        return false;
    }

    Log log;
};

bool Same(const std::vector<FixturePixel>& a, const std::vector<FixturePixel>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) return false;
    return true;
}
}

TEST_F(TransitionGameTest, ALevelChosenFadesTheLastPictureToBlackAndTheGameInAgain)
{
    auto solid = [](uint8_t r, uint8_t g, uint8_t b) {
        return [=](int, int) { return FixturePixel{r, g, b, 255}; };
    };
    ASSERT_TRUE(WritePicture("Data/Graphics/List.png", 40, 30, solid(200, 100, 50)));
    ASSERT_TRUE(WritePicture("Data/Graphics/Hud.png", 40, 30, solid(50, 100, 200)));
    ASSERT_TRUE(WritePicture("back.png", 16, 16, solid(90, 90, 90)));
    ASSERT_TRUE(WritePicture("clip.png", 16, 16, solid(255, 255, 255)));
    Write("Data/Maps/Readme.txt", "maps\n");
    ASSERT_TRUE(MakeLumpFile("Data/Maps/Tiny.vlf --map-back back.png --map-clip clip.png --chunk 8x8"));
    Write("Data/Scripts/Startup.lua", "DL_AddPath('Root/Images/Test/All/')\n"
                                      "DL_LoadBitmap('Data/Graphics/List.png', 'Root/Images/Test/All/List')\n"
                                      "DL_LoadBitmap('Data/Graphics/Hud.png', 'Root/Images/Test/All/Hud')\n");
    ASSERT_TRUE(Boot());
    EngineRecord* e = GetEngineRecord();
    GUIManager* gui = GetGUIManager();
    TransitionManager* tm = GetTransitionManager();
    // The game's own level select would cover the pictures with its first
    // page's fade.
    gui->FindObject("LevelSelect")->Hide();

    // A list that the click hides, as the level list is hidden, a picture
    // that stays, and the row's button with the level list's executors.
    GUIImage* list = new GUIImage();
    list->SetImage("Root/Images/Test/All/List");
    list->MoveTo(30, 30);
    gui->AddObject("List", list);
    GUIImage* hud = new GUIImage();
    hud->SetImage("Root/Images/Test/All/Hud");
    hud->MoveTo(150, 30);
    gui->AddObject("Hud", hud);
    GUIButton* row = new GUIButton();
    row->SetRect(100, 100, 140, 130);
    gui->AddObject("Row", row);
    TransExec_AnyToMap toMap;
    toMap.SetMap("Tiny");
    TransExec_CauseTransition cause;
    cause.SetNextExecutor(&toMap);
    cause.SetSpeeds(1.0f / 30.0f, 0.0f);
    GUIExec_ShowHideObject hideList;
    hideList.SetObject("List");
    hideList.SetShow(false);
    row->AddExecutor(&cause, true);
    row->AddExecutor(&hideList, true);

    // Logical (40, 40) in the list and (160, 40) in the picture are window
    // (133, 133) and (533, 133).
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(Frame());
    ASSERT_EQ(PixelAt(133, 133).r, 200);
    ASSERT_EQ(PixelAt(533, 133).b, 200);
    std::vector<FixturePixel> shown = Picture();

    // Window (400, 383) is logical (120, 114), over the row.
    Click(400, 383);
    EXPECT_EQ(tm->GetState(), TRANSITION_GRAB);
    EXPECT_FALSE(list->IsVisible());

    // The first frame freezes the picture last shown, list and all, though
    // this frame no longer draws the list.
    ASSERT_TRUE(Frame());
    EXPECT_EQ(tm->GetState(), TRANSITION_FADE_OUT);
    EXPECT_TRUE(Same(Picture(), shown));

    // It darkens by 1/30 a tick and is black at the 30th.
    for (int tick = 1; tick < 30; tick++)
    {
        ASSERT_TRUE(Frame());
        ASSERT_EQ(tm->GetState(), TRANSITION_FADE_OUT) << tick;
        EXPECT_NEAR(PixelAt(133, 133).r, 200 * (1.0f - tick / 30.0f), 2) << tick;
        EXPECT_NEAR(PixelAt(533, 133).b, 200 * (1.0f - tick / 30.0f), 2) << tick;
    }
    ASSERT_TRUE(Frame());
    EXPECT_EQ(tm->GetState(), TRANSITION_EXECUTE);
    EXPECT_EQ(PixelAt(533, 133).b, 0);
    EXPECT_FALSE(HasLine(NewErrorLines(), "Executed any to level Tiny"));

    // The next tick loads the map and enters the game gear, which draws the
    // frame of that same iteration.
    int frames = FramesDrawn();
    Tick();
    EXPECT_TRUE(HasLine(NewErrorLines(), "Executed any to level Tiny"));
    EXPECT_EQ(FramesDrawn(), frames + 1);
    EXPECT_EQ(e->renderHandler, GameGear_Render);
    EXPECT_EQ(tm->GetState(), TRANSITION_FADE_IN);
    EXPECT_STREQ(GetMapManager()->GetMapName(), "Tiny");
    EXPECT_TRUE(GetMapManager()->IsLevelLoaded());
    EXPECT_EQ(PixelAt(533, 133).b, 0);

    // The live picture fades in by 0.1 a tick; then one tick cleans up.
    unsigned picture = tm->GetTexture();
    ASSERT_NE(picture, 0u);
    for (int tick = 1; tick <= 10; tick++)
    {
        ASSERT_TRUE(Frame());
        EXPECT_NEAR(PixelAt(533, 133).b, 200 * (tick / 10.0f), 2) << tick;
        EXPECT_EQ(PixelAt(133, 133).r, 0) << tick;
    }
    EXPECT_EQ(tm->GetState(), TRANSITION_CLEAN_UP);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(tm->GetState(), TRANSITION_IDLE);
    EXPECT_EQ(tm->GetTexture(), 0u);
    EXPECT_EQ(glIsTexture(picture), GL_FALSE);
    EXPECT_EQ(PixelAt(533, 133).b, 200);
}

TEST_F(TransitionGameTest, WhileItFadesOutOrExecutesTheWorldRestsAndOnlyTheTransitionDraws)
{
    ASSERT_TRUE(Boot());
    GameGear_Install();
    GetEntityManager()->AddEntity("A", new ProbeEntity(&log, "A"), DeleteRootObject);
    RecordingExecutor executor(&log, "exec");
    TransitionManager* tm = GetTransitionManager();
    tm->SetFadeSpeeds(0.5f, 0.5f);
    tm->Begin(&executor, false);
    for (int i = 0; i < 5; i++) ASSERT_TRUE(Frame());
    // Grab (the world runs), two ticks of fading out, execute (the tick
    // rests, its frame draws again), fading in.
    EXPECT_EQ(log, Log({"A", "draw A", "exec", "draw A", "A", "draw A"}));
    executor.log = nullptr;
}
