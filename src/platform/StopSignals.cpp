#include "platform/StopSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

// Everything the handlers below call is async-signal-safe: they run in
// whichever thread the kernel picks (the main thread, Allegro's event or
// timer thread, an audio thread), at any point of its work, possibly while
// that thread holds the C library's locks.

namespace
{
// Read and written by the handlers of any thread and by the main loop.
static_assert(ATOMIC_INT_LOCK_FREE == 2, "the stop request is shared with signal handlers");

// The first stop signal; written once, by the handler that wins it.
std::atomic<int> gCaught{0};

enum RequestPhase
{
    kNoRequest,
    kWaitingForTheLoop,
    kTakenByTheLoop,
    kEndedFromOutside,
};
std::atomic<int> gPhase{kNoRequest};

void EndWithoutWaiting(int signal);

void OnStopSignal(int signal)
{
    int savedErrno = errno;
    int none = 0;
    if (!gCaught.compare_exchange_strong(none, signal))
    {
        // Two came at once to two threads and the other handler won the
        // first: this one is the second, which ends the process now.
        std::signal(signal, SIG_DFL);
        raise(signal);
        errno = savedErrno;
        return;
    }
    // The next one takes the default way out.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    // Armed before the request is shown to the loop, so that the loop's
    // disarming always finds this alarm and never precedes it.
    alarm(kStopGraceSeconds);
    gPhase.store(kWaitingForTheLoop);
    errno = savedErrno;
}

void OnGraceOver(int)
{
    int waiting = kWaitingForTheLoop;
    // The loop took the request between the alarm and its disarming.
    if (!gPhase.compare_exchange_strong(waiting, kEndedFromOutside)) return;
    EndWithoutWaiting(gCaught.load());
}

// Appends text at *used, cut short where the buffer ends; the line is
// written by its length, with no terminating zero.
void Append(char* buffer, size_t size, size_t* used, const char* text)
{
    size_t length = strlen(text);
    if (length > size - *used) length = size - *used;
    memcpy(buffer + *used, text, length);
    *used += length;
}

void WriteAll(int fd, const char* text, size_t length)
{
    while (length > 0)
    {
        ssize_t written = write(fd, text, length);
        if (written > 0)
        {
            text += written;
            length -= static_cast<size_t>(written);
        }
        else if (written < 0 && errno == EINTR)
            continue;
        else
            return;
    }
}

// Writes the line to the error stream without ever waiting: a full pipe or
// a held terminal that no one reads would otherwise hold the very end that
// is meant to get the game out. Whatever cannot be written at once is left
// out.
void WriteLineWithoutWaiting(const char* text, size_t length)
{
    // A pipe without readers would end the process by SIGPIPE instead of
    // with its exit code.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    // An open file of its own onto whatever the stream is, so that not
    // waiting is ours alone: the flag set on descriptor 2's would also hold
    // for the programs that share it, the terminal's shell first of all.
    int fd = open("/proc/self/fd/2", O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0)
    {
        WriteAll(fd, text, length);
        close(fd);
        return;
    }
    // A socket (a service manager's journal) cannot be opened again, but it
    // can be sent to without waiting.
    if (send(STDERR_FILENO, text, length, MSG_DONTWAIT | MSG_NOSIGNAL) >= 0 || errno != ENOTSOCK) return;
    // A file on the disk never holds a writer up; anything else might.
    struct stat info;
    if (fstat(STDERR_FILENO, &info) == 0 && S_ISREG(info.st_mode)) WriteAll(STDERR_FILENO, text, length);
}

void EndWithoutWaiting(int signal)
{
    char line[160];
    size_t used = 0;
    Append(line, sizeof line, &used, StopSignalName(signal));
    Append(line, sizeof line, &used, " received; the game did not stop within ");
    static_assert(kStopGraceSeconds > 0 && kStopGraceSeconds < 10, "the line has room for one digit");
    const char seconds[2] = {static_cast<char>('0' + kStopGraceSeconds), '\0'};
    Append(line, sizeof line, &used, seconds);
    Append(line, sizeof line, &used, " seconds and ends without its normal shutdown.\n");
    WriteLineWithoutWaiting(line, used);
    // No exit handlers: they would wait for the very thread that is stuck
    // (Allegro's shutdown, the GL driver's), or run beside it.
    _exit(128 + signal);
}
}

void CatchStopSignals()
{
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on: the main loop reads the request
    // between its events, which the tick timer brings 60 times a second.
    action.sa_flags = SA_RESTART;
    action.sa_handler = OnGraceOver;
    sigaction(SIGALRM, &action, nullptr);
    action.sa_handler = OnStopSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignalCaught()
{
    return gCaught.load();
}

int TakeStopRequest()
{
    int waiting = kWaitingForTheLoop;
    if (!gPhase.compare_exchange_strong(waiting, kTakenByTheLoop)) return 0;
    alarm(0);
    return gCaught.load();
}

const char* StopSignalName(int signal)
{
    switch (signal)
    {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    default:
        return "a stop signal";
    }
}
