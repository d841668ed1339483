#pragma once

// The registry of process-wide values' resets. A value that lives beside the
// engine record (a switch, a hook, a table built once) registers how it goes
// back to its start value in the source file that defines it:
//
//   const ProcessReset kReset("audio", "switches and volumes", [] { ... });
//
// Being in that file, the registration is linked into every program that has
// the value, and only there. ResetProcessState walks the registry; the game
// itself never does.
typedef void (*ProcessResetFunction)();

struct ProcessResetEntry
{
    const char* subsystem;  // the folder under src/ that owns the value
    const char* value;
    ProcessResetFunction reset;
    int runs;  // walks that ran it
};

class ProcessReset
{
public:
    // Registers at static initialisation; the walk runs the resets in the
    // order they were registered, which is not to be relied on.
    ProcessReset(const char* subsystem, const char* value, ProcessResetFunction reset);
};

// Runs every registered reset once.
void RunProcessResets();
int GetProcessResetCount();
const ProcessResetEntry* GetProcessResetEntry(int index);
