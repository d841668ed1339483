#include "audio/AudioPackage.h"
#include "platform/AllegroAudioDevice.h"
#include "support/EngineFixture.h"
#include "support/StderrCapture.h"

#include <allegro5/allegro.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
const int kRate = 22050;

double gTestNow = 0.0;

double TestClock()
{
    return gTestNow;
}

void Put16(FILE* f, uint16_t v)
{
    fputc(v & 0xff, f);
    fputc(v >> 8, f);
}

void Put32(FILE* f, uint32_t v)
{
    Put16(f, v & 0xffff);
    Put16(f, v >> 16);
}

// A mono 16-bit sine of the given length, named after the running test so
// that tests running side by side never share a file. A file cut short
// claims more seconds in its header than it holds.
std::string WriteSineWav(const char* suffix, double seconds, double claimedSeconds = 0)
{
    std::string path = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + suffix;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return path;
    uint32_t frames = static_cast<uint32_t>(seconds * kRate);
    uint32_t claimed = claimedSeconds > 0 ? static_cast<uint32_t>(claimedSeconds * kRate) : frames;
    fwrite("RIFF", 1, 4, f);
    Put32(f, 36 + claimed * 2);
    fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1); // PCM
    Put16(f, 1); // mono
    Put32(f, kRate);
    Put32(f, kRate * 2);
    Put16(f, 2);
    Put16(f, 16);
    fwrite("data", 1, 4, f);
    Put32(f, claimed * 2);
    for (uint32_t i = 0; i < frames; i++)
        Put16(f, static_cast<uint16_t>(static_cast<int16_t>(8000 * sin(i * 440.0 * 2 * M_PI / kRate))));
    fclose(f);
    return path;
}

// Shuts the output down on this thread. A shutdown that hangs fails the
// test and ends the process at once, as it could not exit any other way.
void ShutdownOrFail(AllegroAudioDevice& device)
{
    std::promise<void> finished;
    std::thread watchdog([done = finished.get_future()] {
        if (done.wait_for(std::chrono::seconds(30)) == std::future_status::ready) return;
        fprintf(stderr, "The audio output did not shut down: a feeder or the voice is stuck.\n");
        _exit(1);
    });
    device.Shutdown();
    finished.set_value();
    watchdog.join();
}
}

// The Allegro sound output on a real device: OpenAL's silent one in CI.
class AllegroAudioDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The loop callback reaches the output through the process-wide one.
        SetAudioDevice(&device);
        ASSERT_TRUE(EnsureAllegroSystem());
        if (!device.Init(-1, 44100, 0, nullptr))
        {
            const char* drivers = getenv("ALSOFT_DRIVERS");
            if (drivers && strcmp(drivers, "null") == 0) FAIL() << "OpenAL's silent device could not be opened";
            GTEST_SKIP() << "no audio device";
        }
    }

    void TearDown() override
    {
        SetAudioDevice(nullptr);
    }

    // Runs Update every 10 ms for the given time.
    void Advance(double seconds)
    {
        double end = al_get_time() + seconds;
        while (al_get_time() < end)
        {
            device.Update();
            al_rest(0.01);
        }
        device.Update();
    }

    // The positions a playing stream reads every 10 ms until it has gone
    // back the given number of times: however slowly a busy machine plays
    // it, the stream has then played through its loop. Empty when it does
    // not within a minute.
    std::vector<int64_t> PositionsUntilWrapped(AudioHandle stream, int wraps)
    {
        std::vector<int64_t> positions;
        double giveUp = al_get_time() + 60.0;
        while (wraps > 0)
        {
            if (al_get_time() > giveUp) return {};
            int64_t position = device.ChannelGetPosition(stream);
            if (!positions.empty() && position < positions.back()) wraps--;
            positions.push_back(position);
            al_rest(0.01);
        }
        return positions;
    }

    AllegroAudioDevice device;
};

