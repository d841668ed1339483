// Every value that lives beside the engine record goes back to its start
// value with the process reset, so that one process can boot the engine
// again and again. Each subsystem registers its values' resets beside their
// definitions; the reset walks the registry. The rows below change a value
// of every registration and find it back at its start.
#include "actors/PlayerTarrow.h"
#include "actors/Skitterling.h"
#include "actors/Spider.h"
#include "audio/AudioManager.h"
#include "core/ConsoleCommandRegistry.h"
#include "core/DebugPrint.h"
#include "core/EventDrain.h"
#include "core/NamedList.h"
#include "core/ProcessReset.h"
#include "core/TextHelpers.h"
#include "debuglink/VeskoSocket.h"
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "engine/ProcessState.h"
#include "graphics/Font.h"
#include "graphics/GLEntryPoints.h"
#include "graphics/GLEnumerations.h"
#include "graphics/TextureSettings.h"
#include "graphics/VeskoFileSystem.h"
#include "graphics/VeskoLumpManager.h"
#include "graphics/Viewport.h"
#include "gui/GUISDialogueScreen.h"
#include "gui/GUISLevelSelect.h"
#include "platform/AudioDevice.h"
#include "platform/Socket.h"
#include "scripting/DataLibrary.h"
#include "scripting/ScriptHelpers.h"
#include "support/EngineFixture.h"
#include "world/LineartChunk.h"
#include "world/MapBGModule.h"
#include "world/TerrainMover.h"
#include "world/TransitionManager.h"

#include <allegro5/allegro_audio.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// Does nothing; the console-commands row only needs a handler to register.
void NoCommand(const char*)
{
}

// Only its address matters: rows store it in hook slots and GL entry points, then check that the
// reset emptied them.
void NoHook()
{
}

// A device that is never asked for anything.
AudioDevice* const kOtherDevice = reinterpret_cast<AudioDevice*>(0x10);

// value names the registration in failure messages, change moves it off its start value, and
// atStart checks that it is back.
struct Row
{
    const char* value;
    void (*change)();
    bool (*atStart)();
};

