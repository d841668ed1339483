#pragma once

#include "world/RootEvent.h"

// "MakeNPCsHappy": every checkpoint character listed takes its "after" look,
// in its one update.
class NPCsHappyEvent : public RootEvent
{
public:
    NPCsHappyEvent();
    ~NPCsHappyEvent() override;
    void Execute() override;
};

// Every checkpoint character listed takes its "after" look. The characters
// are actors, a floor above the world, which define it.
void MakeCheckpointNPCsHappy();
