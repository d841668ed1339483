#pragma once

struct lua_State;

// GoalPost_Spawn: a map script places the level's goal post.
void RegisterGoalPostScriptFunctions(lua_State* state);
