#include "engine/Startup.h"

#include "actors/CheckpointNPCScript.h"
#include "actors/GoalPostScript.h"
#include "actors/MovingPlatformScript.h"
#include "actors/PlatformScript.h"
#include "actors/PlayerTarrowScript.h"
#include "actors/Skitterling.h"
#include "actors/SkitterlingScript.h"
#include "actors/SpawnPointScript.h"
#include "actors/SpiderScript.h"
#include "actors/TallyScreenAIScript.h"
#include "actors/WarpZoneScript.h"
#include "actors/WaterZoneScript.h"
#include "actors/ZoneTriggerScript.h"
#include "audio/AudioManager.h"
#include "audio/AudioManagerScript.h"
#include "audio/AudioPackage.h"
#include "audio/AudioPackageScript.h"
#include "core/ControlManager.h"
#include "core/DebugPrint.h"
#include "core/OptionsManager.h"
#include "core/TextHelpers.h"
#include "debuglink/SocketManager.h"
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "engine/LoopState.h"
#include "engine/MainLoop.h"
#include "graphics/DataLibraryAssetScript.h"
#include "graphics/DisplayManager.h"
#include "graphics/DisplayManagerScript.h"
#include "graphics/Font.h"
#include "graphics/FontScript.h"
#include "graphics/GLEntryPoints.h"
#include "graphics/LoadInterrupt.h"
#include "graphics/TextureScript.h"
#include "graphics/TextureSettings.h"
#include "graphics/TextureUpload.h"
#include "graphics/VeskoAnimationScript.h"
#include "graphics/VeskoFileSystem.h"
#include "graphics/VeskoFileSystemScript.h"
#include "graphics/VeskoLumpManager.h"
#include "graphics/VeskoLumpManagerScript.h"
#include "gui/GUIManager.h"
#include "gui/GUIManagerScript.h"
#include "gui/GUISFlightMeterScript.h"
#include "platform/DisplayCheck.h"
#include "platform/DisplayLoss.h"
#include "platform/StopSignals.h"
#include "scripting/ControlManagerScript.h"
#include "scripting/DataLibrary.h"
#include "scripting/DataLibraryScript.h"
#include "scripting/DebugScript.h"
#include "scripting/LuaManager.h"
#include "scripting/OptionsManagerScript.h"
#include "world/CameraManager.h"
#include "world/CameraManagerScript.h"
#include "world/CameraScript.h"
#include "world/DialogueActionScript.h"
#include "world/EntityManager.h"
#include "world/EntityManagerScript.h"
#include "world/EventSequencerScript.h"
#include "world/ManualExecuteScript.h"
#include "world/MapManager.h"
#include "world/MapManagerScript.h"
#include "world/RootEntityScript.h"
#include "world/TransitionManager.h"
#include "world/TransitionManagerScript.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// What failed during start-up, for the message main prints before exiting.
const char* gBootFailure = nullptr;

bool Fail(const char* what)
{
    gBootFailure = what;
    return false;
}

// Allegro starts without an X server and fails only at its X input
// drivers; then the display is what failed, and the message names it.
bool FailInput(const char* what)
{
    static char missingServer[256];
    if (DescribeMissingXServer(getenv("DISPLAY"), missingServer, sizeof missingServer))
        return Fail(missingServer);
    return Fail(what);
}

template <typename T> void DestroyManager(T*& field)
{
    delete field;
    field = nullptr;
}

// The frame rate draws with the system font through the engine record; a
// script that purges it from the library leaves the record without it.
void ForgetSystemFont(const void* object, void*)
{
    EngineRecord* e = GetEngineRecord();
    if (e->systemFont == object) e->systemFont = nullptr;
}

void LoadSystemFont()
{
    EngineRecord* e = GetEngineRecord();
    Font* font = new Font();
    font->LoadTrueType("Data/ZizurOvoro.ttf", 0, 0);
    DebugPrint("Loading system fonts.\n");
    if (e->dataLibrary)
    {
        e->dataLibrary->AddPath("Root/Fonts/All/All/");
        if (StoreInLibrary(e->dataLibrary, "Root/Fonts/All/All/SystemFont", font, DeleteFont))
        {
            e->systemFont = font;
            AddForgetListener(ForgetSystemFont, nullptr);
            return;
        }
    }
    // Only the library can own the font; without it there is no system font.
    delete font;
}
}

