#pragma once

#include "world/RootEvent.h"

// "BeginEnding": starts the ending screen in its one update.
class BeginEnding : public RootEvent
{
public:
    BeginEnding();
    ~BeginEnding() override;
    void Execute() override;
};
