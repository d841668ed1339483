#pragma once

// From now on SIGINT (Ctrl+C in the terminal) and SIGTERM (a plain kill)
// ask the game to close, as the window's close button does: the main loop
// takes the request (TakeStopRequest), ends, and the normal shutdown runs.
// A game that cannot take it (a script that never returns, an open that
// waits on a pipe no one reads) still ends on that one signal: when the
// request has not been taken within kStopGraceSeconds, the process ends with
// one line saying so and the exit code 128 plus the signal's number, without
// the normal shutdown. A second signal ends the process at once, as if
// nothing caught it.
void CatchStopSignals();

// How long a stop request may wait for the main loop.
constexpr unsigned kStopGraceSeconds = 5;

// The first stop signal that came, 0 while none did.
int StopSignalCaught();

// The stop signal waiting to be taken, 0 when none waits (none came, or it
// was taken already). Taking it means the normal shutdown follows, so the
// game is no longer ended from outside.
int TakeStopRequest();

// "SIGINT" or "SIGTERM" for its number.
const char* StopSignalName(int signal);
