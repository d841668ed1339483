#pragma once

#include "core/DebugPrint.h"

// The disabled print level a lump reader opens around its progress texts,
// closed when the reader returns. A disabled level changes nothing that
// prints unless it hides an enabled one, so it is pushed only then: a map
// load passes hundreds of lumps through the readers, nested three deep, and
// every level pushed costs allocations.
class QuietPrintLevel
{
public:
    QuietPrintLevel() : pushed(DebugInnermostEnabled())
    {
        if (pushed) DebugPushState(false);
    }
    ~QuietPrintLevel()
    {
        if (pushed) DebugPopState();
    }
    QuietPrintLevel(const QuietPrintLevel&) = delete;
    QuietPrintLevel& operator=(const QuietPrintLevel&) = delete;

private:
    bool pushed;
};
