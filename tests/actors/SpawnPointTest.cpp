// Spawn points made by real script calls: the lopsided band around the view,
// the respawn wait after a loss on and off screen, which kinds stand on the
// ground, kinds that make nothing, and the script function's failures.
#include "PlayerTestSupport.h"
#include "actors/Frog.h"
#include "actors/GiantSpider.h"
#include "actors/Gloomwing.h"
#include "actors/Hydra.h"
#include "actors/Lizard.h"
#include "actors/PlayerTarrow.h"
#include "actors/Skitterling.h"
#include "actors/SpawnPoint.h"
#include "actors/Spider.h"
#include "actors/TimberWolf.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "scripting/DataLibrary.h"
#include "support/StderrCapture.h"
#include "world/Camera.h"
#include "world/EntityManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class SpawnPointTest : public PlayerWorldTest
{
protected:
    void SetUp() override
    {
        PlayerWorldTest::SetUp();
        // Wide and tall enough for spots on every side of the first view.
        UseLevel(Floor(600, 400, 300));
        // The player stands far below the view, out of every enemy's way.
        PlaceBox(500, 278);
    }

    SpawnPoint* Point(const char* name) { return dynamic_cast<SpawnPoint*>(GetEntityManager()->GetEntity(name)); }
    RootEnemy* Spawned(SpawnPoint* point)
    {
        if (!point || point->GetSpawnedId() == 0) return nullptr;
        return dynamic_cast<RootEnemy*>(GetEntityManager()->GetEntityByID(point->GetSpawnedId()));
    }
    int Count() { return GetEntityManager()->GetEntityList()->GetCount(); }
};
}

TEST(SpawnBand, LopsidedAroundTheView)
{
    // The view (0, 0)-(240, 180).
    struct Spot
    {
        int x, y;
        bool spawns;
    };
    const Spot spots[] = {
        {-60, 90, true},    {-40, 90, false},   {250, 90, true},    {300, 90, false},
        {-50, 90, false},   {-51, 90, true},    {-100, 90, true},   {-101, 90, false},
        {240, 90, false},   {241, 90, true},    {290, 90, true},    {291, 90, false},
        {120, -51, true},   {120, -50, false},  {120, -100, true},  {120, -101, false},
        {120, 181, true},   {120, 230, true},   {120, 231, false},  {120, 90, false},
        {-60, -60, true},   {260, 200, true},   {-60, 200, true},   {-30, -60, true},
    };
    for (const Spot& s : spots)
        EXPECT_EQ(IsInSpawnBand(s.x, s.y, 0.0f, 0.0f, 240.0f, 180.0f), s.spawns) << s.x << ", " << s.y;
    // The edges are truncated toward zero first.
    EXPECT_TRUE(IsInSpawnBand(-60, 90, 0.9f, 0.0f, 240.9f, 180.0f));
    EXPECT_FALSE(IsInSpawnBand(241, 90, 0.5f, 0.0f, 241.5f, 180.0f));
}

TEST_F(SpawnPointTest, APointSpawnsOnTheFirstTickItsSpotIsInTheBand)
{
    // A spider, which hangs still until the player comes near.
    ASSERT_TRUE(Run("Create_SpawnPoint('Left', -60, 90, 2)\n"
                    "Create_SpawnPoint('Near', -40, 90, 1)\n"
                    "Create_SpawnPoint('Right', 250, 90, 1, 'ignored')\n"
                    "Create_SpawnPoint('Far', 300, 90, 1)\n"
                    "Create_SpawnPoint('Inside', 120, 90, 1)\n"));
    int before = Count();
    SpawnPoint* left = Point("Left");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetTimer(), 900);
    EXPECT_EQ(left->GetX(), -60);
    EXPECT_EQ(left->GetKind(), 2);
    Tick();
    EXPECT_EQ(Count(), before + 2);
    for (const char* name : {"Near", "Far", "Inside"}) EXPECT_EQ(Spawned(Point(name)), nullptr) << name;
    for (const char* name : {"Left", "Right"})
    {
        RootEnemy* enemy = Spawned(Point(name));
        ASSERT_NE(enemy, nullptr) << name;
        // Listed anonymously, named after its point.
        EXPECT_EQ(std::string(enemy->GetName()), name);
        EXPECT_EQ(GetEntityManager()->GetEntity(name), Point(name));
        EXPECT_EQ(Point(name)->GetTimer(), 0);
    }
    EXPECT_EQ(Spawned(left)->GetBox().left, -60.0f);
    EXPECT_EQ(Spawned(left)->GetBox().top, 90.0f);

    // The camera moves right: "Inside" is now 60 pixels left of the view,
    // in the band.
    GetActiveCamera()->SetPosition(180, 0);
    Tick();
    EXPECT_NE(Spawned(Point("Inside")), nullptr);
}

