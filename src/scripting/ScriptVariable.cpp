/*
 * Creates a script variable on the heap holding 0, its own copy of "NULL" and the save flag, and
 * frees one along with its text; null is ignored.
 */
#include "scripting/ScriptVariable.h"

#include "core/TextHelpers.h"

#include <cstdlib>

ScriptVariable* NewScriptVariable()
{
    ScriptVariable* v = static_cast<ScriptVariable*>(malloc(sizeof(ScriptVariable)));
    v->number = 0.0f;
    v->text = CopyString("NULL");
    v->saveFlag = true;
    return v;
}

void DeleteScriptVariable(void* variable)
{
    ScriptVariable* v = static_cast<ScriptVariable*>(variable);
    if (!v) return;
    free(v->text);
    free(v);
}
