/*
 * Runs Lua chunks against the audio script functions on a bare state built for each test. RunChunk
 * fails the test on any Lua error and returns what was printed to stderr. The tests check how
 * AudioManager_Register reads its kind and mode words, and that failed loads and bad argument
 * lists give messages rather than errors. They also check that AudioPackage functions act on the
 * package registered last, playing and stopping by name, and the message given before Boot has
 * made a manager.
 */
#include "AudioTestSupport.h"
#include "audio/AudioManagerScript.h"
#include "audio/AudioPackageScript.h"
#include "support/StderrCapture.h"

#include <lua.hpp>

namespace
{
// Runs a chunk on a state holding only the audio functions; returns what
// it printed to the error stream.
std::string RunChunk(lua_State* L, const char* chunk)
{
    StderrCapture err;
    // A Lua error is reported and popped, and the captured text is still returned.
    if (luaL_dostring(L, chunk) != 0)
    {
        ADD_FAILURE() << lua_tostring(L, -1);
        lua_pop(L, 1);
    }
    return err.Text();
}
}

class AudioScriptTest : public AudioOverFake
{
protected:
    void SetUp() override
    {
        AudioOverFake::SetUp();
        // A fresh state for each test keeps one test's Lua globals out of the next.
        L = luaL_newstate();
        RegisterAudioManagerScriptFunctions(L);
        RegisterAudioPackageScriptFunctions(L);
    }
    void TearDown() override
    {
        lua_close(L);
        AudioOverFake::TearDown();
    }
    lua_State* L = nullptr;
};

TEST_F(AudioScriptTest, RegisterMatchesKindAndModeExactly)
{
    AudioManager* m = Boot();
    device.Take();
    EXPECT_EQ(RunChunk(L, "AudioManager_Register('Theme', 'AsMusic', 'AsStream', 'theme.ogg')\n"
                     "AudioManager_Register('Other', 'asmusic', 'asstream', 'other.ogg')\n"),
              "");
    // Only the exact words 'AsMusic' and 'AsStream' pick music and a stream. The lower-case
    // spellings make Other a sound loaded as a sample.
    EXPECT_EQ(device.Take(), Calls({"StreamCreateFile theme.ogg", "Set 1 volume 0.5", "SampleLoad other.ogg 5 override",
                                    "Set 2 volume 0.65"}));
    ASSERT_NE(m->FindMusic("Theme"), nullptr);
    EXPECT_EQ(m->FindSound("Theme"), nullptr);
    EXPECT_EQ(m->FindMusic("Other"), nullptr);
    ASSERT_NE(m->FindSound("Other"), nullptr);
    EXPECT_TRUE(m->FindSound("Other")->IsSample());
    EXPECT_EQ(m->GetLastRegistered(), m->FindSound("Other"));
}

TEST_F(AudioScriptTest, AFailedLoadStillRegistersTheSilentPackage)
{
    AudioManager* m = Boot();
    EXPECT_EQ(RunChunk(L, "AudioManager_Register('Gone', 'AsSound', 'AsSample', 'missing.wav')"),
              "AudioManager:  Error loading sample missing.wav.\n");
    ASSERT_NE(m->FindSound("Gone"), nullptr);
    EXPECT_EQ(m->GetLastRegistered(), m->FindSound("Gone"));
}

TEST_F(AudioScriptTest, WrongArgumentCountsAreRefused)
{
    AudioManager* m = Boot();
    const char* list = ": Failed, invalid argument list\n";
    struct
    {
        const char* chunk;
        const char* function;
    } cases[] = {{"AudioManager_Register('A', 'AsMusic', 'AsStream')", "AudioManager_Register"},
                 {"AudioManager_Register(nil, 'AsMusic', 'AsStream', 'a.ogg')", "AudioManager_Register"},
                 {"AudioManager_PlayMusic()", "AudioManager_PlayMusic"},
                 {"AudioManager_PlaySound('A', 'B')", "AudioManager_PlaySound"},
                 {"AudioManager_PlaySpeech()", "AudioManager_PlaySpeech"},
                 {"AudioManager_StopSound()", "AudioManager_StopSound"},
                 {"AudioPackage_ActivateLoop(1)", "AudioPackage_ActivateLoop"},
                 {"AudioPackage_SetLocalVolume()", "AudioPackage_SetLocalVolume"}};
    // Each refusal prints the function name and the same fixed message rather than raising a Lua
    // error.
    for (auto& c : cases) EXPECT_EQ(RunChunk(L, c.chunk), std::string(c.function) + list) << c.chunk;
    // A nil name also counts as a bad list, so nothing was registered.
    EXPECT_EQ(m->GetLastRegistered(), nullptr);
    // StopMusic takes whatever it is given.
    EXPECT_EQ(RunChunk(L, "AudioManager_StopMusic(1, 2, 3)"), "");
}

