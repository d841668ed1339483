// Platforms set up by real script calls: their inclusive edges, the
// deferred switch to solid with its two messages, their scripts, the
// animation they take, the moving platform's timing and the player riding
// it, and when the player counts as standing on one.
#include "PlayerTestSupport.h"
#include "actors/MovingPlatform.h"
#include "actors/Platform.h"
#include "actors/PlayerTarrow.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "graphics/Texture.h"
#include "graphics/VeskoAnimation.h"
#include "scripting/DataLibrary.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "world/EntityManager.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class PlatformTest : public PlayerWorldTest
{
protected:
    void SetUp() override
    {
        PlayerWorldTest::SetUp();
        UseLevel(Floor(300, 120, 100));
        // Disabled so the player's own updates do not move it while platforms are tested; only the
        // riding test enables it again.
        Player()->Disable();
        // Parked at x 250, clear of every platform built near x 100, so no platform starts out
        // over the player and none counts it as atop.
        PlaceBox(250, 0);
    }

    // A platform made and set up as a map script does.
    Platform* MakePlatform(const std::string& name, const std::string& setup, bool moving = false)
    {
        // The create call makes the new platform the active object, so the setup's
        // Platform_SetProperty calls reach it; the closing DL_PopActiveEntity brings back whatever
        // was active before, which is why tests set the active object again before later property
        // calls.
        std::string code = std::string(moving ? "MovingPlatform_Create" : "Platform_Create") + "('" + name + "')\n" +
                           setup + "\nDL_PopActiveEntity()";
        EXPECT_TRUE(Run(code)) << code;
        // Null when the script made no entity by that name or the entity is not a Platform.
        return dynamic_cast<Platform*>(GetEntityManager()->GetEntity(name.c_str()));
    }
    // Asked of the map rather than the platform, so a platform's box counts as solid ground in the
    // world.
    bool Solid(int x, int y) { return GetMapManager()->IsSolidAt(x, y); }
    void Ticks(int n)
    {
        for (int i = 0; i < n; i++) Tick();
    }
};
}

TEST_F(PlatformTest, APlatformIsSolidOnAllFourEdges)
{
    // Dimensions are x, y, width and height: 100, 50, 32 and 8 give edges 100 to 132 and 50 to 58,
    // both ends included, so 33 by 9 pixels are solid.
    Platform* p = MakePlatform("P", "Platform_SetProperty('Dimensions', 100, 50, 32, 8)");
    ASSERT_NE(p, nullptr);
    // The name passed to Platform_Create is only the entity-list key; the platform's own name
    // stays the default.
    EXPECT_EQ(std::string(p->GetName()), "Unnamed Platform");
    // The pop in MakePlatform restored the earlier active object, which was none here.
    EXPECT_EQ(GetDataLibrary()->GetActiveObject(), nullptr);
    struct Pixel
    {
        int x, y;
        bool solid;
    };
    // Each corner is solid, one pixel past any edge (133, 99, 49 or 59) is not, and (116, 54) lies
    // inside.
    const Pixel pixels[] = {{100, 50, true},  {132, 58, true}, {132, 50, true}, {100, 58, true}, {133, 50, false},
                            {99, 50, false},  {100, 49, false}, {100, 59, false}, {116, 54, true}};
    for (const Pixel& px : pixels) EXPECT_EQ(Solid(px.x, px.y), px.solid) << px.x << ", " << px.y;
    // Switched off it lets everything through.
    GetDataLibrary()->SetActiveObjectPointer(p);
    ASSERT_TRUE(Run("Platform_SetProperty('Clipped', false)"));
    EXPECT_FALSE(Solid(116, 54));
    EXPECT_FALSE(p->IsSolidAt(116, 54));
}

