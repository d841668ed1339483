// Whole numbers from scripts: every family takes them by one rule, truncated
// toward zero and held at the ends of the int range, NaN as 0. Shown through
// two families: LM_GetRandomNumber with both bounds equal hands the number
// back, and ALB_SetTextureProperty stores it in an int setting.
#include "graphics/TextureScript.h"
#include "graphics/TextureSettings.h"
#include "support/ScriptFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace
{
class ScriptHelpersTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        RegisterTextureScriptFunctions(L());
    }
    void TearDown() override
    {
        ResetTextureSettings();
        ScriptTest::TearDown();
    }
};
}

TEST_F(ScriptHelpersTest, WholeNumbersTruncateTowardZeroAndHoldAtTheIntRange)
{
    struct Row
    {
        const char* number;  // a Lua expression
        long long expected;
    };
    const Row rows[] = {
        {"0", 0},
        {"2.9", 2},
        {"-2.9", -2},
        {"2147483647", INT_MAX},
        {"2147483647.9", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483648.9", INT_MIN},
        {"-2147483649", INT_MIN},
        // A cast of the 64-bit integer kept only the low 32 bits: 5.
        {"2^32 + 5", INT_MAX},
        {"-(2^32 + 5)", INT_MIN},
        {"1e300", INT_MAX},
        {"-1e300", INT_MIN},
        {"math.huge", INT_MAX},
        {"-math.huge", INT_MIN},
        {"0/0", 0},
        // Lua's own conversions: a numeric text reads as its number, any
        // other text as 0.
        {"'12.7'", 12},
        {"'many'", 0},
    };
    for (const Row& row : rows)
    {
        std::string n = row.number;
        ASSERT_TRUE(Run("r = LM_GetRandomNumber(" + n + ", " + n + ")")) << n;
        EXPECT_EQ(static_cast<long long>(Number("r")), row.expected) << "LM_GetRandomNumber, " << n;

        gTextureSettings.magFilter = 12345;
        ASSERT_TRUE(Run("ALB_SetTextureProperty('MagFilter', " + n + ")")) << n;
        EXPECT_EQ(gTextureSettings.magFilter, row.expected) << "ALB_SetTextureProperty, " << n;
    }
}
