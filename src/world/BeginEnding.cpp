/*
 * An event that asks any map manager to begin the ending, then completes.
 */
#include "world/BeginEnding.h"

#include "world/MapManager.h"

BeginEnding::BeginEnding()
{
}

BeginEnding::~BeginEnding()
{
}

void BeginEnding::Execute()
{
    if (MapManager* map = GetMapManager()) map->BeginEnding();
    completed = true;
}
