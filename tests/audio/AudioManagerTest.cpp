/*
 * Drives the AudioManager against a fake device that records each request as a line of text, which
 * device.Take() hands back. Each test clears the record before the step it checks. Boot creates
 * the manager, and AddMusic and AddSound register packages. The static blockAudio, blockMusic and
 * blockSound flags and the volumes steer what reaches the device. The tests cover boot and its
 * failure, switching, fading and stopping music, volume clamps, sound and speech playback,
 * shutdown, startup volumes read from the options, the per-tick update from the main loop, and
 * CleanUp.
 */
#include "AudioTestSupport.h"
#include "core/OptionsManager.h"
#include "engine/LoopState.h"
#include "engine/MainLoop.h"
#include "engine/Startup.h"
#include "support/EngineFixture.h"
#include "support/StderrCapture.h"

#include <algorithm>
#include <allegro5/allegro.h>
#include <cstring>

namespace
{
// What starting stream h as the new current music at music volume 0.5
// asks of the device: play from the start, the playing volume, its own
// frequency, then the local and group volumes set again.
Calls StartMusic(const char* h)
{
    std::string s(h);
    return {"Play " + s + " restart", "Set " + s + " volume 0.5", "Set " + s + " frequency 22050",
            "Set " + s + " volume 0.5", "Set " + s + " volume 0.5"};
}
}

class AudioManagerTest : public AudioOverFake
{
};

TEST_F(AudioManagerTest, StartsTheDefaultOutputWithoutAWindow)
{
    Boot();
    // The final NULL is where a window would go.
    EXPECT_EQ(device.Take(), Calls({"Init -1 44100 0 NULL"}));
    EXPECT_FALSE(AudioManager::blockAudio);
}

TEST_F(AudioManagerTest, NoOutputPrintsTheMessageAndGoesOnSilently)
{
    device.initResult = false;
    StderrCapture err;
    AudioManager* m = Boot();
    EXPECT_EQ(err.Text(), "AudioManager:  Error booting sound system!\n");
    EXPECT_TRUE(AudioManager::blockAudio);
    // Boot's calls are dropped so that only the playback attempts are counted.
    device.Take();
    AddMusic("Theme", "theme.ogg");
    AddSound("Jump", "jump.wav");
    m->PlayMusic("Theme");
    m->PlaySound("Jump");
    m->PlaySpeech("speech.ogg");
    // The failed boot set blockAudio, so music, sounds and speech all stay silent.
    EXPECT_EQ(device.Take(), Calls());
}

TEST_F(AudioManagerTest, BlockAudioOpensNoOutput)
{
    AudioManager::blockAudio = true;
    Boot();
    EXPECT_EQ(device.Take(), Calls());
}

TEST_F(AudioManagerTest, NewMusicFadesTheOldOutAndStartsAtFullVolume)
{
    AudioManager* m = Boot();
    AudioPackage* a = AddMusic("A", "a.ogg");
    AudioPackage* b = AddMusic("B", "b.ogg");
    device.Take();

    m->PlayMusic("A");
    // Stream handles follow load order, so A is 1 and B is 2.
    EXPECT_EQ(device.Take(), StartMusic("1"));
    EXPECT_EQ(m->GetCurrentMusic(), a);

    m->PlayMusic("B");
    // Before the new music starts, the old one slides to 0 over 2000 ms, the length of a 120-tick
    // fade.
    Calls expected = {"Slide 1 volume 0 2000"};
    for (const std::string& call : StartMusic("2")) expected.push_back(call);
    EXPECT_EQ(device.Take(), expected);
    EXPECT_EQ(m->GetCurrentMusic(), b);
}

TEST_F(AudioManagerTest, SameMusicAgainFadesBackInWithoutRestarting)
{
    AudioManager* m = Boot();
    AudioPackage* a = AddMusic("A", "a.ogg");
    m->PlayMusic("A");
    m->FadeOutMusic(45);
    device.Take();

    m->PlayMusic("A");
    // The fade back in takes 500 ms, a 30-tick fade, whatever length the fade out used, and
    // nothing restarts.
    EXPECT_EQ(device.Take(), Calls({"Slide 1 volume 0.5 500"}));
    EXPECT_EQ(m->GetCurrentMusic(), a);
}

TEST_F(AudioManagerTest, NullFadesOutAndKeepsTheMusicCurrent)
{
    AudioManager* m = Boot();
    AudioPackage* a = AddMusic("A", "a.ogg");
    m->PlayMusic("A");
    device.Take();

    // The string "NULL" and a null pointer both fade, and each sends its own slide even though the
    // music is already fading.
    m->PlayMusic("NULL");
    m->PlayMusic(nullptr);
    EXPECT_EQ(device.Take(), Calls({"Slide 1 volume 0 2000", "Slide 1 volume 0 2000"}));
    EXPECT_EQ(m->GetCurrentMusic(), a);

    m->PlayMusic("A");
    // The kept music fades back in, as in the previous test.
    EXPECT_EQ(device.Take(), Calls({"Slide 1 volume 0.5 500"}));
}

