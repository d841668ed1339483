// Trigger, damage and water zones made by real script calls: death pits,
// scripts run on every tick of a stay with the first one told apart, the
// shared edge, the damage zone's lifetime, and the water strip's ticks.
#include "PlayerTestSupport.h"
#include "actors/DamageZone.h"
#include "actors/PlayerTarrow.h"
#include "actors/WaterZone.h"
#include "actors/ZoneTrigger.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "scripting/DataLibrary.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "world/EntityManager.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// This uses the same floor and parked player as the warp tests. Find returns null when the name is
// unknown or the entity is of another type.
class ZoneTest : public PlayerWorldTest
{
protected:
    void SetUp() override
    {
        PlayerWorldTest::SetUp();
        UseLevel(Floor(300, 120, 100));
        Player()->Disable();
        PlaceBox(250, 0);
    }
    template <typename T> T* Find(const char* name) { return dynamic_cast<T*>(GetEntityManager()->GetEntity(name)); }
    // By ID: a deleted entity's memory may already hold the next one.
    bool Listed(int id) { return GetEntityManager()->GetEntityByID(id) != nullptr; }
};
}

TEST_F(ZoneTest, ADeathPitInAnyCaseOrAZoneWithoutAScriptKillsInPlace)
{
    struct Row
    {
        const char* script;  // Lua text
        bool pit;
    };
    // The script texts are Lua literals. The last row passes nil, which is no death pit yet still
    // kills.
    const Row rows[] = {{"'DEATHPIT'", true}, {"'deathpit'", true}, {"'DeathPit'", true}, {"nil", false}};
    int n = 0;
    for (const Row& row : rows)
    {
        std::string name = "Z" + std::to_string(n++);
        // ZoneTrigger_Create leaves a pushed entry on the active stack, so each call is followed
        // by a pop.
        ASSERT_TRUE(Run("ZoneTrigger_Create('" + name + "', 100, 50, 20, 20, " + row.script + ") DL_PopActiveEntity()"));
        ZoneTrigger* zone = Find<ZoneTrigger>(name.c_str());
        ASSERT_NE(zone, nullptr) << row.script;
        EXPECT_EQ(zone->IsDeathPit(), row.pit) << row.script;
        // A death-pit word is not kept as a script.
        EXPECT_EQ(zone->GetScript(), nullptr) << row.script;
        PlaceBox(105, 55);
        Tick();
        EXPECT_TRUE(Player()->dead) << row.script;
        EXPECT_TRUE(Player()->deathNoFall) << row.script;
        // A kill leaves the zone's inside flag unset.
        EXPECT_FALSE(zone->WasInside()) << row.script;
        zone->SetDestruct(true);
        // The reset and a tick away from the zone show that the next row starts alive.
        Player()->ResetForLevel();
        PlaceBox(250, 0);
        Tick();
        EXPECT_FALSE(Player()->dead);
    }
}

TEST_F(ZoneTest, AScriptRunsEveryTickOfAStayAndKnowsItsFirst)
{
    TempDir dir;
    // Runs counts the calls. First appends each call's IsFirstTrigger value, so the order of first
    // and later calls can be read back.
    std::string script = dir.Write("Zone.lua", "Runs = (Runs or 0) + 1\n"
                                               "First = (First or '') .. tostring(ZoneTrigger_GetProperty('IsFirstTrigger')) .. ' '\n");
    DataLibrary* library = GetDataLibrary();
    ProbeEntity* before = AddProbe("Before");
    library->SetActiveObjectPointer(before);
    // The depth is read before the create so that its push can be counted.
    int depth = library->GetActiveStackDepth();
    ASSERT_TRUE(Run("ZoneTrigger_Create('Z', 100, 50, 20, 20, '" + script + "')"));
    // Not made active: the saved object comes back with the pop.
    EXPECT_EQ(library->GetActiveObject(), nullptr);
    EXPECT_EQ(library->GetActiveStackDepth(), depth + 1);
    ASSERT_TRUE(Run("DL_PopActiveEntity()"));
    EXPECT_EQ(library->GetActiveObject(), before);
    ZoneTrigger* zone = Find<ZoneTrigger>("Z");
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(std::string(zone->GetName()), "Z");
    // Anchored at its top-left corner.
    float x, y, z;
    zone->GetPosition(&x, &y, &z);
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(y, 50.0f);
    Hitbox box = {};
    zone->GetHitbox(&box);
    // The hitbox runs from the corner by the given size: 100 + 20 = 120 and 50 + 20 = 70.
    EXPECT_EQ(box.right, 120.0f);
    EXPECT_EQ(box.bottom, 70.0f);

    PlaceBox(105, 55);
    for (int i = 0; i < 3; i++) Tick();
    // Three ticks inside give three runs, and only the first is marked first.
    EXPECT_EQ(Number("Runs"), 3);
    EXPECT_EQ(Text("First"), "true false false ");
    EXPECT_TRUE(zone->WasInside());
    // Running the script on each tick leaves the active object as it was.
    EXPECT_EQ(library->GetActiveObject(), before);
    // Out for a tick and back in: a new first.
    PlaceBox(200, 55);
    Tick();
    EXPECT_FALSE(zone->WasInside());
    PlaceBox(105, 55);
    Tick();
    EXPECT_EQ(Text("First"), "true false false true ");
    EXPECT_FALSE(Player()->dead);
}

