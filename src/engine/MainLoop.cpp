#include "engine/MainLoop.h"

#include "audio/AudioManager.h"
#include "core/DebugPrint.h"
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "engine/LoopState.h"
#include "platform/StopSignals.h"

#include <cstdio>
#include <cstring>

void ClearLoopState(LoopState* state)
{
    memset(static_cast<void*>(state), 0, sizeof *state);
}

void HandleLoopEvent(LoopState* state, const ALLEGRO_EVENT& event)
{
    EngineRecord* e = GetEngineRecord();
    DebugPushPrintOption("Debug_MainLoop", "[Begin Main Iteration]\n");
    e->currentEvent = event;
    // Volume slides move on with the game's ticks, whichever gear runs.
    if (event.type == ALLEGRO_EVENT_TIMER && event.timer.source == e->tickTimer && e->audioManager)
        e->audioManager->Update();
    if (!e->eventHandler) e->eventHandler = GameGear_HandleEvent;
    e->eventHandler(state);
    DebugPrint("Handled Event\n");
    // Read afresh: a gear installed while handling the event draws this
    // iteration's frame.
    if (!e->renderHandler) e->renderHandler = GameGear_Render;
    e->renderHandler(state);
    DebugPrint("Handled Render\n");
    DebugPopPrint("[Complete Main Iteration]\n");
}

void RunLoopIteration(LoopState* state)
{
    ALLEGRO_EVENT event;
    al_wait_for_event(GetEngineRecord()->eventQueue, &event);
    HandleLoopEvent(state, event);
}

void RunMainLoop(LoopState* state)
{
    DebugPushPrint(false, "[Main Loop]\n");
    EngineRecord* e = GetEngineRecord();
    while (!e->quit)
    {
        RunLoopIteration(state);
        // A stop signal closes the game as the window's close button does.
        // Taken here, after the iteration that may also have closed it, so
        // that no request waits unseen through the shutdown and ends it
        // from outside.
        if (int stop = TakeStopRequest())
        {
            fprintf(stderr, "%s received; the game shuts down.\n", StopSignalName(stop));
            e->quit = true;
        }
    }
    DebugPopPrint("[Main Loop Done]\n");
}
