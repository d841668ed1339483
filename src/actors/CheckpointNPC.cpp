/*
 * A checkpoint character. Each tick it turns to face the player. On the first tick the player's
 * hitbox centre comes within kReachDistance of the box's x and y, it marks itself reached and
 * hands its checkpoint value to the player. Being reached switches Render from the before
 * animation to the after one. StartDialogue runs the stored script path with the NPC pushed as the
 * active entity. MakeCheckpointNPCsHappy marks every NPC of this type reached without reporting
 * any checkpoint.
 */
#include "actors/CheckpointNPC.h"

#include "actors/PlayerTarrow.h"
#include "core/NamedList.h"
#include "core/TextHelpers.h"
#include "graphics/Texture.h"
#include "graphics/VeskoAnimation.h"
#include "gui/GUILibraryLookup.h"
#include "scripting/DataLibrary.h"
#include "scripting/LuaManager.h"
#include "world/EntityManager.h"
#include "world/NPCsHappyEvent.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdlib>
#include <string>

CheckpointNPC::CheckpointNPC()
    : box(), facingLeft(false), drawOffsetX(-14.0f), drawOffsetY(-15.0f), beforeAnimation(nullptr),
      afterAnimation(nullptr), reached(false), checkpoint(0.0f), dialogue(nullptr)
{
    typeCode = kTypeCode;
    SetName("Unnamed NPC");
    // Paired with the removal in the destructor, so the listener is registered for exactly the
    // NPC's lifetime.
    AddForgetListener(ForgetAnimation, this);
}

CheckpointNPC::~CheckpointNPC()
{
    RemoveForgetListener(ForgetAnimation, this);
    free(dialogue);
}

void CheckpointNPC::ForgetAnimation(const void* object, void* context)
{
    CheckpointNPC* npc = static_cast<CheckpointNPC*>(context);
    // Either animation pointer equal to the forgotten object is nulled, and Render then draws
    // nothing rather than using it.
    if (npc->beforeAnimation == object) npc->beforeAnimation = nullptr;
    if (npc->afterAnimation == object) npc->afterAnimation = nullptr;
}

void CheckpointNPC::SetBox(float x, float y)
{
    PlaceBox(&box, x, y, kWidth, kHeight);
}

void CheckpointNPC::SetAnimations(const char* beforePath, const char* afterPath)
{
    beforeAnimation = FindLibraryAnimation(beforePath);
    afterAnimation = FindLibraryAnimation(afterPath);
}

void CheckpointNPC::SetCheckpoint(float value)
{
    // Negative values clamp to zero, so -3 becomes 0.
    checkpoint = value < 0.0f ? 0.0f : value;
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
    // The push and pop bracket only the script run, so the NPC is the active entity just while its
    // dialogue executes.
    library->PushActiveEntityAndSet(this);
    lua->ExecuteScript(path.c_str());
    library->PopActiveEntity();
}

void CheckpointNPC::SetHappy()
{
    reached = true;
}

void CheckpointNPC::Update()
{
    PlayerTarrow* player = GetPlayer();
    if (!player) return;
    Hitbox other = {};
    player->GetHitbox(&other);
    // Facing is updated before the reached check, so a reached NPC still turns towards the player.
    facingLeft = box.x > (other.left + other.right) / 2.0f;
    if (reached) return;
    float dx = (other.left + other.right) / 2.0f - box.x;
    float dy = (other.top + other.bottom) / 2.0f - box.y;
    // Once reached, the early return above keeps OnCheckpoint from being called again.
    if (std::sqrt(dx * dx + dy * dy) < kReachDistance)
    {
        reached = true;
        player->OnCheckpoint(checkpoint);
    }
}

void CheckpointNPC::Render()
{
    VeskoAnimation* look = reached ? afterAnimation : beforeAnimation;
    Texture* frame = look ? look->GetFrame(0) : nullptr;
    if (!frame) return;
    // The translation is undone after drawing, so the GL matrix is left as it was found.
    glTranslatef(box.left, box.top, 0.0f);
    frame->DrawFlipped(static_cast<int>(drawOffsetX), static_cast<int>(drawOffsetY), facingLeft ? 1 : 0);
    glTranslatef(-box.left, -box.top, 0.0f);
}

void MakeCheckpointNPCsHappy()
{
    EntityManager* entities = GetEntityManager();
    if (!entities) return;
    NamedList* npcs = entities->GetEntitiesOfType(CheckpointNPC::kTypeCode);
    for (int i = 0; i < npcs->GetCount(); i++)
    {
        RootEntity* entity = static_cast<RootEntity*>(npcs->GetAt(i));
        if (CheckpointNPC* npc = dynamic_cast<CheckpointNPC*>(entity)) npc->SetHappy();
    }
    // The list from GetEntitiesOfType is deleted here once every entry has been visited.
    delete npcs;
}