TEST_F(PlatformTest, SwitchedSolidOverThePlayerItWaitsUntilThePlayerHasLeft)
{
    Platform* p = MakePlatform("P", "Platform_SetProperty('Dimensions', 100, 50, 32, 8)");
    ASSERT_NE(p, nullptr);
    // The box is 15 wide and 22 tall, so at (110, 40) it spans 110 to 125 and 40 to 62,
    // overlapping the platform's 100 to 132 and 50 to 58.
    PlaceBox(110, 40);
    GetDataLibrary()->SetActiveObjectPointer(p);
    {
        // Already solid: no test, no message.
        StderrCapture err;
        ASSERT_TRUE(Run("Platform_SetProperty('Clipped', true)"));
        EXPECT_EQ(err.Text(), "");
        EXPECT_FALSE(p->IsDeferred());
    }
    {
        StderrCapture err;
        // Off then on again while the player overlaps it: the switch is reported and put off
        // instead of trapping the player.
        ASSERT_TRUE(Run("Platform_SetProperty('Clipped', false) Platform_SetProperty('Clipped', true)"));
        EXPECT_EQ(err.Text(), "Spawned over player!\n");
    }
    // Deferred, the platform reports itself clipped, yet the map lets its pixels through until the
    // player has gone.
    EXPECT_TRUE(p->IsDeferred());
    EXPECT_TRUE(p->IsClipped());
    EXPECT_FALSE(Solid(116, 54));
    {
        StderrCapture err;
        Ticks(3);
        // The player's box only touches the left edge now: still inside.
        PlaceBox(85, 40);
        Tick();
        EXPECT_EQ(err.Text(), "");
    }
    EXPECT_FALSE(Solid(116, 54));
    {
        StderrCapture err;
        // At 84 the box's right edge is 99, one short of the platform's left edge, so the player
        // has left; over these two ticks the platform turns solid and reports it once.
        PlaceBox(84, 40);
        Tick();
        Tick();
        EXPECT_EQ(err.Text(), "Left over player!\n");
    }
    EXPECT_FALSE(p->IsDeferred());
    EXPECT_TRUE(Solid(116, 54));

    // Switching it off while deferred ends the wait too.
    PlaceBox(110, 40);
    ASSERT_TRUE(Run("Platform_SetProperty('Clipped', false) Platform_SetProperty('Clipped', true) "
                    "Platform_SetProperty('Clipped', false)"));
    EXPECT_FALSE(p->IsDeferred());
}

TEST_F(PlatformTest, ScriptsRunWithThePlatformActiveAndTheirNumber)
{
    TempDir dir;
    // Each script records its argument and whether the platform answers.
    std::string logic = dir.Write("Logic.lua", "LogicArg = LM_GetScriptArgument(0)\n"
                                               "LogicRuns = (LogicRuns or 0) + 1\n"
                                               "LogicAtop = Platform_GetProperty('IsPlayerAtop')\n");
    std::string render = dir.Write("Render.lua", "RenderArg = LM_GetScriptArgument(0)\n"
                                                 "RenderAtop = Platform_GetProperty('IsPlayerAtop')\n"
                                                 "Platform_SetProperty('RenderScript', nil)\n");
    Platform* p = MakePlatform("P", "Platform_SetProperty('Dimensions', 100, 50, 32, 8)\n"
                                    "Platform_SetProperty('LogicScript', '" +
                                        logic + "')\nPlatform_SetProperty('RenderScript', '" + render + "')");
    ASSERT_NE(p, nullptr);
    // A probe is made active before the ticks so the test can see each script run give the
    // previous active object back when it ends.
    ProbeEntity* before = AddProbe("Before");
    GetDataLibrary()->SetActiveObjectPointer(before);
    // Over two ticks the logic script runs once a tick with argument 1; the player is parked at
    // 250, so it is not atop.
    Ticks(2);
    EXPECT_EQ(Number("LogicRuns"), 2);
    EXPECT_EQ(Text("LogicArg"), "1.000000");
    EXPECT_EQ(Text("LogicAtop"), "false");
    EXPECT_EQ(GetDataLibrary()->GetActiveObject(), before);
    // Without an animation the frame needs no drawing.
    p->Render();
    // The render script is handed 2, telling it apart from the logic script's 1.
    EXPECT_EQ(Text("RenderArg"), "2.000000");
    EXPECT_EQ(Text("RenderAtop"), "false");
    EXPECT_EQ(GetDataLibrary()->GetActiveObject(), before);
    // The render script cleared itself while it ran.
    EXPECT_EQ(p->GetRenderScript(), nullptr);

    // A script that fails is reported and the platform goes on.
    GetDataLibrary()->SetActiveObjectPointer(p);
    // Needs the platform active; the missing file only fails once the next tick tries to run it.
    ASSERT_TRUE(Run("Platform_SetProperty('LogicScript', 'NoSuchScript.lua')"));
    StderrCapture err;
    Tick();
    EXPECT_NE(err.Text(), "");
    EXPECT_EQ(GetDataLibrary()->GetActiveObject(), p);
}

