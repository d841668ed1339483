#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

// Named pipes in place of files the game reads, guarded so that a test can
// never hang on them: a reader that opened one of them and waits for a
// writer is let go (a writer opens and closes at once, so the reader sees
// an empty file), and each time that happens is counted. A game that does
// not wait on the pipes keeps the count at 0.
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
    // The times a reader was found holding one of the pipes open.
    int ReadersLetGo() const { return letGo.load(); }

private:
    void Watch();

    std::vector<std::string> paths;
    std::atomic<bool> stop;
    std::atomic<int> letGo;
    std::atomic<int> pathCount;
    std::thread watcher;
};
