/*
 * Exercises AudioPackage directly over the same fake device. It covers loading samples and
 * streams, the silence of a package whose file is missing, and how fade lengths in ticks become
 * milliseconds. It also checks that clamped volumes are sent as their product, that a frequency
 * scale is taken from the stream's own base rate, that the loop sync is set once and its callback
 * works, and that blockAudio loads nothing.
 */
#include "AudioTestSupport.h"
#include "support/StderrCapture.h"

class AudioPackageTest : public AudioOverFake
{
};

TEST_F(AudioPackageTest, LoadsSamplesForFivePlaybacksTakingOverTheFurthest)
{
    AudioPackage sample;
    sample.LoadSample("jump.wav");
    // Five is the playback count, and override is the take-over of the furthest playback.
    EXPECT_EQ(device.Take(), Calls({"SampleLoad jump.wav 5 override"}));
    EXPECT_TRUE(sample.IsSample());
    EXPECT_FLOAT_EQ(sample.GetFrequencyScale(), 1.0f);
}

TEST_F(AudioPackageTest, AMissingFileIsReportedOnceAndStaysSilent)
{
    StderrCapture err;
    AudioPackage stream, sample;
    stream.LoadStream("Data/Audio/missing.ogg");
    sample.LoadSample("Data/Audio/missing.wav");
    EXPECT_EQ(err.Text(), "AudioManager:  Error loading stream Data/Audio/missing.ogg.\n"
                          "AudioManager:  Error loading sample Data/Audio/missing.wav.\n");
    device.Take();
    // No call on either failed package sends anything to the device.
    for (AudioPackage* p : {&stream, &sample})
    {
        p->Play();
        p->FadeOut(30);
        p->FadeIn(30);
        p->SetLocalVolume(0.5f);
        p->SetGroupVolume(0.5f);
        p->ActivateLoop(1.0f, 2.0f);
        p->Stop();
    }
    EXPECT_EQ(device.Take(), Calls());
    EXPECT_FALSE(stream.IsStream());
    EXPECT_FLOAT_EQ(stream.GetFrequencyScale(), 0.0f);
}

TEST_F(AudioPackageTest, FadeLengthsAreTicksInMilliseconds)
{
    AudioPackage stream;
    stream.LoadStream("music.ogg");
    AudioManager::musicVolume = 0.8f;
    stream.SetLocalVolume(0.5f);
    device.Take();
    struct
    {
        int ticks;
        const char* out;
        const char* in;
    } cases[] = {{120, "Slide 1 volume 0 2000", "Slide 1 volume 0.4 2000"},
                 {30, "Slide 1 volume 0 500", "Slide 1 volume 0.4 500"},
                 {29, "Slide 1 volume 0 483", "Slide 1 volume 0.4 483"},
                 {45, "Slide 1 volume 0 750", "Slide 1 volume 0.4 750"},
                 {1, "Slide 1 volume 0 16", "Slide 1 volume 0.4 16"},
                 {0, "Slide 1 volume 0 0", "Slide 1 volume 0.4 0"}};
    for (auto& c : cases)
    {
        stream.FadeOut(c.ticks);
        stream.FadeIn(c.ticks);
        EXPECT_EQ(device.Take(), Calls({c.out, c.in})) << c.ticks;
    }

    // Samples do not fade.
    AudioPackage sample;
    sample.LoadSample("jump.wav");
    device.Take();
    sample.FadeOut(30);
    sample.FadeIn(30);
    EXPECT_EQ(device.Take(), Calls());
}

TEST_F(AudioPackageTest, VolumesAreClampedAndPlayAsTheirProduct)
{
    AudioPackage stream;
    stream.LoadStream("music.ogg");
    device.Take();
    stream.SetLocalVolume(1.5f);
    EXPECT_FLOAT_EQ(stream.GetLocalVolume(), 1.0f);
    stream.SetLocalVolume(-0.2f);
    EXPECT_FLOAT_EQ(stream.GetLocalVolume(), 0.0f);
    stream.SetLocalVolume(0.5f);
    stream.SetGroupVolume(7.0f);
    EXPECT_FLOAT_EQ(stream.GetGroupVolume(), 1.0f);
    stream.SetGroupVolume(0.5f);
    // Each setter sends local × group: 1 × 1, 0 × 1, 0.5 × 1, then 0.5 × 1 after the group clamps
    // from 7, and finally 0.5 × 0.5 = 0.25.
    EXPECT_EQ(device.Take(), Calls({"Set 1 volume 1", "Set 1 volume 0", "Set 1 volume 0.5", "Set 1 volume 0.5",
                                    "Set 1 volume 0.25"}));
}

TEST_F(AudioPackageTest, AScaledStreamPlaysFromItsOwnFrequencyEveryTime)
{
    AudioPackage stream;
    stream.LoadStream("music.ogg");
    stream.SetFrequencyScale(1.5f);
    device.Take();
    stream.Play();
    // The scale applies to the rate the stream loaded with, not to the device's current report, so
    // both plays give 22050 × 1.5 = 33075.
    device.frequency = 33075.0f; // what the device would now report
    stream.Play();
    EXPECT_EQ(device.Take(), Calls({"Play 1 restart", "Set 1 volume 1", "Set 1 frequency 33075", "Play 1 restart",
                                    "Set 1 volume 1", "Set 1 frequency 33075"}));
    stream.SetFrequencyScale(1.0f);
    stream.Play();
    EXPECT_EQ(device.Take(), Calls({"Play 1 restart", "Set 1 volume 1", "Set 1 frequency 22050"}));
}

TEST_F(AudioPackageTest, ALoopIsSetOnceOnStreamsOnly)
{
    AudioPackage sample;
    sample.LoadSample("jump.wav");
    sample.ActivateLoop(1.0f, 2.0f);
    AudioPackage stream;
    stream.LoadStream("music.ogg");
    device.Take();

    // The handle is 2 because the sample took 1. Only the first loop counts, and its end of 2.0 s
    // becomes 2 × 22050 × 4 = 176400 bytes.
    stream.ActivateLoop(1.0f, 2.0f);
    stream.ActivateLoop(3.0f, 4.0f);
    // 22050 frames a second, 4 bytes a frame.
    EXPECT_EQ(device.Take(), Calls({"Sync 2 mixtime 176400"}));

    // The callback moves the stream back to the loop start.
    ASSERT_NE(device.syncProc, nullptr);
    // The jump target is the loop start: 1.0 × 22050 × 4 = 88200 bytes.
    device.syncProc(9, stream.GetHandle(), 0, device.syncUser);
    EXPECT_EQ(device.Take(), Calls({"Position 2 88200 byte"}));
}

TEST_F(AudioPackageTest, BlockAudioLoadsNothing)
{
    AudioManager::blockAudio = true;
    AudioPackage stream;
    stream.LoadStream("music.ogg");
    stream.LoadSample("jump.wav");
    EXPECT_EQ(device.Take(), Calls());
    // No handle is given out, so it stays 0.
    EXPECT_EQ(stream.GetHandle(), 0u);
}
