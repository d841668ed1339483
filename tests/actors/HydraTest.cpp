// The hydra tick by tick: its states and their timings, the rise that
// stops at the player's height or at y 10, the aim with equal centres, the
// fire zones of a breath, three stomps that send it under, and letters
// down to the sinking and the level end 30 ticks after it reaches y 180.
#include "BossTestSupport.h"
#include "actors/DamageZone.h"
#include "actors/Gloomwing.h"
#include "actors/Hydra.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace
{
// Fixture for the hydra tests. RunTo and Zones let a test wait for a state or read the fire a
// breath leaves in the world, and every hydra is added by the test itself.
class HydraTest : public BossWorldTest
{
protected:
    void SetUp() override
    {
        BossWorldTest::SetUp();
        UseLevel(Floor(480, 240, 230));
        // Left of every place it surfaces at, so it fires left, short of
        // the player.
        PlaceBox(0, 120);
    }

    // Ticks until the state is reached; false when it was not within the
    // limit.
    bool RunTo(Hydra* hydra, int state, int limit = 400)
    {
        // The tick comes before the check, so a hydra already in the state still costs one tick.
        // The result is true on the first tick the state is read back.
        for (int i = 0; i < limit; i++)
        {
            Tick();
            if (hydra->GetState() == state) return true;
        }
        return false;
    }
    // The damage zones listed now.
    std::vector<DamageZone*> Zones()
    {
        std::vector<DamageZone*> zones;
        // Each listed entity is cast to RootEntity and then to DamageZone. Entries of any other
        // type give null and are skipped.
        NamedList* list = GetEntityManager()->GetEntityList();
        for (int i = 0; i < list->GetCount(); i++)
            if (DamageZone* zone = dynamic_cast<DamageZone*>(static_cast<RootEntity*>(list->GetAt(i))))
                zones.push_back(zone);
        return zones;
    }
};

// The four left edges a surfacing hydra may take. They match the SurfacingX table checked at the
// end of the next test.
bool IsSurfacingX(float x)
{
    return x == 64.0f || x == 196.0f || x == 220.0f || x == 352.0f;
}
}

// Each row expects a state change one tick after the top reaches its stop. With the player at 120,
// ten steps of 5 from 165 give 115, seen at tick 71. With the player at -50, 32 steps give 5, seen
// at tick 93. The dive of 13 or 35 steps to 180 is seen at 175 or 219.
TEST_F(HydraTest, ItsStatesTakeTheirTicksAndTheRiseStopsAboveThePlayerOrAt10)
{
    struct Row
    {
        float playerTop;
        float stop;
        std::vector<std::pair<int, int>> changes;
    };
    // 30 ticks under water, 30 surfacing (15 pixels up), then 5 a tick up
    // until its top passes the player's or y 10, 30 aiming, 30 breathing,
    // 30 recovering, 5 a tick down to y 180, and under again.
    const Row rows[] = {
        {120, 115, {{30, 1}, {60, 2}, {71, 3}, {101, 4}, {131, 5}, {161, 6}, {175, 0}, {205, 1}}},
        {-50, 5, {{30, 1}, {60, 2}, {93, 3}, {123, 4}, {153, 5}, {183, 6}, {219, 0}, {249, 1}}},
    };
    for (const Row& row : rows)
    {
        PlaceBox(0, row.playerTop);
        Hydra* hydra = Add(new Hydra(), 100, 50);
        EXPECT_EQ(hydra->GetBox().right, 146.0f);
        EXPECT_EQ(hydra->GetBox().bottom, 78.0f);
        std::vector<std::pair<int, int>> changes;
        int state = hydra->GetState();
        ASSERT_EQ(state, 0);
        // Runs exactly to the last expected change, so the comparison below also proves there is
        // no extra change in between.
        for (int tick = 1; tick <= row.changes.back().first; tick++)
        {
            Tick();
            // For its first 29 ticks under water it keeps the top it was added at. Only on tick 30
            // does it jump to a surfacing place.
            if (tick < 30)
            {
                ASSERT_EQ(hydra->GetBox().top, 50.0f) << tick;
            }
            // Only the tick on which a state begins is checked.
            if (hydra->GetState() == state) continue;
            state = hydra->GetState();
            changes.emplace_back(tick, state);
            const Hitbox& box = hydra->GetBox();
            switch (state)
            {
            // Top 180 and bottom 208 keep the 28-pixel height it had when added at 50 to 78.
            case 1:
                EXPECT_TRUE(IsSurfacingX(box.left)) << box.left;
                EXPECT_EQ(box.top, 180.0f);
                EXPECT_EQ(box.bottom, 208.0f);
                break;
            case 2:
                EXPECT_EQ(box.top, 165.0f);
                break;
            case 3:
                EXPECT_EQ(box.top, row.stop);
                break;
            case 0:
                EXPECT_EQ(box.top, 180.0f);
                break;
            }
        }
        EXPECT_EQ(changes, row.changes) << row.playerTop;
        hydra->SetDestruct(true);
        // Several ticks let the destroyed hydra leave the world before the next row adds another.
        Ticks(3);
    }
    // Its random number picks the place.
    const int places[][2] = {{0, 64}, {1, 196}, {2, 220}, {3, 352}, {6, 220}};
    // Random number 6 gives the same place as 2.
    for (const auto& p : places) EXPECT_EQ(Hydra::SurfacingX(p[0]), p[1]) << p[0];
}

