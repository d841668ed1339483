#pragma once

#include "scripting/ScriptHelpers.h"

#include <cstddef>

struct lua_State;

// A family registers from one static table in its own file beside its class,
// e.g. world/CameraScript.cpp:
//   const ScriptFunctionEntry kFunctions[] = {{"Camera_SetProperty", Camera_SetProperty}, ...};
//   void RegisterCameraScriptFunctions(lua_State* state) { RegisterScriptFunctions(state, kFunctions); }
// declares RegisterCameraScriptFunctions in world/CameraScript.h alone, and
// start-up calls it from RegisterScriptBindings.

// One row of a family's registration table.
struct ScriptFunctionEntry
{
    const char* name;
    ScriptFunction function;
};

// Registers every row of a family's table, in table order.
void RegisterScriptFunctions(lua_State* state, const ScriptFunctionEntry* table, size_t rows);
template <size_t N> void RegisterScriptFunctions(lua_State* state, const ScriptFunctionEntry (&table)[N])
{
    RegisterScriptFunctions(state, table, N);
}

// One accepted form of a property: its name, the exact total argument count
// (the name included) and the form it selects. One name may appear in several
// rows, each with its own count.
struct ScriptProperty
{
    const char* name;
    int argumentCount;
    int form;
};

enum class PropertyCase
{
    Sensitive,
    Insensitive
};

// The first row, in table order, whose name and exact count both match; NULL
// when none does or the name is missing.
const ScriptProperty* FindScriptProperty(const ScriptProperty* table, size_t rows, const char* name, int argumentCount,
                                         PropertyCase match = PropertyCase::Sensitive);
template <size_t N>
const ScriptProperty* FindScriptProperty(const ScriptProperty (&table)[N], const char* name, int argumentCount,
                                         PropertyCase match = PropertyCase::Sensitive)
{
    return FindScriptProperty(table, N, name, argumentCount, match);
}

// As FindScriptProperty, but a miss prints the shared resolve failure naming
// the function, the property and the count (unless the silence flag is set).
const ScriptProperty* ResolveScriptProperty(const char* function, const ScriptProperty* table, size_t rows,
                                            const char* name, int argumentCount,
                                            PropertyCase match = PropertyCase::Sensitive);
template <size_t N>
const ScriptProperty* ResolveScriptProperty(const char* function, const ScriptProperty (&table)[N], const char* name,
                                            int argumentCount, PropertyCase match = PropertyCase::Sensitive)
{
    return ResolveScriptProperty(function, table, N, name, argumentCount, match);
}
