#pragma once

// Plays music, sound effects and speech by registered name.
class AudioManager
{
public:
    // Process-wide switches set from the command line, and the volume
    // factors (0 to 1) set at the end of start-up.
    static bool blockAudio;
    static bool blockMusic;
    static bool blockSound;
    static float musicVolume;
    static float soundVolume;
};