TEST_F(PlatformTest, TheAnimationIsTakenOnlyWhenTheEntryIsAnAnimation)
{
    DataLibrary* library = GetDataLibrary();
    library->AddPath("Root/Anims/All/All/");
    // A texture under a path of its own, to show that an entry that is not an animation is
    // refused.
    library->AddEntry("Root/Anims/All/All/Picture", new Texture(), DeleteTexture);
    VeskoAnimation* animation = new VeskoAnimation();
    library->AddEntry("Root/Anims/All/All/Walk", animation, DeleteVeskoAnimation);
    // Of the three AnimationInfo values only the first, the starting tick 7, is checked here.
    Platform* p = MakePlatform("P", "Platform_SetProperty('Animation', 'Root/Anims/All/All/Walk')\n"
                                    "Platform_SetProperty('AnimationInfo', 7, 1.5, -2)");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetAnimation(), animation);
    EXPECT_EQ(p->GetAnimationTick(), 7);
    library->SetActiveObjectPointer(p);
    // A nil path keeps it, though the tick restarts.
    ASSERT_TRUE(Run("Platform_SetProperty('Animation', nil)"));
    EXPECT_EQ(p->GetAnimation(), animation);
    EXPECT_EQ(p->GetAnimationTick(), 0);
    // A single value is enough to set the tick.
    ASSERT_TRUE(Run("Platform_SetProperty('AnimationInfo', 3)"));
    EXPECT_EQ(p->GetAnimationTick(), 3);
    // A picture is no animation.
    ASSERT_TRUE(Run("Platform_SetProperty('Animation', 'Root/Anims/All/All/Picture')"));
    EXPECT_EQ(p->GetAnimation(), nullptr);
    // Destroyed by a script, it is let go.
    ASSERT_TRUE(Run("Platform_SetProperty('Animation', 'Root/Anims/All/All/Walk')"));
    EXPECT_EQ(p->GetAnimation(), animation);
    // Purging the entry from a script clears the platform's pointer, so it never keeps a deleted
    // animation.
    ASSERT_TRUE(Run("DL_Purge('Root/Anims/All/All/Walk', false)"));
    EXPECT_EQ(p->GetAnimation(), nullptr);
}

