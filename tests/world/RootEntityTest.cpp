/*
 * Tests the RootEntity base class and the RE_ script functions. The first group covers a bare
 * entity's defaults, the messages it prints where a subclass must supply a function, the side
 * names, the hitbox offsets, AsLiveEntity and UpdateIfEnabled. RootEntityScriptTest adds a
 * ProbeEntity named "A" and makes it the DataLibrary's active object, so the RE_ calls act on it.
 * Further tests check that the data functions restore the active object and the stack depth. They
 * also check that an active object that is not an entity makes the functions fail with a message.
 */
#include "actors/PlayerTarrow.h"
#include "core/RootObject.h"
#include "engine/EngineRecord.h"
#include "scripting/DataLibrary.h"
#include "scripting/DataList.h"
#include "support/StderrCapture.h"
#include "world/EntityManager.h"
#include "world/RootEntity.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A RootObject that is not an entity, used to check that the entity filters reject other
// RootObject kinds.
class PlainObject : public RootObject
{
};
}

TEST(RootEntity, NewEntityDefaults)
{
    RootEntity entity;
    EXPECT_STREQ(entity.GetName(), "Unnamed Entity");
    EXPECT_TRUE(entity.IsEnabled());
    EXPECT_EQ(entity.GetDepth(), -2.0f);
    EXPECT_FALSE(entity.IsDestructSet());
    EXPECT_EQ(entity.GetTypeId(), 0);
    EXPECT_EQ(entity.GetDataList()->GetEntryCount(), 0);
    // The list is strict: later tests show that setting an entry that was never defined fails.
    EXPECT_TRUE(entity.GetDataList()->IsStrict());
    EXPECT_FALSE(entity.IsCollidable());
    EXPECT_FALSE(entity.IsEnemy());
    EXPECT_FALSE(entity.IsSolidAt(0, 0));
}

TEST(RootEntity, OperationsWithoutASubclassSaySo)
{
    RootEntity entity;
    std::string id = std::to_string(entity.GetObjectId());
    {
        StderrCapture err;
        float x = 5, y = 5, z = 5;
        // FetchPosition zeroes all three outputs and names both the type id and the object id in
        // its warning.
        entity.FetchPosition(&x, &y, &z);
        EXPECT_EQ(err.Text(), "Warning:  Entity of type 0 does not have a position function\n"
                              "Id of this object is " + id + "\n");
        EXPECT_EQ(x, 0.0f);
        EXPECT_EQ(y, 0.0f);
        EXPECT_EQ(z, 0.0f);
    }
    {
        StderrCapture err;
        Hitbox box = {};
        box.left = 3;
        // GetHitbox leaves the box untouched: left is still 3 after the call.
        entity.GetHitbox(&box);
        EXPECT_EQ(err.Text(), "RootEntity::GetHitbox error, no subclass has implemented this function.\n");
        EXPECT_EQ(box.left, 3.0f);
    }
    {
        StderrCapture err;
        entity.SetPositionAutoCenter(1, 2, 3);
        EXPECT_EQ(err.Text(), "RootEntity::SetPositionAutoCenter error, no subclass has implemented this function.\n");
    }
}

