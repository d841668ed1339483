/*
 * Lua bindings that act on whichever camera is active at the moment of the call.
 * Camera_SetProperty and Camera_CallFunc look up their first argument, together with the total
 * argument count (the name included), in a row table, then switch on the row's form to call the
 * matching Camera method. Camera_ForceLockTo sets the pipeline lock that Camera_CallFunc checks
 * first, so a script can shut out centring calls until it clears the lock. Every failure prints to
 * stderr and returns 0, pushing no results.
 */
#include "world/CameraScript.h"

#include "scripting/ScriptProperty.h"
#include "world/Camera.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <lua.hpp>

namespace
{
// Several rows can share one form: Rectangle and RectangleWH both read x, y, width and height.
enum CameraProperty
{
    kBoundaries,
    kCurrentPos,
    kPositiveActivity,
    kZonesTotal,
    kPolygonMode,
    kRectangle,
    kNewPusher,
    kZoneData,
    kZoneActivity,
    kScriptControl,
};

// "Polygon" takes any count from 2 on and is resolved on its own.
const ScriptProperty kProperties[] = {
    {"Boundaries", 5, kBoundaries},
    {"CurrentPos", 3, kCurrentPos},
    {"PositiveActivity", 2, kPositiveActivity},
    {"ZonesTotal", 2, kZonesTotal},
    {"PolygonMode", 2, kPolygonMode},
    {"Rectangle", 5, kRectangle},
    {"RectangleWH", 5, kRectangle},
    {"NewPusher", 8, kNewPusher},
    {"ZoneData", 6, kZoneData},
    {"ZoneActivity", 3, kZoneActivity},
    {"ScriptControl", 2, kScriptControl},
};

enum CameraCall
{
    kCenterOnTarget,
    kCenterOnPlayer,
    kCenterOnBox,
    kCenterOnBoxFlags,
};

// CenterOnBox is listed twice; the count picks the row, 5 for the box alone and 8 when three
// boolean flags follow it.
const ScriptProperty kCalls[] = {
    {"CenterOnTarget", 3, kCenterOnTarget},
    {"CenterOnPlayer", 1, kCenterOnPlayer},
    {"CenterOnBox", 5, kCenterOnBox},
    {"CenterOnBox", 8, kCenterOnBoxFlags},
};

// lua_tostring gives NULL for an argument that is neither a string nor a number; this keeps the
// messages printable.
const char* NameOrNull(const char* name)
{
    return name ? name : "NULL";
}

void AddPolygonFromScript(Camera* camera, lua_State* state, int count)
{
    // Kept wide so that no count a script passes can overflow the test below.
    long long n = IntArgument(state, 2);
    if (n <= 2)
    {
        fprintf(stderr, "Camera_SetProperty:  Polygon must have at least 3 sides.\n");
        return;
    }
    // The arguments are the word, n, then n x,y pairs, so n may be at most (count - 2) / 2. With
    // count 8, an n of 3 reads arguments 3 to 8, and an n of 4 is refused.
    if (n > (count - 2) / 2)
    {
        fprintf(stderr, "Camera_SetProperty:  Not enough arguments passed for %lld points.\n", n);
        return;
    }
    // Layout: the point count as a float, then the x,y pairs; the buffer is handed to AddPolygon.
    float* polygon = static_cast<float*>(malloc(sizeof(float) * static_cast<size_t>(2 * n + 1)));
    polygon[0] = static_cast<float>(n);
    for (long long i = 0; i < 2 * n; i++) polygon[1 + i] = FloatArgument(state, static_cast<int>(3 + i));
    camera->AddPolygon(polygon);
}

void AddRectangle(Camera* camera, float x, float y, float w, float h)
{
    float* polygon = static_cast<float*>(malloc(sizeof(float) * 9));
    // The four corners in order: for x 10, y 20, w 30, h 40 the array is 4, 10,20, 40,20, 40,60,
    // 10,60.
    const float points[9] = {4.0f, x, y, x + w, y, x + w, y + h, x, y + h};
    memcpy(polygon, points, sizeof points);
    camera->AddPolygon(polygon);
}

int Camera_SetProperty(lua_State* state)
{
    int count = lua_gettop(state);
    Camera* camera = GetActiveCamera();
    if (count < 1 || !camera)
    {
        fprintf(stderr, "Camera_SetProperty:  Failed, invalid argument list\n");
        return 0;
    }
    const char* name = lua_tostring(state, 1);
    // Polygon is matched before the table because its count varies; with only the word it falls
    // through to the table and fails to resolve.
    if (name && strcmp(name, "Polygon") == 0 && count >= 2)
    {
        AddPolygonFromScript(camera, state, count);
        return 0;
    }
    const ScriptProperty* row = FindScriptProperty(kProperties, name, count);
    if (!row)
    {
        fprintf(stderr, "Camera_SetProperty:  Failed to resolve %s with %i args\n", NameOrNull(name), count);
        return 0;
    }
    switch (row->form)
    {
    case kBoundaries:
        camera->SetBoundaries(IntArgument(state, 2), IntArgument(state, 3), IntArgument(state, 4),
                              IntArgument(state, 5));
        // Marks the boundaries as set once their values are in.
        camera->SetBoundariesSet(true);
        break;
    case kCurrentPos:
        camera->SetPositionLogical(FloatArgument(state, 2), FloatArgument(state, 3));
        break;
    case kPositiveActivity:
        camera->SetZonesOn(lua_toboolean(state, 2));
        break;
    case kZonesTotal:
        camera->SetZoneCount(IntArgument(state, 2));
        break;
    case kPolygonMode:
        camera->SetPolygonMode(lua_toboolean(state, 2));
        break;
    case kRectangle:
        AddRectangle(camera, FloatArgument(state, 2), FloatArgument(state, 3), FloatArgument(state, 4),
                     FloatArgument(state, 5));
        break;
    case kNewPusher:
        camera->AddPusher(lua_tostring(state, 2), IntArgument(state, 3), IntArgument(state, 4),
                          IntArgument(state, 5), IntArgument(state, 6), IntArgument(state, 7), IntArgument(state, 8));
        break;
    case kZoneData:
        camera->SetZone(IntArgument(state, 2), IntArgument(state, 3), IntArgument(state, 4), IntArgument(state, 5),
                        IntArgument(state, 6));
        break;
    case kZoneActivity:
        camera->SetZoneActive(IntArgument(state, 2), lua_toboolean(state, 3));
        break;
    case kScriptControl:
    {
        const char* path = lua_tostring(state, 2);
        // The string NULL clears the control script; any other text, or a non-string argument read
        // as NULL, is passed through as is.
        camera->SetControlScript(path && strcmp(path, "NULL") == 0 ? nullptr : path);
        break;
    }
    }
    return 0;
}

int Camera_CallFunc(lua_State* state)
{
    int count = lua_gettop(state);
    Camera* camera = GetActiveCamera();
    if (count < 1 || !camera)
    {
        fprintf(stderr, "Camera_CallFunc:  Failed, invalid argument list\n");
        return 0;
    }
    // Only Camera_CallFunc checks the lock; Camera_SetProperty goes ahead while it is held.
    if (camera->GetPipelineLock())
    {
        fprintf(stderr, "Camera_CallFunc:  Failed, Camera's pipeline is locked\n");
        return 0;
    }
    const char* name = lua_tostring(state, 1);
    const ScriptProperty* row = FindScriptProperty(kCalls, name, count);
    if (!row)
    {
        fprintf(stderr, "Camera_CallFunc:  Failed to resolve %s with %i args\n", NameOrNull(name), count);
        return 0;
    }
    switch (row->form)
    {
    case kCenterOnTarget:
        camera->CenterOn(IntArgument(state, 2), IntArgument(state, 3));
        break;
    case kCenterOnPlayer:
        camera->CenterOnPlayer();
        break;
    case kCenterOnBox:
        camera->CenterOnBox(IntArgument(state, 2), IntArgument(state, 3), IntArgument(state, 4), IntArgument(state, 5));
        break;
    case kCenterOnBoxFlags:
        camera->CenterOnBox(IntArgument(state, 2), IntArgument(state, 3), IntArgument(state, 4), IntArgument(state, 5),
                            lua_toboolean(state, 6), lua_toboolean(state, 7), lua_toboolean(state, 8));
        break;
    }
    return 0;
}

int Camera_ForceLockTo(lua_State* state)
{
    Camera* camera = GetActiveCamera();
    if (lua_gettop(state) < 1 || !camera) return ScriptFailArgList("Camera_ForceLockTo");
    // lua_toboolean is false only for nil and false, so a 0 still locks; arguments past the first
    // are ignored.
    camera->SetPipelineLock(lua_toboolean(state, 1));
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"Camera_SetProperty", Camera_SetProperty},
    {"Camera_CallFunc", Camera_CallFunc},
    {"Camera_ForceLockTo", Camera_ForceLockTo},
};
}

void RegisterCameraScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
