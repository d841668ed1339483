#pragma once

// From now on SIGINT (Ctrl+C in the terminal) and SIGTERM (a plain kill)
// ask the game to close, as the window's close button does: the main loop
// ends and the normal shutdown runs. A second one ends the process at once,
// as if nothing caught it, so that a game stuck in a tick can still be
// stopped.
void CatchStopSignals();

// The first stop signal that came, 0 while none did.
int StopSignalCaught();

// "SIGINT" or "SIGTERM" for its number.
const char* StopSignalName(int signal);
