#pragma once

#include "core/TypedValue.h"

struct lua_State;

typedef int (*ScriptFunction)(lua_State* state);

// While set, the three shared failure messages (and the Lua load and run
// errors) are not printed. Functions' own texts are never muted.
extern bool ScriptSilenceFlag;

// Numbers from scripts, one rule for every family. A whole number is the
// argument truncated toward zero and held at the ends of the int range, so
// 2^32 + 5 reads as INT_MAX, not 5; NaN, and anything that is no number,
// reads as 0.
int IntArgument(lua_State* state, int index);
float FloatArgument(lua_State* state, int index);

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
