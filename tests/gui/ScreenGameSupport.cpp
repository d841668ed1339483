/*
 * Support for whole-game screen tests. The fixture installs a recording audio device, and
 * kRegisterAudio is start-up Lua that registers each sound and the title music under a file named
 * after itself. AudioPlayed replays the recorded call strings to tie handles to those paths, then
 * lists what was played from a given index on. The pixel helpers map the 240 by 180 logical screen
 * onto window pixels through the viewport.
 */
#include "gui/ScreenGameSupport.h"

#include "graphics/Viewport.h"
#include "platform/AudioDevice.h"

#include <cstdio>
#include <map>

const char* const ScreenGameTest::kRegisterAudio =
    "AudioManager_Register('TitleTheme', 'AsMusic', 'AsStream', 'TitleTheme')\n"
    "for _, name in ipairs({'TextTick', 'MenuToggle', 'MenuChange', 'MenuSelect', 'MenuCancel', 'MenuMove',\n"
    "                       'StageSelected'}) do\n"
    "  AudioManager_Register(name, 'AsSound', 'AsSample', name)\n"
    "end\n";

std::vector<std::string> AudioPlayed(const std::vector<std::string>& calls, size_t from)
{
    std::map<unsigned, std::string> samples, streams;
    std::vector<std::string> played;
    // Handles are numbered from 1, one for each sample load, stream creation and channel, in call
    // order, so the map keys match the handles that later calls name.
    unsigned next = 1;
    for (size_t i = 0; i < calls.size(); i++)
    {
        const char* call = calls[i].c_str();
        char path[256];
        unsigned handle = 0, channel = 0;
        // %255s stops at whitespace and fits the 256-byte buffer with its terminator.
        if (sscanf(call, "SampleLoad %255s", path) == 1)
        {
            samples[next++] = path;
        }
        else if (sscanf(call, "StreamCreateFile %255s", path) == 1)
        {
            streams[next++] = path;
        }
        else if (sscanf(call, "GetChannel %u -> %u", &handle, &channel) == 2)
        {
            // A channel uses up a number even though only the sample it plays from is listed.
            next++;
            // Calls before from still fill the maps so the handles stay in step; only plays at or
            // after from are listed.
            if (i >= from) played.push_back(samples[handle]);
        }
        else if (sscanf(call, "Play %u", &handle) == 1 && streams.count(handle) && i >= from)
        {
            played.push_back(streams[handle]);
        }
    }
    return played;
}

void ScreenGameTest::SetUp()
{
    GameFixture::SetUp();
    if (IsSkipped()) return;
    SetAudioDevice(&device);
}

FixturePixel ScreenGameTest::LogicalPixel(int x, int y) const
{
    const Viewport& v = GetViewport();
    // The centre of logical column x scaled to the viewport: for a viewport 960 wide at x 0,
    // column 10 maps to 10.5 × 4 = 42.
    int wx = v.x + static_cast<int>((x + 0.5f) * v.width / 240.0f);
    // The logical row's centre is scaled the same way: with a 720-row viewport filling the frame,
    // row 0 maps to row 0.5 × 4 = 2.
    int wy = FrameHeight() - v.y - v.height + static_cast<int>((y + 0.5f) * v.height / 180.0f);
    return PixelAt(wx, wy);
}

int ScreenGameTest::LitPixels(int x0, int y0, int x1, int y1) const
{
    // A pixel counts as lit when r + g + b is above 300.
    return CountLogicalPixels(x0, y0, x1, y1, [](FixturePixel p) { return p.r + p.g + p.b > 300; });
}

bool IsBlack(FixturePixel p)
{
    return p.r < 8 && p.g < 8 && p.b < 8;
}

bool IsWhite(FixturePixel p)
{
    return p.r > 247 && p.g > 247 && p.b > 247;
}
