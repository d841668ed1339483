#include "core/EventDrain.h"

#include "core/ProcessReset.h"

#include <vector>

namespace
{
// Allegro cannot put an event back into a queue, so the events that must
// survive are emitted again from this source once the queue is empty.
ALLEGRO_EVENT_SOURCE gReplaySource;
bool gReplayReady = false;
}

bool IsKeptThroughDrain(unsigned type)
{
    return type == ALLEGRO_EVENT_KEY_UP || type == ALLEGRO_EVENT_MOUSE_BUTTON_UP ||
           type == ALLEGRO_EVENT_DISPLAY_CLOSE;
}

int DropQueuedEvents(ALLEGRO_EVENT_QUEUE* queue)
{
    if (!queue) return 0;
    std::vector<ALLEGRO_EVENT> kept;
    int dropped = 0;
    ALLEGRO_EVENT event;
    while (al_get_next_event(queue, &event))
    {
        if (IsKeptThroughDrain(event.type))
        {
            kept.push_back(event);
            continue;
        }
        dropped++;
        if (ALLEGRO_EVENT_TYPE_IS_USER(event.type)) al_unref_user_event(&event.user);
    }
    if (kept.empty()) return dropped;
    if (!gReplayReady)
    {
        al_init_user_event_source(&gReplaySource);
        gReplayReady = true;
    }
    // Registering a source twice with one queue does nothing.
    al_register_event_source(queue, &gReplaySource);
    for (ALLEGRO_EVENT& again : kept) al_emit_user_event(&gReplaySource, &again, nullptr);
    return dropped;
}

void ResetEventDrain()
{
    if (gReplayReady) al_destroy_user_event_source(&gReplaySource);
    gReplayReady = false;
}

namespace
{
const ProcessReset kReset("core", "event drain source", ResetEventDrain);
}

bool EventDrainHasSource()
{
    return gReplayReady;
}
