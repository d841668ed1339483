// The actors' drawing read back from the back buffer: the Skitterling's
// colour schemes through the palette-swap program, the bat at half size,
// the frames the small enemies choose and how they mirror them, the
// spider's thread with its cut last piece, the water strip's tiles, and the
// platform's frame that only a render script shows.
#include "actors/Frog.h"
#include "actors/Gloomwing.h"
#include "actors/Hydra.h"
#include "actors/Lizard.h"
#include "actors/Platform.h"
#include "actors/PlayerTarrow.h"
#include "actors/Skitterling.h"
#include "actors/Spider.h"
#include "actors/WaterZone.h"
#include "core/OptionsManager.h"
#include "engine/EngineRecord.h"
#include "graphics/DisplayManager.h"
#include "graphics/DrawFixture.h"
#include "graphics/Texture.h"
#include "graphics/TextureUpload.h"
#include "graphics/VeskoAnimation.h"
#include "scripting/DataLibrary.h"
#include "scripting/LuaManager.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "world/CameraManager.h"
#include "world/EntityManager.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace
{
struct Rgb
{
    unsigned char r, g, b;
};

const Rgb kSource[3] = {{50, 77, 154}, {62, 94, 187}, {97, 123, 203}};
const Rgb kRed = {255, 0, 0}, kGreen = {0, 255, 0}, kBlue = {0, 0, 255}, kWhite = {255, 255, 255},
          kYellow = {255, 255, 0}, kCyan = {0, 255, 255}, kBlack = {0, 0, 0};
const Rgb kSix[6] = {kRed, kGreen, kBlue, kWhite, kYellow, kCyan};

class ActorDrawTest : public DrawTest
{
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        EngineRecord* e = GetEngineRecord();
        e->dataLibrary = new DataLibrary();
        e->cameraManager = new CameraManager();
        e->luaManager = new LuaManager();
        e->entityManager = new EntityManager();
    }

    // A picture of one colour, or of two: `second` fills the texels from
    // column `split` (rows from `splitRow`) on.
    Texture* Picture(const std::string& path, int w, int h, Rgb first, Rgb second = kBlack, int split = 1000,
                     int splitRow = 0)
    {
        std::vector<unsigned char> texels;
        for (int y = 0; y < h; y++)
        {
            for (int x = 0; x < w; x++)
            {
                Rgb c = (x >= split && y >= splitRow) ? second : first;
                texels.insert(texels.end(), {c.r, c.g, c.b, 255});
            }
        }
        Texture* texture = new Texture();
        texture->InitWithGLTexture(CreateTexture(texels.data(), w, h));
        DataLibrary* library = GetDataLibrary();
        library->AddPath(path.c_str());
        library->AddEntry(path.c_str(), texture, DeleteTexture);
        return texture;
    }

    // Scripts define the option; the test's own value outlives the manager.
    bool showHitboxes = false;

    static ::testing::AssertionResult Is(int x, int y, Rgb c) { return PixelIs(x, y, c.r, c.g, c.b); }
    void Clear()
    {
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1, 1, 1, 1);
    }
};
}

TEST_F(ActorDrawTest, AHoveringSkitterlingWearsItsColourSchemeThroughTheSwap)
{
    char* cwd = get_current_dir_name();
    std::string saved = cwd ? cwd : ".";
    free(cwd);
    // The shader sources live with the game data.
    ASSERT_EQ(chdir(PELLU_SOURCE_DIR "/game"), 0);
    {
        StderrCapture quiet;
        GetDisplayManager()->RegisterShaders();
    }
    ASSERT_EQ(chdir(saved.c_str()), 0);
    Skitterling::InitPaletteTable();
    // Source colour 0 on the left, 2 on the right.
    for (int i = 0; i < 4; i++)
        Picture("Root/Images/Entities/Skitterling|Anim/" + std::to_string(i), 20, 10, kSource[0], kSource[2], 10);
    Texture* plain = Picture("Root/Images/Plain/All/Plain", 4, 4, kSource[0]);

    struct Row
    {
        int variant;
        Rgb left, right;
    };
    const Row rows[] = {
        {3, {4, 157, 208}, {47, 200, 251}},
        {7, {20, 22, 22}, {62, 66, 66}},
        {0, {154, 50, 50}, {203, 97, 97}},
        {-1, kSource[0], kSource[2]},
    };
    for (const Row& row : rows)
    {
        Clear();
        Skitterling s;
        s.SetPosition(100, 100);
        s.SetColorVariant(row.variant);
        s.SetTickCounter(0);
        s.Render();
        // Drawn from (98, 90): the box's corner and the offset (-2, -10).
        EXPECT_TRUE(Is(99, 95, row.left)) << row.variant;
        EXPECT_TRUE(Is(116, 95, row.right)) << row.variant;
        EXPECT_TRUE(Is(97, 95, kBlack)) << row.variant;
        EXPECT_TRUE(Is(99, 100, kBlack)) << row.variant;
        // The program is stopped afterwards.
        plain->DrawAt(300, 300);
        EXPECT_TRUE(Is(301, 301, kSource[0])) << row.variant;
    }

    // A bat keeps its own colours and is drawn at half size.
    Skitterling::batFlag = true;
    for (int i = 0; i < 6; i++) Picture("Root/Images/Bat/All/Bat" + std::to_string(i), 20, 10, kSource[0]);
    Clear();
    Skitterling bat;
    bat.SetPosition(200, 100);
    bat.SetColorVariant(3);
    bat.SetTickCounter(0);
    bat.Render();
    // From (193, 97), 10 by 5.
    EXPECT_TRUE(Is(193, 97, kSource[0]));
    EXPECT_TRUE(Is(202, 101, kSource[0]));
    EXPECT_TRUE(Is(203, 99, kBlack));
    EXPECT_TRUE(Is(195, 102, kBlack));
}

