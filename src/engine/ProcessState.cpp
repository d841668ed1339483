#include "engine/ProcessState.h"

#include "actors/PlayerTarrow.h"
#include "actors/Skitterling.h"
#include "actors/Spider.h"
#include "audio/AudioManager.h"
#include "core/ConsoleCommandRegistry.h"
#include "core/DebugPrint.h"
#include "core/EventDrain.h"
#include "core/NamedList.h"
#include "core/TextHelpers.h"
#include "debuglink/VeskoSocket.h"
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "engine/Startup.h"
#include "graphics/Font.h"
#include "graphics/GLEntryPoints.h"
#include "graphics/GLEnumerations.h"
#include "graphics/TextureSettings.h"
#include "graphics/VeskoLumpManager.h"
#include "graphics/Viewport.h"
#include "gui/GUISDialogueScreen.h"
#include "gui/GUISLevelSelect.h"
#include "platform/AudioDevice.h"
#include "platform/Socket.h"
#include "scripting/DataLibrary.h"
#include "scripting/ScriptHelpers.h"
#include "world/LineartChunk.h"
#include "world/MapBGModule.h"
#include "world/TerrainMover.h"
#include "world/TransitionManager.h"

#include <allegro5/allegro.h>
#include <climits>

void ResetProcessState()
{
    // Tiles still waiting are GL textures: deleted while a context may
    // still be current.
    DiscardPendingTiles();
    CleanUp();

    // Engine core: the record and what the game keeps to the end.
    EngineRecord* e = GetEngineRecord();
    delete e->lumpManager;
    e->lumpManager = nullptr;
    delete e->transitionManager;
    e->transitionManager = nullptr;
    if (e->fileSystemStack) e->fileSystemStack->Clear();
    InitEngineRecord();
    DebugResetStack();
    ClearConsoleCommands();
    CommandArgumentError = false;
    FrameGrabHook = nullptr;
    SetInputStateReaders(nullptr, nullptr);
    ResetEventDrain();
    // Not reset: the object ID counter, whose values are never given out
    // twice in one process.

    // Scripting.
    ScriptSilenceFlag = false;
    LibraryBeingDestroyed = false;

    // Graphics. The FreeType library stays: like Allegro, it is started
    // once per process and holds nothing of a boot.
    FreeGLEnumerationTable();
    gGL = GLEntryPoints{};
    ResetTextureSettings();
    gMaxTextureSize = 1024;
    gTextureForcePowerOfTwo = false;
    TextureUploadHook = nullptr;
    GetViewport() = Viewport{0, 0, 0, 0};
    gFontAtlasBound = false;
    gFontForceBracket = false;
    gFontSuppressBracket = false;

    // World.
    LineartChunk::defaultKeepImages = true;
    ResetBGStaticView();
    gMovementFlags = MovementFlags{false, false, false, false, false};
    PlayerTarrow::traceLockAdds = false;
    PlayerTarrow::traceLockRemovals = false;
    Skitterling::ResetProcessValues();
    Spider::diamondFlag = false;

    // GUI.
    GUISLevelSelect::openedBefore = false;
    ResetDialogueSoundClock();

    // Audio.
    AudioManager::ResetProcessValues();
    SetAudioDevice(nullptr);
    ReleaseDefaultAudioDevice();

    // Debug link.
    VeskoSocket::socketsStarted = false;
    SocketSetLastError(0);

    // Allegro's own settings for the next display and bitmap, which the
    // display and the image loaders change and never put back.
    if (al_is_system_installed())
    {
        al_reset_new_display_options();
        al_set_new_display_flags(0);
        al_set_new_window_position(INT_MAX, INT_MAX);
        al_set_new_bitmap_flags(ALLEGRO_CONVERT_BITMAP);
        al_set_new_bitmap_format(ALLEGRO_PIXEL_FORMAT_ANY_WITH_ALPHA);
    }
}