TEST_F(AllegroAudioDeviceTest, SixPlaysOfOneSampleLeaveAtMostFive)
{
    // Long enough that no play ends before the count, however busy the machine.
    AudioHandle sample = device.SampleLoad(WriteSineWav(".wav", 10.0).c_str(), 5, true);
    ASSERT_NE(sample, 0u);
    AudioHandle channels[6];
    for (AudioHandle& channel : channels)
    {
        channel = device.SampleGetChannel(sample);
        ASSERT_NE(channel, 0u);
        EXPECT_TRUE(device.ChannelPlay(channel, true));
        al_rest(0.02);
    }
    int playing = 0;
    for (AudioHandle channel : channels) playing += device.ChannelIsPlaying(channel) ? 1 : 0;
    EXPECT_EQ(playing, 5);
    // The first play was the furthest along: its channel went to the sixth.
    EXPECT_FALSE(device.ChannelIsPlaying(channels[0]));
    EXPECT_FALSE(device.ChannelSetAttribute(channels[0], AUDIO_ATTRIB_VOLUME, 0.5f));
    EXPECT_TRUE(device.ChannelIsPlaying(channels[5]));

    // Without taking over, a sample whose channels all play gives none.
    AudioHandle strict = device.SampleLoad(WriteSineWav("2.wav", 10.0).c_str(), 1, false);
    ASSERT_NE(strict, 0u);
    AudioHandle first = device.SampleGetChannel(strict);
    ASSERT_TRUE(device.ChannelPlay(first, true));
    EXPECT_EQ(device.SampleGetChannel(strict), 0u);
}

TEST_F(AllegroAudioDeviceTest, ALoopedStreamStaysBetweenItsLoopPoints)
{
    // The loop starts well after the part the stream decodes ahead.
    AudioHandle stream = device.StreamCreateFile(WriteSineWav(".wav", 1.6).c_str());
    ASSERT_NE(stream, 0u);
    EXPECT_FALSE(device.ChannelIsPlaying(stream));
    int64_t start = device.ChannelSeconds2Bytes(stream, 0.8);
    int64_t end = device.ChannelSeconds2Bytes(stream, 1.2);
    EXPECT_EQ(start, static_cast<int64_t>(0.8 * kRate) * 2);
    uint64_t loopStart = static_cast<uint64_t>(start);
    ASSERT_NE(device.ChannelSetSync(stream, AUDIO_SYNC_POSITION_MIXTIME, end, AudioLoopSyncProc, &loopStart), 0u);
    ASSERT_TRUE(device.ChannelPlay(stream, true));

    // Past the first pass every position read lies within the loop, and the
    // stream keeps moving round it.
    std::vector<int64_t> firstPass = PositionsUntilWrapped(stream, 1);
    ASSERT_FALSE(firstPass.empty()) << "the stream never went back to its loop start";
    std::vector<int64_t> looped = PositionsUntilWrapped(stream, 2);
    ASSERT_FALSE(looped.empty()) << "the stream did not go round its loop again";
    for (int64_t position : looped)
    {
        EXPECT_GE(position, start);
        EXPECT_LE(position, end);
    }
    EXPECT_TRUE(device.ChannelIsPlaying(stream));

    // A restart plays from the very beginning, before the loop start.
    ASSERT_TRUE(device.ChannelStop(stream));
    ASSERT_TRUE(device.ChannelPlay(stream, true));
    EXPECT_LT(device.ChannelGetPosition(stream), start);
}

