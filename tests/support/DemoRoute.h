#pragma once

// The demo game played by scripted input (support/Playthrough.h), shared by
// the whole-game tests and the soak run. Each level's script starts as the
// level does ("until playing") and ends where the next one takes over.
extern const char* const kNewGame;
extern const char* const kTutorial;
extern const char* const kForest1;
extern const char* const kForest2;
extern const char* const kForest3;
extern const char* const kForestBoss;
