// The whole game where no sound output can be opened: it says so once, runs
// silently and closes cleanly. With "-blockaudio" it does not even try.
#include "RecordingAudioDevice.h"
#include "audio/AudioManager.h"
#include "engine/EngineRecord.h"
#include "platform/AudioDevice.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
const char* const kNoOutput = "AudioManager:  Error booting sound system!";

class GameWithoutAudioDevice : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        if (IsSkipped()) return;
        device.initResult = false;
        SetAudioDevice(&device);
        // The start-up scripts register and play sound as the game's do.
        Write("Data/Scripts/Startup.lua", "AudioManager_Register('TitleTheme', 'AsMusic', 'AsStream', 'Title.ogg')\n"
                                          "AudioManager_Register('MenuMove', 'AsSound', 'AsSample', 'Move.ogg')\n"
                                          "AudioManager_PlayMusic('TitleTheme')\n");
    }

    long Count(const std::string& text)
    {
        std::vector<std::string> lines = ErrorLines();
        return std::count(lines.begin(), lines.end(), text);
    }

    // Runs the game for a second of ticks with a sound played in between,
    // then closes it.
    void Play()
    {
        Tick(30);
        EXPECT_TRUE(RunLua("AudioManager_PlaySound('MenuMove')"));
        Tick(30);
        EXPECT_FALSE(GetEngineRecord()->quit);
        Shutdown();
        EXPECT_EQ(GetEngineRecord()->audioManager, nullptr);
    }

    RecordingAudioDevice device;
};
}

TEST_F(GameWithoutAudioDevice, SaysSoOnceAndRunsSilently)
{
    ASSERT_TRUE(Boot());
    EXPECT_EQ(Count(kNoOutput), 1);
    EXPECT_TRUE(AudioManager::blockAudio);
    Play();
    // Only the attempt to open the output reached the device.
    EXPECT_EQ(device.Take(), std::vector<std::string>({"Init -1 44100 0 NULL"}));
}

TEST_F(GameWithoutAudioDevice, BlockedAudioNeverTriesTheDevice)
{
    ASSERT_TRUE(Boot({"-blockaudio"}));
    EXPECT_EQ(Count(kNoOutput), 0);
    Play();
    EXPECT_TRUE(device.Take().empty());
}
