// The level flow tick by tick: the intro, the level end and the warp, the
// restart at the end of a game tick, the credits and the ending, with the
// music recorded by a fake sound output.
#include "actors/PlayerTarrow.h"
#include "audio/AudioManager.h"
#include "audio/AudioPackage.h"
#include "audio/RecordingAudioDevice.h"
#include "core/ControlManager.h"
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "engine/LoopState.h"
#include "world/EntityManager.h"
#include "world/MapBGModule.h"
#include "world/MapManager.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

// The world with an audio manager over the fake; the music "Theme" is
// stream 1 and "LevelEndMusic" stream 2.
class LevelFlowTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        SetAudioDevice(&device);
        AudioManager* audio = new AudioManager();
        GetEngineRecord()->audioManager = audio;
        for (const char* name : {"Theme", "LevelEndMusic"})
        {
            AudioPackage* package = new AudioPackage();
            package->LoadStream((std::string(name) + ".ogg").c_str());
            audio->AddMusic(name, package);
        }
        device.Take();
        ClearLoopState(&state);
    }

    MapManager* Map() { return GetMapManager(); }

    // What the music did since the last look: plays, stops and slides.
    Lines Music()
    {
        Lines music;
        for (const std::string& call : device.Take())
        {
            if (call.rfind("Play", 0) == 0 || call.rfind("Stop", 0) == 0 || call.rfind("Slide", 0) == 0)
                music.push_back(call);
        }
        return music;
    }

    void GameTick(int n = 1)
    {
        for (int i = 0; i < n; i++) GameGear_Timer(&state);
    }

    // A 64 by 64 level, solid from row 60 down.
    void MakeLevel()
    {
        std::vector<std::string> rows(64, std::string(64, '.'));
        for (int y = 60; y < 64; y++) rows[y] = std::string(64, '#');
        Map()->SetLevel(LevelFromPicture(rows));
    }

    RecordingAudioDevice device;
    LoopState state;
};
}

TEST_F(LevelFlowTest, TheIntroRestsTheWorldThenPlaysTheMusicAndFadesIn)
{
    AddProbe("A");
    Map()->SetMusic("Theme");
    Map()->Shake(3, 5);
    Map()->BeginLevelIntro();

    // Ninety ticks in which no entity moves and the shake does not count.
    for (int tick = 1; tick <= 90; tick++)
    {
        GameTick();
        ASSERT_TRUE(Map()->IsIntroActive()) << tick;
        EXPECT_EQ(Map()->GetIntroTick(), tick);
    }
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Map()->IsShaking());
    EXPECT_FALSE(Map()->IsFadeActive());
    EXPECT_EQ(Music(), Lines());

    // The 91st ends it: the music starts and the fade in takes its first
    // step in the same tick, and the world moves again.
    GameTick();
    EXPECT_FALSE(Map()->IsIntroActive());
    EXPECT_EQ(log, Lines({"A"}));
    EXPECT_EQ(Music(), Lines({"Play 1 restart"}));
    for (int step = 1; step < 30; step++)
    {
        ASSERT_TRUE(Map()->IsFadeActive()) << step;
        EXPECT_NEAR(Map()->GetFadeValue(), 1.0f - step / 30.0f, 1e-5) << step;
        GameTick();
    }
    // The 30th step brings it to 0: the fade ends there, unclamped.
    EXPECT_FALSE(Map()->IsFadeActive());
    EXPECT_NEAR(Map()->GetFadeValue(), 0.0f, 1e-5);
    EXPECT_FALSE(Map()->IsShaking());
}

TEST_F(LevelFlowTest, AMapCalledCreditsInAnyCaseSkipsTheIntro)
{
    const struct
    {
        const char* name;
        int tick;
    } rows[] = {{"Credits", 90}, {"CREDITS", 90}, {"cReDiTs", 90}, {"Credits1", 0}, {"Forest1", 0}, {nullptr, 0}};
    for (const auto& row : rows)
    {
        std::string what = row.name ? row.name : "no name";
        Map()->SetMapName(row.name);
        Map()->BeginLevelIntro();
        EXPECT_EQ(Map()->GetIntroTick(), row.tick) << what;
        Map()->Update();
        EXPECT_EQ(Map()->IsIntroActive(), row.tick == 0) << what;
        EXPECT_EQ(Map()->IsFadeActive(), row.tick != 0) << what;
        // Let the intro and its fade run out before the next row.
        for (int i = 0; i < 200; i++) Map()->Update();
    }
}

