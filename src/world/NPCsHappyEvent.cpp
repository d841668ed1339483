/*
 * Marks itself completed before changing the checkpoint characters, so this one update ends the
 * event.
 */
#include "world/NPCsHappyEvent.h"

NPCsHappyEvent::NPCsHappyEvent()
{
}

NPCsHappyEvent::~NPCsHappyEvent()
{
}

void NPCsHappyEvent::Execute()
{
    completed = true;
    MakeCheckpointNPCsHappy();
}
