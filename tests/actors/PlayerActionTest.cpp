// The player's controls, locks and emulator, talking, stomps, letters,
// damage, both deaths and what a level restart resets, driven tick by tick.
#include "PlayerTestSupport.h"
#include "actors/CheckpointNPC.h"
#include "actors/MailBullet.h"
#include "actors/PlayerTarrow.h"
#include "core/ControlManager.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "scripting/DataLibrary.h"
#include "support/TempDir.h"
#include "world/EntityManager.h"
#include "world/IPlayerEmulator.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Sound names in the order Played() reports them; tests compare whole lists, so order and count
// both matter.
typedef std::vector<std::string> Sounds;

// Holds one control down from the emulator hook.
class HoldingEmulator : public IPlayerEmulator
{
public:
    // Keeps the pointer, not a copy of the name; every caller passes a string literal, which
    // outlives the emulator.
    explicit HoldingEmulator(const char* held) : control(held) {}
    ~HoldingEmulator() = default;
    void EmulateInput() override
    {
        // Counts hook calls so a test can check the hook ran exactly once per tick, and never when
        // the emulator is not installed.
        calls++;
        // Writes into the player's own control snapshot; for an unknown name such as "Nothing"
        // this lands in the dummy record, which is zeroed on its next use.
        GetPlayer()->GetControl(control)->down = true;
    }
    const char* control;
    int calls = 0;
};

// Makes a stomp take the recoil path checked in AStompOnAnEnemyThatIsNotBouncyRecoils instead of a
// bounce.
class NonBouncyEnemy : public TestEnemy
{
public:
    using TestEnemy::TestEnemy;
    bool IsBouncy() override { return false; }
};

class PlayerActionTest : public PlayerWorldTest
{
protected:
    void SetUp() override
    {
        PlayerWorldTest::SetUp();
        // The floor's top is at 80: PlaceOnGround puts the bottom there.
        UseLevel(Floor(200, 100, 80));
        // The box is 22 tall, so a top of 58 stands it on the floor at 80.
        PlaceBox(50, 58);
    }

    // Falling at 1 a tick with its bottom one pixel above an enemy of the
    // given top edge: the tick's move (1.08) puts the bottom on that edge.
    void DropOnto(float enemyTop)
    {
        PlayerTarrow* player = Player();
        PlaceBox(50, enemyTop - 23);
        player->vy = 1.0f;
        // A bounce skips the enemy check, so it is cleared here or the drop would not stomp.
        player->bouncing = false;
    }

    // Letters come back in entity-list order, which the letter test relies on: index 0 is the
    // first one thrown.
    std::vector<MailBullet*> Letters()
    {
        std::vector<MailBullet*> letters;
        NamedList* list = GetEntityManager()->GetEntityList();
        for (int i = 0; i < list->GetCount(); i++)
        {
            // Each entry is cast to RootEntity before the dynamic_cast, which gives null for every
            // entity that is not a letter.
            if (MailBullet* letter = dynamic_cast<MailBullet*>(static_cast<RootEntity*>(list->GetAt(i))))
                letters.push_back(letter);
        }
        return letters;
    }
};
}

TEST_F(PlayerActionTest, LocksBlankTheControlsAndTheEmulatorHoldsThroughThem)
{
    PlayerTarrow* player = Player();
    struct Case
    {
        const char* what;
        bool locked;
        const char* emulated;
        HeldControls held;
        float vx;
    };
    // Walking moves 1.5 a tick. The lock blanks the player's own input, but the emulator's Right
    // is applied after it and still counts. Unlocked, Left plus the emulator's Right cancel to 0.
    const Case cases[] = {
        {"plain", false, nullptr, Left(), -1.5f},
        {"locked", true, nullptr, Left(), 0.0f},
        {"locked, the emulator holds Right", true, "Right", Left(), 1.5f},
        {"unlocked, the emulator adds Right to Left", false, "Right", Left(), 0.0f},
    };
    for (const Case& c : cases)
    {
        // Re-placing each case stops the last case's motion from carrying into this one.
        PlaceBox(50, 58);
        if (c.locked) player->AddControlLock("Cutscene");
        // Built in every case so its call count can be checked; with "Nothing" and never
        // installed, it must stay at 0.
        HoldingEmulator emulator(c.emulated ? c.emulated : "Nothing");
        if (c.emulated) player->SetEmulator(&emulator);
        Tick(c.held);
        EXPECT_EQ(player->vx, c.vx) << c.what;
        EXPECT_EQ(emulator.calls, c.emulated ? 1 : 0) << c.what;
        // Also runs when no lock was added; removing an absent name is tolerated, as the lock-list
        // test shows.
        player->RemoveControlLock("Cutscene");
        // Leaving the scope takes the emulator off.
    }
    // Each emulator's destruction at the end of its case took it off, so none is left.
    EXPECT_EQ(player->GetEmulator(), nullptr);
    Tick(Right());
    // No lock is left over either, so Right walks at full speed.
    EXPECT_EQ(player->vx, 1.5f);
}

