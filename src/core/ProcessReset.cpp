/*
 * Keeps every registered reset in one vector, appended in registration order, and walks it on
 * demand, counting each entry's runs.
 */
#include "core/ProcessReset.h"

#include <cstddef>
#include <vector>

namespace
{
// Built on first use: registrations run from static initialisers, in no
// fixed order across files.
std::vector<ProcessResetEntry>& Registry()
{
    static std::vector<ProcessResetEntry> registry;
    return registry;
}
}

ProcessReset::ProcessReset(const char* subsystem, const char* value, ProcessResetFunction reset)
{
    // A null reset function is not registered.
    if (reset) Registry().push_back(ProcessResetEntry{subsystem, value, reset, 0});
}

void RunProcessResets()
{
    for (ProcessResetEntry& entry : Registry())
    {
        entry.reset();
        entry.runs++;
    }
}

int GetProcessResetCount()
{
    return static_cast<int>(Registry().size());
}

const ProcessResetEntry* GetProcessResetEntry(int index)
{
    if (index < 0 || index >= GetProcessResetCount()) return nullptr;
    // The pointer is into the vector and stays valid only until a later registration grows it.
    return &Registry()[static_cast<std::size_t>(index)];
}
