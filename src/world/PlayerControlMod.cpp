/*
 * Applies a stored lock change to the player once. SetAdd or SetRemove picks the mode and the lock
 * name, and Execute then adds or removes that lock.
 */
#include "world/PlayerControlMod.h"

#include "actors/PlayerTarrow.h"
#include "core/TextHelpers.h"

#include <cstdlib>

PlayerControlMod::PlayerControlMod() : mode(kNothing), lockName(nullptr)
{
}

PlayerControlMod::~PlayerControlMod()
{
    free(lockName);
}

void PlayerControlMod::SetAdd(const char* name)
{
    mode = kAdd;
    ResetString(&lockName, name);
}

void PlayerControlMod::SetRemove(const char* name)
{
    mode = kRemove;
    ResetString(&lockName, name);
}

void PlayerControlMod::Execute()
{
    // Completion comes first, so a missing player or a kNothing mode still ends the event.
    completed = true;
    PlayerTarrow* player = GetPlayer();
    if (!player) return;
    if (mode == kAdd) player->AddControlLock(lockName);
    else if (mode == kRemove) player->RemoveControlLock(lockName);
}
