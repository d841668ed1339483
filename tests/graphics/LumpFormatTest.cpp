/*
 * Checks ChunkLumpName: the prefix, then the column and row each padded with zeros to at least
 * three digits, with longer numbers written in full, so column 1234, row 7 gives F1234007.
 */
#include "graphics/LumpFormat.h"

#include <gtest/gtest.h>

TEST(LumpFormat, ChunkNamesTakeAtLeastThreeDigitsEach)
{
    struct Case
    {
        const char* prefix;
        unsigned column, row;
        const char* name;
    } cases[] = {
        {"B", 0, 7, "B000007"},
        {"Back", 2, 14, "Back002014"},
        {"C", 999, 999, "C999999"},
        {"F", 1234, 7, "F1234007"},
        {"", 10, 100, "010100"},
        {"X", 4294967295u, 0, "X4294967295000"},
    };
    for (const Case& c : cases) EXPECT_EQ(ChunkLumpName(c.prefix, c.column, c.row), c.name);
}
