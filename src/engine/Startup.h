#pragma once

struct lua_State;

// The steps of start-up and shutdown, in the order EngineMain runs them.
void ParseCommandLine(int argc, char** argv);
bool BootAllegro();
bool BootManagers();
void RegisterScriptBindings(lua_State* state);
void RegisterEventSources();
void LoadResources();
void PostProcess();
void CleanUp();

// Start-up as the program runs it, up to the main loop, which is left to
// the caller: the record's defaults, the switches, Allegro, the managers,
// the event sources, "Data/Scripts/Startup.lua" and the post-process steps.
// False, after a message naming what failed, when Allegro or the display
// could not start; nothing is cleaned up then.
bool BootEngine(int argc, char** argv);

// The whole program: start-up, the main loop, shutdown. Returns the exit
// code: 0 after a normal shutdown, 128 plus the signal's number after one
// that SIGINT or SIGTERM asked for, 1 when Allegro or the display could not
// start. A stop signal that the main loop does not take in time ends the
// process from outside, with the same code (platform/StopSignals.h).
int EngineMain(int argc, char** argv);
