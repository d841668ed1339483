#pragma once

#include <gtest/gtest.h>

// Starts Allegro's system once per process (tests never shut it down).
bool EnsureAllegroSystem();

// True when an X display is there to open windows on (CI runs under Xvfb).
bool HaveDisplay();

// The process reset (ResetProcessState) and an OptionsManager holding the
// built-in options; reset again after the test.
class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// EngineTest plus a real window, skipped when there is no X display.
class DisplayTest : public EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs before the window opens, for tests that change its options.
    virtual void ConfigureOptions() {}
};

// Reads one RGBA pixel of the back buffer (window coordinates, y up).
void ReadBackPixel(int x, int y, unsigned char rgba[4]);