TEST_F(PlayerActionTest, TheLockListHoldsEachNameOnce)
{
    PlayerTarrow* player = Player();
    EXPECT_FALSE(player->IsControlLocked());
    // A null name is ignored and "Cut" is stored once. Names are case-sensitive, so the 4 kept are
    // Cut, Cutscene, Other and cut.
    player->AddControlLock(nullptr);
    player->AddControlLock("Cut");
    player->AddControlLock("Cut");
    player->AddControlLock("Cutscene");
    player->AddControlLock("Other");
    player->AddControlLock("cut");
    EXPECT_EQ(player->controlLocks->GetCount(), 4);
    player->RemoveControlLock(nullptr);
    player->RemoveControlLock("Absent");
    // Removes Cut and Cutscene but not "cut", and keeps the survivors in their order.
    player->RemoveLocksWithPrefix("Cut");
    ASSERT_EQ(player->controlLocks->GetCount(), 2);
    EXPECT_STREQ(player->controlLocks->GetNameAt(0), "Other");
    EXPECT_STREQ(player->controlLocks->GetNameAt(1), "cut");
    player->RemoveControlLock("Other");
    player->RemoveControlLock("cut");
    EXPECT_FALSE(player->IsControlLocked());
}

TEST_F(PlayerActionTest, TheSnapshotCopiesEveryRecordAndUnknownNamesReadIdle)
{
    PlayerTarrow* player = Player();
    Tick(Right());
    ControlRecord* right = player->GetControl("Right");
    EXPECT_TRUE(right->down);
    // The player reads its own copy of the record, not the manager's record.
    EXPECT_NE(right, GetControlManager()->GetControl("Right"));
    // The dummy is zeroed on every use: what was written into it is lost.
    ControlRecord* dummy = player->GetControl("NoSuchControl");
    EXPECT_FALSE(dummy->down);
    dummy->down = dummy->pressed = true;
    dummy->heldTicks = 7;
    EXPECT_FALSE(player->GetControl("NoSuchControl")->down);
    EXPECT_EQ(player->GetControl("NoSuchControl")->heldTicks, 0);
    // A null name gets the same dummy record as an unknown one.
    EXPECT_EQ(player->GetControl(nullptr), dummy);

    // A control list of another length is copied anew.
    ControlRecord* extra = NewControlRecord();
    extra->down = true;
    GetControlManager()->AddControl("Extra", extra);
    // The manager's list is now one longer, so the refresh copies the whole list instead of
    // reusing the old snapshot.
    player->RefreshControls();
    EXPECT_TRUE(player->GetControl("Extra")->down);

    struct Row
    {
        HeldControls held;
        const char* name;
        bool heldAnswer;
    };
    // Holding both ways reports neither as held, and an unknown name is never held.
    const Row rows[] = {
        {Left(), "Left", true}, {BothWays(), "Left", false}, {Right(), "Right", true}, {Left(), "Right", false},
        {JumpHeld(), "Jump", true}, {Idle(), "Jump", false}, {Left(), "Nothing", false},
    };
    for (const Row& row : rows)
    {
        Tick(row.held);
        EXPECT_EQ(player->IsDirectionHeld(row.name), row.heldAnswer) << row.name;
    }
}

