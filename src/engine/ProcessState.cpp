#include "engine/ProcessState.h"

#include "core/NamedList.h"
#include "core/ProcessReset.h"
#include "engine/EngineRecord.h"
#include "engine/Startup.h"
#include "graphics/TextureSettings.h"
#include "graphics/VeskoLumpManager.h"
#include "world/TransitionManager.h"

void ResetProcessState()
{
    // Tiles still waiting are GL textures: deleted while a context may
    // still be current.
    DiscardPendingTiles();
    CleanUp();

    // What the game keeps to the end, then the record's defaults.
    EngineRecord* e = GetEngineRecord();
    delete e->lumpManager;
    e->lumpManager = nullptr;
    delete e->transitionManager;
    e->transitionManager = nullptr;
    if (e->fileSystemStack) e->fileSystemStack->Clear();
    InitEngineRecord();
    // Not reset: the object ID counter, whose values are never given out
    // twice in one process.

    // Every value beside the record, each reset where it is defined.
    RunProcessResets();
}
