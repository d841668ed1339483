/*
 * Checks the data-file helpers against a temporary directory that holds a text file, an empty
 * file, a folder, a symbolic link and a named pipe, along with paths that do not exist. For each
 * path, OpenDataFile, CheckDataFile, IsRegularFile and ReadDataFile must agree on three things:
 * whether it opens, whether it counts as missing, and what reason text it gives. The test then
 * reads whole files and an open stream to check their sizes and contents.
 */
#include "platform/DataFile.h"
#include "support/FifoGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Only regular files are opened; everything else is refused at once with
// a reason, and a missing file is told apart from one that is there.
TEST(DataFile, OnlyRegularFilesOpenAndTheRestSayWhy)
{
    TempDir dir;
    dir.Enter();
    dir.Write("Text.txt", "two\nlines");
    dir.Write("Empty.txt", "");
    ASSERT_EQ(mkdir("Folder", 0755), 0);
    ASSERT_EQ(symlink("Text.txt", "Link.txt"), 0);
    FifoGuard pipes;
    ASSERT_TRUE(pipes.Make("Pipe.txt"));

    // Each case says whether a helper may open the path, whether it counts as missing, and the
    // exact reason text, which is null when it opens.
    struct Case
    {
        const char* path;
        bool opens;
        bool missing;
        const char* reason;
    } cases[] = {
        {"Text.txt", true, false, nullptr},
        {"Empty.txt", true, false, nullptr},
        {"Link.txt", true, false, nullptr},
        {"Nowhere.txt", false, true, "No such file or directory"},
        {"Text.txt/Inside.txt", false, true, "Not a directory"},
        {"Folder", false, false, "Is a directory"},
        {"Pipe.txt", false, false, "not a regular file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        DataFileError error;
        FILE* file = OpenDataFile(c.path, &error);
        EXPECT_EQ(file != nullptr, c.opens);
        if (file) fclose(file);
        EXPECT_EQ(error.missing, c.missing);
        EXPECT_STREQ(error.reason, c.reason);

        DataFileError checked;
        // CheckDataFile and IsRegularFile answer without reading, yet must give the same verdict
        // as the open above.
        EXPECT_EQ(CheckDataFile(c.path, &checked), c.opens);
        EXPECT_EQ(checked.missing, c.missing);
        EXPECT_EQ(IsRegularFile(c.path), c.opens);

        size_t size = 99;
        char* whole = ReadDataFile(c.path, &size, &checked);
        EXPECT_EQ(whole != nullptr, c.opens);
        EXPECT_STREQ(checked.reason, c.reason);
        free(whole);
    }
    // Checked after every case has run, with the pipe's guard still alive.
    EXPECT_EQ(pipes.ReadersLetGo(), 0);

    // The whole file, with a zero byte after it.
    size_t size = 0;
    char* text = ReadDataFile("Text.txt", &size);
    ASSERT_NE(text, nullptr);
    // Nine bytes: three for "two", one for the newline and five for "lines"; the terminating zero
    // is not counted.
    EXPECT_EQ(size, 9u);
    EXPECT_STREQ(text, "two\nlines");
    free(text);
    text = ReadDataFile("Empty.txt", &size);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_STREQ(text, "");
    free(text);

    // An open file reads as an ordinary blocking stream.
    FILE* file = OpenDataFile("Text.txt");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(DataFileSize(file), 9);
    char first[4] = {};
    EXPECT_EQ(fread(first, 1, 3, file), 3u);
    EXPECT_STREQ(first, "two");
    fclose(file);
    // A null path gives no stream instead of failing inside the helper.
    EXPECT_EQ(OpenDataFile(nullptr), nullptr);
}
