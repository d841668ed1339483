/*
 * Defines the single static EngineRecord and the accessors through which every floor reaches the
 * managers and the screen fields. InitEngineRecord puts the record back to its defaults. It zeroes
 * the whole record, restores the three process-long objects, sets the window, logical and output
 * sizes, the 60-per-second tick rate and story mode, installs the game gear's handlers and seeds
 * rand.
 */
#include "engine/EngineRecord.h"

#include "audio/AudioManager.h"
#include "core/ControlManager.h"
#include "core/EngineServices.h"
#include "core/NamedList.h"
#include "core/OptionsManager.h"
#include "debuglink/SocketManager.h"
#include "engine/Gears.h"
#include "graphics/DisplayManager.h"
#include "graphics/LoadInterrupt.h"
#include "graphics/VeskoFileSystem.h"
#include "graphics/VeskoLumpManager.h"
#include "gui/GUIManager.h"
#include "scripting/DataLibrary.h"
#include "scripting/LuaManager.h"
#include "world/CameraManager.h"
#include "world/EntityManager.h"
#include "world/MapManager.h"
#include "world/TransitionManager.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace
{
EngineRecord gEngine;
}

EngineRecord* GetEngineRecord()
{
    return &gEngine;
}

void InitEngineRecord()
{
    EngineRecord& e = gEngine;
    NamedList* listings = e.fileSystemStack;
    VeskoLumpManager* lumps = e.lumpManager;
    TransitionManager* transitions = e.transitionManager;
    // The path is freed before the memset, which would otherwise lose the only pointer to it. On
    // the first init it is NULL, and free does nothing.
    free(e.programPath);
    // The wipe nulls every manager pointer and flag, so each accessor returns NULL until its
    // manager is assigned again.
    memset(static_cast<void*>(&e), 0, sizeof e);
    // The listing stack, the lump manager and the transition manager live
    // for the whole process; a second init (tests boot the engine more than
    // once) keeps them.
    e.fileSystemStack = listings ? listings : new NamedList(true);
    e.lumpManager = lumps;
    e.transitionManager = transitions;
    e.windowWidth = 800;
    e.windowHeight = 600;
    e.logicalWidth = 240;
    e.logicalHeight = 180;
    e.outputWidth = 800;
    e.outputHeight = 600;
    e.tickRate = 60.0f;
    e.storyMode = true;
    // These are the game gear's handlers; the level-select and title gears' Install functions
    // replace all three.
    e.eventHandler = GameGear_HandleEvent;
    e.tickHandler = GameGear_Timer;
    e.renderHandler = GameGear_Render;
    // Seeded with the current second, so two inits within the same second repeat the sequence.
    srand(static_cast<unsigned>(time(nullptr)));
}

// The record itself, seen through its ScreenRecord base.
ScreenRecord* GetScreenRecord() { return &gEngine; }
NamedList* GetFileSystemStack() { return gEngine.fileSystemStack; }

ALLEGRO_EVENT_QUEUE* GetEventQueue() { return gEngine.eventQueue; }
void RequestQuit() { gEngine.quit = true; }
bool IsStoryMode() { return gEngine.storyMode; }
float GetTickRate() { return gEngine.tickRate; }

void SetTickRate(float rate)
{
    gEngine.tickRate = rate;
    // A zero or negative rate is stored but leaves the timer alone, as does any rate before the
    // timer exists. A rate of 60 gives a timer period of 1/60 second.
    if (gEngine.tickTimer && rate > 0.0f) al_set_timer_speed(gEngine.tickTimer, 1.0 / rate);
}

// Each accessor returns the pointer as stored, which is NULL while its manager does not exist.
LuaManager* GetLuaManager() { return gEngine.luaManager; }
SocketManager* GetSocketManager() { return gEngine.socketManager; }
VeskoLumpManager* GetVeskoLumpManager() { return gEngine.lumpManager; }
EntityManager* GetEntityManager() { return gEngine.entityManager; }
MapManager* GetMapManager() { return gEngine.mapManager; }
AudioManager* GetAudioManager() { return gEngine.audioManager; }
CameraManager* GetCameraManager() { return gEngine.cameraManager; }
DisplayManager* GetDisplayManager() { return gEngine.displayManager; }
ControlManager* GetControlManager() { return gEngine.controlManager; }
OptionsManager* GetOptionsManager() { return gEngine.optionsManager; }
TransitionManager* GetTransitionManager() { return gEngine.transitionManager; }
GUIManager* GetGUIManager() { return gEngine.guiManager; }
DataLibrary* GetDataLibrary() { return gEngine.dataLibrary; }
LoadInterrupt* GetLoadInterrupt() { return gEngine.loadInterrupt; }