TEST_F(ActorDrawTest, EachEnemyDrawsTheFrameOfItsCounterMirroredAsItFaces)
{
    for (int i = 0; i < 4; i++)
        Picture("Root/Images/Entities/Skitterling|Anim/" + std::to_string(i), 4, 4, kSix[i]);
    for (int i = 0; i < 6; i++) Picture("Root/Images/Bat/All/Bat" + std::to_string(i), 4, 4, kSix[i]);
    for (int i = 0; i < 4; i++) Picture("Root/Images/Entities/Spider|Anim/" + std::to_string(i), 4, 4, kSix[i]);

    Clear();
    Skitterling hover;
    hover.SetColorVariant(-1);
    hover.SetPosition(100, 100);
    // Frame (counter / 5) mod 4.
    hover.SetTickCounter(27);
    hover.Render();
    EXPECT_TRUE(Is(99, 91, kSix[1]));
    Skitterling::batFlag = true;
    Skitterling bat;
    bat.SetPosition(200, 100);
    // Frame (counter / 5) mod 6: the sixth picture.
    bat.SetTickCounter(29);
    bat.Render();
    EXPECT_TRUE(Is(193, 97, kSix[5]));
    // An idle spider shows frame 1.
    Spider spider;
    spider.SetPosition(300, 100);
    spider.Render();
    EXPECT_TRUE(Is(297, 97, kSix[1]));

    // Frog and lizard face left at first: mirrored. A beaten one is drawn
    // upside down. Each picture is red on its left half, green on its right,
    // and its upper rows blue where they are drawn upright.
    for (int i = 0; i < 5; i++) Picture("Root/Images/Frog/All/Frog" + std::to_string(i), 20, 20, kRed, kGreen, 10);
    for (int i = 0; i < 4; i++)
        Picture("Root/Images/Lizard/All/Lizard" + std::to_string(i), 34, 12, kRed, kGreen, 17);
    Clear();
    Frog frog;
    frog.SetPosition(100, 200);
    frog.Render();
    // From (98, 192), 20 by 20: mirrored, green on the left.
    EXPECT_TRUE(Is(99, 200, kGreen));
    EXPECT_TRUE(Is(116, 200, kRed));
    Lizard lizard;
    lizard.SetPosition(200, 200);
    lizard.Render();
    EXPECT_TRUE(Is(197, 200, kGreen));
    EXPECT_TRUE(Is(228, 200, kRed));

    // Upside down: a picture whose upper rows (drawn upright) are blue.
    GetDataLibrary()->Purge("Root/Images/Lizard/All/Lizard0");
    Picture("Root/Images/Lizard/All/Lizard0", 34, 12, kRed, kBlue, 0, 6);
    Lizard beaten;
    beaten.SetPosition(300, 200);
    Clear();
    beaten.Render();
    EXPECT_TRUE(Is(310, 198, kBlue));
    EXPECT_TRUE(Is(310, 206, kRed));
    beaten.OnStomped();
    Clear();
    beaten.Render();
    EXPECT_TRUE(Is(310, 198, kRed));
    EXPECT_TRUE(Is(310, 206, kBlue));
}

