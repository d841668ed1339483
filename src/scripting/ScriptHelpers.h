#pragma once

#include "core/TypedValue.h"

struct lua_State;

typedef int (*ScriptFunction)(lua_State* state);

// While set, the three shared failure messages (and the Lua load and run
// errors) are not printed. Functions' own texts are never muted.
extern bool ScriptSilenceFlag;

// Registers a Lua global without upvalues.
void RegisterScriptFunction(lua_State* state, const char* name, ScriptFunction function);

// Shared failures: each prints its message (unless silenced) and returns the
// number of results the script function then returns.
int ScriptFailArgList(const char* name);
int ScriptFailArgListNil(const char* name, lua_State* state);
int ScriptFailActiveObject(const char* name);
int ScriptFailActiveObjectNil(const char* name, lua_State* state);
int ScriptFailResolve(const char* name, const char* property, int argumentCount);

// Typed script values; nothing in the game calls these.
int PushTypedValue(const TypedValue* value, lua_State* state);
void SetTypedValueFromScript(TypedValue* value, lua_State* state, int index);
TypedValue* NewTypedValueFromScript(lua_State* state, int typeIndex, int valueIndex);