TEST_F(PlayerActionTest, AnEmulatorDestroyedWhileInstalledTakesItselfOff)
{
    PlayerTarrow* player = Player();
    auto first = std::make_unique<HoldingEmulator>("Right");
    player->SetEmulator(first.get());
    // The emulator's destructor clears the player's pointer, so the next tick runs no hook and
    // does not walk.
    first.reset();
    EXPECT_EQ(player->GetEmulator(), nullptr);
    Tick(Idle());
    EXPECT_EQ(player->vx, 0.0f);

    // Replaced and then destroyed: the one installed now stays.
    HoldingEmulator kept("Left");
    {
        HoldingEmulator replaced("Right");
        player->SetEmulator(&replaced);
        // The replaced emulator is no longer installed, so its destructor must leave the player's
        // pointer to kept alone.
        player->SetEmulator(&kept);
    }
    EXPECT_EQ(player->GetEmulator(), &kept);
    Tick(Idle());
    // The kept emulator holds Left: -1.5.
    EXPECT_EQ(player->vx, -1.5f);
    player->SetEmulator(nullptr);
}

TEST_F(PlayerActionTest, JumpNextToACheckpointCharacterTalksInsteadOfJumping)
{
    TempDir dir;
    dir.Enter();
    dir.Write("Talk.lua", "talks = (talks or 0) + 1\nspeaker = DL_GetActiveObjectType()\n");
    CheckpointNPC* npc = new CheckpointNPC();
    // The box starts beside the player; each case moves it.
    npc->SetBox(60, 57);
    GetEntityManager()->AddEntity("Hedda", npc, DeleteRootObject);
    PlayerTarrow* player = Player();
    // A value other than the full meter, so a talk can be seen to leave it unchanged.
    player->flightPower = 2.0f;

    struct Case
    {
        const char* what;
        const char* dialogue;
        float npcLeft;
        double talks;
        bool jumped;
    };
    // The player spans 50 to 65. An NPC at 65 shares the edge column and counts as overlapping; at
    // 66 it is a pixel apart. Without a script the talk still replaces the jump but runs nothing,
    // so talks stays at 2.
    const Case cases[] = {
        {"overlapping, with a script", "Talk.lua", 60, 1, false},
        {"overlapping by its edge column", "Talk.lua", 65, 2, false},
        {"overlapping, without a script", nullptr, 60, 2, false},
        {"a pixel apart", "Talk.lua", 66, 2, true},
    };
    for (const Case& c : cases)
    {
        PlaceBox(50, 58);
        npc->SetBox(c.npcLeft, 57);
        npc->SetDialogue(c.dialogue);
        // Cleared so the check below shows the talk restores the active object to null afterwards.
        GetDataLibrary()->SetActiveObjectPointer(nullptr);
        HeldControls held = JumpPress();
        // Right is held with the jump to show that a talk also stops the walk: left stays at 50.
        held.right = true;
        Tick(held);
        EXPECT_EQ(Number("talks"), c.talks) << c.what;
        EXPECT_EQ(player->vy < 0, c.jumped) << c.what;
        EXPECT_EQ(Played(), c.jumped ? Sounds({"PelluJump"}) : Sounds()) << c.what;
        // No walk, no meter and the active object restored.
        if (!c.jumped)
        {
            EXPECT_EQ(player->hitbox.left, 50.0f) << c.what;
            EXPECT_EQ(player->flightPower, 2.0f) << c.what;
        }
        EXPECT_EQ(GetDataLibrary()->GetActiveObject(), nullptr) << c.what;
    }
    // Set by the script while the NPC was the active object.
    EXPECT_EQ(Number("speaker"), CheckpointNPC::kTypeCode);
}