TEST_F(AudioManagerTest, UnknownNameFadesOutAndLeavesNoMusic)
{
    AudioManager* m = Boot();
    AddMusic("A", "a.ogg");
    device.Take();
    // With nothing playing, an unknown name sends nothing.
    m->PlayMusic("Missing");
    EXPECT_EQ(m->GetCurrentMusic(), nullptr);
    EXPECT_EQ(device.Take(), Calls());

    m->PlayMusic("A");
    device.Take();
    // Now the unknown name fades the current music and clears it.
    m->PlayMusic("Missing");
    EXPECT_EQ(device.Take(), Calls({"Slide 1 volume 0 2000"}));
    EXPECT_EQ(m->GetCurrentMusic(), nullptr);
    // With no current music left, neither the unknown name nor the lower-case spelling sends
    // anything.
    m->PlayMusic("Missing");
    m->PlayMusic("a"); // names are case-sensitive
    EXPECT_EQ(device.Take(), Calls());
}

TEST_F(AudioManagerTest, StopMusicStopsEveryMusicStream)
{
    AudioManager* m = Boot();
    AddMusic("A", "a.ogg");
    AddMusic("B", "b.ogg");
    m->PlayMusic("A");
    device.Take();
    m->StopMusic();
    // Both music streams are stopped, not only the one playing.
    EXPECT_EQ(device.Take(), Calls({"Stop 1", "Stop 2"}));
    EXPECT_EQ(m->GetCurrentMusic(), nullptr);
}

TEST_F(AudioManagerTest, VolumesStayWithinZeroAndOne)
{
    AudioManager* m = Boot();
    AddMusic("A", "a.ogg");
    m->PlayMusic("A");
    device.Take();

    AudioManager::musicVolume = 0.95f;
    m->AdjustMusicVolume(0.1f);
    // 0.95 + 0.1 clamps to 1, and 0.05 - 0.1 clamps to 0.
    EXPECT_FLOAT_EQ(AudioManager::musicVolume, 1.0f);
    // The current music follows at once.
    EXPECT_EQ(device.Take(), Calls({"Set 1 volume 1"}));
    AudioManager::musicVolume = 0.05f;
    m->AdjustMusicVolume(-0.1f);
    EXPECT_FLOAT_EQ(AudioManager::musicVolume, 0.0f);

    AudioManager::soundVolume = 0.95f;
    m->AdjustSoundVolume(0.1f);
    EXPECT_FLOAT_EQ(AudioManager::soundVolume, 1.0f);
    AudioManager::soundVolume = 0.05f;
    m->AdjustSoundVolume(-0.1f);
    EXPECT_FLOAT_EQ(AudioManager::soundVolume, 0.0f);
}

TEST_F(AudioManagerTest, SoundsPlayAtTheSoundVolumeOfTheirPlay)
{
    AudioManager* m = Boot();
    AddSound("Jump", "jump.wav");
    device.Take();
    AudioManager::soundVolume = 0.4f;
    m->PlaySound("Jump");
    // The sample's own handle is set first. The device then hands out channel 2, and the play goes
    // to that channel at the same volume.
    EXPECT_EQ(device.Take(), Calls({"Set 1 volume 0.4", "GetChannel 1 -> 2", "Play 2 restart", "Set 2 volume 0.4"}));
    m->PlaySound("Unknown");
    m->StopSound("Jump"); // a sample's channels play out
    EXPECT_EQ(device.Take(), Calls());

    m->SetSoundFrequencyScale("Jump", 1.5f);
    // A scale of 0 is not taken, so the play still uses 1.5: 22050 × 1.5 = 33075.
    m->SetSoundFrequencyScale("Jump", 0.0f);
    m->PlaySound("Jump");
    EXPECT_EQ(device.Take(), Calls({"Set 1 volume 0.4", "GetChannel 1 -> 3", "Play 3 restart", "Set 3 volume 0.4",
                                    "Set 3 frequency 33075"}));
}

TEST_F(AudioManagerTest, BlockMusicLeavesSoundsAndSpeech)
{
    AudioManager::blockMusic = true;
    AudioManager* m = Boot();
    AddMusic("A", "a.ogg");
    AddSound("Jump", "jump.wav");
    device.Take();
    m->PlayMusic("A");
    m->FadeOutMusic(30);
    m->StopMusic();
    // Under blockMusic nothing about music reaches the device and no music becomes current.
    EXPECT_EQ(device.Take(), Calls());
    EXPECT_EQ(m->GetCurrentMusic(), nullptr);

    m->PlaySound("Jump");
    m->PlaySpeech("speech.ogg");
    Calls calls = device.Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Play 3 restart"), calls.end()); // the sound's channel
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Play 4 restart"), calls.end()); // the speech stream
}

