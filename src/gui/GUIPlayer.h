#pragma once

// The player as the GUI sees it: what the HUD shows of it and the console's
// hold on its controls. The player is one of the actors, a floor above the
// GUI, which define these.

struct PlayerReadings
{
    float flightPower;
    int health;
    int ammo;
    // The HUD face (PlayerTarrow::GetHealthMood).
    int healthMood;
};

// The player's readings now; false while there is no player.
bool ReadPlayer(PlayerReadings* readings);

// Adds the named control lock when the player holds none at all; true when
// it was added.
bool LockPlayerIfFree(const char* lock);
// Removes the named control lock, when there is a player.
void UnlockPlayer(const char* lock);
