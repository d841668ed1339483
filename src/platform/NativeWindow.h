#pragma once

// The product's code name: the title the audio start-up looks a window up
// by, and the text the debug link identifies the game with.
extern const char kProductCodeName[];

// The native window with this exact title, or NULL. There is no lookup of
// other programs' windows on this platform, so it is always NULL.
void* FindNativeWindow(const char* title);
