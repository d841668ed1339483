#pragma once

#include "audio/RecordingAudioDevice.h"
#include "support/GameFixture.h"

#include <cstddef>
#include <string>
#include <vector>

// The names of the sounds and music played in a recording device's calls
// from the index from on. Each file is registered under a path that is its
// name (see ScreenGameTest::kRegisterAudio): a sample's handle is given when
// it loads and playing it takes a channel of it; a stream plays itself.
std::vector<std::string> AudioPlayed(const std::vector<std::string>& calls, size_t from);

// The whole game over a recording sound output, with the screens' pictures
// read back in logical pixels.
class ScreenGameTest : public GameFixture
{
protected:
    void SetUp() override;

    // Start-up script lines that register every sound and music the screens
    // play, each with its own name as its file.
    static const char* const kRegisterAudio;

    // The window pixel under the centre of a logical pixel.
    FixturePixel LogicalPixel(int x, int y) const;
    // The number of lit pixels (r + g + b above 300) in the logical
    // rectangle [x0, x1) by [y0, y1), read in window pixels.
    int LitPixels(int x0, int y0, int x1, int y1) const;

    // Forgets the audio played so far; Played lists what came after.
    void Mark() { mark = device.calls.size(); }
    std::vector<std::string> Played() const { return AudioPlayed(device.calls, mark); }

    RecordingAudioDevice device;
    size_t mark = 0;
};

bool IsBlack(FixturePixel p);
bool IsWhite(FixturePixel p);
