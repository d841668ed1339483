// The LM_ script functions. Like every script function they never raise a
// Lua error: failures print the shared messages and return neutral values.
#include "scripting/LuaManagerScript.h"

#include "scripting/LuaManager.h"
#include "scripting/ScriptProperty.h"

#include <cstdio>
#include <cstdlib>
#include <lua.hpp>

namespace
{
int LM_GetRandomNumber(lua_State* state)
{
    // A wrong argument count still returns a result, 0, so the script gets a number.
    if (lua_gettop(state) != 2)
    {
        ScriptFailArgList("LM_GetRandomNumber");
        lua_pushinteger(state, 0);
        return 1;
    }
    long long lo = IntArgument(state, 1);
    long long hi = IntArgument(state, 2);
    // Bounds given the wrong way round are taken the right way round.
    if (hi < lo)
    {
        long long t = lo;
        lo = hi;
        hi = t;
    }
    // Span is at least 1 after the swap, so the modulo never divides by zero; bounds 3 and 1 give
    // a result from 1 to 3.
    long long span = hi - lo + 1;
    lua_pushinteger(state, static_cast<lua_Integer>(lo + rand() % span));
    return 1;
}

int LM_SetSilenceFlag(lua_State* state)
{
    // Any true value sets the flag; a missing argument, nil or false clears it.
    ScriptSilenceFlag = lua_toboolean(state, 1) != 0;
    return 0;
}

int LM_GetCallStack(lua_State* state)
{
    LuaManager* lm = GetLuaManager();
    if (!lm) return ScriptFailArgListNil("LM_GetCallStack", state);
    // The depth is truncated to an int, and a depth with no entry returns nil.
    int depth = IntArgument(state, 1);
    const char* name = lm->GetCallStackEntry(depth);
    if (name) lua_pushstring(state, name);
    else lua_pushnil(state);
    return 1;
}

int LM_BootTarballMode(lua_State* state)
{
    LuaManager* lm = GetLuaManager();
    if (lua_gettop(state) != 1 || !lm) return ScriptFailArgList("LM_BootTarballMode");
    lm->BootTarballMode(lua_tostring(state, 1));
    return 0;
}

int LM_ExecuteScript(lua_State* state)
{
    LuaManager* lm = GetLuaManager();
    int n = lua_gettop(state);
    if (n < 1 || !lm) return ScriptFailArgList("LM_ExecuteScript");
    // The count is set to every argument after the path, even those skipped below:
    // LM_ExecuteScript("a.lua", 5, nil, "x") sets 3 slots, filled with "5" and "x".
    lm->SetArgumentCount(n - 1);
    // nil and booleans have no text and add nothing: later texts move up.
    for (int i = 2; i <= n; i++)
    {
        int type = lua_type(state, i);
        // lua_tostring turns a number into its text, so numbers reach the script as texts.
        if (type == LUA_TSTRING || type == LUA_TNUMBER) lm->AddStringArgument(lua_tostring(state, i));
    }
    lm->ExecuteScript(lua_tostring(state, 1));
    return 0;
}

int LM_GetNumOfArgs(lua_State* state)
{
    LuaManager* lm = GetLuaManager();
    // This reports the slot count set by SetArgumentCount, not how many texts were added.
    lua_pushinteger(state, lm ? lm->GetArgumentCount() : 0);
    return 1;
}

int LM_GetScriptArgument(lua_State* state)
{
    LuaManager* lm = GetLuaManager();
    int n = lua_gettop(state);
    if ((n != 1 && n != 2) || !lm)
    {
        ScriptFailArgList("LM_GetScriptArgument");
        lua_pushstring(state, "NULL");
        return 1;
    }
    const char* text = lm->GetArgument(IntArgument(state, 1));
    // With one argument the text itself is returned, or nil; with a second argument of any value,
    // the text is read as a number, 0 when there is none.
    if (n == 1)
    {
        if (text) lua_pushstring(state, text);
        else lua_pushnil(state);
        return 1;
    }
    lua_pushnumber(state, text ? static_cast<float>(atof(text)) : 0.0f);
    return 1;
}

int LM_NewMacro(lua_State* state)
{
    LuaManager* lm = GetLuaManager();
    if (lua_gettop(state) < 2 || !lm) return ScriptFailArgList("LM_NewMacro");
    lm->NewMacro(lua_tostring(state, 1), lua_tostring(state, 2));
    return 0;
}

int LM_AppendMacro(lua_State* state)
{
    LuaManager* lm = GetLuaManager();
    if (lua_gettop(state) < 2 || !lm) return ScriptFailArgList("LM_AppendMacro");
    lm->AppendMacro(lua_tostring(state, 1), lua_tostring(state, 2));
    return 0;
}

int LM_Call(lua_State* state)
{
    LuaManager* lm = GetLuaManager();
    int n = lua_gettop(state);
    if (n < 1 || !lm) return ScriptFailArgList("LM_Call");
    lm->ClearCallArguments();
    // Every argument, the macro name included, becomes a call argument, so index 0 is the name; a
    // value that is neither text nor number is stored as a null text.
    for (int i = 1; i <= n; i++)
    {
        int type = lua_type(state, i);
        const char* text = type == LUA_TSTRING || type == LUA_TNUMBER ? lua_tostring(state, i) : nullptr;
        fprintf(stderr, "Lua arg %i = %s\n", i - 1, text ? text : "NULL");
        lm->AddCallArgument(text);
    }
    lm->CallMacro(lua_tostring(state, 1));
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"LM_GetRandomNumber", LM_GetRandomNumber},
    {"LM_SetSilenceFlag", LM_SetSilenceFlag},
    {"LM_GetCallStack", LM_GetCallStack},
    {"LM_BootTarballMode", LM_BootTarballMode},
    {"LM_ExecuteScript", LM_ExecuteScript},
    {"LM_GetNumOfArgs", LM_GetNumOfArgs},
    {"LM_GetScriptArgument", LM_GetScriptArgument},
    {"LM_NewMacro", LM_NewMacro},
    {"LM_AppendMacro", LM_AppendMacro},
    {"LM_Call", LM_Call},
};
}

void RegisterLuaManagerScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
