#include "platform/StopSignals.h"

#include <csignal>

namespace
{
volatile sig_atomic_t gCaught = 0;

void OnStopSignal(int signal)
{
    if (!gCaught) gCaught = signal;
    // The next one takes the default way out.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}
}

void CatchStopSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on: the main loop reads the request
    // between its events, which the tick timer brings 60 times a second.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignalCaught()
{
    return gCaught;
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
