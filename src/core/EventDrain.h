#pragma once

#include <allegro5/allegro.h>

// Empties the queue of the input and timer events that piled up during a
// long step (a map load), one at a time, so that none is replayed
// afterwards. Key releases, mouse-button releases and the window's close
// request stay queued, in their order: dropping them would leave a key or
// button held until it is pressed again, or lose the request to quit. The
// kept events come back through an event source of the drain's own, with
// that source and a new timestamp; their display field reads NULL. Returns
// the number of events dropped.
int DropQueuedEvents(ALLEGRO_EVENT_QUEUE* queue);

// True for the event types the drain keeps.
bool IsKeptThroughDrain(unsigned type);

// Destroys the drain's event source (the process reset); until the next
// drain that keeps an event there is none.
void ResetEventDrain();
bool EventDrainHasSource();