TEST_F(PlayerActionTest, StompChainsPitchUpAndEarnLettersUpToFive)
{
    PlayerTarrow* player = Player();
    struct Row
    {
        int enemies;
        const char* sound;
        int combo;
        int ammo;
    };
    // One airtime: the first stomp plays at 1.0, the second at 1.15, later
    // ones at 1.3; from the third on each earns a letter.
    const Row chain[] = {
        {1, "PelluStomp", 1, 0},         {1, "PelluStomp at 1.15", 2, 0}, {1, "PelluStomp at 1.30", 2, 1},
        {1, "PelluStomp at 1.30", 2, 2}, {2, "PelluStomp at 1.30", 2, 4}, {1, "PelluStomp at 1.30", 2, 5},
        {1, "PelluStomp at 1.30", 2, 5},
    };
    for (size_t i = 0; i < sizeof chain / sizeof chain[0]; i++)
    {
        const Row& row = chain[i];
        // Every row starts from the same drop, so only the airtime's combo state carries from row
        // to row.
        DropOnto(60);
        // The fixture's stomp counter is cleared so each row counts only its own stomps.
        stomps = 0;
        // Enemies at 44, 52, ... all have their top at 60, so both in a two-enemy row are stomped
        // on one tick, and each earns a letter.
        for (int n = 0; n < row.enemies; n++) AddEnemy(44 + 8.0f * n, 60);
        Tick(Idle());
        EXPECT_EQ(stomps, row.enemies) << "stomp " << i;
        // The bottom is snapped onto the enemy top, and the bounce starts at -2.
        EXPECT_EQ(player->hitbox.bottom, 60.0f) << "stomp " << i;
        EXPECT_EQ(player->vy, -2.0f) << "stomp " << i;
        EXPECT_TRUE(player->bouncing) << "stomp " << i;
        EXPECT_EQ(player->stompCombo, row.combo) << "stomp " << i;
        EXPECT_EQ(player->ammo, row.ammo) << "stomp " << i;
        EXPECT_EQ(player->comboPoints, row.enemies) << "stomp " << i;
        EXPECT_EQ(Played(), Sounds({row.sound})) << "stomp " << i;
        // Stomped enemies go at the end of the update.
        EXPECT_EQ(GetEntityManager()->GetEntityList()->GetCount(), 1) << "stomp " << i;
    }

    // While bouncing (still rising) no enemy is looked at: one that would
    // hurt is passed through. Landing ends the airtime.
    TestEnemy* passed = AddEnemy(44, 50);
    // Bottom at 59, rising into the enemy at 44, 50.
    PlaceBox(50, 37);
    player->vy = -1.0f;
    player->bouncing = true;
    Tick(Idle());
    EXPECT_EQ(passed->stompedCount, 0);
    EXPECT_FALSE(player->hurt);
    // The same overlap without the bounce flag is an ordinary touch and hurts.
    player->bouncing = false;
    player->vy = -1.0f;
    PlaceBox(50, 37);
    Tick(Idle());
    EXPECT_TRUE(player->hurt);
    // Moved out of reach so the landing tick touches nothing; standing again resets the combo and
    // the bounce.
    passed->SetPosition(500, 0);
    PlaceBox(50, 58);
    Tick(Idle());
    EXPECT_EQ(player->stompCombo, 0);
    EXPECT_FALSE(player->bouncing);
}

TEST_F(PlayerActionTest, AReleasedJumpCutsARiseButNotAStompBounce)
{
    PlayerTarrow* player = Player();
    // A stomp with Jump held, and Jump let go on the bounce's first tick:
    // the bounce goes on, slowed by the tick's gravity alone.
    DropOnto(60);
    AddEnemy(44, 60);
    Tick(JumpHeld());
    ASSERT_EQ(stomps, 1);
    ASSERT_TRUE(player->bouncing);
    ASSERT_EQ(player->vy, -2.0f);
    float top = player->hitbox.top;
    Tick(JumpRelease());
    // -2 plus the 0.08 gravity: the release has no effect on a stomp bounce.
    EXPECT_FLOAT_EQ(player->vy, -1.92f);
    EXPECT_TRUE(player->bouncing);
    EXPECT_LT(player->hitbox.top, top);

    // The same rise without a stomp is cut by the same release.
    PlaceBox(50, 37);
    player->vy = -2.0f;
    player->bouncing = false;
    Tick(JumpRelease());
    // Without a stomp the release cuts the rise, leaving only the tick's 0.08 gravity.
    EXPECT_FLOAT_EQ(player->vy, 0.08f);
}

TEST_F(PlayerActionTest, AStompOnAnEnemyThatIsNotBouncyRecoils)
{
    PlayerTarrow* player = Player();
    DropOnto(60);
    GetEntityManager()->AddEntity("X", new NonBouncyEnemy(44, 60, 16, 12), DeleteRootObject);
    Tick(Idle());
    // Knocked back away from where the player faces (right by default), with the stomp sound but
    // no combo.
    EXPECT_EQ(player->recoilTimer, 1);
    EXPECT_EQ(player->vx, -2.0f);
    EXPECT_EQ(player->vy, -1.5f);
    EXPECT_TRUE(player->IsControlLocked());
    EXPECT_EQ(player->stompCombo, 0);
    EXPECT_EQ(Played(), Sounds({"PelluStomp"}));
    // Damped by 0.99 a tick under the lock, which goes on the 25th tick.
    Tick(Right());
    // -2 × 0.99; the held Right is blanked by the lock.
    EXPECT_FLOAT_EQ(player->vx, -1.98f);
    for (int tick = 2; tick < 25; tick++) Tick(Idle());
    EXPECT_TRUE(player->IsControlLocked());
    Tick(Idle());
    EXPECT_FALSE(player->IsControlLocked());
    EXPECT_EQ(player->recoilTimer, 0);
}

