#pragma once

struct lua_State;

// TallyScreenAI_Spawn: the "TallyScreen" map's script starts the tally.
void RegisterTallyScreenAIScriptFunctions(lua_State* state);
