/*
 * An event that asks any map manager to begin credits, then completes.
 */
#include "world/BeginCredits.h"

#include "world/MapManager.h"

BeginCredits::BeginCredits()
{
}

BeginCredits::~BeginCredits()
{
}

void BeginCredits::Execute()
{
    if (MapManager* map = GetMapManager()) map->BeginCredits();
    completed = true;
}