TEST_F(SpawnPointTest, ALossOnScreenWaits900TicksAndOneOffScreenNone)
{
    ASSERT_TRUE(Run("Create_SpawnPoint('S', 250, 90, 1)"));
    SpawnPoint* point = Point("S");
    Tick();
    RootEnemy* first = Spawned(point);
    ASSERT_NE(first, nullptr);
    int firstId = first->GetObjectId();

    // While the enemy lives the timer stays.
    for (int i = 0; i < 5; i++) Tick();
    EXPECT_EQ(point->GetTimer(), 0);

    // Lost while the spot is on screen.
    Camera* camera = GetActiveCamera();
    camera->SetPosition(100, 0);
    GetEntityManager()->RemoveEntityByID(firstId);
    Tick();
    EXPECT_EQ(point->GetSpawnedId(), 0);
    EXPECT_EQ(point->GetTimer(), 0);
    camera->SetPosition(0, 0);
    for (int i = 1; i < 900; i++) Tick();
    EXPECT_EQ(point->GetTimer(), 899);
    EXPECT_EQ(Spawned(point), nullptr);
    Tick();
    RootEnemy* second = Spawned(point);
    ASSERT_NE(second, nullptr);

    // Lost while the spot is off screen: ready again, spawned on the next
    // tick.
    GetEntityManager()->RemoveEntityByID(second->GetObjectId());
    Tick();
    EXPECT_EQ(point->GetTimer(), 900);
    EXPECT_EQ(Spawned(point), nullptr);
    Tick();
    EXPECT_NE(Spawned(point), nullptr);

    // A wait that is over still needs the band.
    GetEntityManager()->RemoveEntityByID(point->GetSpawnedId());
    camera->SetPosition(100, 0);
    Tick();
    camera->SetPosition(300, 0);
    for (int i = 0; i < 950; i++) Tick();
    EXPECT_EQ(point->GetTimer(), 950);
    EXPECT_EQ(Spawned(point), nullptr);
    camera->SetPosition(0, 0);
    Tick();
    EXPECT_NE(Spawned(point), nullptr);
}

TEST_F(SpawnPointTest, FrogsAndLizardsStandOnTheGroundTheOthersStayWhereTheyArePlaced)
{
    // Spots above the floor at row 300, in the band left of the view.
    GetActiveCamera()->SetPosition(200, 140);
    ASSERT_TRUE(Run("Create_SpawnPoint('Skitterling', 140, 200, 1)\n"
                    "Create_SpawnPoint('Spider', 140, 220, 2)\n"
                    "Create_SpawnPoint('Frog', 130, 200, 3)\n"
                    "Create_SpawnPoint('Lizard', 120, 240, 7)\n"));
    Tick();
    struct Row
    {
        const char* name;
        float top, bottom;
    };
    const Row rows[] = {
        {"Spider", 220, 232},
        {"Frog", 289, 300},
        {"Lizard", 294, 300},
    };
    for (const Row& row : rows)
    {
        RootEnemy* enemy = Spawned(Point(row.name));
        ASSERT_NE(enemy, nullptr) << row.name;
        EXPECT_EQ(enemy->GetBox().top, row.top) << row.name;
        EXPECT_EQ(enemy->GetBox().bottom, row.bottom) << row.name;
    }
    // A hovering Skitterling bobs a pixel at most in its first update.
    Skitterling* skitterling = dynamic_cast<Skitterling*>(Spawned(Point("Skitterling")));
    ASSERT_NE(skitterling, nullptr);
    EXPECT_NEAR(skitterling->GetBox().top, 200.0f, 1.0f);
    EXPECT_NE(dynamic_cast<Spider*>(Spawned(Point("Spider"))), nullptr);
    EXPECT_NE(dynamic_cast<Frog*>(Spawned(Point("Frog"))), nullptr);
    EXPECT_NE(dynamic_cast<Lizard*>(Spawned(Point("Lizard"))), nullptr);
    // Dropped with its anchor: the box centre.
    EXPECT_EQ(Spawned(Point("Frog"))->GetBox().y, 294.5f);
}

