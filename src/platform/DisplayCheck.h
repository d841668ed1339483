#pragma once

#include <cstddef>

// Whether an X server answers at the display that DISPLAY names (its value,
// NULL when it is not set). False when one does; true when none does, with
// the reason in text as the end of a sentence, naming the display: "DISPLAY
// is not set, ..." or "no X server answered at DISPLAY=:7". Without a server
// Allegro starts and fails only at its first X input driver, whose message
// would send a user to the mouse.
bool DescribeMissingXServer(const char* display, char* text, size_t size);
