#include "actors/CheckpointNPC.h"

#include "core/EngineRecord.h"
#include "core/TextHelpers.h"
#include "scripting/DataLibrary.h"
#include "scripting/LuaManager.h"

#include <cstdlib>
#include <string>

CheckpointNPC::CheckpointNPC()
    : box(), facingLeft(false), drawOffsetX(-14.0f), drawOffsetY(-15.0f), beforeAnimation(nullptr),
      afterAnimation(nullptr), reached(false), checkpoint(0.0f), dialogue(nullptr)
{
    typeCode = kTypeCode;
    SetName("Unnamed NPC");
}

CheckpointNPC::~CheckpointNPC()
{
    free(dialogue);
}

void CheckpointNPC::SetBox(float x, float y)
{
    box.left = x;
    box.top = y;
    box.right = x + kWidth;
    box.bottom = y + kHeight;
    box.x = x + kWidth / 2.0f;
    box.y = y + kHeight / 2.0f;
}

void CheckpointNPC::SetDialogue(const char* path)
{
    ResetString(&dialogue, path);
}

void CheckpointNPC::StartDialogue()
{
    if (!dialogue) return;
    DataLibrary* library = GetDataLibrary();
    LuaManager* lua = GetLuaManager();
    if (!library || !lua) return;
    // The script may set another dialogue while it runs.
    const std::string path = dialogue;
    library->PushActiveEntityAndSet(this);
    lua->ExecuteScript(path.c_str());
    library->PopActiveEntity();
}

// --- Made happy by a script event (from the events' branch) ---
void CheckpointNPC::SetHappy()
{
    reached = true;
}
// --- end of the events' block ---