TEST_F(PlatformTest, AMovingPlatformTakesAPixelEveryFiveTicksAndIdlesATickAtTheWrap)
{
    MovingPlatform* m = dynamic_cast<MovingPlatform*>(
        MakePlatform("M", "Platform_SetProperty('Dimensions', 0, 0, 20, 4)\n"
                          "MovingPlatform_AddNode(0, 0)\nMovingPlatform_AddNode(10, 0)",
                     true));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(std::string(m->GetName()), "Unnamed Moving Platform");
    EXPECT_EQ(m->GetNodeCount(), 2);
    // Its first node reached at once; then 0.2 a tick whose remainder gives
    // a pixel only once beyond 1: the first on tick 7, one every five ticks
    // after, to x = 10 on tick 52. Tick 53 reaches the node, tick 54 finds
    // none and idles, and the way back starts from the remainder 0.2 left
    // over: its first pixel on tick 61.
    auto expected = [](int tick) {
        // Ticks 1 to 6 build up the remainder without a pixel; tick 7 gives x = 1 and every five
        // ticks one more, so (52 - 7) / 5 + 1 = 10 on tick 52.
        if (tick < 7) return 0;
        if (tick < 61) return std::min(10, (tick - 7) / 5 + 1);
        // Back from 9 on tick 61, one less every five ticks, reaching 0 on tick 106; the first
        // node is met on tick 107.
        if (tick < 113) return std::max(0, 9 - (tick - 61) / 5);
        // The forward pattern repeats with its first pixel on tick 113, six ticks after node 0 is
        // met, just as tick 7 came six ticks after tick 1.
        return std::min(10, (tick - 113) / 5 + 1);
    };
    std::vector<int> indices;
    for (int tick = 1; tick <= 160; tick++)
    {
        Tick();
        ASSERT_EQ(m->GetX1(), static_cast<float>(expected(tick))) << "tick " << tick;
        ASSERT_EQ(m->GetX2(), m->GetX1() + 20) << "tick " << tick;
        ASSERT_EQ(m->GetY1(), 0.0f) << "tick " << tick;
        // Samples the target node at the start, on reaching node 1, at the idle wrap and on
        // reaching node 0 again.
        if (tick == 1 || tick == 53 || tick == 54 || tick == 107) indices.push_back(m->GetNodeIndex());
    }
    EXPECT_EQ(indices, std::vector<int>({1, 2, 0, 1}));
    // The right edge at X1 + 20 and the bottom row 4 are both solid, since the edges are
    // inclusive.
    EXPECT_TRUE(Solid(m->GetX1() + 20, 4));

    // Without nodes it stands.
    MovingPlatform* still =
        dynamic_cast<MovingPlatform*>(MakePlatform("Still", "Platform_SetProperty('Dimensions', 50, 0, 20, 4)", true));
    Ticks(20);
    // With no nodes to head for, the platform never moves from its Dimensions.
    EXPECT_EQ(still->GetX1(), 50.0f);
}

TEST(MovingPlatformSteps, TheRemainderGivesAPixelOnlyBeyondOne)
{
    struct Row
    {
        float step, remainder;
        int move;
        float after;
    };
    // Step plus remainder moves only when its size is beyond one: 0.5 + 0.5 = 1.0 gives nothing
    // and keeps 1.0, 1.25 moves 1 and keeps 0.25, and 0.25 + 2.0 moves 2 and keeps 0.25. Negatives
    // mirror this.
    const Row rows[] = {
        {0.5f, 0.5f, 0, 1.0f},   {0.5f, 0.75f, 1, 0.25f},   {-0.5f, -0.5f, 0, -1.0f}, {-0.5f, -0.75f, -1, -0.25f},
        {2.5f, 0.0f, 2, 0.5f},   {-2.5f, 0.0f, -2, -0.5f},  {0.25f, 2.0f, 2, 0.25f},  {0.0f, 0.0f, 0, 0.0f},
    };
    for (const Row& row : rows)
    {
        float remainder = row.remainder;
        EXPECT_EQ(TakeWholePixels(row.step, &remainder), row.move) << row.step << " " << row.remainder;
        EXPECT_EQ(remainder, row.after) << row.step << " " << row.remainder;
    }
}

TEST_F(PlatformTest, ThePlayerStandingOnAMovingPlatformRidesAlong)
{
    Player()->Enable();
    // Up and down by ten pixels, then right by four and back to the first
    // node: 41 one-pixel moves over the 220 ticks after the first.
    MovingPlatform* m = dynamic_cast<MovingPlatform*>(
        MakePlatform("M", "Platform_SetProperty('Dimensions', 100, 60, 40, 8)\n"
                          "MovingPlatform_AddNode(100, 60) MovingPlatform_AddNode(100, 50)\n"
                          "MovingPlatform_AddNode(100, 60) MovingPlatform_AddNode(104, 60)",
                     true));
    ASSERT_NE(m, nullptr);
    // Top 38 plus the box's 22 puts its bottom on the platform's top at 60.
    PlaceBox(110, 38);
    Tick();
    ASSERT_EQ(Player()->GetHitboxPtr()->bottom, 60.0f);
    int moves = 0;
    float lastX = m->GetX1(), lastY = m->GetY1();
    for (int i = 0; i < 220; i++)
    {
        Tick();
        const Hitbox& box = *Player()->GetHitboxPtr();
        // Each tick the player's left moves by the platform's x shift and its bottom stays on the
        // platform's top, so it rides without sliding or falling behind.
        ASSERT_EQ(box.left - 110, m->GetX1() - 100) << i;
        ASSERT_EQ(box.bottom, m->GetY1()) << i;
        ASSERT_EQ(box.x, box.left) << i;
        if (m->GetX1() != lastX || m->GetY1() != lastY) moves++;
        lastX = m->GetX1();
        lastY = m->GetY1();
    }
    EXPECT_EQ(moves, 41);
    EXPECT_EQ(m->GetY1(), 53.0f);
}

