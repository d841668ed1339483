/*
 * Tests the nested debug print stack, where each push opens a level that is either enabled or
 * disabled and each pop closes one. The tests expect a plain print to appear only while the
 * innermost open level is enabled, indented one space per enabled level beneath it. A forced print
 * ignores disabled levels but keeps the same indentation. Levels can also come from bool options,
 * and every push, even an unusable one, must be matched by exactly one pop.
 */
#include "core/DebugPrint.h"
#include "core/OptionsManager.h"
#include "engine/EngineRecord.h"
#include "support/EngineFixture.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>

class DebugPrintTest : public EngineTest
{
};

// With no level open, a plain print is dropped but a forced one is not. A disabled level hides
// plain prints only while it is innermost and adds no indent, so "two", under Outer, Hidden and
// Inner, gets two spaces.
TEST_F(DebugPrintTest, IndentsByEnabledLevelsOnly)
{
    StderrCapture capture;
    DebugPrint("outside\n");
    DebugForcePrint("forced\n");
    DebugPushPrint(true, "[Outer]\n");
    DebugPrint("one\n");
    DebugPushPrint(false, "[Hidden]\n");
    DebugPrint("hidden\n");
    DebugForcePrint("forced inside\n");
    DebugPushPrint(true, "[Inner]\n");
    DebugPrint("two\n");
    DebugPopPrint("[Inner done]\n");
    DebugPopPrint("[Hidden done]\n");
    DebugPopPrint("[Outer done]\n");
    // Push and pop text of an enabled level print at the indent of the enabled levels around it,
    // so Inner's header and footer carry one space. Hidden's footer does not appear.
    EXPECT_EQ(capture.Text(), "forced\n"
                              "[Outer]\n"
                              " one\n"
                              " forced inside\n"
                              " [Inner]\n"
                              "  two\n"
                              " [Inner done]\n"
                              "[Outer done]\n");
    // Every push here was matched by a pop, so both counters are expected back at zero.
    EXPECT_EQ(DebugStackSize(), 0);
    EXPECT_EQ(DebugDepth(), 0);
}

TEST_F(DebugPrintTest, ChannelsFollowBoolOptions)
{
    // The option is handed this address, so the bool is deleted only after Undefine has dropped
    // the option.
    bool* enabled = new bool(true);
    GetOptionsManager()->Define("Debug_Test", enabled, TV_BOOL);
    StderrCapture capture;
    DebugPushPrintOption("Debug_Test", "[A]\n");
    DebugPrint("in A\n");
    DebugPopPrint("[A done]\n");
    // An undefined option opens a disabled level: its push text, its body and its pop text are all
    // absent from the expected output.
    DebugPushPrintOption("Debug_Undefined", "[B]\n");
    DebugPrint("in B\n");
    DebugPopPrint("[B done]\n");
    // The literal name TRUE opens an enabled level even though no such option is defined here.
    DebugPushPrintOption("TRUE", "[C]\n");
    DebugPopPrint("[C done]\n");
    EXPECT_EQ(capture.Text(), "[A]\n in A\n[A done]\n[C]\n[C done]\n");
    GetOptionsManager()->Undefine("Debug_Test");
    delete enabled;
}

TEST_F(DebugPrintTest, UnusableChannelStillPushesABalancedLevel)
{
    // A NULL channel or text, or no OptionsManager, pushes a disabled level,
    // so the matching pop does not close the enclosing one.
    StderrCapture capture;
    DebugPushPrint(true, "[Outer]\n");
    DebugPushPrintOption(nullptr, "[x]\n");
    DebugPopPrint("[x done]\n");
    DebugPushPrintOption("TRUE", nullptr);
    DebugPopPrint("[y done]\n");
    // The manager is detached only for this one push and restored right after, so the fixture's
    // later teardown still finds it.
    OptionsManager* options = GetEngineRecord()->optionsManager;
    GetEngineRecord()->optionsManager = nullptr;
    DebugPushPrintOption("TRUE", "[z]\n");
    DebugPopPrint("[z done]\n");
    GetEngineRecord()->optionsManager = options;
    DebugPrint("still outer\n");
    DebugPopPrint("[Outer done]\n");
    // None of the three disabled levels printed anything, and their pops left Outer open, so
    // "still outer" keeps Outer's indent.
    EXPECT_EQ(capture.Text(), "[Outer]\n still outer\n[Outer done]\n");
    EXPECT_EQ(DebugStackSize(), 0);
}

TEST_F(DebugPrintTest, NullTextPrintsNothingAndPopOnEmptyStackIsHarmless)
{
    StderrCapture capture;
    const char* none = nullptr;
    // A null text is accepted and prints nothing. The next two calls pop with nothing open, and
    // the depth is expected to stay at zero.
    DebugForcePrint(none);
    DebugPopPrint("nothing open\n");
    DebugPopState();
    EXPECT_EQ(capture.Text(), "");
    EXPECT_EQ(DebugDepth(), 0);
}
