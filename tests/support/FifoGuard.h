#pragma once

#include <atomic>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

// Named pipes in place of files the game reads, guarded so that a test can
// never hang on them: a thread of this process that waits in open(2) on one
// of them for a writer is let go (a writer opens and closes at once, so the
// reader sees an empty file), and each time that happens is counted. A game
// that does not wait on the pipes keeps the count at 0.
//
// Only a reader that waits is counted: the engine's own readers open a file
// without waiting to learn its type and close it again, and however slow the
// machine, such an open is never mistaken for one that waits.
class FifoGuard
{
public:
    FifoGuard();
    ~FifoGuard();

    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    // Makes a named pipe at the path (relative to the working directory),
    // making its folders and replacing a file there; false on failure.
    bool Make(const std::string& path);
    // The times a reader was found waiting on one of the pipes.
    int ReadersLetGo() const { return letGo.load(); }

private:
    struct Pipe
    {
        std::string path;
        dev_t device;
        ino_t inode;
    };

    void Watch();
    // The pipe a thread of this process waits to open, or -1.
    int PipeWaitedOnBy(const std::string& task) const;
    void LetGo(const Pipe& pipe);

    std::vector<Pipe> pipes;
    std::atomic<bool> stop;
    std::atomic<int> letGo;
    std::atomic<int> pipeCount;
    std::thread watcher;
};
