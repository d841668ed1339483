#include "world/PlayerControlEvent.h"

#include "actors/PlayerTarrow.h"
#include "core/TextHelpers.h"

#include <cstdlib>

// Deleted while installed (at shutdown, or when the queue goes with its
// sequencer), the emulator base takes itself off the player first; once the
// player is gone, it holds no player at all.
PlayerControlEvent::PlayerControlEvent() : count(0), controlName(nullptr)
{
}

PlayerControlEvent::~PlayerControlEvent()
{
    free(controlName);
}

void PlayerControlEvent::SetCount(int n)
{
    count = n;
    completed = n <= 0;
}

void PlayerControlEvent::SetControl(const char* name)
{
    ResetString(&controlName, name);
}

void PlayerControlEvent::Execute()
{
    count--;
    PlayerTarrow* player = GetPlayer();
    if (count > 0)
    {
        if (player) player->SetEmulator(this);
        return;
    }
    completed = true;
    if (player) player->SetEmulator(nullptr);
}

void PlayerControlEvent::EmulateInput()
{
    if (PlayerTarrow* player = GetPlayer()) player->GetControl(controlName)->down = true;
}
