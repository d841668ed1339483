#pragma once

// Process-wide texture upload state.

// Largest texture side; 1024 until the display reports the GL's own limit.
// Larger images are split into tiles.
extern int gMaxTextureSize;

// Copied from the ForcePowerOfTwo option after "Configuration.lua"; no
// upload consults it.
extern bool gTextureForcePowerOfTwo;
