#include "graphics/TextureSettings.h"

int gMaxTextureSize = 1024;
bool gTextureForcePowerOfTwo = false;
