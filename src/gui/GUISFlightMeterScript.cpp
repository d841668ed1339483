#include "gui/GUISFlightMeterScript.h"

#include "gui/GUIBaseObject.h"
#include "gui/GUIManager.h"
#include "scripting/ScriptProperty.h"

#include <lua.hpp>

namespace
{
// Lua truth of the first argument; the rest are ignored. Before the HUD is
// made (from the start-up script) there is nothing to show or hide.
int GUISFM_SetVisible(lua_State* state)
{
    if (lua_gettop(state) < 1) return ScriptFailArgList("GUISFM_SetVisible");
    GUIManager* gui = GetGUIManager();
    GUIBaseObject* meter = gui ? gui->FindObject("FlightMeter") : nullptr;
    if (meter) meter->SetVisible(lua_toboolean(state, 1) != 0);
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"GUISFM_SetVisible", GUISFM_SetVisible},
};
}

void RegisterGUISFlightMeterScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