// The player is set so its centre lies fromCentre from the hydra's. The two rows at 0 and 0.9 fire
// right, and any negative offset fires left.
TEST_F(HydraTest, ItFiresRightOnEqualCentresAndBreathesThirtyZonesOfItsSidesWidth)
{
    struct Row
    {
        float fromCentre;
        bool left;
    };
    // Its centre against the player's, truncated.
    const Row rows[] = {{0, false}, {0.9f, false}, {1, false}, {-0.1f, true}, {-1, true}};
    for (const Row& row : rows)
    {
        PlaceBox(0, 120);
        Hydra* hydra = Add(new Hydra(), 100, 50);
        ASSERT_TRUE(RunTo(hydra, 3));
        const Hitbox box = hydra->GetBox();
        float centre = (box.left + box.right) / 2;
        // Above its fire.
        PlaceBox(centre + row.fromCentre - 7.5f, 60);
        // Clears the recorded sounds, so the check after the breath sees only its own.
        Played();
        ASSERT_TRUE(RunTo(hydra, 4));
        EXPECT_EQ(hydra->FiresLeft(), row.left) << row.fromCentre;
        // Zone ids are recorded so each zone's box is checked once. The 33 ticks cover the 30
        // breathing ticks and the tick each zone outlives its start.
        std::set<int> seen;
        size_t most = 0;
        for (int i = 0; i < 33; i++)
        {
            std::vector<DamageZone*> zones = Zones();
            most = std::max(most, zones.size());
            for (DamageZone* zone : zones)
            {
                if (!seen.insert(zone->GetObjectId()).second) continue;
                const Hitbox& z = zone->GetBox();
                // Leftwards a zone runs 48 pixels to the hydra's left edge; rightwards it runs 45
                // pixels from its right edge. Both span its top plus 10 to plus 31.
                EXPECT_EQ(z.left, row.left ? box.left - 48 : box.right) << row.fromCentre;
                EXPECT_EQ(z.right, row.left ? box.left : box.right + 45) << row.fromCentre;
                EXPECT_EQ(z.top, box.top + 10);
                EXPECT_EQ(z.bottom, box.top + 31);
            }
            Tick();
        }
        EXPECT_EQ(hydra->GetState(), 5);
        EXPECT_EQ(seen.size(), 30u) << row.fromCentre;
        // Each is gone after its second tick.
        EXPECT_EQ(most, 2u);
        EXPECT_TRUE(Zones().empty());
        EXPECT_EQ(Played(), std::vector<std::string>({"EnemyFire"}));
        // At top 60 the player's box ends at 82, above the zones at 125 to 146 for a hydra at 115,
        // so no health is lost.
        EXPECT_EQ(Player()->GetHealth(), PlayerTarrow::kMaxHealth);
        hydra->SetDestruct(true);
        Tick();
    }
}