TEST_F(AudioManagerTest, BlockSoundStillPlaysSpeechAndMusic)
{
    AudioManager::blockSound = true;
    AudioManager* m = Boot();
    AddMusic("A", "a.ogg");
    AddSound("Jump", "jump.wav");
    device.Take();
    m->PlaySound("Jump");
    m->StopSound("Jump");
    m->StopAllSounds();
    EXPECT_EQ(device.Take(), Calls());

    // These volumes are set only to show that speech does not use them.
    AudioManager::musicVolume = 0.2f;
    AudioManager::soundVolume = 0.3f;
    m->PlaySpeech("speech.ogg");
    // Speech ignores both volumes.
    EXPECT_EQ(device.Take(), Calls({"StreamCreateFile speech.ogg", "Set 3 volume 1", "Set 3 volume 1",
                                    "Play 3 restart", "Set 3 volume 1", "Set 3 frequency 22050"}));
    m->PlayMusic("A");
    EXPECT_FALSE(device.Take().empty());
}

TEST_F(AudioManagerTest, SpeechReplacesTheOldAndNilStopsIt)
{
    AudioManager* m = Boot();
    m->PlaySpeech("one.ogg");
    device.Take();
    m->PlaySpeech("two.ogg");
    Calls calls = device.Take();
    ASSERT_GE(calls.size(), 2u);
    // The old speech stream is stopped before the new file is opened.
    EXPECT_EQ(calls[0], "Stop 1");
    EXPECT_EQ(calls[1], "StreamCreateFile two.ogg");
    m->PlaySpeech(nullptr);
    EXPECT_EQ(device.Take(), Calls({"Stop 2"}));
    EXPECT_EQ(m->GetSpeech(), nullptr);
}

TEST_F(AudioManagerTest, ShutdownStopsEveryStream)
{
    Boot();
    AddMusic("A", "a.ogg");
    AddSound("Voice", "missing.ogg");
    AudioPackage* sfx = new AudioPackage();
    sfx->LoadStream("sfx.ogg");
    GetAudioManager()->AddSound("Sfx", sfx);
    device.Take();
    // The Voice file fails to load and gets no handle, so only A's stream 1 and Sfx's stream 2
    // appear.
    TearDown();
    // Once by StopMusic and StopAllSounds, once more as each is freed.
    EXPECT_EQ(device.Take(), Calls({"Stop 1", "Stop 2", "Stop 1", "Stop 2"}));
}

class AudioStartupVolumeTest : public EngineTest
{
};

TEST_F(AudioStartupVolumeTest, OptionsOutsideTheRangeAreClamped)
{
    ASSERT_TRUE(EnsureAllegroSystem());
    al_install_joystick();
    struct
    {
        int music, sound;
        float musicFactor, soundFactor;
    } cases[] = {{75, 100, 0.75f, 1.0f}, {250, -20, 1.0f, 0.0f}, {-5, 101, 0.0f, 1.0f}};
    for (auto& c : cases)
    {
        GetOptionsManager()->musicVolume = c.music;
        GetOptionsManager()->soundVolume = c.sound;
        // The startup output is captured and thrown away.
        StderrCapture quiet;
        PostProcess();
        quiet.Text();
        EXPECT_FLOAT_EQ(AudioManager::musicVolume, c.musicFactor) << c.music;
        EXPECT_FLOAT_EQ(AudioManager::soundVolume, c.soundFactor) << c.sound;
    }
}

TEST_F(AudioManagerTest, EachTickAdvancesTheSlides)
{
    Boot();
    device.Take();
    EngineRecord* e = GetEngineRecord();
    // Empty handlers keep the record down to the audio work.
    e->tickHandler = [](LoopState*) {};
    e->renderHandler = [](LoopState*) {};
    LoopState state;
    ClearLoopState(&state);
    ALLEGRO_EVENT event;
    memset(&event, 0, sizeof event);
    event.type = ALLEGRO_EVENT_TIMER;
    event.timer.source = e->tickTimer;
    HandleLoopEvent(&state, event);
    event.type = ALLEGRO_EVENT_KEY_DOWN;
    HandleLoopEvent(&state, event);
    // Only the timer event from the tick timer sends an Update; the key press adds nothing.
    EXPECT_EQ(device.Take(), Calls({"Update"}));
}

TEST_F(AudioManagerTest, CleanUpDestroysTheManagerAndClearsItsField)
{
    Boot();
    AddMusic("A", "a.ogg");
    device.Take();
    CleanUp();
    EXPECT_EQ(GetEngineRecord()->audioManager, nullptr);
    // As at shutdown, stream 1 is stopped once by StopMusic and again as it is freed.
    EXPECT_EQ(device.Take(), Calls({"Stop 1", "Stop 1"}));
}
