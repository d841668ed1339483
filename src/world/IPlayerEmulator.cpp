/*
 * Detaches a destroyed emulator from the player it is installed on.
 */
#include "world/IPlayerEmulator.h"

#include "actors/PlayerTarrow.h"

IPlayerEmulator::~IPlayerEmulator()
{
    if (installedOn) installedOn->SetEmulator(nullptr);
}
