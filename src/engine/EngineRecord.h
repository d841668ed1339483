#pragma once

#include "graphics/ScreenRecord.h"

#include <allegro5/allegro.h>

class NamedList;
class LoadInterrupt;
class LuaManager;
class SocketManager;
class VeskoLumpManager;
class EntityManager;
class MapManager;
class AudioManager;
class CameraManager;
class DisplayManager;
class ControlManager;
class OptionsManager;
class TransitionManager;
class GUIManager;
class Font;
class DataLibrary;
struct LoopState;

typedef void (*GearHandler)(LoopState* state);

// The one static record of engine state. Managers reach each other only
// through it: each manager's accessor (GetEntityManager, GetLuaManager and
// so on) is declared beside the manager's class, on its own floor, so that
// no floor below the engine includes this header; EngineRecord.cpp defines
// them over the record. The screen fields come first, from the
// ScreenRecord that the graphics floor declares for what it draws.
struct EngineRecord : ScreenRecord
{
    ALLEGRO_EVENT_QUEUE* eventQueue;
    ALLEGRO_EVENT currentEvent;
    ALLEGRO_TIMER* tickTimer;
    ALLEGRO_JOYSTICK* joystick;
    LoadInterrupt* loadInterrupt;
    NamedList* fileSystemStack;
    LuaManager* luaManager;
    SocketManager* socketManager;
    VeskoLumpManager* lumpManager;
    EntityManager* entityManager;
    MapManager* mapManager;
    AudioManager* audioManager;
    CameraManager* cameraManager;
    DisplayManager* displayManager;
    ControlManager* controlManager;
    OptionsManager* optionsManager;
    TransitionManager* transitionManager;
    GUIManager* guiManager;
    Font* systemFont;
    DataLibrary* dataLibrary;
    char* programPath;
    bool quit;
    float tickRate;
    float measuredFps;
    bool logFps;
    bool bootJoystick;
    bool storyMode;
    bool connectDebugLink;
    bool startupDebug;
    bool inTick;
    GearHandler eventHandler;
    GearHandler tickHandler;
    GearHandler renderHandler;
};

EngineRecord* GetEngineRecord();
// Every field to its default, the GameGear handlers, and the random seed.
void InitEngineRecord();
