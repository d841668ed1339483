#pragma once

// From now on the loss of the X connection (its server ended, or the link
// broke) ends the game at once: one line on the error stream saying so, and
// exit code 1. Xlib's own way is to call exit from whichever thread noticed,
// and Allegro's event thread and the main thread notice together: two exits
// at once crash or hang in the exit handlers.
void EndGameOnDisplayLoss();
