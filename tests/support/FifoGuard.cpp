#include "support/FifoGuard.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const int kMaxPipes = 16;
// Long enough that the brief open of a reader that checks the file's type
// and closes it again is almost never met.
const auto kPeriod = std::chrono::milliseconds(250);

bool MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}
}

FifoGuard::FifoGuard() : stop(false), letGo(0), pathCount(0)
{
    paths.reserve(kMaxPipes);
    watcher = std::thread(&FifoGuard::Watch, this);
}

FifoGuard::~FifoGuard()
{
    stop = true;
    watcher.join();
    for (const std::string& path : paths) unlink(path.c_str());
}

bool FifoGuard::Make(const std::string& path)
{
    if (static_cast<int>(paths.size()) >= kMaxPipes || !MakeFolders(path)) return false;
    unlink(path.c_str());
    if (mkfifo(path.c_str(), 0644) != 0) return false;
    // The watcher reads only the paths published before the count.
    paths.push_back(path);
    pathCount = static_cast<int>(paths.size());
    return true;
}

void FifoGuard::Watch()
{
    while (!stop)
    {
        std::this_thread::sleep_for(kPeriod);
        int count = pathCount.load();
        for (int i = 0; i < count; i++)
        {
            // Opening to write without waiting works only while a reader has
            // the pipe open; closing it at once ends that reader's wait.
            int descriptor = open(paths[i].c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (descriptor < 0) continue;
            close(descriptor);
            letGo++;
        }
    }
}
