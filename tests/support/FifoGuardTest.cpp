#include "support/FifoGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// The guard counts a reader that waits on a pipe, and only such a reader: a
// reader that opens a pipe without waiting and holds it as long as a slow
// machine may is never counted, while one that waits beside it is let go
// and counted once.
TEST(FifoGuardTest, OnlyAReaderThatWaitsOnAPipeIsCounted)
{
    TempDir dir;
    dir.Enter();
    FifoGuard pipes;
    ASSERT_TRUE(pipes.Make("Data/Held.ogg"));
    ASSERT_TRUE(pipes.Make("Data/Waited.lua"));

    // Held open, as a check of the file's type does, across the whole wait
    // below: the watcher looks at least once while it is open.
    int held = open("Data/Held.ogg", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // Waits until the guard lets it go, then reads an empty file.
    FILE* waited = fopen("Data/Waited.lua", "r");
    ASSERT_NE(waited, nullptr);
    EXPECT_EQ(fgetc(waited), EOF);
    fclose(waited);
    close(held);

    EXPECT_EQ(pipes.ReadersLetGo(), 1);
}
