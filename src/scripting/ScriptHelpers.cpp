/*
 * Holds the helpers that every family of script functions shares: the silence flag that mutes the
 * shared failure messages, which a process reset clears back to false; the one conversion of Lua
 * numbers into int and float; registering a C function as a Lua global; and the failure printers
 * whose return values script functions return as their result counts. The typed-value helpers read
 * and write a TypedValue through its value pointer according to its type tag.
 */
#include "scripting/ScriptHelpers.h"

#include "core/ProcessReset.h"
#include "core/TextHelpers.h"
#include "core/Truncate.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <lua.hpp>

bool ScriptSilenceFlag = false;

namespace
{
// Registering this reset makes the flag false again whenever the process state is reset.
const ProcessReset kReset("scripting", "silence flag", [] { ScriptSilenceFlag = false; });
}

int IntArgument(lua_State* state, int index)
{
    // lua_tonumber gives 0 for any value that is no number, which the rule in the header relies
    // on.
    return TruncateToInt(lua_tonumber(state, index));
}

float FloatArgument(lua_State* state, int index)
{
    // The Lua number is narrowed from double to float, so large or very precise values round to
    // the nearest float.
    return static_cast<float>(lua_tonumber(state, index));
}

void RegisterScriptFunction(lua_State* state, const char* name, ScriptFunction function)
{
    // A missing state, name or function registers nothing.
    if (!state || !name || !function) return;
    lua_pushcclosure(state, function, 0);
    lua_setglobal(state, name);
}

int ScriptFailArgList(const char* name)
{
    // It returns 0 so that a script function can return it directly and give the script no
    // results.
    if (name && !ScriptSilenceFlag) fprintf(stderr, "%s: Failed, invalid argument list\n", name);
    return 0;
}

// It returns 1 after pushing nil, so the script always gets one result even when the call fails.
int ScriptFailArgListNil(const char* name, lua_State* state)
{
    ScriptFailArgList(name);
    lua_pushnil(state);
    return 1;
}

int ScriptFailActiveObject(const char* name)
{
    if (name && !ScriptSilenceFlag) fprintf(stderr, "%s: Failed, rActiveObject was wrong type, or NULL.\n", name);
    return 0;
}

int ScriptFailActiveObjectNil(const char* name, lua_State* state)
{
    ScriptFailActiveObject(name);
    lua_pushnil(state);
    return 1;
}

int ScriptFailResolve(const char* name, const char* property, int argumentCount)
{
    if (name && property && !ScriptSilenceFlag)
        fprintf(stderr, "%s: Failed, cannot resolve %s with %i args.\n", name, property, argumentCount);
    return 0;
}

int PushTypedValue(const TypedValue* value, lua_State* state)
{
    // A missing value, a nil tag or a null value pointer each push nil.
    if (!value || value->type == TV_NIL || !value->value)
    {
        lua_pushnil(state);
        return 1;
    }
    switch (value->type)
    {
    case TV_INT:
        lua_pushinteger(state, *static_cast<int*>(value->value));
        break;
    case TV_UINT:
        // An unsigned value is widened to lua_Integer, so values above INT_MAX stay positive in
        // Lua.
        lua_pushinteger(state, static_cast<lua_Integer>(*static_cast<unsigned*>(value->value)));
        break;
    case TV_FLOAT:
        lua_pushnumber(state, *static_cast<float*>(value->value));
        break;
    default:
        break;
    }
    return 1;
}

void SetTypedValueFromScript(TypedValue* value, lua_State* state, int index)
{
    if (!value || !state || index <= 0 || !value->value) return;
    switch (value->type)
    {
    case TV_INT:
        *static_cast<int*>(value->value) = IntArgument(state, index);
        break;
    case TV_UINT:
        *static_cast<unsigned*>(value->value) = static_cast<unsigned>(IntArgument(state, index));
        break;
    case TV_FLOAT:
        *static_cast<float*>(value->value) = FloatArgument(state, index);
        break;
    default:
        break;
    }
}

TypedValue* NewTypedValueFromScript(lua_State* state, int typeIndex, int valueIndex)
{
    // The type and value must be distinct positive stack indices; otherwise nothing is made.
    if (!state || typeIndex <= 0 || valueIndex <= 0 || typeIndex == valueIndex) return nullptr;
    const char* letter = lua_tostring(state, typeIndex);
    if (!letter) return nullptr;
    // "I" and "UI" share one int-sized allocation and differ only in the tag, while "N" makes a
    // float, "S" a copied text, and any other letter gives null.
    if (strcmp(letter, "I") == 0 || strcmp(letter, "UI") == 0)
    {
        int* v = static_cast<int*>(malloc(sizeof(int)));
        *v = IntArgument(state, valueIndex);
        return MakeTypedValue(v, strcmp(letter, "I") == 0 ? TV_INT : TV_UINT);
    }
    if (strcmp(letter, "N") == 0)
    {
        float* v = static_cast<float*>(malloc(sizeof(float)));
        *v = FloatArgument(state, valueIndex);
        return MakeTypedValue(v, TV_FLOAT);
    }
    if (strcmp(letter, "S") == 0) return MakeTypedValue(CopyString(lua_tostring(state, valueIndex)), TV_STRING);
    return nullptr;
}