TEST_F(HydraTest, ItsHeadTurnsOpensAndMirrorsByStateAndTick)
{
    struct Row
    {
        int state, tick;
        bool left, stunned;
        HydraHeadPose pose;
    };
    // Mirroring follows the firing side only while aiming, breathing and recovering. Breathing
    // leftwards moves the head to -45 from tick 14. A stunned hydra takes the same still pose as
    // when hit or beaten.
    const Row rows[] = {
        {kHydraUnderWater, 5, true, false, {0, 0, false}},
        {kHydraRising, 0, true, false, {0, 0, false}},
        {kHydraDiving, 0, true, false, {0, 0, false}},
        {kHydraAiming, 0, true, false, {2, 2, true}},
        {kHydraAiming, 9, false, false, {2, 2, false}},
        {kHydraAiming, 10, true, false, {3, 7, true}},
        {kHydraAiming, 29, false, false, {4, 7, false}},
        {kHydraBreathing, 0, false, false, {5, 7, false}},
        {kHydraBreathing, 5, false, false, {6, 7, false}},
        {kHydraBreathing, 14, true, false, {5, -45, true}},
        {kHydraBreathing, 15, true, false, {6, -45, true}},
        {kHydraRecovering, 9, true, false, {4, 7, true}},
        {kHydraRecovering, 19, false, false, {3, 7, false}},
        {kHydraRecovering, 20, true, false, {2, 2, true}},
        {kHydraHit, 3, true, false, {1, 0, false}},
        {kHydraBeaten, 40, true, false, {1, 0, false}},
        {kHydraBreathing, 5, true, true, {1, 0, false}},
    };
    for (const Row& row : rows)
    {
        HydraHeadPose pose = Hydra::HeadPose(row.state, row.tick, row.left, row.stunned);
        EXPECT_EQ(pose.frame, row.pose.frame) << row.state << " " << row.tick;
        EXPECT_EQ(pose.offsetX, row.pose.offsetX) << row.state << " " << row.tick;
        EXPECT_EQ(pose.mirrored, row.pose.mirrored) << row.state << " " << row.tick;
    }
}

// The stomp window reaches 10 pixels into the top; deeper it needs a fast fall, as 12 deep at 12
// shows. Touch begins 10 deep, so 9 deep is a stomp that does not hurt.
TEST_F(HydraTest, TheHydraAndTheGloomwingAreStompedAndTouchedTenDeep)
{
    Hydra* hydra = Add(new Hydra(), 100, 100);
    Gloomwing* wing = Add(new Gloomwing(), 200, 100);
    struct Case
    {
        const char* what;
        float depth, vy;
        bool stomped, touches;
    };
    const Case cases[] = {
        {"on the top edge", 0, 0, true, false},
        {"10 deep, slow", 10, 0, true, true},
        {"11 deep, slow", 11, 2, false, true},
        {"12 deep at 12", 12, 12, true, true},
        {"9 deep: above the harmful part", 9, 0, true, false},
    };
    for (RootEnemy* enemy : std::vector<RootEnemy*>{hydra, wing})
    {
        // The player's box starts 2 pixels inside the enemy's left edge, so it overlaps sideways
        // in every case.
        float left = enemy->GetBox().left + 2, top = enemy->GetTop();
        for (const Case& c : cases)
        {
            Hitbox player = {};
            player.left = left;
            player.right = left + 15;
            player.bottom = top + c.depth;
            player.top = player.bottom - 22;
            EXPECT_EQ(enemy->IsStompedBy(player, 0, c.vy), c.stomped) << c.what;
            EXPECT_EQ(enemy->TouchesPlayer(player), c.touches) << c.what;
        }
    }
}

TEST_F(HydraTest, ThreeQuickStompsSendItUnderAtOnce)
{
    // Each stomp adds 50 to the stun timer.
    Hydra* hydra = Add(new Hydra(), 100, 50);
    ASSERT_TRUE(RunTo(hydra, 3));
    ASSERT_EQ(hydra->GetBox().top, 115.0f);
    Player()->comboPoints = 0;
    hydra->OnStomped();
    EXPECT_EQ(hydra->GetStun().GetStunTimer(), 50);
    hydra->OnStomped();
    EXPECT_EQ(hydra->GetStun().GetStunTimer(), 100);
    EXPECT_EQ(hydra->GetState(), 3);
    EXPECT_FALSE(hydra->TouchesPlayer(hydra->GetBox()));
    // The third stomp ends the stun and starts a dive. The fourth earns no combo point.
    hydra->OnStomped();
    EXPECT_EQ(Player()->comboPoints, 3);
    EXPECT_FALSE(hydra->GetStun().IsStunned());
    EXPECT_EQ(hydra->GetState(), kHydraDiving);
    EXPECT_EQ(hydra->GetStateTick(), 0);
    hydra->OnStomped();
    EXPECT_EQ(Player()->comboPoints, 3);
    Tick();
    // From 115 the first dive step reaches 120, and 13 steps of 5 reach 180.
    EXPECT_EQ(hydra->GetBox().top, 120.0f);
    EXPECT_TRUE(RunTo(hydra, 0, 13));
    EXPECT_EQ(hydra->GetBox().top, 180.0f);

    // One stomp freezes it 50 ticks where it is.
    ASSERT_TRUE(RunTo(hydra, 2));
    // A few ticks into rising let the immunity run out, so this single stomp stuns it.
    Ticks(3);
    ASSERT_EQ(hydra->GetStun().GetImmunityTimer(), 0);
    float top = hydra->GetBox().top;
    hydra->OnStomped();
    for (int i = 0; i < 50; i++)
    {
        Tick();
        ASSERT_EQ(hydra->GetBox().top, top) << i;
    }
    // Once the 50 stunned ticks end it climbs 5 again.
    Tick();
    EXPECT_EQ(hydra->GetBox().top, top - 5);
}