TEST_F(AudioScriptTest, PackageFunctionsActOnTheLastRegistered)
{
    Boot();
    // Nothing is registered yet, so there is no package to act on.
    EXPECT_EQ(RunChunk(L, "AudioPackage_SetLocalVolume(0.5)"),
              "AudioPackage_SetLocalVolume: Failed, rActiveObject was wrong type, or NULL.\n");
    EXPECT_EQ(RunChunk(L, "AudioPackage_ActivateLoop(1, 2)"),
              "AudioPackage_ActivateLoop: Failed, rActiveObject was wrong type, or NULL.\n");

    RunChunk(L, "AudioManager_Register('A', 'AsMusic', 'AsStream', 'a.ogg')\n"
           "AudioManager_Register('B', 'AsMusic', 'AsStream', 'b.ogg')\n");
    device.Take();
    // Both calls go to B, stream 2. The local volume of 2 clamps to 1, and the device gets 0.5,
    // the level set at registration.
    EXPECT_EQ(RunChunk(L, "AudioPackage_SetLocalVolume(2)\nAudioPackage_ActivateLoop(1, 2)"), "");
    EXPECT_EQ(device.Take(), Calls({"Set 2 volume 0.5", "Sync 2 mixtime 176400"}));
    EXPECT_FLOAT_EQ(GetAudioManager()->FindMusic("B")->GetLocalVolume(), 1.0f);
}

TEST_F(AudioScriptTest, PlayingAndStoppingByName)
{
    AudioManager* m = Boot();
    RunChunk(L, "AudioManager_Register('Theme', 'AsMusic', 'AsStream', 'theme.ogg')\n"
           "AudioManager_Register('Hum', 'AsSound', 'AsStream', 'hum.ogg')\n");
    device.Take();
    EXPECT_EQ(RunChunk(L, "AudioManager_PlayMusic('Theme')"), "");
    EXPECT_EQ(m->GetCurrentMusic(), m->FindMusic("Theme"));
    RunChunk(L, "AudioManager_PlayMusic(nil)");
    // nil keeps the current music, as PlayMusic(nullptr) does in C++.
    EXPECT_EQ(m->GetCurrentMusic(), m->FindMusic("Theme"));
    RunChunk(L, "AudioManager_StopMusic()");
    EXPECT_EQ(m->GetCurrentMusic(), nullptr);
    device.Take();
    RunChunk(L, "AudioManager_PlaySound('Hum')\nAudioManager_StopSound('Hum')");
    Calls calls = device.Take();
    ASSERT_FALSE(calls.empty());
    // A sound registered as a stream is stopped by name, unlike a sample.
    EXPECT_EQ(calls.back(), "Stop 2");
    RunChunk(L, "AudioManager_PlaySpeech('hello.ogg')");
    ASSERT_NE(m->GetSpeech(), nullptr);
    RunChunk(L, "AudioManager_PlaySpeech(nil)");
    EXPECT_EQ(m->GetSpeech(), nullptr);
}

TEST_F(AudioScriptTest, NothingHappensBeforeTheManagerExists)
{
    // Without Boot there is no manager, so the call fails and sends nothing.
    EXPECT_EQ(RunChunk(L, "AudioManager_PlayMusic('Theme')"),
              "AudioManager_PlayMusic: Failed, rActiveObject was wrong type, or NULL.\n");
    EXPECT_EQ(device.Take(), Calls());
}
