/*
 * Lua functions over the process-wide stack of open listings. FS_Open scans a directory into a new
 * listing and pushes it, FS_Iterate and FS_Reset act on the listing opened last, and FS_Close pops
 * it. Listings nest, so after closing an inner one the outer listing resumes where it was.
 */
#include "graphics/VeskoFileSystemScript.h"

#include "core/NamedList.h"
#include "graphics/VeskoFileSystem.h"
#include "scripting/ScriptProperty.h"

#include <cstdio>
#include <lua.hpp>

namespace
{
// Shared by FS_Reset and FS_Iterate.
const char* kNoListing = "FS_Reset:  Failed, no open VeskoFileSystem.\n";

int FS_Open(lua_State* state)
{
    int args = lua_gettop(state);
    NamedList* stack = GetFileSystemStack();
    if ((args != 1 && args != 2) || !stack) return ScriptFailArgList("FS_Open");
    VeskoFileSystem* listing = new VeskoFileSystem();
    // Without the second argument the listing stays recursive.
    if (args == 2) listing->SetRecursive(lua_toboolean(state, 2) != 0);
    // A non-string path gives NULL, which Scan turns into an empty listing; that listing is still
    // pushed, so a matching FS_Close remains correct.
    listing->Scan(lua_tostring(state, 1));
    stack->PushBack("X", listing, DeleteVeskoFileSystem);
    return 0;
}

int FS_Reset(lua_State*)
{
    VeskoFileSystem* listing = GetTopFileSystem();
    if (!listing)
    {
        fputs(kNoListing, stderr);
        return 0;
    }
    listing->Rewind();
    return 0;
}

int FS_Iterate(lua_State* state)
{
    VeskoFileSystem* listing = GetTopFileSystem();
    if (!listing)
    {
        fputs(kNoListing, stderr);
        lua_pushstring(state, "NULL");
        return 1;
    }
    const char* path = listing->GetCurrentPath();
    // Past the end this pushes the text "NULL", which is what scripts loop until they see.
    lua_pushstring(state, path ? path : "NULL");
    listing->Advance();
    return 1;
}

int FS_Close(lua_State*)
{
    NamedList* stack = GetFileSystemStack();
    // Closing with no listing open does nothing.
    if (stack && stack->GetCount() > 0) stack->PopBack();
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"FS_Open", FS_Open},
    {"FS_Reset", FS_Reset},
    {"FS_Iterate", FS_Iterate},
    {"FS_Close", FS_Close},
};
}

void RegisterFileSystemScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
