// The player's side of what the GUI reads of it and asks of it
// (gui/GUIPlayer.h).
#include "actors/PlayerTarrow.h"
#include "gui/GUIPlayer.h"

bool ReadPlayer(PlayerReadings* readings)
{
    PlayerTarrow* player = GetPlayer();
    if (!player) return false;
    readings->flightPower = player->GetFlightPower();
    readings->health = player->GetHealth();
    readings->ammo = player->GetAmmo();
    readings->healthMood = player->GetHealthMood();
    return true;
}

bool LockPlayerIfFree(const char* lock)
{
    PlayerTarrow* player = GetPlayer();
    if (!player || player->IsControlLocked()) return false;
    player->AddControlLock(lock);
    return true;
}

void UnlockPlayer(const char* lock)
{
    if (PlayerTarrow* player = GetPlayer()) player->RemoveControlLock(lock);
}