TEST_F(HydraTest, LettersSendItUnderAndTheFifthSinksItEndingTheLevel30TicksAfterItReaches180)
{
    Hydra* hydra = Add(new Hydra(), 100, 50);
    ASSERT_TRUE(RunTo(hydra, 3));
    // The first letter while aiming costs one of five and switches it to the hit state.
    hydra->OnShot();
    EXPECT_EQ(hydra->GetLettersLeft(), 4);
    EXPECT_EQ(hydra->GetState(), kHydraHit);
    EXPECT_EQ(hydra->GetHitTimer(), 1);
    // Used up while it blinks.
    hydra->OnShot();
    EXPECT_EQ(hydra->GetLettersLeft(), 4);
    EXPECT_TRUE(hydra->IsHitBy(hydra->GetBox()));
    EXPECT_FALSE(hydra->TouchesPlayer(hydra->GetBox()));
    // Hit for 30 ticks, a dive of 13, and under water its first update ends
    // the blinking.
    ASSERT_TRUE(RunTo(hydra, kHydraDiving, 30));
    // The 13 dive steps from 115 plus the tick on which the state is read back fit in 14.
    ASSERT_TRUE(RunTo(hydra, kHydraUnderWater, 14));
    EXPECT_EQ(hydra->GetHitTimer(), 45);
    Tick();
    EXPECT_EQ(hydra->GetHitTimer(), 0);
    // Each further letter is followed by waiting out the blinking, so the next one counts.
    for (int letters = 3; letters >= 1; letters--)
    {
        hydra->OnShot();
        ASSERT_EQ(hydra->GetLettersLeft(), letters);
        for (int i = 0; i < 100 && hydra->GetHitTimer() != 0; i++) Tick();
        ASSERT_EQ(hydra->GetHitTimer(), 0);
    }

    ASSERT_TRUE(RunTo(hydra, 3));
    ASSERT_EQ(hydra->GetBox().top, 115.0f);
    // Clears the sounds so only the defeat cry is checked below.
    Played();
    hydra->OnShot();
    EXPECT_TRUE(hydra->IsBeaten());
    EXPECT_EQ(hydra->GetState(), kHydraBeaten);
    EXPECT_FALSE(hydra->IsStompedBy(hydra->GetBox(), 0, 8));
    EXPECT_FALSE(hydra->IsDefeated());
    MapManager* map = GetMapManager();
    // Still for 15 ticks, the cry on the 16th, a pixel a tick down to 129
    // by the 30th, then two a tick: 181 on the 56th; the level end 30 ticks
    // later.
    for (int i = 1; i <= 86; i++)
    {
        // For example, tick 20 gives 115 + 4 = 119, and tick 40 gives 129 + 20 = 149. From tick 56
        // it holds at 181, and the level ends 30 ticks later at 86.
        Tick();
        float top = hydra->GetBox().top;
        float expected = 181.0f;
        if (i <= 16)
            expected = 115.0f;
        else if (i <= 30)
            expected = 115.0f + static_cast<float>(i - 16);
        else if (i <= 56)
            expected = 129.0f + 2.0f * static_cast<float>(i - 30);
        ASSERT_EQ(top, expected) << i;
        if (i == 16)
        {
            EXPECT_EQ(Played(), std::vector<std::string>({"EnemyDefeated"}));
        }
        ASSERT_EQ(map->IsLevelEnding(), i == 86) << i;
    }
}