TEST_F(LevelFlowTest, ALevelEndPlaysItsMusicOnceFadesAndLoadsEvenWhenTheLoadFails)
{
    // No lump file can be opened here, so the next level's load fails.
    MakeLevel();
    LineartLevel* level = Map()->GetLevel();
    Map()->SetMapName("Here");
    Map()->SetNextLevel("Nowhere");
    GetAudioManager()->PlayMusic("Theme");
    GetPlayer()->SetPositionAutoCenter(30, 10, 0);
    AddProbe("A");
    Music();

    // Every music stream stops, then the level-end music plays.
    Map()->BeginLevelEnd();
    EXPECT_TRUE(Map()->IsLevelEnding());
    EXPECT_EQ(Music(), Lines({"Stop 1", "Stop 2", "Play 2 restart"}));
    GameTick(5);
    Map()->BeginLevelEnd();
    EXPECT_EQ(Map()->GetLevelEndTick(), 5);
    EXPECT_EQ(Music(), Lines());

    // The world stands still; the fade to black and the music's fade out
    // start at tick 173.
    GameTick(167);
    EXPECT_EQ(Map()->GetLevelEndTick(), 172);
    EXPECT_FALSE(Map()->IsFadeActive());
    EXPECT_EQ(Music(), Lines());
    GameTick();
    EXPECT_TRUE(Map()->IsFadeActive());
    EXPECT_NEAR(Map()->GetFadeValue(), 1.0f / 30.0f, 1e-6);
    EXPECT_EQ(Music(), Lines({"Slide 2 volume 0 2000"}));
    EXPECT_TRUE(log.empty());

    // Tick 202 resets the player, tries the load and ends the level end; the
    // fade reaches 1 in the same tick.
    GameTick(28);
    EXPECT_TRUE(Map()->IsLevelEnding());
    EXPECT_TRUE(Map()->IsFadeActive());
    GameTick();
    EXPECT_FALSE(Map()->IsLevelEnding());
    EXPECT_FALSE(Map()->IsFadeActive());
    EXPECT_GE(Map()->GetFadeValue(), 1.0f);
    Hitbox box = *GetPlayer()->GetHitboxPtr();
    EXPECT_EQ(box.left, 0.0f);
    EXPECT_EQ(box.top, -22.0f);
    EXPECT_EQ(box.right, 15.0f);
    EXPECT_EQ(box.bottom, 0.0f);
    // The old map stays, without an intro, and its entities move again.
    EXPECT_STREQ(Map()->GetMapName(), "Nowhere");
    EXPECT_EQ(Map()->GetLevel(), level);
    EXPECT_FALSE(Map()->IsIntroActive());
    EXPECT_EQ(log, Lines({"A"}));
}

TEST_F(LevelFlowTest, AWarpFadesOnTheNextTickAndLoadsThirtyTicksAfterIt)
{
    GetAudioManager()->PlayMusic("Theme");
    Music();
    Map()->SetNextLevel("Nowhere");
    Map()->BeginWarp();
    // One level end at a time, whichever began it.
    Map()->BeginLevelEnd();
    Map()->BeginWarp();
    EXPECT_EQ(Music(), Lines());
    EXPECT_EQ(Map()->GetLevelEndTick(), 172);

    Map()->Update();
    EXPECT_TRUE(Map()->IsFadeActive());
    EXPECT_EQ(Music(), Lines({"Slide 1 volume 0 2000"}));
    for (int i = 0; i < 28; i++) Map()->Update();
    EXPECT_TRUE(Map()->IsLevelEnding());
    Map()->Update();
    EXPECT_FALSE(Map()->IsLevelEnding());
    EXPECT_STREQ(Map()->GetMapName(), "Nowhere");

    // The level end is not looked at while an intro runs.
    Map()->BeginLevelIntro();
    Map()->BeginWarp();
    for (int i = 0; i < 90; i++) Map()->Update();
    EXPECT_EQ(Map()->GetLevelEndTick(), 172);
    Map()->Update();
    EXPECT_EQ(Map()->GetLevelEndTick(), 172);
    Map()->Update();
    EXPECT_EQ(Map()->GetLevelEndTick(), 173);
}

