/*
 * Tests a property table lookup: FindScriptProperty returns the first row whose name and argument
 * count both match, with case matching chosen per call, and ResolveScriptProperty prints a miss
 * message to stderr unless ScriptSilenceFlag is set. Both tests share kTable.
 */
#include "scripting/ScriptProperty.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>

namespace
{
// The third value is the form each lookup reports, and the Speed and speed rows let case
// sensitivity choose between them.
const ScriptProperty kTable[] = {
    {"Position", 3, 1},
    {"Position", 4, 2},
    {"Speed", 2, 3},
    {"speed", 2, 4},
};

struct FindCase
{
    const char* name;
    int count;
    PropertyCase match;
    int expectedForm; // 0: no row
};

TEST(ScriptPropertyTest, NameAndExactCountSelectTheFirstMatchingRow)
{
    const FindCase cases[] = {
        {"Position", 3, PropertyCase::Sensitive, 1},
        {"Position", 4, PropertyCase::Sensitive, 2},
        {"Position", 2, PropertyCase::Sensitive, 0},
        {"position", 3, PropertyCase::Sensitive, 0},
        {"position", 3, PropertyCase::Insensitive, 1},
        {"speed", 2, PropertyCase::Sensitive, 4},
        // Without regard to case the earlier row wins.
        {"SPEED", 2, PropertyCase::Insensitive, 3},
        {nullptr, 2, PropertyCase::Insensitive, 0},
    };
    for (const FindCase& c : cases)
    {
        const ScriptProperty* row = FindScriptProperty(kTable, c.name, c.count, c.match);
        // A miss yields null, read here as form 0.
        EXPECT_EQ(row ? row->form : 0, c.expectedForm) << (c.name ? c.name : "(null)") << " " << c.count;
    }
}

TEST(ScriptPropertyTest, AMissPrintsTheSharedResolveMessageUnlessSilenced)
{
    {
        StderrCapture capture;
        EXPECT_EQ(ResolveScriptProperty("Fam_SetProperty", kTable, "Position", 5), nullptr);
        EXPECT_EQ(capture.Text(), "Fam_SetProperty: Failed, cannot resolve Position with 5 args.\n");
    }
    {
        // The flag is shared state, so it is cleared right after the call to keep later resolves
        // printing.
        ScriptSilenceFlag = true;
        StderrCapture capture;
        EXPECT_EQ(ResolveScriptProperty("Fam_SetProperty", kTable, "Nothing", 1), nullptr);
        ScriptSilenceFlag = false;
        EXPECT_EQ(capture.Text(), "");
    }
    StderrCapture capture;
    // A hit prints nothing even with the flag off.
    EXPECT_NE(ResolveScriptProperty("Fam_SetProperty", kTable, "Speed", 2), nullptr);
    EXPECT_EQ(capture.Text(), "");
}
}
