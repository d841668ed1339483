/*
 * Gives scripts MapBGM_CreatePack and MapBGM_SetPackProperty. A created pack becomes the
 * DataLibrary's active object and is handed to the map manager, and the later property calls
 * change that active pack. A property call only touches the pack when the current map's background
 * module holds the active object.
 */
#include "world/MapBGModuleScript.h"

#include "graphics/Texture.h"
#include "scripting/DataLibrary.h"
#include "scripting/ScriptProperty.h"
#include "world/MapBGModule.h"
#include "world/MapManager.h"

#include <lua.hpp>

namespace
{
int MapBGM_CreatePack(lua_State* state)
{
    const char* function = "MapBGM_CreatePack";
    DataLibrary* library = GetDataLibrary();
    if (!library) return ScriptFailArgList(function);
    // Saved whatever follows: scripts pop it once the pack is set up.
    library->PushActiveEntity();
    MapManager* map = GetMapManager();
    // The active entity has already been pushed before this argument check fails.
    if (lua_gettop(state) != 1 || !map) return ScriptFailArgList(function);
    // The placeholder path names no picture on purpose: its miss is no data
    // error, so it stays out of the log that every map's packs would fill.
    bool suppressed = library->GetSuppressErrors();
    library->SetSuppressErrors(true);
    // A pack with no area, at depth 0, with no image. The script sets the rest through its
    // properties.
    BGPack* pack = CreateBGPack(0.0f, "No Path", 0.0f, 0.0f, 0.0f, 0.0f);
    library->SetSuppressErrors(suppressed);
    // The new pack becomes the target of the MapBGM_SetPackProperty calls that follow.
    library->SetActiveObjectPointer(pack);
    map->AddBGPack(lua_tostring(state, 1), pack);
    return 0;
}

enum PackProperty
{
    kActivate,
    kDimensions,
    kImage,
    kDepth,
    kAppearances,
    kForceScroll,
    kCrossfade,
    kCrossfadeImages,
    kCrossfadeSlot
};

// Each entry's number equals the highest argument index its case reads, counting the property name
// as argument 1.
const ScriptProperty kPackProperties[] = {
    {"Activate", 1, kActivate},
    {"Dimensions", 5, kDimensions},
    {"Image", 2, kImage},
    {"Depth", 2, kDepth},
    {"Appearances", 3, kAppearances},
    {"ForceScroll", 3, kForceScroll},
    {"Crossfade", 3, kCrossfade},
    {"Crossfade Images", 2, kCrossfadeImages},
    {"Crossfade Slot", 3, kCrossfadeSlot},
};

int MapBGM_SetPackProperty(lua_State* state)
{
    const char* function = "MapBGM_SetPackProperty";
    int count = lua_gettop(state);
    DataLibrary* library = GetDataLibrary();
    MapManager* map = GetMapManager();
    if (count < 1 || !library || !map) return ScriptFailArgList(function);
    // A pack is a plain record with no type code: the module knows its own.
    void* active = library->GetActiveObject();
    MapBGModule* module = map->GetBackgroundModule();
    if (!module || !module->HoldsPack(active)) return ScriptFailActiveObject(function);
    BGPack* pack = static_cast<BGPack*>(active);

    const ScriptProperty* property = FindScriptProperty(kPackProperties, lua_tostring(state, 1), count);
    // An unknown property name is ignored without any error.
    if (!property) return 0;
    switch (property->form)
    {
    case kActivate:
        // A pack with no image cannot be activated.
        if (pack->image) pack->active = 1;
        break;
    case kDimensions:
        pack->x1 = FloatArgument(state, 2);
        pack->y1 = FloatArgument(state, 3);
        pack->x2 = FloatArgument(state, 4);
        pack->y2 = FloatArgument(state, 5);
        break;
    // A path that names no texture leaves the image null, and Render then skips the pack.
    case kImage: pack->image = FindLibraryTexture(library, lua_tostring(state, 2)); break;
    case kDepth: pack->depth = FloatArgument(state, 2); break;
    case kAppearances: SetPackAppearances(pack, FloatArgument(state, 2), FloatArgument(state, 3)); break;
    case kForceScroll:
        pack->forceScrollX = lua_toboolean(state, 2) ? 1 : 0;
        pack->forceScrollY = lua_toboolean(state, 3) ? 1 : 0;
        break;
    case kCrossfade:
    {
        int period = IntArgument(state, 2);
        pack->crossfade = 1;
        pack->crossfadeCounter = 0;
        // A period below 1 is raised to 1, and the counter restarts from 0.
        pack->crossfadePeriod = period < 1 ? 1 : period;
        pack->crossfadeValue = IntArgument(state, 3);
        break;
    }
    // Drops every image the old table held.
    case kCrossfadeImages: SetPackCrossfadeSlots(pack, IntArgument(state, 2)); break;
    case kCrossfadeSlot:
    {
        int slot = IntArgument(state, 2);
        // A slot outside the table is ignored.
        if (slot >= 0 && slot < pack->crossfadeImageCount)
            pack->crossfadeImages[slot] = FindLibraryTexture(library, lua_tostring(state, 3));
        break;
    }
    }
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"MapBGM_CreatePack", MapBGM_CreatePack},
    {"MapBGM_SetPackProperty", MapBGM_SetPackProperty},
};
}

void RegisterMapBGScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
