// The executors: what each one does when run, over the recording audio
// device, the GUI, the transition manager and a small map.
#include "audio/AudioTestSupport.h"
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "graphics/VeskoLumpManager.h"
#include "gui/GUIExec_ShowHideObject.h"
#include "gui/GUIManager.h"
#include "gui/GUITestSupport.h"
#include "support/LumpFixtures.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "world/MapManager.h"
#include "world/RootExecutor.h"
#include "world/TransitionManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

// SetUp installs a fresh GUIManager and TransitionManager after the audio setup. TearDown deletes
// them and nulls the pointers before the audio teardown, so no later test sees a freed manager.
class RootExecutorTest : public AudioOverFake
{
protected:
    void SetUp() override
    {
        AudioOverFake::SetUp();
        EngineRecord* e = GetEngineRecord();
        e->guiManager = new GUIManager();
        e->transitionManager = new TransitionManager();
    }
    void TearDown() override
    {
        EngineRecord* e = GetEngineRecord();
        delete e->guiManager;
        e->guiManager = nullptr;
        delete e->transitionManager;
        e->transitionManager = nullptr;
        AudioOverFake::TearDown();
    }
    Log log;
};
}

TEST_F(RootExecutorTest, AudioExecutorsPlayAndStopByName)
{
    AudioManager* audio = Boot();
    AddMusic("Theme", "theme.ogg");
    AddSound("Jump", "jump.wav");
    // Take drains the calls made while adding the sounds, so the next check sees only the
    // executor's calls.
    device.Take();

    AudioExec_PlaySound play;
    play.SetSound("Jump");
    play.Exec();
    EXPECT_EQ(device.Take(), Calls({"Set 2 volume 0.65", "GetChannel 2 -> 3", "Play 3 restart", "Set 3 volume 0.65"}));

    // 30 ticks are handed over as 500 milliseconds; 0 stops at once.
    AudioExec_StopMusic stop;
    stop.SetFadeTime(30);
    audio->PlayMusic("Theme");
    // The music is started and its calls drained first, so only the stop's slide is compared.
    device.Take();
    stop.Exec();
    EXPECT_EQ(device.Take(), Calls({"Slide 1 volume 0 500"}));
    stop.SetFadeTime(0);
    stop.Exec();
    // A zero fade stops channel 1 at once and clears the current music.
    EXPECT_EQ(device.Take(), Calls({"Stop 1"}));
    EXPECT_EQ(audio->GetCurrentMusic(), nullptr);
}

TEST_F(RootExecutorTest, ShowHideFindsTheObjectAndAlwaysSaysSo)
{
    GUIBaseObject* object = new GUIBaseObject();
    GetGUIManager()->AddObject("Panel", object);
    GUIExec_ShowHideObject hide;
    hide.SetObject("Panel");
    hide.SetShow(false);
    GUIExec_ShowHideObject missing;
    missing.SetObject("Missing");

    StderrCapture err;
    hide.Exec();
    EXPECT_FALSE(object->GetOwnVisible());
    missing.Exec();
    // The message reads "Showed" both for a hide and for a name that matches no object.
    EXPECT_EQ(err.Text(), "Showed Panel\nShowed Missing\n");
}

TEST_F(RootExecutorTest, ACauseTransitionStartsTheManagerWithItsBorrowedFollowUp)
{
    TransitionManager* transitions = GetTransitionManager();
    RecordingExecutor next(&log, "next");
    // The node is allocated on the heap because DeleteExecutorNode frees it.
    TransExec_CauseTransition* cause = new TransExec_CauseTransition();
    cause->SetNextExecutor(&next);
    cause->SetSpeeds(1.0f / 30.0f, 0.0f);
    cause->Exec();
    EXPECT_FLOAT_EQ(transitions->GetFadeOutSpeed(), 1.0f / 30.0f);
    // A fade-in speed of 0 is replaced by 0.1.
    EXPECT_FLOAT_EQ(transitions->GetFadeInSpeed(), 0.1f);
    EXPECT_EQ(transitions->GetState(), TRANSITION_GRAB);
    EXPECT_EQ(transitions->GetExecutor(), &next);
    // The manager only borrows the follow-up, so deleting the cause must leave next alone.
    EXPECT_FALSE(transitions->OwnsExecutor());
    EXPECT_EQ(cause->GetTypeId(), 20000);

    // Deleting it leaves the follow-up alone.
    DeleteExecutorNode(cause);
    DeleteExecutorNode(nullptr);
    // An empty log shows that next never ran and was not touched by either delete.
    EXPECT_TRUE(log.empty());
    // next is detached from the transition manager before it goes out of scope at the end of the
    // test.
    transitions->SetExecutor(nullptr, false);
    next.log = nullptr;
}

TEST_F(RootExecutorTest, AnyToMapEntersTheGameGearOnlyWhenTheMapLoads)
{
    TempDir dir;
    dir.Enter();
    // Writing the .keep file creates Data/Maps, where the fixture map is then placed.
    dir.Write("Data/Maps/.keep", "");
    ASSERT_TRUE(MakeFixtureFile("Data/Maps/Tiny.vlf"));
    EngineRecord* e = GetEngineRecord();
    e->lumpManager = new VeskoLumpManager();
    e->mapManager = new MapManager();
    // The test starts from the level select gear.
    LevelSelectGear_Install();

    TransExec_AnyToMap toMap;
    EXPECT_EQ(toMap.GetTypeId(), 20001);
    toMap.SetMap("Tiny");
    StderrCapture err;
    toMap.Trigger(nullptr);
    // rfind at position 0 checks that the output begins with the message. Peek keeps the captured
    // text for the later checks.
    EXPECT_EQ(err.Peek().rfind("Executed any to level Tiny\n", 0), 0u) << err.Peek();
    EXPECT_STREQ(GetMapManager()->GetMapName(), "Tiny");
    EXPECT_TRUE(GetMapManager()->IsLevelLoaded());
    EXPECT_STREQ(e->lumpManager->GetOpenPath(), "Data/Maps/Tiny.vlf");
    EXPECT_EQ(e->tickHandler, GameGear_Timer);
    EXPECT_EQ(e->renderHandler, GameGear_Render);

    // In a level, a map that does not load leaves the level playing.
    toMap.SetMap("Missing");
    // A map that fails to load while a level is playing keeps the game gear and the level.
    toMap.Exec();
    EXPECT_NE(err.Peek().find("Executed any to level Missing\n"), std::string::npos);
    EXPECT_TRUE(GetMapManager()->IsLevelLoaded());
    EXPECT_EQ(e->tickHandler, GameGear_Timer);

    // From the level select it stays there: the game gear without a level
    // had no way out.
    LevelSelectGear_Install();
    toMap.Exec();
    EXPECT_NE(err.Text().find("Executed any to level Missing\n"), std::string::npos);
    EXPECT_EQ(e->tickHandler, LevelSelectGear_Timer);
    EXPECT_EQ(e->renderHandler, LevelSelectGear_Render);
    // The map manager made for this test is deleted and the pointer nulled so no later test finds
    // it.
    delete e->mapManager;
    e->mapManager = nullptr;
}
