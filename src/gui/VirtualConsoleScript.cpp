/*
 * Gives Lua six functions that look up the console window "MasterConsole" on each call and forward
 * to its VirtualConsole. Each one checks its arguments first, then the console, and on failure
 * returns the result of ScriptFailArgList or ScriptFailActiveObject. On success each returns 0, so
 * Lua gets no results. A menu is built by VC_BeginDecision, one VC_AppendDecision per choice, then
 * VC_FinalizeDecisions.
 */
#include "gui/VirtualConsoleScript.h"

#include "gui/GUIConsole.h"
#include "gui/GUIManager.h"
#include "gui/VirtualConsole.h"
#include "scripting/ScriptHelpers.h"
#include "scripting/ScriptProperty.h"

#include <lua.hpp>

namespace
{
// The console of "MasterConsole", when that object is a console window
// that still has its console.
VirtualConsole* MasterConsole()
{
    GUIManager* gui = GetGUIManager();
    // An object that exists but is not a GUIConsole casts to null and counts as no console.
    GUIConsole* window = gui ? dynamic_cast<GUIConsole*>(gui->FindObject("MasterConsole")) : nullptr;
    return window ? window->GetConsole() : nullptr;
}

// Text arguments must be text (a number counts, as Lua converts it).
bool IsText(lua_State* state, int index)
{
    return lua_isstring(state, index) != 0;
}

int VC_SetChar(lua_State* state)
{
    // Only the third argument is checked; the first two go through IntArgument. Only its first
    // byte is written: "abc" stores 'a', and an empty string stores a zero cell, which ends that
    // row's text there.
    if (lua_gettop(state) != 3 || !IsText(state, 3)) return ScriptFailArgList("VC_SetChar");
    VirtualConsole* console = MasterConsole();
    if (!console) return ScriptFailActiveObject("VC_SetChar");
    console->SetChar(IntArgument(state, 1), IntArgument(state, 2), lua_tostring(state, 3)[0]);
    return 0;
}

int VC_SetLine(lua_State* state)
{
    int count = lua_gettop(state);
    // The text is always the last argument: alone it goes on the cursor row, and after a number it
    // goes on that row.
    if ((count != 1 && count != 2) || !IsText(state, count)) return ScriptFailArgList("VC_SetLine");
    VirtualConsole* console = MasterConsole();
    if (!console) return ScriptFailActiveObject("VC_SetLine");
    if (count == 1) console->SetLine(lua_tostring(state, 1));
    else console->SetLineAt(IntArgument(state, 1), lua_tostring(state, 2));
    return 0;
}

int VC_Clear(lua_State*)
{
    VirtualConsole* console = MasterConsole();
    if (!console) return ScriptFailActiveObject("VC_Clear");
    console->Clear();
    return 0;
}

int VC_BeginDecision(lua_State*)
{
    VirtualConsole* console = MasterConsole();
    if (!console) return ScriptFailActiveObject("VC_BeginDecision");
    console->BeginDecision();
    return 0;
}

int VC_AppendDecision(lua_State* state)
{
    // The value is not checked; FloatArgument converts it.
    if (lua_gettop(state) != 3 || !IsText(state, 1) || !IsText(state, 2)) return ScriptFailArgList("VC_AppendDecision");
    VirtualConsole* console = MasterConsole();
    if (!console) return ScriptFailActiveObject("VC_AppendDecision");
    // Without an open menu AppendDecision does nothing, yet no error is raised.
    console->AppendDecision(lua_tostring(state, 1), lua_tostring(state, 2), FloatArgument(state, 3));
    return 0;
}

int VC_FinalizeDecisions(lua_State*)
{
    VirtualConsole* console = MasterConsole();
    if (!console) return ScriptFailActiveObject("VC_FinalizeDecisions");
    console->FinalizeDecisions();
    return 0;
}

// Pairs each script-visible name with its handler; a new VC_ function must be listed here to be
// registered.
const ScriptFunctionEntry kFunctions[] = {
    {"VC_SetChar", VC_SetChar},
    {"VC_SetLine", VC_SetLine},
    {"VC_Clear", VC_Clear},
    {"VC_BeginDecision", VC_BeginDecision},
    {"VC_AppendDecision", VC_AppendDecision},
    {"VC_FinalizeDecisions", VC_FinalizeDecisions},
};
}

void RegisterVirtualConsoleScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
