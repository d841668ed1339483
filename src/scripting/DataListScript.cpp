// The DataList_ script functions, acting on the library's active object as a
// DataList. Their texts are their own and never muted; the define function
// shares the set function's texts.
#include "scripting/DataListScript.h"

#include "core/DebugPrint.h"
#include "scripting/DataLibrary.h"
#include "scripting/DataList.h"
#include "scripting/ScriptProperty.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <lua.hpp>

namespace
{
// The active object when it is a live DataList; anything else (nothing
// active, a texture, an entity) counts as no active object.
DataList* ActiveList()
{
    DataLibrary* library = GetDataLibrary();
    if (!library) return nullptr;
    void* active = library->GetActiveObject();
    return IsLiveDataList(active) ? static_cast<DataList*>(active) : nullptr;
}

int Store(lua_State* state, bool define)
{
    if (lua_gettop(state) != 3 || !GetDataLibrary())
    {
        DebugForcePrint("DataList_SetData:  Failed, invalid argument list\n");
        return 0;
    }
    DataList* list = ActiveList();
    if (!list)
    {
        DebugForcePrint("DataList_SetData:  Failed, no active object\n");
        return 0;
    }
    const char* name = lua_tostring(state, 1);
    const char* letter = lua_tostring(state, 2);
    void* value = nullptr;
    if (letter && strcmp(letter, "N") == 0) value = NewNumberValue(FloatArgument(state, 3));
    else if (letter && strcmp(letter, "S") == 0) value = NewTextValue(lua_tostring(state, 3));
    else
    {
        DebugForcePrint("DataList_SetData:  Failed, cannot resolve type %s\n", letter ? letter : "NULL");
        return 0;
    }
    if (!value || !name)
    {
        DeleteDataValue(value);
        return 0;
    }
    if (define) list->DefineData(name, value, DeleteDataValue);
    else list->AddDataEntry(name, value, DeleteDataValue);
    // A refused value stays ours.
    if (!list->HoldsData(value)) DeleteDataValue(value);
    return 0;
}

int PushZero(lua_State* state)
{
    lua_pushinteger(state, 0);
    return 1;
}
}

int DataList_Define(lua_State* state)
{
    return Store(state, true);
}

int DataList_SetData(lua_State* state)
{
    return Store(state, false);
}

int DataList_GetData(lua_State* state)
{
    if (lua_gettop(state) != 2 || !GetDataLibrary())
    {
        DebugForcePrint("DataList_GetData:  Failed, invalid argument list\n");
        return PushZero(state);
    }
    DataList* list = ActiveList();
    if (!list)
    {
        DebugForcePrint("DataList_GetData:  Failed, no active object\n");
        return PushZero(state);
    }
    const char* name = lua_tostring(state, 1);
    const char* letter = lua_tostring(state, 2);
    bool wantNumber = letter && strcmp(letter, "N") == 0;
    bool wantText = letter && strcmp(letter, "S") == 0;
    if (!wantNumber && !wantText)
    {
        DebugForcePrint("DataList_GetData:  Failed, cannot resolve type %s\n", letter ? letter : "NULL");
        return PushZero(state);
    }
    void* data = list->GetData(name);
    if (!data) return PushZero(state);

    // The value is read as what it was stored as, then converted.
    switch (list->GetDataKind(name))
    {
    case DATA_VALUE_NUMBER:
    case DATA_VALUE_INT:
    {
        double number = list->GetDataKind(name) == DATA_VALUE_NUMBER ? *static_cast<float*>(data)
                                                                       : *static_cast<int*>(data);
        lua_pushnumber(state, number);
        // Lua's own number-to-text conversion.
        if (wantText) lua_tostring(state, -1);
        return 1;
    }
    case DATA_VALUE_TEXT:
    {
        const char* text = static_cast<const char*>(data);
        if (wantText)
        {
            lua_pushstring(state, text);
            return 1;
        }
        char* end = nullptr;
        double number = strtod(text, &end);
        lua_pushnumber(state, end != text ? number : 0.0);
        return 1;
    }
    default:
        // Engine-stored data has no kind on record: it is never read here.
        return PushZero(state);
    }
}

namespace
{
const ScriptFunctionEntry kFunctions[] = {
    {"DataList_Define", DataList_Define},
    {"DataList_SetData", DataList_SetData},
    {"DataList_GetData", DataList_GetData},
};
}

void RegisterDataListScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