TEST_F(PlatformTest, ThePlayerIsAtopWhenNotRisingWithin2PixelsAndOverIt)
{
    Platform* p = MakePlatform("P", "Platform_SetProperty('Dimensions', 100, 60, 40, 8)");
    ASSERT_NE(p, nullptr);
    struct Row
    {
        const char* what;
        float left, bottom, vy;
        bool atop;
    };
    // The platform spans 100 to 140 with its top at 60: the bottom must be less than 2 from 60 on
    // either side (58.5 and 61.5 count, 58 and 62 do not), and the box, 15 wide, must overlap 100
    // to 140 inclusively (left 85 and 140 count, 84.5 and 141 do not).
    const Row rows[] = {
        {"standing on it", 110, 60, 0, true},
        {"1.5 above, only its right edge over", 90, 58.5f, 0, true},
        {"2 above", 110, 58, 0, false},
        {"1.5 below the top", 110, 61.5f, 0, true},
        {"2 below the top", 110, 62, 0, false},
        {"rising", 110, 60, -0.5f, false},
        {"falling", 110, 59, 3, true},
        {"its left edge on the right edge", 140, 60, 0, true},
        {"beyond the right edge", 141, 60, 0, false},
        {"its right edge on the left edge", 85, 60, 0, true},
        {"beyond the left edge", 84.5f, 60, 0, false},
    };
    GetDataLibrary()->SetActiveObjectPointer(p);
    for (const Row& row : rows)
    {
        // PlaceBox takes the top, so the 22-pixel box's bottom lands on the row's value.
        PlaceBox(row.left, row.bottom - 22);
        Player()->vy = row.vy;
        EXPECT_EQ(p->IsPlayerAtop(), row.atop) << row.what;
        // The same answer through the script call, as a Lua boolean.
        ASSERT_TRUE(Run("r = Platform_GetProperty('IsPlayerAtop')"));
        EXPECT_EQ(Text("r"), row.atop ? "true" : "false") << row.what;
    }
    // Another count, or another property, answers nothing.
    ASSERT_TRUE(Run("r = select('#', Platform_GetProperty('IsPlayerAtop', 1)) "
                    "s = select('#', Platform_GetProperty('isplayeratop'))"));
    EXPECT_EQ(Number("r"), 0);
    EXPECT_EQ(Number("s"), 0);
}

TEST_F(PlatformTest, ARefusedPlatformIsDeletedAndLeavesNothingActive)
{
    int before = GetEntityManager()->GetEntityList()->GetCount();
    ProbeEntity* probe = AddProbe("Probe");
    DataLibrary* library = GetDataLibrary();
    library->SetActiveObjectPointer(probe);
    int depth = library->GetActiveStackDepth();
    StderrCapture err;
    // nil and a table are names the entity list refuses, so each platform is deleted; the property
    // and node calls after them then find no active object and report it.
    ASSERT_TRUE(Run("Platform_Create(nil) Platform_SetProperty('Clipped', true) "
                    "MovingPlatform_Create({}) MovingPlatform_AddNode(1, 2)"));
    EXPECT_EQ(err.Text(), "Platform_SetProperty: Failed, rActiveObject was wrong type, or NULL.\n"
                          "MovingPlatform_AddNode: Failed, rActiveObject was wrong type, or NULL.\n");
    // Only the probe was added; neither refused platform stays in the list.
    EXPECT_EQ(GetEntityManager()->GetEntityList()->GetCount(), before + 1);
    // Each call saved the active object all the same.
    EXPECT_EQ(library->GetActiveStackDepth(), depth + 2);
    // Both pops are needed to get back to the probe, one for each create call.
    ASSERT_TRUE(Run("DL_PopActiveEntity() DL_PopActiveEntity()"));
    EXPECT_EQ(library->GetActiveObject(), probe);
}