TEST_F(PlayerActionTest, ATouchHurtsWithKnockBackThenBlinksImmune)
{
    PlayerTarrow* player = Player();
    // Beside the player on the ground: far below the stomp window.
    TestEnemy* enemy = AddEnemy(60, 68);
    Tick(Right());
    EXPECT_TRUE(player->hurt);
    EXPECT_EQ(player->health, 4);
    EXPECT_EQ(player->hurtTimer, 0);
    // The knock-back goes opposite to the facing, which is right by default.
    EXPECT_EQ(player->vx, -1.5f);
    EXPECT_EQ(player->vy, -1.5f);
    EXPECT_TRUE(player->IsControlLocked());
    EXPECT_EQ(Played(), Sounds({"PelluHurt"}));
    // Health mood is 0 at health 4, 2 at health 2 and 3 at health 1.
    EXPECT_EQ(player->GetHealthMood(), 0);
    enemy->SetDestruct(true);

    // Blanked: "Right" is ignored and the knock-back carries on in the air.
    Tick(Right());
    EXPECT_EQ(player->vx, -1.5f);
    // -1.5 plus the 0.08 gravity, with vx kept.
    EXPECT_FLOAT_EQ(player->vy, -1.42f);
    for (int tick = 2; tick < 15; tick++) Tick(Idle());
    EXPECT_TRUE(player->IsControlLocked());
    Tick(Idle());
    // The damage lock lasts 15 ticks; the hurt timer goes on counting after it lifts.
    EXPECT_EQ(player->hurtTimer, 15);
    EXPECT_FALSE(player->IsControlLocked());

    // Immune for the rest of the spell, to enemies and to damage zones.
    PlaceBox(50, 58);
    AddEnemy(60, 68);
    // A damage-zone hit during the spell changes nothing either: no health lost and no sound.
    player->Hurt();
    for (int tick = 16; tick <= 120; tick++) Tick(Idle());
    EXPECT_EQ(player->health, 4);
    EXPECT_TRUE(player->hurt);
    EXPECT_TRUE(Played().empty());
    // The 121st tick ends it, and the enemy still there hurts at once.
    Tick(Idle());
    // Still hurt because the enemy's touch starts a fresh spell: the timer is back at 0 and one
    // more health is gone.
    EXPECT_TRUE(player->hurt);
    EXPECT_EQ(player->hurtTimer, 0);
    EXPECT_EQ(player->health, 3);
    EXPECT_EQ(Played(), Sounds({"PelluHurt"}));

    // Facing left the knock-back goes right.
    player->hurt = false;
    player->drawFlags = 1;
    player->Hurt();
    EXPECT_EQ(player->vx, 1.5f);
    EXPECT_EQ(player->health, 2);
    EXPECT_EQ(player->GetHealthMood(), 2);
}

TEST_F(PlayerActionTest, AHitAtHealthOneKillsAtOnce)
{
    PlayerTarrow* player = Player();
    for (bool byZone : {false, true})
    {
        // Restores health and clears the death, but keeps the hurt flag, so the flag is cleared by
        // hand.
        player->ResetForLevel();
        PlaceBox(50, 58);
        player->hurt = false;
        player->health = 1;
        EXPECT_EQ(player->GetHealthMood(), 3);
        TestEnemy* enemy = byZone ? nullptr : AddEnemy(60, 68);
        // The zone path calls Hurt() directly; the enemy path reaches it through a tick.
        if (byZone) player->Hurt();
        else Tick(Idle());
        EXPECT_TRUE(player->dead) << byZone;
        EXPECT_FALSE(player->deathNoFall) << byZone;
        EXPECT_FALSE(player->hurt) << byZone;
        EXPECT_EQ(player->health, 0) << byZone;
        EXPECT_FALSE(player->IsControlLocked()) << byZone;
        // A killing hit plays no hurt sound, sets no lock and leaves the hurt flag off.
        EXPECT_TRUE(Played().empty()) << byZone;
        // The enemy is marked so the update removes it before the next case.
        if (enemy) enemy->SetDestruct(true);
    }
}