TEST_F(LevelFlowTest, ARestartAskedForDuringATickRunsAtItsEnd)
{
    MakeLevel();
    Map()->SetMapName("Here");
    Map()->SetPlayerStart(30, 10, 0);
    Map()->BeginLevelIntro();
    for (int i = 0; i < 91; i++) Map()->Update();
    ASSERT_FALSE(Map()->IsIntroActive());
    GetPlayer()->SetPositionAutoCenter(5, 5, 0);
    GetPlayer()->vx = 2.0f;

    // The dying player asks during the entity update; the entities after it
    // still see the map as it was.
    ProbeEntity* dying = AddProbe("Dying");
    dying->onUpdate = [](ProbeEntity*) { GetMapManager()->restartRequested = true; };
    float seenLeft = 0.0f;
    bool seenIntro = true;
    ProbeEntity* after = AddProbe("After");
    after->onUpdate = [&](ProbeEntity*) {
        seenLeft = GetPlayer()->GetHitboxPtr()->left;
        seenIntro = GetMapManager()->IsIntroActive();
    };
    GameTick();
    EXPECT_EQ(log, Lines({"Dying", "After"}));
    EXPECT_EQ(seenLeft, 5.0f);
    EXPECT_FALSE(seenIntro);

    // Then the player was reset, placed at the start and dropped onto the
    // ground, and the intro starts over.
    EXPECT_FALSE(Map()->restartRequested);
    EXPECT_TRUE(Map()->IsIntroActive());
    EXPECT_EQ(Map()->GetIntroTick(), 0);
    Hitbox box = *GetPlayer()->GetHitboxPtr();
    EXPECT_EQ(box.left, 30.0f);
    EXPECT_EQ(box.bottom, 60.0f);
    EXPECT_EQ(GetPlayer()->vx, 0.0f);
}

TEST_F(LevelFlowTest, TheCreditsRunSixPagesAndScrollTheBackground)
{
    // They keep running during an intro.
    Map()->BeginLevelIntro();
    Map()->BeginCredits();
    for (int i = 0; i < 1800; i++) Map()->Update();
    EXPECT_TRUE(Map()->IsCreditsActive());
    EXPECT_EQ(Map()->GetCreditsTick(), 1800);
    EXPECT_EQ(gBGStaticView.offsetX, -2700.0f);
    Map()->Update();
    EXPECT_FALSE(Map()->IsCreditsActive());
    EXPECT_EQ(gBGStaticView.offsetX, -2701.5f);
    Map()->Update();
    EXPECT_EQ(gBGStaticView.offsetX, -2701.5f);

    // Each page fades in over 30 ticks and out over its last 29.
    const struct
    {
        int tick;
        float alpha;
    } rows[] = {{0, 0.0f},   {15, 0.5f},   {29, 29 / 30.0f}, {30, 1.0f},      {270, 1.0f},
                {285, 0.5f}, {299, 1 / 30.0f}, {300, 0.0f}, {1650, 1.0f}, {1799, 1 / 30.0f}};
    for (const auto& row : rows) EXPECT_NEAR(CreditsPageAlpha(row.tick), row.alpha, 1e-6) << row.tick;
}

TEST_F(LevelFlowTest, TheEndingClosesOnlyOnInputAfterItsFirstSecond)
{
    ControlManager* controls = GetControlManager();
    auto run = [&](int ticks, bool input) {
        for (int i = 0; i < ticks; i++)
        {
            if (input) controls->RegisterInput(-1, 1, -1);
            Map()->Update();
            controls->ResetInputFlags();
        }
    };
    GetAudioManager()->PlayMusic("Theme");
    Music();

    // Input in every one of its first 60 ticks is not heard; without input
    // it stays up.
    Map()->BeginEnding();
    run(60, true);
    EXPECT_EQ(Map()->GetEndingClosingTick(), 0);
    run(1000, false);
    EXPECT_TRUE(Map()->IsEndingActive());
    EXPECT_EQ(Map()->GetEndingClosingTick(), 0);
    EXPECT_EQ(Music(), Lines());

    // Pressed at tick 61 it closes 28 ticks later, fading the music out over
    // 29 ticks, and the level select takes over.
    Map()->BeginEnding();
    run(60, false);
    run(1, true);
    EXPECT_EQ(Map()->GetEndingClosingTick(), 2);
    EXPECT_EQ(Music(), Lines({"Slide 1 volume 0 483"}));
    run(27, true);
    EXPECT_TRUE(Map()->IsEndingActive());
    EXPECT_EQ(Map()->GetEndingClosingTick(), 29);
    EXPECT_NE(GetEngineRecord()->tickHandler, LevelSelectGear_Timer);
    run(1, false);
    EXPECT_FALSE(Map()->IsEndingActive());
    EXPECT_EQ(Map()->GetEndingClosingTick(), 0);
    EXPECT_EQ(GetEngineRecord()->tickHandler, LevelSelectGear_Timer);
    EXPECT_EQ(Music(), Lines());
}