TEST_F(ActorDrawTest, TheSpidersThreadIsStackedAndItsLastPieceCut)
{
    Picture("Root/Images/Entities/Spider|Anim/1", 2, 2, kWhite);
    // A thread picture 4 wide and 8 high: its first four rows of texels red,
    // the rest green.
    Picture("Root/Images/Entities/Spiderweb|Anim/0", 4, 8, kRed, kGreen, 0, 4);
    Spider spider;
    spider.SetPosition(100, 22);
    Clear();
    spider.Render();
    // Idle: no thread. The spider from (96, 18).
    EXPECT_TRUE(Is(97, 19, kWhite));
    EXPECT_TRUE(Is(107, 30, kBlack));

    // Woken with its top at 22, then down to 60 as its climb would take it.
    GetPlayer()->SetPositionAutoCenter(100.5f, 0, 0);
    spider.Update();
    ASSERT_TRUE(spider.IsActive());
    spider.SetPosition(100, 60);
    Clear();
    spider.Render();
    EXPECT_TRUE(Is(97, 57, kWhite));
    // Centred on the spider (108) less half the picture's width: 106 to
    // 110. Whole pieces from 22 while the spider's top less 8 is below them:
    // at 22, 30, 38 and 46, each drawn upright (green over red).
    EXPECT_TRUE(Is(106, 23, kGreen));
    EXPECT_TRUE(Is(109, 29, kRed));
    EXPECT_TRUE(Is(107, 47, kGreen));
    EXPECT_TRUE(Is(107, 53, kRed));
    EXPECT_TRUE(Is(107, 21, kBlack));
    EXPECT_TRUE(Is(105, 40, kBlack));
    EXPECT_TRUE(Is(110, 40, kBlack));
    // The last piece, 54 to 60, shows the picture's first six rows of eight
    // from the top: cut at three quarters, not squeezed.
    EXPECT_TRUE(Is(107, 54, kRed));
    EXPECT_TRUE(Is(107, 57, kRed));
    EXPECT_TRUE(Is(107, 59, kGreen));
    EXPECT_TRUE(Is(107, 61, kBlack));

    // Beaten, it hangs on no thread.
    spider.OnStomped();
    Clear();
    spider.Render();
    EXPECT_TRUE(Is(107, 30, kBlack));

    // A thread picture a script destroys is let go; one without height draws
    // nothing, rather than never reaching the spider.
    Spider other;
    other.SetPosition(100, 22);
    other.Update();
    ASSERT_TRUE(other.IsActive());
    GetDataLibrary()->Purge("Root/Images/Entities/Spiderweb|Anim/0");
    other.SetPosition(100, 60);
    Clear();
    other.Render();
    EXPECT_TRUE(Is(107, 30, kBlack));
    Texture* flat = new Texture();
    flat->SetSize(4, 0);
    GetDataLibrary()->AddEntry("Root/Images/Entities/Spiderweb|Anim/0", flat, DeleteTexture);
    Spider third;
    third.SetPosition(100, 22);
    third.Update();
    third.SetPosition(100, 60);
    Clear();
    third.Render();
    EXPECT_TRUE(Is(97, 57, kWhite));
    EXPECT_TRUE(Is(107, 30, kBlack));
}

TEST_F(ActorDrawTest, ABossBlinksAfterALetterMirrorsAsItFliesAndTheHydraStandsOnItsNeck)
{
    for (int i = 0; i < 4; i++)
        Picture("Root/Images/Characters/Gloomwing|Flap/" + std::to_string(i), 20, 20, kRed, kGreen, 10);
    Gloomwing wing;
    wing.SetPosition(100, 100);
    // From (93, 95): mirrored while it flies left, green on the left.
    Clear();
    wing.Render();
    EXPECT_TRUE(Is(95, 100, kGreen));
    EXPECT_TRUE(Is(110, 100, kRed));
    wing.SetMovingLeft(false);
    Clear();
    wing.Render();
    EXPECT_TRUE(Is(95, 100, kRed));
    EXPECT_TRUE(Is(110, 100, kGreen));
    // A letter: shown on hit ticks 1 and 2, not on 3 to 5, again on 6.
    wing.OnShot();
    std::vector<bool> shown;
    for (int t = 1; t <= 6; t++)
    {
        Clear();
        wing.Render();
        // It flies on: looked at inside its current box.
        int x = static_cast<int>(wing.GetBox().left) - 4, y = static_cast<int>(wing.GetBox().top) + 5;
        shown.push_back(!PixelIs(x, y, 0, 0, 0));
        wing.Update();
    }
    EXPECT_EQ(shown, std::vector<bool>({true, true, false, false, false, true}));

    // The neck, a piece every 12 rows from the head's top + 10 while above
    // the surface at 180, 17 to the right of its left edge, behind the head.
    Picture("Root/Images/Hydra/All/HydraNeck", 4, 12, kBlue);
    Picture("Root/Images/Hydra/All/Hydra0", 50, 20, kWhite);
    Hydra hydra;
    hydra.SetPosition(100, 120);
    Clear();
    hydra.Render();
    // The head from (94, 118) to (144, 138).
    EXPECT_TRUE(Is(95, 119, kWhite));
    EXPECT_TRUE(Is(118, 132, kWhite));
    EXPECT_TRUE(Is(118, 150, kBlue));
    EXPECT_TRUE(Is(120, 189, kBlue));
    EXPECT_TRUE(Is(118, 191, kBlack));
    EXPECT_TRUE(Is(116, 150, kBlack));
    EXPECT_TRUE(Is(121, 150, kBlack));
}

