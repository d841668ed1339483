#pragma once

#include <allegro5/allegro.h>

struct LoopState;

// One iteration for an event already taken from the queue: the gear's event
// handler, then its render handler. Tests feed events through this.
void HandleLoopEvent(LoopState* state, const ALLEGRO_EVENT& event);

// Waits (blocking) for the next event of the engine's queue and handles it.
void RunLoopIteration(LoopState* state);

// Iterates until the quit flag is set, or a stop signal came (which sets it).
void RunMainLoop(LoopState* state);