// All rows change before a single reset, so one value's reset cannot hide another's. The
// console-commands check registers Cmd again and expects no match for CMD, which shows case
// sensitivity is back on.
const Row kRows[] = {
    // Engine core.
    {"record", [] { GetEngineRecord()->quit = true; GetEngineRecord()->tickRate = 30.0f; },
     [] { return !GetEngineRecord()->quit && GetEngineRecord()->tickRate == 60.0f; }},
    {"lump manager", [] { GetEngineRecord()->lumpManager = new VeskoLumpManager(); },
     [] { return GetEngineRecord()->lumpManager == nullptr; }},
    {"transition manager", [] { GetEngineRecord()->transitionManager = new TransitionManager(); },
     [] { return GetEngineRecord()->transitionManager == nullptr; }},
    {"listing stack",
     [] { GetEngineRecord()->fileSystemStack->PushBack("X", new VeskoFileSystem(), DeleteVeskoFileSystem); },
     [] { return GetEngineRecord()->fileSystemStack->GetCount() == 0; }},
    {"debug print stack", [] { DebugPushPrint(true, "%s", ""); },
     [] { return DebugStackSize() == 0 && DebugDepth() == 0; }},
    {"console commands", [] { RegisterConsoleCommand("Cmd", NoCommand); ConsoleCommandRegistry().SetCaseSensitive(false); },
     [] { return ConsoleCommandRegistry().GetCount() == 0 && !FindConsoleCommand("Cmd") &&
                 (RegisterConsoleCommand("Cmd", NoCommand), !FindConsoleCommand("CMD")); }},
    {"command argument error", [] { CommandArgumentError = true; }, [] { return !CommandArgumentError; }},
    {"event drain source",
     [] {
         // The queue and source are made and destroyed inside the lambda. After this row, only
         // what the drain kept of them can leave EventDrainHasSource true, and the reset has to
         // clear it.
         ALLEGRO_EVENT_QUEUE* queue = al_create_event_queue();
         ALLEGRO_EVENT_SOURCE source;
         al_init_user_event_source(&source);
         al_register_event_source(queue, &source);
         ALLEGRO_EVENT close = {};
         close.type = ALLEGRO_EVENT_DISPLAY_CLOSE;
         al_emit_user_event(&source, &close, nullptr);
         DropQueuedEvents(queue);
         al_destroy_user_event_source(&source);
         al_destroy_event_queue(queue);
     },
     [] { return !EventDrainHasSource(); }},
    {"frame grab hook", [] { FrameGrabHook = NoHook; }, [] { return FrameGrabHook == nullptr; }},
    // Scripting.
    {"silence flag", [] { ScriptSilenceFlag = true; }, [] { return !ScriptSilenceFlag; }},
    {"library teardown flag", [] { LibraryBeingDestroyed = true; }, [] { return !LibraryBeingDestroyed; }},
    // Graphics.
    {"GL enumerations", [] { BuildGLEnumerationTable(); }, [] { return LookupGLEnumeration("GL_REPEAT") == 0; }},
    {"GL entry points", [] { gGL.glUseProgram = reinterpret_cast<PFNGLUSEPROGRAMPROC>(NoHook); },
     [] { return gGL.glUseProgram == nullptr; }},
    {"texture settings", [] { gTextureSettings.magFilter = 0x2601; gTextureSettings.wrapS = 0x2901; },
     [] { return gTextureSettings.magFilter == 0x2600 && gTextureSettings.wrapS == 0x812D; }},
    {"maximum texture size", [] { gMaxTextureSize = 16; }, [] { return gMaxTextureSize == 1024; }},
    {"power-of-two switch", [] { gTextureForcePowerOfTwo = true; }, [] { return !gTextureForcePowerOfTwo; }},
    {"texture upload hook", [] { TextureUploadHook = NoHook; }, [] { return TextureUploadHook == nullptr; }},
    {"viewport", [] { GetViewport() = Viewport{1, 2, 3, 4}; },
     [] { return GetViewport().x == 0 && GetViewport().y == 0 && GetViewport().width == 0 && GetViewport().height == 0; }},
    {"text switches", [] { gFontAtlasBound = gFontForceBracket = gFontSuppressBracket = true; },
     [] { return !gFontAtlasBound && !gFontForceBracket && !gFontSuppressBracket; }},
    {"Allegro's next display", [] { al_set_new_display_flags(ALLEGRO_FULLSCREEN); },
     [] { return al_get_new_display_flags() == 0; }},
    {"Allegro's next bitmap", [] { al_set_new_bitmap_format(ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE); },
     [] { return al_get_new_bitmap_format() == ALLEGRO_PIXEL_FORMAT_ANY_WITH_ALPHA; }},
    // World.
    {"chunk images kept", [] { LineartChunk::defaultKeepImages = false; },
     [] { return LineartChunk::defaultKeepImages; }},
    {"background view transform", [] { gBGStaticView = BGStaticView{2.0f, 0.5f, 100.0f, -20.0f}; },
     [] { return gBGStaticView.scaleX == 1.0f && gBGStaticView.scaleY == 1.0f && gBGStaticView.offsetX == 0.0f &&
                 gBGStaticView.offsetY == 0.0f; }},
    {"movement flags", [] { gMovementFlags = MovementFlags{true, true, true, true, true}; },
     [] {
         return !gMovementFlags.climbSlopes && !gMovementFlags.descendSlopes && !gMovementFlags.allowLedgeWalkOff &&
                !gMovementFlags.landOnOneWayPlatforms && !gMovementFlags.passThroughWalls;
     }},
    // GUI.
    {"level select opened", [] { GUISLevelSelect::openedBefore = true; },
     [] { return !GUISLevelSelect::openedBefore; }},
    {"typing sound clock", [] { gDialogueSoundClock = DialogueSoundClock{nullptr, true, 5.0}; },
     [] {
         // The change left a null clock function, so a missed reset would leave the clock unable
         // to read the time.
         return gDialogueSoundClock.now == WallClockSeconds && !gDialogueSoundClock.started &&
                gDialogueSoundClock.lastPlayed == 0.0;
     }},
    // Player and level actors.
    {"lock traces", [] { PlayerTarrow::traceLockAdds = PlayerTarrow::traceLockRemovals = true; },
     [] { return !PlayerTarrow::traceLockAdds && !PlayerTarrow::traceLockRemovals; }},
    {"bat and diamond switches", [] { Skitterling::batFlag = Spider::diamondFlag = true; },
     [] { return !Skitterling::batFlag && !Spider::diamondFlag; }},
    {"Skitterling colour table", [] { Skitterling::InitPaletteTable(); },
     [] { return !Skitterling::IsPaletteTableReady() && Skitterling::GetPaletteColor(3, 1).g == 0.0f; }},
    // Audio.
    {"audio switches", [] { AudioManager::blockAudio = AudioManager::blockMusic = AudioManager::blockSound = true; },
     [] { return !AudioManager::blockAudio && !AudioManager::blockMusic && !AudioManager::blockSound; }},
    {"audio volumes", [] { AudioManager::musicVolume = AudioManager::soundVolume = 0.0f; },
     [] { return AudioManager::musicVolume == 0.5f && AudioManager::soundVolume == 0.65f; }},
    // Before the next row takes the Allegro device's place. Where no output
    // can be opened there is nothing to close either.
    {"sound output", [] { GetAudioDevice()->Init(-1, 44100, 0, nullptr); }, [] { return !al_is_audio_installed(); }},
    {"audio device", [] { SetAudioDevice(kOtherDevice); }, [] { return GetAudioDevice() != kOtherDevice; }},
    // Debug link.
    {"sockets started", [] { VeskoSocket::socketsStarted = true; }, [] { return !VeskoSocket::socketsStarted; }},
    {"socket error", [] { SocketSetLastError(111); }, [] { return SocketLastError() == 0; }},
};
}