TEST_F(AllegroAudioDeviceTest, AVolumeSlideReachesItsTargetAndANewVolumeEndsIt)
{
    AudioHandle stream = device.StreamCreateFile(WriteSineWav(".wav", 2.0).c_str());
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(device.ChannelPlay(stream, true));
    ASSERT_TRUE(device.ChannelSetAttribute(stream, AUDIO_ATTRIB_VOLUME, 1.0f));
    // The slides run on a clock of the test's own, so a busy machine that
    // stalls the test cannot carry a slide past the moment looked at.
    device.SetClock(TestClock);
    gTestNow = 10.0;
    ASSERT_TRUE(device.ChannelSlideAttribute(stream, AUDIO_ATTRIB_VOLUME, 0.2f, 300));
    float volume = 0;
    const struct
    {
        double now;
        float volume;
    } steps[] = {{10.0, 1.0f}, {10.15, 0.6f}, {10.3, 0.2f}, {10.4, 0.2f}};
    for (const auto& step : steps)
    {
        gTestNow = step.now;
        device.Update();
        ASSERT_TRUE(device.ChannelGetAttribute(stream, AUDIO_ATTRIB_VOLUME, &volume));
        EXPECT_FLOAT_EQ(volume, step.volume) << "at " << step.now;
    }

    ASSERT_TRUE(device.ChannelSlideAttribute(stream, AUDIO_ATTRIB_VOLUME, 0.0f, 1000));
    gTestNow = 10.45;
    device.Update();
    ASSERT_TRUE(device.ChannelGetAttribute(stream, AUDIO_ATTRIB_VOLUME, &volume));
    EXPECT_FLOAT_EQ(volume, 0.19f);
    ASSERT_TRUE(device.ChannelSetAttribute(stream, AUDIO_ATTRIB_VOLUME, 0.7f));
    gTestNow = 10.55;
    device.Update();
    ASSERT_TRUE(device.ChannelGetAttribute(stream, AUDIO_ATTRIB_VOLUME, &volume));
    EXPECT_FLOAT_EQ(volume, 0.7f);

    // The frequency attribute reads in Hz and scales the playback rate.
    float frequency = 0;
    ASSERT_TRUE(device.ChannelGetAttribute(stream, AUDIO_ATTRIB_FREQUENCY, &frequency));
    EXPECT_FLOAT_EQ(frequency, kRate);
    ASSERT_TRUE(device.ChannelSetAttribute(stream, AUDIO_ATTRIB_FREQUENCY, kRate * 1.5f));
    ASSERT_TRUE(device.ChannelGetAttribute(stream, AUDIO_ATTRIB_FREQUENCY, &frequency));
    EXPECT_FLOAT_EQ(frequency, kRate * 1.5f);
}

