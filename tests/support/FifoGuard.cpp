#include "support/FifoGuard.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

namespace
{
const int kMaxPipes = 16;
const auto kPeriod = std::chrono::milliseconds(50);

bool MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// What /proc says a thread is doing: the system call it is in and its first
// arguments; false when it is in none (or the kernel does not tell).
bool CurrentSystemCall(const std::string& task, long* number, unsigned long args[3])
{
    FILE* file = fopen(("/proc/self/task/" + task + "/syscall").c_str(), "r");
    if (!file) return false;
    char line[256] = {};
    bool read = fgets(line, sizeof line, file) != nullptr;
    fclose(file);
    return read && sscanf(line, "%ld %lx %lx %lx", number, &args[0], &args[1], &args[2]) == 4 && *number >= 0;
}

// Reads a path out of this process's own memory; the copy fails rather than
// faults when the thread has left the call and the text is gone.
bool ReadPath(unsigned long address, char* out, size_t size)
{
    struct iovec local = {out, size - 1};
    struct iovec remote = {reinterpret_cast<void*>(address), size - 1};
    ssize_t got = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    if (got <= 0) return false;
    out[got] = '\0';
    return memchr(out, '\0', static_cast<size_t>(got)) != nullptr;
}
}

FifoGuard::FifoGuard() : stop(false), letGo(0), pipeCount(0)
{
    pipes.reserve(kMaxPipes);
    watcher = std::thread(&FifoGuard::Watch, this);
}

FifoGuard::~FifoGuard()
{
    stop = true;
    watcher.join();
    for (const Pipe& pipe : pipes) unlink(pipe.path.c_str());
}

bool FifoGuard::Make(const std::string& path)
{
    if (static_cast<int>(pipes.size()) >= kMaxPipes || !MakeFolders(path)) return false;
    unlink(path.c_str());
    struct stat info;
    if (mkfifo(path.c_str(), 0644) != 0 || stat(path.c_str(), &info) != 0) return false;
    // The watcher reads only the pipes published before the count.
    pipes.push_back({path, info.st_dev, info.st_ino});
    pipeCount = static_cast<int>(pipes.size());
    return true;
}

int FifoGuard::PipeWaitedOnBy(const std::string& task) const
{
    long number = -1;
    unsigned long args[3] = {};
    if (!CurrentSystemCall(task, &number, args)) return -1;
    int folder = AT_FDCWD;
    unsigned long path = 0, flags = 0;
#ifdef SYS_open
    if (number == SYS_open)
    {
        path = args[0];
        flags = args[1];
    }
    else
#endif
    if (number == SYS_openat)
    {
        folder = static_cast<int>(args[0]);
        path = args[1];
        flags = args[2];
    }
    else
    {
        return -1;
    }
    // Only an open for reading that may wait can wait for a writer.
    if ((flags & O_NONBLOCK) || (flags & O_ACCMODE) != O_RDONLY) return -1;
    char name[4096];
    if (!ReadPath(path, name, sizeof name)) return -1;
    // The thread's folder descriptor is this process's too.
    struct stat info;
    if (fstatat(folder, name, &info, 0) != 0 || !S_ISFIFO(info.st_mode)) return -1;
    int count = pipeCount.load();
    for (int i = 0; i < count; i++)
        if (pipes[i].device == info.st_dev && pipes[i].inode == info.st_ino) return i;
    return -1;
}

void FifoGuard::LetGo(const Pipe& pipe)
{
    // Opening to write without waiting works only while a reader has the
    // pipe open; closing it at once ends that reader's wait. It is counted
    // before the close: the reader's open returns at the writer's open, but
    // its read only at the close, and whoever asks after that read must find
    // it counted.
    int descriptor = open(pipe.path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return;
    letGo++;
    close(descriptor);
}

void FifoGuard::Watch()
{
    const std::string self = std::to_string(syscall(SYS_gettid));
    // Where the kernel does not say what a thread waits in, every reader
    // found on a pipe is let go and counted, so that nothing hangs.
    FILE* probe = fopen(("/proc/self/task/" + self + "/syscall").c_str(), "r");
    const bool blind = !probe;
    if (probe) fclose(probe);
    while (!stop)
    {
        std::this_thread::sleep_for(kPeriod);
        if (blind)
        {
            for (int i = 0, count = pipeCount.load(); i < count; i++) LetGo(pipes[i]);
            continue;
        }
        DIR* tasks = opendir("/proc/self/task");
        if (!tasks) continue;
        while (dirent* entry = readdir(tasks))
        {
            if (entry->d_name[0] == '.' || self == entry->d_name) continue;
            int pipe = PipeWaitedOnBy(entry->d_name);
            if (pipe >= 0) LetGo(pipes[pipe]);
        }
        closedir(tasks);
    }
}