// Each registered reset must have run exactly once more than before, and the registry must keep
// its size. The subsystem names must cover every part of the engine listed at the end.
TEST(ProcessState, TheResetRunsEveryRegisteredResetOnce)
{
    // Allegro must be running, because the reset puts back Allegro's settings for the next display
    // and bitmap.
    ASSERT_TRUE(EnsureAllegroSystem());
    std::vector<int> before;
    std::set<std::string> subsystems;
    for (int i = 0; i < GetProcessResetCount(); i++)
    {
        before.push_back(GetProcessResetEntry(i)->runs);
        subsystems.insert(GetProcessResetEntry(i)->subsystem);
    }
    ResetProcessState();
    ASSERT_EQ(GetProcessResetCount(), static_cast<int>(before.size()));
    for (int i = 0; i < GetProcessResetCount(); i++)
    {
        const ProcessResetEntry* entry = GetProcessResetEntry(i);
        // A failure names the subsystem and the value whose reset did not run exactly once.
        EXPECT_EQ(entry->runs, before[static_cast<size_t>(i)] + 1) << entry->subsystem << ": " << entry->value;
    }
    // Every subsystem that keeps a value beside the record has registered:
    // none of their files was left out of the program.
    EXPECT_EQ(subsystems, std::set<std::string>({"actors", "audio", "core", "debuglink", "engine", "graphics",
                                                 "gui", "scripting", "world"}));
}

// Changes every value in the table, resets once, then checks every value is back at its start.
TEST(ProcessState, TheResetPutsEveryValueBesideTheRecordBack)
{
    ASSERT_TRUE(EnsureAllegroSystem());
    for (const Row& row : kRows) row.change();
    ResetProcessState();
    for (const Row& row : kRows) EXPECT_TRUE(row.atStart()) << row.value;
    // The console-commands check itself registered a command, so a second reset leaves the process
    // at its start for later tests.
    ResetProcessState();
}