namespace
{
// Points the error stream at a new file (emptied first). The file is opened
// before the stream is touched, so a failure leaves the stream as it was
// rather than closed, where the next file opened would take its place. The
// stream stays the unbuffered one on descriptor 2, so every line reaches the
// file as it is written.
void RedirectErrorStream(const char* path)
{
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
    {
        fprintf(stderr, "Cannot redirect the error stream to %s: %s\n", path, strerror(errno));
        return;
    }
    fflush(stderr);
    if (fd != STDERR_FILENO)
    {
        if (dup2(fd, STDERR_FILENO) < 0)
            fprintf(stderr, "Cannot redirect the error stream to %s: %s\n", path, strerror(errno));
        close(fd);
    }
}
}

void ParseCommandLine(int argc, char** argv)
{
    if (argc <= 0 || !argv) return;
    EngineRecord* e = GetEngineRecord();
    ResetString(&e->programPath, argv[0]);
    for (int i = 1; i < argc; i++)
    {
        const char* arg = argv[i];
        if (!arg) continue;
        if (strcmp(arg, "-startupdebug") == 0) e->startupDebug = true;
        if (strcmp(arg, "-redirect") == 0 && i + 1 < argc)
        {
            // The file name is still examined as a switch in its own turn.
            RedirectErrorStream(argv[i + 1]);
        }
        if (strcmp(arg, "-blockaudio") == 0) AudioManager::blockAudio = true;
        if (strcmp(arg, "-blockmusic") == 0) AudioManager::blockMusic = true;
        if (strcmp(arg, "-blocksound") == 0) AudioManager::blockSound = true;
        if (strcmp(arg, "-bootjoystick") == 0) e->bootJoystick = true;
        if (strcmp(arg, "-veskobeats") == 0) e->connectDebugLink = true;
        if (strcmp(arg, "-logfps") == 0) e->logFps = true;
        if (strcmp(arg, "-levelselect") == 0) e->storyMode = false;
    }
}

bool BootAllegro()
{
    EngineRecord* e = GetEngineRecord();
    e->quit = true;
    DebugPushPrint(e->startupDebug, "[Initializing Allegro]\n");
    // Before Allegro opens its X connection and starts the thread that
    // reads from it.
    EndGameOnDisplayLoss();
    // Request the installed library's own version; the 5.2 series refuses
    // a request for an older one.
    if (!al_install_system(ALLEGRO_VERSION_INT, atexit)) return Fail("Allegro could not be started");
    al_init_font_addon();
    al_init_image_addon();
    DebugPrint("Booted Addons\n");
    if (!al_install_keyboard()) return FailInput("the keyboard could not be installed");
    DebugPrint("Booted Keyboard\n");
    if (!al_install_mouse()) return FailInput("the mouse could not be installed");
    DebugPrint("Booted Mouse\n");
    if (!al_install_joystick()) return Fail("the joystick subsystem could not be installed");
    DebugPrint("Booted Joystick\n");
    e->eventQueue = al_create_event_queue();
    if (!e->eventQueue) return Fail("the event queue could not be created");
    DebugPrint("Booted Event Queue\n");
    e->tickTimer = al_create_timer(1.0 / e->tickRate);
    if (!e->tickTimer) return Fail("the tick timer could not be created");
    DebugPrint("Booted Timer with FPS %f\n", e->tickRate);
    e->quit = false;
    DebugPopPrint("[Allegro] Finished init\n");
    return true;
}

bool BootManagers()
{
    EngineRecord* e = GetEngineRecord();
    DebugPushPrint(e->startupDebug, "[Begin Manager Boot]\n");

    // Created first of all managers and never destroyed.
    if (!e->lumpManager) e->lumpManager = new VeskoLumpManager();

    e->luaManager = new LuaManager();
    RegisterScriptBindings(e->luaManager->GetLuaState());
    e->luaManager->ExecuteScript("Bootstrap.lua");
    DebugPrint("Lua Manager\n");

    e->luaManager->ExecuteScript("Data/Scripts/SetupFuncs.lua");
    DebugPrint("Lua Defaults\n");

    e->controlManager = new ControlManager();
    e->controlManager->AddDefaultControls();
    DebugPrint("Control Manager\n");

    e->optionsManager = new OptionsManager();
    e->optionsManager->DefineBuiltinOptions();
    RegisterLuaManagerCommands();
    DebugPrint("Options Manager\n");

    // Always from the disk, even when "Bootstrap.lua" switched script
    // loading to a script lump file.
    e->luaManager->SetBypassTarballOnce(true);
    e->luaManager->ExecuteScript("Configuration.lua");
    e->optionsManager->ApplyDebugFlags();
    gTextureForcePowerOfTwo = e->optionsManager->forcePowerOfTwo;
    DebugPrint("Configuration.lua\n");

    e->displayManager = new DisplayManager();
    if (e->quit)
    {
        DebugPopState();
        return Fail("the display could not be created");
    }
    DebugPrint("Display Created\n");

    WrangleGLFunctions();
    e->displayManager->RegisterShaders();
    DebugPrint("Wrangle completed\n");

    e->loadInterrupt = new LoadInterrupt();
    e->loadInterrupt->Boot();
    e->loadInterrupt->Begin(77);
    DebugPrint("Created LoadInterrupt\n");

    e->dataLibrary = new DataLibrary();
    LoadInterruptHook();
    DebugPrint("Created DataLibrary\n");

    e->audioManager = new AudioManager();

    e->cameraManager = new CameraManager();

    e->entityManager = new EntityManager();
    e->entityManager->InitSpecialLists();

    e->mapManager = new MapManager();

    e->socketManager = new SocketManager();

    // It lives until the process ends; one left by an earlier boot in the
    // same process (tests boot again and again) gives way to a fresh one.
    delete e->transitionManager;
    e->transitionManager = new TransitionManager();
    LoadInterruptHook();
    DebugPrint("Created misc Managers\n");

    e->guiManager = new GUIManager();
    DebugPrint("Created GUI\n");

    DebugPopPrint("[Complete Manager Boot]\n");
    return true;
}

