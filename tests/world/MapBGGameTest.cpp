// A background pack, drawn by the game gear's
// frame through the screen shake.
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "graphics/Viewport.h"
#include "gui/GUIBaseObject.h"
#include "gui/GUIManager.h"
#include "support/GameFixture.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

namespace
{
class MapBGGameTest : public GameFixture
{
protected:
    // The window pixel (top-left origin) at a point of the logical screen.
    FixturePixel LogicalPixel(float x, float y) const
    {
        const Viewport& v = GetViewport();
        int wx = v.x + static_cast<int>(x * v.width / 240.0f);
        int wy = FrameHeight() - v.y - v.height + static_cast<int>(y * v.height / 180.0f);
        return PixelAt(wx, wy);
    }
    // One game frame, drawn without a tick in front of it.
    void DrawFrame()
    {
        Loop().redraw = true;
        GetEngineRecord()->renderHandler(&Loop());
    }
};

bool IsRed(FixturePixel p)
{
    return p.r > 250 && p.g < 5 && p.b < 5;
}

bool IsBlack(FixturePixel p)
{
    return p.r < 5 && p.g < 5 && p.b < 5;
}
}

TEST_F(MapBGGameTest, TheGameFrameDrawsThePacksThroughTheShake)
{
    ASSERT_TRUE(WritePicture("Red.png", 120, 180, [](int, int) { return FixturePixel{255, 0, 0, 255}; }));
    Write("Data/Scripts/Startup.lua", "DL_AddPath('Root/Images/BG/All/')\n"
                                      "DL_LoadBitmap('Red.png', 'Root/Images/BG/All/Red')\n");
    ASSERT_TRUE(Boot());
    // Packs belong to a map: entering the level select at the end of
    // start-up deletes any, so this one is made as a map script would.
    ASSERT_TRUE(RunLua("MapBGM_CreatePack('Red')\n"
                       "MapBGM_SetPackProperty('Image', 'Root/Images/BG/All/Red')\n"
                       "MapBGM_SetPackProperty('Dimensions', 0, 0, 120, 180)\n"
                       "DL_PopActiveEntity()\n"));
    // A level started from the level select hides it.
    GetGUIManager()->FindObject("LevelSelect")->Hide();
    GameGear_Install();

    // The picture covers the left half of the logical screen.
    DrawFrame();
    ASSERT_GT(FramesDrawn(), 0);
    EXPECT_TRUE(IsRed(LogicalPixel(100, 90)));
    EXPECT_TRUE(IsBlack(LogicalPixel(140, 90)));

    // Seven of eight ticks left: sin(7/8 of ten turns) * 30 = -30.
    MapManager* map = GetMapManager();
    map->Shake(30, 8);
    map->StepShake();
    DrawFrame();
    EXPECT_TRUE(IsRed(LogicalPixel(80, 90)));
    EXPECT_TRUE(IsBlack(LogicalPixel(100, 90)));
}