TEST_F(AllegroAudioDeviceTest, MissingAndUnreadableFilesAreRefusedCleanly)
{
    EXPECT_EQ(device.SampleLoad("no/such/missing.wav", 5, true), 0u);
    EXPECT_EQ(device.StreamCreateFile("no/such/missing.ogg"), 0u);
    EXPECT_EQ(device.SampleLoad(nullptr, 5, true), 0u);
    std::string junk = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".wav";
    FILE* f = fopen(junk.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("this is not a sound", f);
    fclose(f);
    EXPECT_EQ(device.SampleLoad(junk.c_str(), 5, true), 0u);
    EXPECT_EQ(device.StreamCreateFile(junk.c_str()), 0u);

    // Handle 0 and handles never given out fail and change nothing.
    float value = 0;
    for (AudioHandle bad : {0u, 12345u})
    {
        EXPECT_FALSE(device.ChannelPlay(bad, true));
        EXPECT_FALSE(device.ChannelStop(bad));
        EXPECT_FALSE(device.ChannelPause(bad));
        EXPECT_FALSE(device.ChannelSetAttribute(bad, AUDIO_ATTRIB_VOLUME, 1.0f));
        EXPECT_FALSE(device.ChannelGetAttribute(bad, AUDIO_ATTRIB_VOLUME, &value));
        EXPECT_FALSE(device.ChannelSlideAttribute(bad, AUDIO_ATTRIB_VOLUME, 0.0f, 100));
        EXPECT_EQ(device.ChannelSeconds2Bytes(bad, 1.0), -1);
        EXPECT_EQ(device.ChannelSetSync(bad, AUDIO_SYNC_POSITION_MIXTIME, 0, AudioLoopSyncProc, nullptr), 0u);
        EXPECT_FALSE(device.ChannelSetPosition(bad, 0, AUDIO_POS_BYTE));
        EXPECT_EQ(device.SampleGetChannel(bad), 0u);
        EXPECT_EQ(device.ChannelGetPosition(bad), -1);
    }

    // The rest of the sound goes on working.
    AudioHandle sample = device.SampleLoad(WriteSineWav("-good.wav", 0.5).c_str(), 5, true);
    ASSERT_NE(sample, 0u);
    // A sample is not a channel.
    EXPECT_FALSE(device.ChannelPlay(sample, true));
    AudioHandle channel = device.SampleGetChannel(sample);
    EXPECT_TRUE(device.ChannelPlay(channel, true));
    EXPECT_TRUE(device.ChannelIsPlaying(channel));
}

TEST_F(AllegroAudioDeviceTest, OggVorbisLoadsAsSampleAndStream)
{
    std::string wav = WriteSineWav(".wav", 0.5);
    std::string ogg = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".ogg";
    std::string command = "oggenc -Q -o '" + ogg + "' '" + wav + "'";
    ASSERT_EQ(system(command.c_str()), 0) << "oggenc (vorbis-tools) is needed to make the Ogg file";
    AudioHandle sample = device.SampleLoad(ogg.c_str(), 5, true);
    ASSERT_NE(sample, 0u);
    EXPECT_TRUE(device.ChannelPlay(device.SampleGetChannel(sample), true));
    AudioHandle stream = device.StreamCreateFile(ogg.c_str());
    ASSERT_NE(stream, 0u);
    EXPECT_TRUE(device.ChannelPlay(stream, true));
    float frequency = 0;
    ASSERT_TRUE(device.ChannelGetAttribute(stream, AUDIO_ATTRIB_FREQUENCY, &frequency));
    EXPECT_FLOAT_EQ(frequency, kRate);
}

// A loop whose points lie past the end of the stream can never be reached;
// the stream plays without it. Allegro's feeder would spin for ever trying
// to rewind there, and the output could not shut down.
TEST_F(AllegroAudioDeviceTest, LoopPointsPastTheEndOfTheStreamAreRefused)
{
    const struct
    {
        double start, end;
        bool set;
    } cases[] = {{0.8, 1.2, false}, {0.2, 0.6, false}, {0.5, 0.5, false}, {0.1, 0.5, true}};
    for (const auto& c : cases)
    {
        // A fresh stream each, since a loop is set once.
        AudioHandle stream = device.StreamCreateFile(WriteSineWav(".wav", 0.5).c_str());
        ASSERT_NE(stream, 0u);
        uint64_t loopStart = static_cast<uint64_t>(device.ChannelSeconds2Bytes(stream, c.start));
        uint64_t loopEnd = static_cast<uint64_t>(device.ChannelSeconds2Bytes(stream, c.end));
        StderrCapture err;
        AudioHandle sync =
            device.ChannelSetSync(stream, AUDIO_SYNC_POSITION_MIXTIME, loopEnd, AudioLoopSyncProc, &loopStart);
        std::string text = err.Text();
        EXPECT_EQ(sync != 0, c.set) << c.start << " to " << c.end;
        // Points past the end are reported with the file; the rest quietly.
        EXPECT_EQ(text.find("lies past the end of LoopPointsPastTheEndOfTheStreamAreRefused.wav (0.5 s)") !=
                      std::string::npos,
                  c.end > 0.5)
            << text;
        EXPECT_TRUE(device.ChannelPlay(stream, true));
    }
    Advance(0.2);
    ShutdownOrFail(device);
}

// A file cut short claims a length it does not hold, so its loop passes the
// check; when the feeder then finds nothing to rewind to, the output still
// shuts down.
TEST_F(AllegroAudioDeviceTest, AStreamCutShortBeforeItsLoopStillShutsDown)
{
    AudioHandle stream = device.StreamCreateFile(WriteSineWav(".wav", 0.3, 2.0).c_str());
    ASSERT_NE(stream, 0u);
    uint64_t loopStart = static_cast<uint64_t>(device.ChannelSeconds2Bytes(stream, 0.8));
    ASSERT_NE(device.ChannelSetSync(stream, AUDIO_SYNC_POSITION_MIXTIME, device.ChannelSeconds2Bytes(stream, 1.2),
                                    AudioLoopSyncProc, &loopStart),
              0u);
    ASSERT_TRUE(device.ChannelPlay(stream, true));
    // Long enough for the feeder to pass the end of the data.
    Advance(0.5);
    ShutdownOrFail(device);
}

// The voice's feeder thread answers a stop without the voice's mutex: a
// stopping thread held up between its look and its wait, as a busy machine
// holds one, missed the answer and waited for ever, in the game's shutdown
// and between two tests. Held up there every time, the output still shuts
// down.
TEST_F(AllegroAudioDeviceTest, TheOutputStopsWhenItsFeederAnswersBeforeTheWait)
{
    AudioHandle sample = device.SampleLoad(WriteSineWav(".wav", 1.0).c_str(), 5, true);
    ASSERT_NE(sample, 0u);
    ASSERT_TRUE(device.ChannelPlay(device.SampleGetChannel(sample), true));
    AllegroAudioDevice::beforeVoiceWait = [] { usleep(20000); };
    ShutdownOrFail(device);
    AllegroAudioDevice::beforeVoiceWait = nullptr;
}
