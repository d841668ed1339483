#pragma once

// Puts the whole process back as it stood before its first start-up: takes
// down whatever a boot left standing (as CleanUp does, then the lump manager
// and the open listings that the game keeps to the end), gives the engine
// record its defaults and runs every registered reset of the values that
// live beside it (core/ProcessReset.h).
//
// The game never calls it; tests do, so that one process can boot the engine
// again and again and run its tests in any order. A process-wide value that
// a subsystem adds registers its own reset beside its definition.
void ResetProcessState();
