#pragma once

struct lua_State;

// GUISFM_SetVisible: scripts show or hide the HUD.
void RegisterGUISFlightMeterScriptFunctions(lua_State* state);
