#include "actors/GoalPostScript.h"

#include "actors/GoalPost.h"
#include "core/ListDeleters.h"
#include "scripting/ScriptProperty.h"
#include "world/EntityManager.h"

#include <lua.hpp>

namespace
{
// name, x, y, animation path; the active object stays as it is.
int GoalPost_Spawn(lua_State* state)
{
    EntityManager* entities = GetEntityManager();
    if (lua_gettop(state) != 4 || !entities) return ScriptFailArgList("GoalPost_Spawn");
    const char* name = lua_tostring(state, 1);
    GoalPost* post = new GoalPost();
    post->SetName(name);
    post->SetBox(FloatArgument(state, 2), FloatArgument(state, 3));
    post->SetAnimation(lua_tostring(state, 4));
    // The entity list takes only named entries; a post it would not take
    // is not kept.
    if (!name)
    {
        delete post;
        return 0;
    }
    entities->AddEntity(name, post, DeleteRootObject);
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"GoalPost_Spawn", GoalPost_Spawn},
};
}

void RegisterGoalPostScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
