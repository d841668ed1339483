#pragma once

#include "core/EngineServices.h"

#include <allegro5/allegro.h>

struct LoopState;

// A gear is three handlers held in the engine record. The event handler of
// every gear is GameGear_HandleEvent. GameGear_Install and
// LevelSelectGear_Install, which the floors below call, are declared with
// the engine's other services in core/EngineServices.h.
void GameGear_HandleEvent(LoopState* state);
void GameGear_Timer(LoopState* state);
void GameGear_Render(LoopState* state);

void LevelSelectGear_HandleEvent(LoopState* state);
void LevelSelectGear_Timer(LoopState* state);
void LevelSelectGear_Render(LoopState* state);

void TitleGear_HandleEvent(LoopState* state);
void TitleGear_Timer(LoopState* state);
void TitleGear_Render(LoopState* state);
void TitleGear_Install();

// The frame-rate counter at the end of every drawn frame, on Allegro's clock.
void UpdateFPSCounter(LoopState* state);
// The same with the current time given, so that the one-second window can
// be tried exactly.
void UpdateFPSCounterAt(LoopState* state, double now);

// Called by every gear's frame just before the buffer flip, while the back
// buffer still holds the finished frame (the front buffer cannot be read
// back here). NULL when nothing wants the frame.
typedef void (*FrameGrabHookFunc)();
extern FrameGrabHookFunc FrameGrabHook;

// Where the event handler reads the keyboard and mouse states on input
// events: Allegro's own, unless another source is installed (the whole-game
// test fixture installs its own, so that the keys it presses read as held).
// NULL puts Allegro's back.
typedef void (*KeyboardStateReader)(ALLEGRO_KEYBOARD_STATE* state);
typedef void (*MouseStateReader)(ALLEGRO_MOUSE_STATE* state);
void SetInputStateReaders(KeyboardStateReader keyboard, MouseStateReader mouse);