TEST(RootEntity, SidesByNameAndOffsets)
{
    struct Row
    {
        const char* side;
        int asked;  // the side the entity was asked for, -1 when not asked
    };
    // Side names are case sensitive. Only "Left", "Top", "Right" and "Bottom" map to sides 0 to 3.
    // "left", an unknown name or null returns false without asking the entity.
    const Row rows[] = {{"Left", 0}, {"Top", 1}, {"Right", 2}, {"Bottom", 3},
                        {"left", -1}, {"Middle", -1}, {nullptr, -1}};
    for (const Row& row : rows)
    {
        ProbeEntity probe(nullptr, "p");
        EXPECT_EQ(probe.IsSideBlockedByName(row.side), row.asked != -1) << (row.side ? row.side : "NULL");
        EXPECT_EQ(probe.sideAsked, row.asked);
    }

    // In positional order, left is 1, top 2, right 3, bottom 4, x 5 and y 6. Offsetting X by 10
    // moves left, right and x to 11, 13 and 15. Offsetting Y by -1 moves top, bottom and y to 1, 3
    // and 5.
    Hitbox box = {1, 2, 3, 4, 0, 0, 5, 6, 0, 0, 0, 0};
    OffsetHitboxX(&box, 10);
    OffsetHitboxY(&box, -1);
    EXPECT_EQ(box.left, 11.0f);
    EXPECT_EQ(box.right, 13.0f);
    EXPECT_EQ(box.x, 15.0f);
    EXPECT_EQ(box.top, 1.0f);
    EXPECT_EQ(box.bottom, 3.0f);
    EXPECT_EQ(box.y, 5.0f);
}

TEST(RootEntity, OnlyLiveEntitiesAreTakenAsEntities)
{
    RootEntity entity;
    PlainObject plain;
    DataList list;
    // Only the live RootEntity is returned. The plain object, the DataList, null and the deleted
    // entity all give null.
    EXPECT_EQ(AsLiveEntity(&entity), &entity);
    EXPECT_EQ(AsLiveEntity(&plain), nullptr);
    EXPECT_EQ(AsLiveEntity(&list), nullptr);
    EXPECT_EQ(AsLiveEntity(nullptr), nullptr);
    RootEntity* gone = new RootEntity();
    delete gone;
    EXPECT_EQ(AsLiveEntity(gone), nullptr);
}

TEST(RootEntity, UpdateRunsOnlyWhileEnabled)
{
    std::vector<std::string> log;
    ProbeEntity probe(&log, "p");
    // The log holds "p" once: the first update runs and the one after Disable is skipped.
    probe.UpdateIfEnabled();
    probe.Disable();
    probe.UpdateIfEnabled();
    EXPECT_EQ(log, std::vector<std::string>({"p"}));
}

class RootEntityScriptTest : public WorldTest
{
protected:
    // The probe becomes the active object after the base SetUp, so each RE_ call in these tests
    // targets it.
    void SetUp() override
    {
        WorldTest::SetUp();
        probe = AddProbe("A");
        GetDataLibrary()->SetActiveObjectPointer(probe);
    }
    ProbeEntity* probe = nullptr;
};

TEST_F(RootEntityScriptTest, SettersActOnTheActiveEntity)
{
    // sideAsked stays 0 from the 'Left' call because the lowercase name never reaches the entity.
    ASSERT_TRUE(Run("RE_SetEnabledState(false) RE_SetDestruct(true) RE_SetDepth(-0.5) RE_ApplyPush(1, 2, 3)"
                    " left = RE_IsSideBlocked('Left') lower = RE_IsSideBlocked('left')"));
    EXPECT_FALSE(probe->IsEnabled());
    EXPECT_TRUE(probe->IsDestructSet());
    EXPECT_EQ(probe->GetDepth(), -0.5f);
    EXPECT_EQ(Text("left"), "true");
    EXPECT_EQ(Text("lower"), "false");
    EXPECT_EQ(probe->sideAsked, 0);
}

