// The DL_ and VM_ script functions. They print texts of their own, which the
// silence flag does not mute. Before the library exists (the early start-up
// scripts) every one of them fails as with a wrong argument list.
#include "scripting/DataLibraryScript.h"

#include "core/DebugPrint.h"
#include "core/TextHelpers.h"
#include "scripting/DataLibrary.h"
#include "scripting/ScriptProperty.h"
#include "scripting/ScriptVariable.h"

#include <cstring>
#include <lua.hpp>

namespace
{
int FailArgs(const char* name)
{
    DebugForcePrint("%s:  Failed, invalid argument list\n", name);
    return 0;
}

// The library when the count is right and the library exists; else the
// function's own argument-list text and NULL. A negative count is not checked.
DataLibrary* Library(lua_State* state, const char* name, int count)
{
    DataLibrary* library = GetDataLibrary();
    if ((count >= 0 && lua_gettop(state) != count) || !library)
    {
        FailArgs(name);
        return nullptr;
    }
    return library;
}

// The script variable at the path, looked up without the not-found report.
// Another kind of Entry there is refused with a message (found is set).
ScriptVariable* FindVariable(DataLibrary* library, const char* name, const char* path, bool* found)
{
    library->SetSuppressErrors(true);
    void* entry = library->GetEntry(path);
    ListDeleter deleter = library->GetEntryDeleter(path);
    library->SetSuppressErrors(false);
    *found = entry != nullptr;
    if (!entry) return nullptr;
    if (deleter != DeleteScriptVariable)
    {
        DebugForcePrint("%s:  Failed, %s is not a script variable\n", name, path);
        return nullptr;
    }
    return static_cast<ScriptVariable*>(entry);
}

int DL_AddPath(lua_State* state)
{
    DataLibrary* library = Library(state, "DL_AddPath", 1);
    if (library) library->AddPath(lua_tostring(state, 1));
    return 0;
}

int DL_SetActiveObject(lua_State* state)
{
    DataLibrary* library = Library(state, "DL_SetActiveObject", 1);
    if (library) library->SetActiveObject(lua_tostring(state, 1));
    return 0;
}

int DL_Purge(lua_State* state)
{
    DataLibrary* library = Library(state, "DL_Purge", 2);
    if (!library) return 0;
    bool previous = library->GetSuppressErrors();
    library->SetSuppressErrors(true);
    library->Purge(lua_tostring(state, 1), lua_toboolean(state, 2) != 0);
    library->SetSuppressErrors(previous);
    return 0;
}

int DL_PushActiveEntity(lua_State* state)
{
    DataLibrary* library = Library(state, "DL_PushActiveEntity", -1);
    if (library) library->PushActiveEntity();
    return 0;
}

int DL_PopActiveEntity(lua_State* state)
{
    DataLibrary* library = Library(state, "DL_PopActiveEntity", -1);
    if (library) library->PopActiveEntity();
    return 0;
}

int DL_ActiveIsValid(lua_State* state)
{
    DataLibrary* library = Library(state, "DL_ActiveIsValid", -1);
    lua_pushboolean(state, library && library->IsActiveObjectValid());
    return 1;
}

int DL_GetActiveObjectType(lua_State* state)
{
    DataLibrary* library = Library(state, "DL_GetActiveObjectType", -1);
    lua_pushinteger(state, library ? library->GetActiveObjectType() : -1);
    return 1;
}

int DL_ClearActiveEntity(lua_State* state)
{
    DataLibrary* library = Library(state, "DL_ClearActiveEntity", -1);
    if (library) library->SetActiveObjectPointer(nullptr);
    return 0;
}

int VM_Exists(lua_State* state)
{
    DataLibrary* library = Library(state, "VM_Exists", 1);
    if (!library)
    {
        lua_pushboolean(state, 0);
        return 1;
    }
    library->SetSuppressErrors(true);
    bool exists = library->GetEntry(lua_tostring(state, 1)) != nullptr;
    library->SetSuppressErrors(false);
    lua_pushboolean(state, exists);
    return 1;
}

int VM_SetVar(lua_State* state)
{
    DataLibrary* library = Library(state, "VM_SetVar", 3);
    if (!library) return 0;
    const char* path = lua_tostring(state, 1);
    const char* letter = lua_tostring(state, 2);
    bool found = false;
    ScriptVariable* variable = FindVariable(library, "VM_SetVar", path, &found);
    if (found && !variable) return 0;
    bool made = !variable;
    if (made) variable = NewScriptVariable();

    if (letter && strcmp(letter, "S") == 0)
    {
        // A value without a text (nil, a table) leaves the text as it was.
        const char* text = lua_tostring(state, 3);
        if (text) ResetString(&variable->text, text);
    }
    else if (letter && strcmp(letter, "N") == 0)
    {
        variable->number = FloatArgument(state, 3);
    }

    if (made)
    {
        library->AddPath(path);
        library->AddEntry(path, variable, DeleteScriptVariable);
        // A path without an Entry name stores nothing: the variable is ours.
        library->SetSuppressErrors(true);
        bool stored = path && library->GetEntry(path) == variable;
        library->SetSuppressErrors(false);
        if (!stored) DeleteScriptVariable(variable);
    }
    return 0;
}

int VM_RemVar(lua_State* state)
{
    DataLibrary* library = Library(state, "VM_RemVar", 1);
    if (!library) return 0;
    const char* path = lua_tostring(state, 1);
    bool found = false;
    if (FindVariable(library, "VM_RemVar", path, &found)) library->RemoveEntry(path);
    return 0;
}

int VM_GetVar(lua_State* state)
{
    DataLibrary* library = Library(state, "VM_GetVar", 2);
    if (!library)
    {
        lua_pushinteger(state, 0);
        return 1;
    }
    const char* letter = lua_tostring(state, 2);
    bool found = false;
    ScriptVariable* variable = FindVariable(library, "VM_GetVar", lua_tostring(state, 1), &found);
    if (!variable)
    {
        lua_pushinteger(state, 0);
        return 1;
    }
    if (letter && strcmp(letter, "S") == 0)
    {
        lua_pushstring(state, variable->text);
    }
    else if (letter && strcmp(letter, "N") == 0)
    {
        lua_pushnumber(state, variable->number);
    }
    else
    {
        DebugForcePrint("VM_GetVar:  Failed, can't resolve %s\n", letter ? letter : "NULL");
        lua_pushinteger(state, 0);
    }
    return 1;
}

int VM_SetSaveFlag(lua_State* state)
{
    DataLibrary* library = Library(state, "VM_SetSaveFlag", 2);
    if (!library) return 0;
    const char* path = lua_tostring(state, 1);
    bool found = false;
    ScriptVariable* variable = FindVariable(library, "VM_SetSaveFlag", path, &found);
    if (variable) variable->saveFlag = lua_toboolean(state, 2) != 0;
    return 0;
}

int DL_IndexDLObject(lua_State* state)
{
    DataLibrary* library = Library(state, "DL_IndexDLObject", -1);
    lua_pushinteger(state, library ? library->IndexActiveObject() : 0);
    return 1;
}

int DL_PushIndexedObject(lua_State* state)
{
    DataLibrary* library = Library(state, "DL_PushIndexedObject", 1);
    if (library) library->SetActiveObjectPointer(library->GetIndexedObject(IntArgument(state, 1)));
    return 0;
}

int DL_ClearPointerIndex(lua_State* state)
{
    DataLibrary* library = Library(state, "DL_ClearPointerIndex", -1);
    if (library) library->ClearPointerIndex();
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"DL_AddPath", DL_AddPath},
    {"DL_SetActiveObject", DL_SetActiveObject},
    {"DL_Purge", DL_Purge},
    {"DL_PushActiveEntity", DL_PushActiveEntity},
    {"DL_PopActiveEntity", DL_PopActiveEntity},
    {"DL_PopActiveObject", DL_PopActiveEntity},
    {"DL_ActiveIsValid", DL_ActiveIsValid},
    {"DL_GetActiveObjectType", DL_GetActiveObjectType},
    {"DL_ClearActiveEntity", DL_ClearActiveEntity},
    {"VM_Exists", VM_Exists},
    {"VM_SetVar", VM_SetVar},
    {"VM_RemVar", VM_RemVar},
    {"VM_GetVar", VM_GetVar},
    {"VM_SetSaveFlag", VM_SetSaveFlag},
    {"DL_IndexDLObject", DL_IndexDLObject},
    {"DL_PushIndexedObject", DL_PushIndexedObject},
    {"DL_ClearPointerIndex", DL_ClearPointerIndex},
};
}

void RegisterDataLibraryScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
