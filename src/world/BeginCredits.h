#pragma once

#include "world/RootEvent.h"

// "BeginCredits": starts the credits pages in its one update.
class BeginCredits : public RootEvent
{
public:
    BeginCredits();
    ~BeginCredits() override;
    void Execute() override;
};