TEST_F(PlayerActionTest, BothDeathsAskForARestartOnTheir180thTick)
{
    PlayerTarrow* player = Player();
    MapManager* map = GetMapManager();
    for (bool fall : {true, false})
    {
        player->ResetForLevel();
        PlaceBox(50, 58);
        // Clears the fixture's sound record so each case checks only its own sounds.
        ResetCounters();
        // The previous case left a restart request set.
        map->restartRequested = false;
        if (fall) player->Die();
        else player->DieNoFall();
        EXPECT_EQ(player->deathNoFall, !fall);
        Tick(Idle());
        // The dying counter runs one behind the death timer, which ends at 179 against 180.
        EXPECT_EQ(player->dyingCounter, 0);
        EXPECT_EQ(player->deathTimer, 1);
        EXPECT_TRUE(Played().empty());
        // The second dying tick: the music gives way to the dying music and
        // the player jumps up, though it moves only from tick 38.
        Tick(Idle());
        EXPECT_EQ(Played(), Sounds({"stop DyingMusic", "music DyingMusic"}));
        EXPECT_EQ(player->vy, -3.0f);
        // Ticks 3 to 37 move nothing, and Right is ignored.
        for (int tick = 3; tick <= 37; tick++) Tick(Right());
        EXPECT_EQ(player->hitbox.top, 58.0f);
        EXPECT_EQ(player->hitbox.left, 50.0f);
        Tick(Idle());
        // -3 + 0.15, upside down.
        EXPECT_FLOAT_EQ(player->hitbox.top, fall ? 55.15f : 58.0f);
        EXPECT_EQ(player->hitbox.y, player->hitbox.top);
        // 2 draws the falling death upside down; the no-fall death keeps flag 0.
        EXPECT_EQ(player->drawFlags, fall ? 2 : 0);
        // A second death changes nothing.
        player->Die();
        // A second death does not restart the timer.
        EXPECT_EQ(player->deathTimer, 38);
        for (int tick = 39; tick <= 179; tick++) Tick(Idle());
        EXPECT_FALSE(map->restartRequested);
        Tick(Idle());
        EXPECT_TRUE(map->restartRequested);
        // The stand counter ends at -1.
        EXPECT_EQ(player->dyingCounter, 179);
        EXPECT_EQ(player->standCounter, -1);
        // Falling at most 3 a tick.
        EXPECT_EQ(player->vy, fall ? 3.0f : -3.0f);
    }
}

TEST_F(PlayerActionTest, LettersFlyTheWayThePlayerFaces)
{
    PlayerTarrow* player = Player();
    player->ammo = 2;
    // Two letters for three throws: the third finds no ammo, throws nothing and plays no sound.
    Tick(Shoot());
    player->drawFlags = 1;
    Tick(Shoot());
    Tick(Shoot());
    EXPECT_EQ(player->ammo, 0);
    EXPECT_EQ(Played(), Sounds({"PelluShoot", "PelluShoot"}));
    std::vector<MailBullet*> letters = Letters();
    ASSERT_EQ(letters.size(), 2u);
    // Placed at (left + 15, top + 10) or (left - 12, top + 10), each flying
    // from the tick that threw it: the first three times, the second twice.
    EXPECT_EQ(letters[0]->GetBox().left, 50 + 15 + 3 * 3.0f);
    EXPECT_EQ(letters[0]->GetBox().top, 68.0f);
    EXPECT_EQ(letters[0]->GetVX(), 3.0f);
    EXPECT_EQ(letters[1]->GetBox().left, 50 - 12 - 2 * 3.0f);
    EXPECT_EQ(letters[1]->GetVX(), -3.0f);

    struct Row
    {
        int ammo, add, result;
    };
    // AddAmmo keeps the count within 0 to 5, even for INT_MAX and INT_MIN.
    const Row rows[] = {{0, 3, 3}, {3, 2, 5}, {4, 1, 5}, {0, 9, 5}, {2, -5, 0}, {5, INT_MAX, 5}, {1, INT_MIN, 0}};
    for (const Row& row : rows)
    {
        player->ammo = row.ammo;
        player->AddAmmo(row.add);
        EXPECT_EQ(player->GetAmmo(), row.result) << row.ammo << " + " << row.add;
    }
}

