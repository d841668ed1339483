// The OM_ script functions. Before the OptionsManager exists (the early
// start-up scripts) each fails as with a wrong argument list.
#include "scripting/OptionsManagerScript.h"

#include "core/NamedList.h"
#include "core/OptionsManager.h"
#include "scripting/ScriptProperty.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <lua.hpp>

namespace
{
// Storage of script-defined options: kept for the life of the process,
// whichever OptionsManager defined them.
NamedList& ScriptOptionStorage()
{
    // The list is created once and never deleted, so every value it holds stays valid for the rest
    // of the process.
    static NamedList* storage = new NamedList(true);
    return *storage;
}

int OM_DefineOption(lua_State* state)
{
    OptionsManager* options = GetOptionsManager();
    if (lua_gettop(state) != 3 || !options) return ScriptFailArgList("OM_DefineOption");
    const char* name = lua_tostring(state, 1);
    const char* type = lua_tostring(state, 2);
    // A missing name or type returns no result and prints nothing.
    if (!name || !type) return 0;
    if (strcmp(type, "B") == 0)
    {
        // Each value is allocated and kept in the process-wide storage, because the OptionsManager
        // is handed a pointer to it rather than the value.
        bool* value = static_cast<bool*>(malloc(sizeof(bool)));
        *value = lua_toboolean(state, 3) != 0;
        ScriptOptionStorage().PushBack("X", value, FreeDeleter);
        options->Define(name, value, TV_BOOL);
    }
    else if (strcmp(type, "N") == 0)
    {
        float* value = static_cast<float*>(malloc(sizeof(float)));
        *value = FloatArgument(state, 3);
        ScriptOptionStorage().PushBack("X", value, FreeDeleter);
        options->Define(name, value, TV_FLOAT);
    }
    // A type text other than "B" or "N" defines nothing and prints nothing.
    return 0;
}

int OM_GetOption(lua_State* state)
{
    OptionsManager* options = GetOptionsManager();
    if (lua_gettop(state) != 1 || !options)
    {
        // This message is printed even while ScriptSilenceFlag is set, as is the one for an option
        // that cannot be found.
        fprintf(stderr, "OM_GetOption:  Failed, invalid argument list\n");
        // The missing marker is returned for a wrong argument list, an unknown option, an option
        // with no value and an option of any type but bool, int or float.
        lua_pushinteger(state, OptionsManager::kMissing);
        return 1;
    }
    const char* name = lua_tostring(state, 1);
    TypedValue* option = options->Find(name);
    if (!option || !option->value)
    {
        fprintf(stderr, "OM_GetOption:  Failed, option %s not found\n", name ? name : "NULL");
        lua_pushinteger(state, OptionsManager::kMissing);
        return 1;
    }
    switch (option->type)
    {
    case TV_BOOL: lua_pushboolean(state, *static_cast<bool*>(option->value)); break;
    case TV_INT: lua_pushinteger(state, *static_cast<int*>(option->value)); break;
    case TV_FLOAT: lua_pushnumber(state, *static_cast<float*>(option->value)); break;
    default: lua_pushinteger(state, OptionsManager::kMissing); break;
    }
    return 1;
}

int OM_SetOption(lua_State* state)
{
    OptionsManager* options = GetOptionsManager();
    if (lua_gettop(state) != 2 || !options)
    {
        fprintf(stderr, "OM_SetOption:  Failed, invalid argument list\n");
        return 0;
    }
    const char* name = lua_tostring(state, 1);
    TypedValue* option = options->Find(name);
    if (!option || !option->value)
    {
        fprintf(stderr, "OM_SetOption:  Failed, option %s not found\n", name ? name : "NULL");
        return 0;
    }
    switch (option->type)
    {
    // The new value is written through the option's own pointer, converted to the option's type;
    // options of any other type are left unchanged.
    case TV_BOOL: *static_cast<bool*>(option->value) = lua_toboolean(state, 2) != 0; break;
    case TV_INT: *static_cast<int*>(option->value) = IntArgument(state, 2); break;
    case TV_FLOAT: *static_cast<float*>(option->value) = FloatArgument(state, 2); break;
    default: break;
    }
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"OM_DefineOption", OM_DefineOption},
    {"OM_GetOption", OM_GetOption},
    {"OM_SetOption", OM_SetOption},
};
}

void RegisterOptionsManagerScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