TEST_F(RootEntityScriptTest, DataFunctionsLeaveTheActiveObjectAndStackAsFound)
{
    DataLibrary* library = GetDataLibrary();
    int depth = library->GetActiveStackDepth();
    struct Row
    {
        const char* code;
        const char* message;
        const char* result;
    };
    // The rows share the probe, so 'hp' defined in the first row is still there in the second.
    // There it is set to 7 and read back as text. 'mp' was never defined, so the strict list
    // refuses it and reads give 0. A missing or unknown type also gives 0 with its message.
    const Row rows[] = {
        {"RE_DefineData('hp', 'N', 5) r = RE_GetData('hp', 'N')", "", "5"},
        {"RE_SetData('hp', 'N', 7) r = RE_GetData('hp', 'S')", "", "7"},
        {"RE_SetData('mp', 'N', 1) r = RE_GetData('mp', 'N')",
         "DataList::AddDataEntry:  Failed, strict flag is on and entry mp does not exist\n", "0"},
        {"r = RE_GetData('hp')", "DataList_GetData:  Failed, invalid argument list\n", "0"},
        {"r = RE_GetData('hp', 'X')", "DataList_GetData:  Failed, cannot resolve type X\n", "0"},
        {"RE_DefineData('name', 'S', 'Pellu') r = RE_GetData('name', 'S')", "", "Pellu"},
    };
    for (const Row& row : rows)
    {
        StderrCapture err;
        ASSERT_TRUE(Run(row.code)) << row.code;
        EXPECT_EQ(err.Text(), row.message) << row.code;
        EXPECT_EQ(Text("r"), row.result) << row.code;
        EXPECT_EQ(library->GetActiveObject(), probe) << row.code;
        // Each call, failed or not, restores both the active object and the stack depth.
        EXPECT_EQ(library->GetActiveStackDepth(), depth) << row.code;
    }

    // No active entity: the message, no result, the stack untouched.
    library->SetActiveObjectPointer(nullptr);
    StderrCapture err;
    // select('#', ...) counts the values returned, so "0" shows RE_GetData returned nothing at all
    // rather than nil.
    ASSERT_TRUE(Run("r = select('#', RE_GetData('hp', 'N'))"));
    EXPECT_EQ(err.Text(), "RE_GetData: Failed, rActiveObject was wrong type, or NULL.\n");
    EXPECT_EQ(Text("r"), "0");
    EXPECT_EQ(library->GetActiveObject(), nullptr);
    EXPECT_EQ(library->GetActiveStackDepth(), depth);
}

TEST_F(RootEntityScriptTest, ActiveObjectsThatAreNoEntityCountAsNone)
{
    PlainObject plain;
    DataList list;
    // With a non-entity active object, RE_SetDepth prints nothing and changes nothing. The other
    // two print their failure, and r stays nil. The DataList gains no entry and the probe keeps
    // its default depth of -2.
    for (void* active : {static_cast<void*>(&plain), static_cast<void*>(&list)})
    {
        GetDataLibrary()->SetActiveObjectPointer(active);
        StderrCapture err;
        ASSERT_TRUE(Run("RE_SetDepth(3) r = RE_IsSideBlocked('Left') RE_DefineData('x', 'N', 1)"));
        EXPECT_EQ(err.Text(), "RE_IsSideBlocked: Failed, rActiveObject was wrong type, or NULL.\n"
                              "RE_DefineData: Failed, rActiveObject was wrong type, or NULL.\n");
        EXPECT_EQ(Text("r"), "<nil>");
        EXPECT_EQ(GetDataLibrary()->GetActiveObject(), active);
    }
    EXPECT_EQ(list.GetEntryCount(), 0);
    EXPECT_EQ(probe->GetDepth(), -2.0f);
}

TEST_F(RootEntityScriptTest, CollidingNeedsTwoCollidableEntities)
{
    DataLibrary* library = GetDataLibrary();
    struct Row
    {
        void* active;
        const char* other;
        const char* result;
    };
    // "This" is matched in either case and means the active entity itself. A name that matches no
    // entity gives false. Both entities must be collidable, so any pairing with the probe is
    // false.
    const Row rows[] = {
        {GetPlayer(), "This", "true"},    // the player overlaps itself
        {GetPlayer(), "this", "true"},
        {GetPlayer(), "A", "false"},      // A is not collidable
        {GetPlayer(), "Nobody", "false"},
        {probe, "Player", "false"},       // nor is the active entity
    };
    for (const Row& row : rows)
    {
        library->SetActiveObjectPointer(row.active);
        ASSERT_TRUE(Run(std::string("r = RE_IsCollidingWith('") + row.other + "')"));
        EXPECT_EQ(Text("r"), row.result) << row.other;
    }
}
