#include "platform/DisplayCheck.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Start-up blames the display only when no server answers there: on the
// display the tests run on, a failing mouse or keyboard is still named as
// itself.
TEST(DisplayCheck, AServerThatAnswersIsNoFailure)
{
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    char text[256] = "untouched";
    EXPECT_FALSE(DescribeMissingXServer(getenv("DISPLAY"), text, sizeof text)) << text;
}
