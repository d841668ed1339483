#pragma once

// A number and a text that scripts keep under a library path between
// scripts and across maps.
struct ScriptVariable
{
    float number;
    char* text;
    bool saveFlag;
};

// A new variable with its initial values: 0.0, "NULL", save flag set.
ScriptVariable* NewScriptVariable();
// The Entry deleter of script variables; it also marks an Entry as one.
void DeleteScriptVariable(void* variable);
