/*
 * Exposes the player to Lua as thirteen Player_ functions, all registered from one table by
 * RegisterPlayerScriptFunctions. Each function looks the player up through GetPlayer when it is
 * called. Without a player it either returns nothing or reports an argument failure. Property
 * reads and writes match the first Lua argument against a name table with ResolveScriptProperty
 * and then switch on the matched form. The other functions pass their Lua arguments straight to
 * the player's methods and return the count of values they pushed.
 */
#include "actors/PlayerTarrowScript.h"

#include "actors/PlayerTarrow.h"
#include "graphics/VeskoAnimation.h"
#include "scripting/DataLibrary.h"
#include "scripting/ScriptProperty.h"

#include <cstdio>
#include <cstring>
#include <lua.hpp>

namespace
{

enum PlayerProperty
{
    kDimensions,
    kCenter,
    kAnimation,
    kXPush,
    kYPush,
    kZPush,
    kCarryingPimbrella
};

// Only Dimensions and Center can be read, and Player_GetProperty answers any resolved form other
// than Dimensions with the centre.
const ScriptProperty kGetProperties[] = {
    {"Dimensions", 1, kDimensions},
    {"Center", 1, kCenter},
};

// These are the names a script may set; each form picks one branch of the switch in
// Player_SetProperty.
const ScriptProperty kSetProperties[] = {
    {"Animation", 3, kAnimation},
    {"XPush", 2, kXPush},
    {"YPush", 2, kYPush},
    {"ZPush", 2, kZPush},
    {"IsCarryingPimbrella", 2, kCarryingPimbrella},
};

int Player_PushSelf(lua_State*)
{
    PlayerTarrow* player = GetPlayer();
    DataLibrary* library = GetDataLibrary();
    // No values go back to Lua; the player is only handed to the data library as its active
    // entity, and only when both exist.
    if (player && library) library->PushActiveEntityAndSet(player);
    return 0;
}

int Player_GetProperty(lua_State* state)
{
    int count = lua_gettop(state);
    PlayerTarrow* player = GetPlayer();
    // At least a property name is required, and a missing player fails the same way as a missing
    // argument.
    if (count < 1 || !player) return ScriptFailArgList("Player_GetProperty");
    const ScriptProperty* property =
        ResolveScriptProperty("Player_GetProperty", kGetProperties, lua_tostring(state, 1), count);
    // An unresolved name returns no values to Lua.
    if (!property) return 0;
    const Hitbox* box = player->GetHitboxPtr();
    // Dimensions gives four results in the order left, top, right, bottom, straight from the box.
    if (property->form == kDimensions)
    {
        lua_pushnumber(state, box->left);
        lua_pushnumber(state, box->top);
        lua_pushnumber(state, box->right);
        lua_pushnumber(state, box->bottom);
        return 4;
    }
    lua_pushnumber(state, player->GetCenterX());
    lua_pushnumber(state, player->GetCenterY());
    return 2;
}

// Only an animation is taken: a library entry counts as one when it was
// stored with the animation deleter.
void SetAnimationFromPath(PlayerTarrow* player, int slot, const char* path)
{
    // The literal string NULL empties the slot instead of being looked up as a path.
    if (path && strcmp(path, "NULL") == 0)
    {
        player->SetAnimationSlot(slot, nullptr);
        return;
    }
    // The deleter is read first: it asks quietly, where a lookup of a
    // missing path would print the library's own line as well.
    DataLibrary* library = GetDataLibrary();
    bool animation = library && path && library->GetEntryDeleter(path) == DeleteVeskoAnimation;
    void* entry = animation ? library->GetEntry(path) : nullptr;
    // A missing library, a missing path or an entry of another type all end here with one message,
    // and the slot keeps its old animation.
    if (!entry)
    {
        fprintf(stderr, "Player_SetProperty:  Error setting Animation %s\n", path ? path : "NULL");
        return;
    }
    player->SetAnimationSlot(slot, static_cast<VeskoAnimation*>(entry));
}

int Player_SetProperty(lua_State* state)
{
    int count = lua_gettop(state);
    PlayerTarrow* player = GetPlayer();
    if (count < 1 || !player) return ScriptFailArgList("Player_SetProperty");
    const ScriptProperty* property =
        ResolveScriptProperty("Player_SetProperty", kSetProperties, lua_tostring(state, 1), count);
    if (!property) return 0;
    switch (property->form)
    {
    // The slot index is not checked here, because SetAnimationSlot ignores indices outside 0 to 6,
    // for clearing as well as setting.
    case kAnimation: SetAnimationFromPath(player, IntArgument(state, 2), lua_tostring(state, 3)); break;
    // Each push form sets one axis and passes zero for the other two.
    case kXPush: player->ApplyPush(FloatArgument(state, 2), 0.0f, 0.0f); break;
    case kYPush: player->ApplyPush(0.0f, FloatArgument(state, 2), 0.0f); break;
    case kZPush: player->ApplyPush(0.0f, 0.0f, FloatArgument(state, 2)); break;
    // Only IsCarryingPimbrella reaches this branch; Lua truthiness decides the flag, so nil or
    // false clear it.
    default: player->carryingPimbrella = lua_toboolean(state, 2) != 0; break;
    }
    return 0;
}

int Player_SetPosition(lua_State* state)
{
    PlayerTarrow* player = GetPlayer();
    // Exactly three arguments are required, and lua_isnumber also accepts strings that convert to
    // numbers.
    bool numbers = lua_gettop(state) == 3;
    for (int i = 1; numbers && i <= 3; i++) numbers = lua_isnumber(state, i) != 0;
    if (!numbers || !player)
    {
        // The function's own text, never muted.
        fprintf(stderr, "Player_SetPosition:  Failed, invalid argument lmIst\n");
        return 0;
    }
    player->SetPositionAutoCenter(FloatArgument(state, 1), FloatArgument(state, 2), FloatArgument(state, 3));
    return 0;
}

int Player_GetPosition(lua_State* state)
{
    PlayerTarrow* player = GetPlayer();
    if (!player) return 0;
    float x, y, z;
    // All three coordinates are read, but only x and y are returned to Lua.
    player->GetPosition(&x, &y, &z);
    lua_pushnumber(state, x);
    lua_pushnumber(state, y);
    return 2;
}

int Player_GetCenter(lua_State* state)
{
    PlayerTarrow* player = GetPlayer();
    if (!player) return 0;
    lua_pushnumber(state, player->GetCenterX());
    lua_pushnumber(state, player->GetCenterY());
    return 2;
}

int Player_Enable(lua_State*)
{
    if (PlayerTarrow* player = GetPlayer()) player->Enable();
    return 0;
}

int Player_Disable(lua_State*)
{
    if (PlayerTarrow* player = GetPlayer()) player->Disable();
    return 0;
}

int Player_UnlockLevel(lua_State* state)
{
    PlayerTarrow* player = GetPlayer();
    // UnlockLevel writes the save file even when the number sets no bit.
    if (lua_gettop(state) != 1 || !player) return ScriptFailArgList("Player_UnlockLevel");
    player->UnlockLevel(IntArgument(state, 1));
    return 0;
}

int Player_ReadUnlocks(lua_State*)
{
    // It always reads the fixed save path, and Lua cannot name another file.
    if (PlayerTarrow* player = GetPlayer()) player->ReadUnlocks(PlayerTarrow::kUnlockFile);
    return 0;
}

int Player_SetCameraVars(lua_State* state)
{
    PlayerTarrow* player = GetPlayer();
    // The six arguments are the mode, A and B for x, then the same three for y; a negative mode
    // keeps that axis's lead.
    if (lua_gettop(state) != 6 || !player) return ScriptFailArgList("Player_SetCameraVars");
    player->SetCameraVars(IntArgument(state, 1), FloatArgument(state, 2), FloatArgument(state, 3),
                          IntArgument(state, 4), FloatArgument(state, 5), FloatArgument(state, 6));
    return 0;
}

int Player_AddControlLock(lua_State* state)
{
    PlayerTarrow* player = GetPlayer();
    if (lua_gettop(state) < 1 || !player) return ScriptFailArgList("Player_AddControlLock");
    // A non-string, non-number argument makes lua_tostring return NULL, which AddControlLock
    // ignores.
    player->AddControlLock(lua_tostring(state, 1));
    return 0;
}

int Player_RemControlLock(lua_State* state)
{
    PlayerTarrow* player = GetPlayer();
    if (lua_gettop(state) < 1 || !player) return ScriptFailArgList("Player_RemControlLock");
    player->RemoveControlLock(lua_tostring(state, 1));
    return 0;
}

// These are the names Lua sees, and the table must stay in step with the thirteen functions
// promised in the header.
const ScriptFunctionEntry kFunctions[] = {
    {"Player_PushSelf", Player_PushSelf},
    {"Player_GetProperty", Player_GetProperty},
    {"Player_SetProperty", Player_SetProperty},
    {"Player_SetPosition", Player_SetPosition},
    {"Player_GetPosition", Player_GetPosition},
    {"Player_GetCenter", Player_GetCenter},
    {"Player_Enable", Player_Enable},
    {"Player_Disable", Player_Disable},
    {"Player_UnlockLevel", Player_UnlockLevel},
    {"Player_ReadUnlocks", Player_ReadUnlocks},
    {"Player_SetCameraVars", Player_SetCameraVars},
    {"Player_AddControlLock", Player_AddControlLock},
    {"Player_RemControlLock", Player_RemControlLock},
};
}

void RegisterPlayerScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
