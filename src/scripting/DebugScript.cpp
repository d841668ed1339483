// The Debug_ script functions: scripts use the same print stack as the
// engine. Script text is printed as it is, never as a format, and a wrong
// argument count does nothing and prints nothing.
#include "scripting/DebugScript.h"

#include "core/DebugPrint.h"
#include "core/EngineServices.h"
#include "core/EventDrain.h"
#include "scripting/ScriptProperty.h"

#include <allegro5/allegro.h>
#include <lua.hpp>

namespace
{
int Debug_PushPrint(lua_State* state)
{
    if (lua_gettop(state) != 2) return 0;
    bool enabled = lua_toboolean(state, 1) != 0;
    const char* text = lua_tostring(state, 2);
    if (text) DebugPushPrint(enabled, "%s", text);
    else DebugPushState(enabled);
    return 0;
}

int Debug_PushPrintS(lua_State* state)
{
    if (lua_gettop(state) != 2) return 0;
    const char* channel = lua_tostring(state, 1);
    const char* text = lua_tostring(state, 2);
    // Without a text the level is opened disabled, as the engine's own
    // print stack does for a level it cannot consult.
    if (text) DebugPushPrintOption(channel, "%s", text);
    else DebugPushState(false);
    return 0;
}

int Debug_PopPrint(lua_State* state)
{
    if (lua_gettop(state) != 1) return 0;
    const char* text = lua_tostring(state, 1);
    if (text) DebugPopPrint("%s", text);
    else DebugPopState();
    return 0;
}

int Debug_Print(lua_State* state)
{
    if (lua_gettop(state) != 1) return 0;
    const char* text = lua_tostring(state, 1);
    if (text) DebugPrint("%s", text);
    return 0;
}

int Debug_ForcePrint(lua_State* state)
{
    if (lua_gettop(state) != 1) return 0;
    const char* text = lua_tostring(state, 1);
    if (text) DebugForcePrint("%s", text);
    return 0;
}

int Debug_DropEvents(lua_State*)
{
    // The same drain as after a map load: releases and the close request stay.
    DropQueuedEvents(GetEventQueue());
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"Debug_PushPrint", Debug_PushPrint},
    {"Debug_PushPrintS", Debug_PushPrintS},
    {"Debug_PopPrint", Debug_PopPrint},
    {"Debug_Print", Debug_Print},
    {"Debug_ForcePrint", Debug_ForcePrint},
    {"Debug_DropEvents", Debug_DropEvents},
};
}

void RegisterDebugScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