void RegisterScriptBindings(lua_State* state)
{
    RegisterRootEntityScriptFunctions(state);
    RegisterCameraScriptFunctions(state);
    RegisterCheckpointNPCScriptFunctions(state);
    RegisterGoalPostScriptFunctions(state);
    RegisterMovingPlatformScriptFunctions(state);
    RegisterSkitterlingScriptFunctions(state);
    RegisterPlatformScriptFunctions(state);
    RegisterSpiderScriptFunctions(state);
    RegisterTallyScreenAIScriptFunctions(state);
    RegisterZoneTriggerScriptFunctions(state);
    RegisterSpawnPointScriptFunctions(state);
    RegisterWarpZoneScriptFunctions(state);
    RegisterWaterZoneScriptFunctions(state);
    RegisterDialogueActionScriptFunctions(state);
    RegisterManualExecuteScriptFunctions(state);
    RegisterTextureScriptFunctions(state);
    RegisterFontScriptFunctions(state);
    RegisterFileSystemScriptFunctions(state);
    RegisterVeskoAnimationScriptFunctions(state);
    RegisterSequencerScriptFunctions(state);
    RegisterGUIScriptFunctions(state);
    RegisterGUISFlightMeterScriptFunctions(state);
    RegisterDataLibraryScriptFunctions(state);
    RegisterDataLibraryAssetScriptFunctions(state);
    RegisterAudioManagerScriptFunctions(state);
    RegisterAudioPackageScriptFunctions(state);
    RegisterCameraManagerScriptFunctions(state);
    RegisterControlManagerScriptFunctions(state);
    RegisterDebugScriptFunctions(state);
    RegisterDisplayManagerScriptFunctions(state);
    RegisterEntityManagerScriptFunctions(state);
    RegisterMapManagerScriptFunctions(state);
    RegisterLumpFileScriptFunctions(state);
    RegisterTransitionManagerScriptFunctions(state);
    RegisterOptionsManagerScriptFunctions(state);
    RegisterPlayerScriptFunctions(state);
}

void RegisterEventSources()
{
    EngineRecord* e = GetEngineRecord();
    if (e->display) al_register_event_source(e->eventQueue, al_get_display_event_source(e->display));
    al_register_event_source(e->eventQueue, al_get_timer_event_source(e->tickTimer));
    al_register_event_source(e->eventQueue, al_get_keyboard_event_source());
    al_register_event_source(e->eventQueue, al_get_mouse_event_source());
    al_register_event_source(e->eventQueue, al_get_joystick_event_source());
}

void LoadResources()
{
    DebugPushPrintOption("Debug_LoadResources", "[Loading Resources]\n");
    if (LuaManager* lua = GetLuaManager()) lua->ExecuteScript("Data/Scripts/Startup.lua");
    DebugPopPrint("[Done Loading Resources]\n");
}