TEST_F(ZoneTest, ASharedEdgePixelCountsAsInside)
{
    // A death pit makes each overlap visible through Player()->dead.
    ASSERT_TRUE(Run("ZoneTrigger_Create('Z', 100, 50, 20, 20, 'DEATHPIT')"));
    struct Row
    {
        float left, top;
        bool inside;
    };
    // The player's box is 15 by 22; the zone spans 100 to 120, 50 to 70.
    const Row rows[] = {{85, 40, true}, {84, 40, false}, {120, 40, true}, {121, 40, false},
                        {105, 28, true}, {105, 27, false}, {105, 70, true}, {105, 71, false}};
    for (const Row& row : rows)
    {
        // Each row revives the player first, so any death comes only from that row's position.
        Player()->ResetForLevel();
        PlaceBox(row.left, row.top);
        Tick();
        EXPECT_EQ(Player()->dead, row.inside) << row.left << ", " << row.top;
    }
}

TEST_F(ZoneTest, ADamageZoneOfLifetime2HurtsTwiceAndGoesOnItsThirdUpdate)
{
    // The zone is made in C++ and handed to the manager with DeleteRootObject, so the manager
    // frees it.
    DamageZone* zone = new DamageZone();
    zone->SetHitbox(100, 50, 120, 70);
    zone->SetLifetime(2);
    GetEntityManager()->AddEntity("X", zone, DeleteRootObject);
    // The ID is kept because the pointer may dangle once the zone is removed.
    int zoneId = zone->GetObjectId();
    PlaceBox(105, 55);
    int health = Player()->GetHealth();
    for (int i = 0; i < 2; i++)
    {
        Tick();
        ASSERT_TRUE(Listed(zoneId));
        // Each of the first two ticks takes one point and counts the lifetime down.
        EXPECT_EQ(Player()->GetHealth(), health - 1 - i);
        // Hurt while still hurt does nothing; let the next one count.
        Player()->hurt = false;
    }
    EXPECT_EQ(zone->GetLifetime(), 0);
    // The third tick, at lifetime 0, removes the zone without hurting.
    Tick();
    EXPECT_FALSE(Listed(zoneId));
    EXPECT_EQ(Player()->GetHealth(), health - 2);

    // Hurt once while the spell runs.
    DamageZone* again = new DamageZone();
    again->SetHitbox(100, 50, 120, 70);
    again->SetLifetime(5);
    // The name X is free again because the first zone is gone, and the player still stands at 105,
    // 55.
    GetEntityManager()->AddEntity("X", again, DeleteRootObject);
    for (int i = 0; i < 5; i++) Tick();
    // The total loss is 3: the two earlier points plus one from this zone, because hurt is not
    // cleared in this loop.
    EXPECT_EQ(Player()->GetHealth(), health - 3);
}

TEST_F(ZoneTest, AWaterZoneCountsItsTicksAndIgnoresFurtherArguments)
{
    ProbeEntity* probe = AddProbe("Probe");
    GetDataLibrary()->SetActiveObjectPointer(probe);
    // The trailing 'extra' and 7 arguments are dropped.
    ASSERT_TRUE(Run("Create_WaterZone('W', 10, 20, 30, 8, 'extra', 7)"));
    // The active object stays the probe and no pop is needed, unlike after ZoneTrigger_Create.
    EXPECT_EQ(GetDataLibrary()->GetActiveObject(), probe);
    WaterZone* water = Find<WaterZone>("W");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->GetX1(), 10.0f);
    // The far edges add the sizes: 10 + 30 = 40 and 20 + 8 = 28.
    EXPECT_EQ(water->GetX2(), 40.0f);
    EXPECT_EQ(water->GetY2(), 28.0f);
    EXPECT_EQ(water->GetDepth(), -2.0f);
    for (int i = 0; i < 15; i++) Tick();
    EXPECT_EQ(water->GetTick(), 15);
    // Nothing solid about it.
    EXPECT_FALSE(water->IsSolidAt(20, 24));
}
