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

// The whole program: start-up, the main loop, shutdown. Returns the exit
// code: 0 after a normal shutdown, non-zero when Allegro or the display
// could not start.
int EngineMain(int argc, char** argv);
