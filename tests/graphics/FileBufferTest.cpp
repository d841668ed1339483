#include "graphics/FileBuffer.h"

#include "support/LumpFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

TEST(FileBuffer, ReadsAreBoundedAndFailureIsRemembered)
{
    FileBuffer buffer;
    EXPECT_FALSE(buffer.Load("no-such-file.bin"));
    EXPECT_FALSE(buffer.IsLoaded());
    ASSERT_TRUE(buffer.LoadFromMemory("abcdef", 6));

    char out[8] = {};
    buffer.Read(out, 2, 2);
    EXPECT_EQ(std::string(out, 4), "abcd");
    EXPECT_EQ(buffer.GetCursor(), 4);
    EXPECT_FALSE(buffer.HasFailed());

    // Three bytes where two remain: nothing is copied.
    memset(out, 'x', sizeof(out));
    buffer.Read(out, 1, 3);
    EXPECT_TRUE(buffer.HasFailed());
    EXPECT_EQ(buffer.GetCursor(), 4);
    EXPECT_EQ(out[0], 'x');

    // The failure stays until cleared, even across reads that succeed.
    buffer.Read(out, 1, 2);
    EXPECT_TRUE(buffer.HasFailed());
    buffer.ClearFailure();

    // A NULL destination leaves the cursor unchanged.
    buffer.Seek(1);
    buffer.Read(nullptr, 1, 2);
    EXPECT_EQ(buffer.GetCursor(), 1);

    // Seeks outside 0 to size are refused; the size itself is allowed.
    buffer.Seek(6);
    EXPECT_FALSE(buffer.HasFailed());
    buffer.Seek(7);
    buffer.Seek(-1);
    EXPECT_TRUE(buffer.HasFailed());
    EXPECT_EQ(buffer.GetCursor(), 6);

    // Sizes whose product overflows an int are refused, not wrapped.
    buffer.ClearFailure();
    buffer.Seek(0);
    buffer.Read(out, 0x10000, 0x10000);
    EXPECT_TRUE(buffer.HasFailed());
    EXPECT_EQ(buffer.GetCursor(), 0);
}

TEST(FileBuffer, LoadsWholeFiles)
{
    TempDir dir;
    dir.Enter();
    WriteTextFile("buffer.bin", "hello");
    FileBuffer buffer;
    ASSERT_TRUE(buffer.Load("buffer.bin"));
    EXPECT_EQ(buffer.GetSize(), 5);
    EXPECT_EQ(memcmp(buffer.GetData(), "hello", 5), 0);
    EXPECT_TRUE(buffer.WriteFile("copy.bin"));
    EXPECT_EQ(ReadWholeFile("copy.bin").size(), 5u);

    WriteTextFile("empty.bin", "");
    ASSERT_TRUE(buffer.Load("empty.bin"));
    EXPECT_EQ(buffer.GetSize(), 0);
    char c = 'x';
    buffer.Read(&c, 1, 1);
    EXPECT_TRUE(buffer.HasFailed());
}

TEST(FileBuffer, SharedViewsOutliveTheBuffer)
{
    SharedBytes view;
    {
        FileBuffer buffer;
        EXPECT_EQ(buffer.Share(0, 0), nullptr);  // nothing loaded
        ASSERT_TRUE(buffer.LoadFromMemory("abcdef", 6));
        view = buffer.Share(2, 3);
        ASSERT_NE(view, nullptr);
        EXPECT_NE(buffer.Share(6, 0), nullptr);
        struct Range
        {
            int position, n;
        } outside[] = {{-1, 1}, {4, 3}, {7, 0}, {0, -1}, {1, 0x7FFFFFFF}};
        for (const Range& r : outside) EXPECT_EQ(buffer.Share(r.position, r.n), nullptr) << r.position << "+" << r.n;
        // Loading another file leaves the view on the bytes it was given.
        ASSERT_TRUE(buffer.LoadFromMemory("xyz", 3));
        EXPECT_EQ(buffer.GetData()[0], 'x');
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.get()), 3), "cde");
}

TEST(FileBuffer, TextOperationsStopAtTheEnd)
{
    const char* text = "# note\r\n  42 \"two words\" tail\nlast";
    FileBuffer buffer;
    ASSERT_TRUE(buffer.LoadFromMemory(text, static_cast<int>(strlen(text))));
    buffer.SkipCommentLines('#');
    buffer.SkipSpaces();
    EXPECT_EQ(buffer.ReadInt(0, true), 42);
    char* token = buffer.ReadToken(true);
    EXPECT_STREQ(token, "two words");
    free(token);
    char* line = buffer.ReadLine();
    EXPECT_STREQ(line, "tail");
    free(line);
    line = buffer.ReadLine();
    EXPECT_STREQ(line, "last");
    free(line);
    // At the end every text operation yields empty results and stays put.
    line = buffer.ReadLine();
    EXPECT_STREQ(line, "");
    free(line);
    token = buffer.ReadToken(true);
    EXPECT_STREQ(token, "");
    free(token);
    EXPECT_EQ(buffer.ReadInt(3, false), 0);
    buffer.SkipLines(3);
    buffer.Skip(100);
    EXPECT_EQ(buffer.GetCursor(), buffer.GetSize() - 1);

    // Rows padded to a stride, with blank rows in front.
    FileBuffer rows;
    ASSERT_TRUE(rows.LoadFromMemory("abcd", 4));
    char out[12];
    memset(out, 'x', sizeof(out));
    rows.ReadRowsPadded(out, 2, 2, 3, 4, 1);
    EXPECT_EQ(std::string(out, 12), std::string("\0\0\0\0\0\0ab\0cd\0", 12));
}