void PostProcess()
{
    EngineRecord* e = GetEngineRecord();
    DebugPushPrint(true, "[Post Process] Begin.\n");

    DebugPrint("Loading tray icon.\n");
    // The icon stays loaded for the life of the process.
    const char* const iconPath = "Data/Graphics/Icon.png";
    PictureCheck check;
    ALLEGRO_BITMAP* icon = CheckPictureFile(iconPath, &check) ? al_load_bitmap(iconPath) : nullptr;
    if (icon && !PictureFits(al_get_bitmap_width(icon), al_get_bitmap_height(icon), &check))
    {
        al_destroy_bitmap(icon);
        icon = nullptr;
    }
    if (icon && e->display) al_set_display_icon(e->display, icon);
    else if (!icon && check.missing)
        fprintf(stderr, "Error, %s not found, cannot set the Tray Icon.\n", iconPath);
    else if (!icon && check.reason[0])
        fprintf(stderr, "Error, %s could not be read (%s), cannot set the Tray Icon.\n", iconPath, check.reason);
    else if (!icon)
        fprintf(stderr, "Error, %s could not be read as an image, cannot set the Tray Icon.\n", iconPath);

    LoadInterruptHook();

    DebugPrint("Booting freetype.\n");
    BootFreeType();

    LoadSystemFont();

    DebugPrint("Constructing default UI objects.\n");
    if (e->guiManager) e->guiManager->CreateStandardScreens();

    DebugPrint("Printing OptionsManager's report.\n");
    if (e->optionsManager) e->optionsManager->PrintStatusReport(GetAuxBufferCount(), gMaxTextureSize);

    if (e->optionsManager)
    {
        // Scripts can set the options to anything; the factors stay within 0 to 1.
        AudioManager::musicVolume = AudioManager::ClampVolume(e->optionsManager->musicVolume / 100.0f);
        AudioManager::soundVolume = AudioManager::ClampVolume(e->optionsManager->soundVolume / 100.0f);
    }

    DebugPrint("Booting Joystick.\n");
    DebugPushPrintOption("Debug_ExtensiveJoystick", "[Joystick Post] Begin\n");
    e->joystick = al_get_num_joysticks() > 0 ? al_get_joystick(0) : nullptr;
    DebugPrint("Joystick address is %p\n", static_cast<void*>(e->joystick));
    DebugPopPrint("[Joystick Post] Complete\n");

    DebugPrint("Printing LoadInterrupt report.\n");
    if (e->loadInterrupt) e->loadInterrupt->PrintSummary();

    DebugPrint("Shifting gears.\n");
    LevelSelectGear_Install();

    if (e->connectDebugLink)
    {
        e->connectDebugLink = false;
        if (e->socketManager) e->socketManager->ConnectToVeskoBeats();
    }

    DebugPopPrint("[Post Process] Completed\n");

    Skitterling::InitPaletteTable();
}

void CleanUp()
{
    // Each field is cleared as its manager goes, so that nothing destroyed
    // later can reach a manager that is already gone.
    EngineRecord* e = GetEngineRecord();
    DestroyManager(e->loadInterrupt);
    DestroyManager(e->entityManager);
    DestroyManager(e->luaManager);
    DestroyManager(e->socketManager);
    DestroyManager(e->cameraManager);
    DestroyManager(e->displayManager);
    DestroyManager(e->controlManager);
    DestroyManager(e->optionsManager);
    DestroyManager(e->audioManager);
    DestroyManager(e->mapManager);
    DestroyManager(e->guiManager);
    DestroyManager(e->dataLibrary);
    // The library owned the system font.
    e->systemFont = nullptr;
    RemoveForgetListener(ForgetSystemFont, nullptr);
    if (e->tickTimer) al_destroy_timer(e->tickTimer);
    e->tickTimer = nullptr;
    if (e->eventQueue) al_destroy_event_queue(e->eventQueue);
    e->eventQueue = nullptr;
    // The transition manager outlives the display; its pictures go first,
    // while their GL context still stands.
    if (e->transitionManager && e->display) e->transitionManager->ReleasePictures();
    if (e->display) al_destroy_display(e->display);
    e->display = nullptr;
}

bool BootEngine(int argc, char** argv)
{
    gBootFailure = nullptr;
    InitEngineRecord();
    ParseCommandLine(argc, argv);
    if (!BootAllegro() || !BootManagers())
    {
        fprintf(stderr, "Start-up failed: %s.\n", gBootFailure ? gBootFailure : "unknown error");
        return false;
    }
    RegisterEventSources();
    LoadResources();
    PostProcess();
    return true;
}

int EngineMain(int argc, char** argv)
{
    CatchStopSignals();
    if (!BootEngine(argc, argv)) return 1;

    LoopState state;
    ClearLoopState(&state);
    EngineRecord* e = GetEngineRecord();
    if (e->quit) return 0;

    al_start_timer(e->tickTimer);
    state.lastFpsTime = al_get_time();
    RunMainLoop(&state);
    CleanUp();
    // Told the way a shell tells a program that the signal ended.
    int stop = StopSignalCaught();
    return stop ? 128 + stop : 0;
}