TEST_F(ActorDrawTest, TheWaterStripShowsItsFramesAlongTheTilesInView)
{
    for (int i = 0; i < 4; i++) Picture("Root/Images/Entities/Water|Anim/" + std::to_string(i), 12, 4, kSix[i]);
    WaterZone water;
    water.SetRect(10, 200, 30, 8);
    water.SetTick(15);
    Clear();
    water.Render();
    // Three tiles at 0, 12 and 24 from frame (15 / 15) mod 4 = 1 on.
    EXPECT_TRUE(Is(11, 201, kSix[1]));
    EXPECT_TRUE(Is(23, 201, kSix[2]));
    EXPECT_TRUE(Is(39, 203, kSix[3]));
    EXPECT_TRUE(Is(47, 201, kBlack));
    EXPECT_TRUE(Is(11, 205, kBlack));

    // Tiles wholly left of the view are skipped but count: the one at -6
    // shows frame 2.
    WaterZone left;
    left.SetRect(-30, 300, 60, 8);
    Clear();
    left.Render();
    EXPECT_TRUE(Is(2, 301, kSix[2]));
    EXPECT_TRUE(Is(10, 301, kSix[3]));
    EXPECT_TRUE(Is(20, 301, kSix[0]));
    // The strip ends with the first tile at or past the view's right edge
    // plus 12 (252): the one at 260 is drawn, the one at 272 not.
    WaterZone right;
    right.SetRect(200, 400, 200, 8);
    Clear();
    right.Render();
    EXPECT_TRUE(Is(250, 401, kSix[0]));
    EXPECT_TRUE(Is(265, 401, kSix[1]));
    EXPECT_TRUE(Is(275, 401, kBlack));
    EXPECT_TRUE(Is(390, 401, kBlack));
}

TEST_F(ActorDrawTest, APlatformsFrameShowsOnlyUnderARenderScript)
{
    Texture* frame = Picture("Root/Images/Plat/All/Frame", 8, 8, kRed);
    VeskoAnimation* animation = new VeskoAnimation();
    animation->SetFrameCount(1);
    animation->SetFrame(0, frame);
    GetDataLibrary()->AddEntry("Root/Images/Plat/All/Anim", animation, DeleteVeskoAnimation);
    Platform platform;
    platform.SetDimensions(400, 300, 20, 10);
    platform.SetAnimation("Root/Images/Plat/All/Anim");
    platform.SetAnimationInfo(0, 2, 3);
    Clear();
    platform.Render();
    EXPECT_TRUE(Is(405, 306, kBlack));

    TempDir dir;
    platform.SetRenderScript(dir.Write("Render.lua", "Rendered = true\n").c_str());
    Clear();
    platform.Render();
    // At the rectangle's corner plus the offset: (402, 303) to (410, 311).
    EXPECT_TRUE(Is(402, 303, kRed));
    EXPECT_TRUE(Is(409, 310, kRed));
    EXPECT_TRUE(Is(401, 303, kBlack));
    // A negative tick shows nothing.
    platform.SetAnimationInfo(-1);
    Clear();
    platform.Render();
    EXPECT_TRUE(Is(402, 303, kBlack));

    // The outline while "ShowHitboxes" is on, whatever the scripts.
    showHitboxes = true;
    GetOptionsManager()->Define("ShowHitboxes", &showHitboxes, TV_BOOL);
    platform.SetRenderScript(nullptr);
    Clear();
    platform.Render();
    EXPECT_TRUE(Is(400, 305, kRed) || Is(399, 305, kRed));
    EXPECT_TRUE(Is(410, 305, kBlack));
}