TEST_F(PlayerActionTest, ResetForLevelRestoresTheSpawnValuesAndKeepsTheRest)
{
    PlayerTarrow* player = Player();
    HoldingEmulator emulator("Right");
    player->SetEmulator(&emulator);
    player->AddControlLock("DamageLock");
    player->Die();
    player->passThroughWalls = true;
    player->drawFlags = 3;
    // Moves the box away from the spawn and gives it a z that the reset must keep.
    player->SetPositionAutoCenter(300, 40, 2);
    player->hitbox.fracY = 0.5f;
    player->vx = 1;
    player->vy = 2;
    player->health = 0;
    player->deathTimer = 90;
    player->flightPower = 0.5f;
    player->airRegen = player->groundRegen = 0;
    player->climbSlopes = player->descendSlopes = false;
    player->ammo = 4;
    player->hurt = true;
    player->hurtTimer = 9;
    player->stompCombo = 2;
    player->walkCounter = 7;
    player->leadX = 12;
    player->carryingPimbrella = true;
    player->forcedSlot = 3;
    player->unlockMask = 0x29;

    player->ResetForLevel();
    EXPECT_FALSE(player->passThroughWalls);
    EXPECT_EQ(player->drawFlags, 0);
    const Hitbox& box = player->hitbox;
    // The spawn box is 15 wide and 22 tall, with its bottom-left corner at the origin.
    EXPECT_EQ(box.left, 0.0f);
    EXPECT_EQ(box.top, -22.0f);
    EXPECT_EQ(box.right, 15.0f);
    EXPECT_EQ(box.bottom, 0.0f);
    EXPECT_EQ(box.x, 0.0f);
    EXPECT_EQ(box.y, -22.0f);
    EXPECT_EQ(player->vx, 0.0f);
    EXPECT_EQ(player->vy, 0.0f);
    EXPECT_EQ(player->health, 5);
    EXPECT_FALSE(player->dead);
    EXPECT_FALSE(player->deathNoFall);
    EXPECT_EQ(player->deathTimer, 0);
    EXPECT_EQ(player->flightPower, 3.0f);
    // The two meter regeneration rates come back with the 3.0 meter.
    EXPECT_EQ(player->airRegen, 1.0f / 60.0f);
    EXPECT_EQ(player->groundRegen, 5.0f / 36.0f);
    EXPECT_TRUE(player->climbSlopes);
    EXPECT_TRUE(player->descendSlopes);
    // Kept: letters, the hurt spell, the lock, the emulator, the rest.
    EXPECT_EQ(box.z, 2.0f);
    EXPECT_EQ(box.fracY, 0.5f);
    EXPECT_EQ(player->ammo, 4);
    EXPECT_TRUE(player->hurt);
    EXPECT_EQ(player->hurtTimer, 9);
    EXPECT_TRUE(player->IsControlLocked());
    EXPECT_EQ(player->GetEmulator(), &emulator);
    EXPECT_EQ(player->stompCombo, 2);
    EXPECT_EQ(player->walkCounter, 7);
    EXPECT_EQ(player->leadX, 12.0f);
    EXPECT_TRUE(player->carryingPimbrella);
    EXPECT_EQ(player->forcedSlot, 3);
    EXPECT_EQ(player->unlockMask, 0x29);
    // Taken off before the local emulator is destroyed.
    player->SetEmulator(nullptr);
}

TEST_F(PlayerActionTest, PlaceOnGroundLeavesTheContactsAndOnlyTheStandCounter)
{
    PlayerTarrow* player = Player();
    // Places the box in the air above the floor.
    player->SetPositionAutoCenter(30, 10, 0);
    player->walkCounter = 4;
    player->airCounter = 2;
    player->standCounter = 6;
    player->blockedDown = false;
    player->PlaceOnGround();
    // The bottom drops onto the floor's top at 80. The contacts are set, and the walk and air
    // counters are reset to -1, while the stand counter is left as it was.
    EXPECT_EQ(player->hitbox.bottom, 80.0f);
    EXPECT_TRUE(player->blockedDown);
    EXPECT_FALSE(player->blockedUp);
    EXPECT_EQ(player->walkCounter, -1);
    EXPECT_EQ(player->airCounter, -1);
    EXPECT_EQ(player->standCounter, 6);
}