TEST_F(SpawnPointTest, ABossPointMakesItsBossOnceAndGoesTheWolfAndTheSpiderOnTheGround)
{
    GetActiveCamera()->SetPosition(200, 140);
    ASSERT_TRUE(Run("Create_SpawnPoint('Wolf', 140, 200, 4)\n"
                    "Create_SpawnPoint('Hydra', 140, 200, 5)\n"
                    "Create_SpawnPoint('Spider', 120, 220, 6)\n"
                    "Create_SpawnPoint('Wing', 130, 200, 8)\n"));
    struct Row
    {
        const char* name;
        float top, bottom;
    };
    const Row rows[] = {
        {"Wolf", 280, 300},
        {"Hydra", 200, 228},
        {"Spider", 276, 300},
        // Its first update, in the pass that made it, is a flap.
        {"Wing", 200 - 2 + 0.05f, 222 - 2 + 0.05f},
    };
    std::vector<int> ids;
    for (const Row& row : rows) ids.push_back(Point(row.name)->GetObjectId());
    int before = Count();
    Player()->ammo = 0;
    Tick();
    EXPECT_EQ(Player()->GetAmmo(), 5);
    for (size_t i = 0; i < 4; i++)
    {
        EXPECT_EQ(Point(rows[i].name), nullptr) << rows[i].name;
        EXPECT_EQ(GetEntityManager()->GetEntityByID(ids[i]), nullptr) << rows[i].name;
    }
    EXPECT_EQ(Count(), before);
    std::vector<RootEnemy*> bosses;
    NamedList* list = GetEntityManager()->GetEntityList();
    for (int i = 0; i < list->GetCount(); i++)
        if (RootEnemy* enemy = dynamic_cast<RootEnemy*>(static_cast<RootEntity*>(list->GetAt(i))))
            bosses.push_back(enemy);
    ASSERT_EQ(bosses.size(), 4u);
    EXPECT_NE(dynamic_cast<TimberWolf*>(bosses[0]), nullptr);
    EXPECT_NE(dynamic_cast<Hydra*>(bosses[1]), nullptr);
    EXPECT_NE(dynamic_cast<GiantSpider*>(bosses[2]), nullptr);
    EXPECT_NE(dynamic_cast<Gloomwing*>(bosses[3]), nullptr);
    for (size_t i = 0; i < 4; i++)
    {
        EXPECT_EQ(std::string(bosses[i]->GetName()), rows[i].name);
        EXPECT_FLOAT_EQ(bosses[i]->GetBox().top, rows[i].top) << rows[i].name;
        EXPECT_FLOAT_EQ(bosses[i]->GetBox().bottom, rows[i].bottom) << rows[i].name;
    }
}

TEST_F(SpawnPointTest, KindsWithoutAnEnemyMakeNothingAndRestartTheTimer)
{
    for (int kind : {0, 9, -1})
    {
        std::string name = "K" + std::to_string(kind);
        ASSERT_TRUE(Run("Create_SpawnPoint('" + name + "', -60, 90, " + std::to_string(kind) + ")"));
    }
    ASSERT_TRUE(Run("Create_SpawnPoint('Text', -60, 90, 'Frog')"));
    int before = Count();
    Tick();
    EXPECT_EQ(Count(), before);
    for (int kind : {0, 9, -1})
    {
        SpawnPoint* point = Point(("K" + std::to_string(kind)).c_str());
        ASSERT_NE(point, nullptr) << kind;
        EXPECT_EQ(point->GetTimer(), 0) << kind;
        EXPECT_EQ(point->GetSpawnedId(), 0) << kind;
        EXPECT_FALSE(point->IsDestructSet()) << kind;
    }
    EXPECT_EQ(Point("Text")->GetKind(), 0);
}

TEST_F(SpawnPointTest, TheScriptFunctionsFailures)
{
    int before = Count();
    {
        StderrCapture err;
        ASSERT_TRUE(Run("Create_SpawnPoint('A', 1, 2)"));
        EXPECT_EQ(err.Text(), "Create_SpawnPoint: Failed, invalid argument list\n");
    }
    EXPECT_EQ(Count(), before);
    // A name that is no text is refused by the entity list: nothing stays
    // behind, and the active object is left alone.
    DataLibrary* library = GetDataLibrary();
    library->SetActiveObjectPointer(Player());
    ASSERT_TRUE(Run("Create_SpawnPoint(nil, -60, 90, 1) Create_SpawnPoint({}, -60, 90, 1)"));
    EXPECT_EQ(Count(), before);
    EXPECT_EQ(library->GetActiveObject(), Player());
    // A number is a name.
    ASSERT_TRUE(Run("Create_SpawnPoint(7, -60.9, 90.9, 1.9)"));
    SpawnPoint* point = Point("7");
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetX(), -60);
    EXPECT_EQ(point->GetY(), 90);
    EXPECT_EQ(point->GetKind(), 1);
}
