/*
 * Registers tables of script functions and finds property rows by name and argument count for the
 * script families. Each lookup returns the first row whose argument count matches and whose name
 * matches, either exactly or ignoring case, as the caller chooses. ResolveScriptProperty is the
 * same lookup, but it prints the shared resolve failure when no row matches.
 */
#include "scripting/ScriptProperty.h"

#include <strings.h>
#include <cstring>

void RegisterScriptFunctions(lua_State* state, const ScriptFunctionEntry* table, size_t rows)
{
    if (!table) return;
    for (size_t i = 0; i < rows; i++) RegisterScriptFunction(state, table[i].name, table[i].function);
}

const ScriptProperty* FindScriptProperty(const ScriptProperty* table, size_t rows, const char* name, int argumentCount,
                                         PropertyCase match)
{
    if (!table || !name) return nullptr;
    for (size_t i = 0; i < rows; i++)
    {
        const ScriptProperty& row = table[i];
        // A name listed with different argument counts is told apart by the count, so the same
        // name can have one row for each count.
        if (row.argumentCount != argumentCount) continue;
        // Ignoring case, "Speed" and "SPEED" are the same name.
        bool same = match == PropertyCase::Sensitive ? strcmp(row.name, name) == 0 : strcasecmp(row.name, name) == 0;
        if (same) return &row;
    }
    return nullptr;
}

const ScriptProperty* ResolveScriptProperty(const char* function, const ScriptProperty* table, size_t rows,
                                            const char* name, int argumentCount, PropertyCase match)
{
    const ScriptProperty* row = FindScriptProperty(table, rows, name, argumentCount, match);
    if (!row) ScriptFailResolve(function, name, argumentCount);
    return row;
}
