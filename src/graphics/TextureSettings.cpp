/*
 * Holds the process-wide upload state, meaning the default settings, the size limit, the
 * power-of-two switch, the upload hook and the pending tile grid, and resets it. The process reset
 * restores all of these except the pending tiles, which only DiscardPendingTiles or
 * TakePendingTiles clear.
 */
#include "graphics/TextureSettings.h"

#include "core/ProcessReset.h"

#include <GL/gl.h>
#include <cstdlib>

#ifndef GL_CLAMP_TO_BORDER
#define GL_CLAMP_TO_BORDER 0x812D
#endif

namespace
{
const TextureSettings kDefaultSettings = {GL_NEAREST, GL_NEAREST, 0, 0, GL_CLAMP_TO_BORDER, GL_CLAMP_TO_BORDER};
}

TextureSettings gTextureSettings = kDefaultSettings;
int gMaxTextureSize = 1024;
bool gTextureForcePowerOfTwo = false;
TextureUploadHookFunc TextureUploadHook = nullptr;
PendingTiles gPendingTiles = {false, 0, 0, nullptr, 0, 0, 0};

void ResetTextureSettings()
{
    gTextureSettings = kDefaultSettings;
}

namespace
{
const ProcessReset kReset("graphics", "texture settings, size limit, switch and hook", [] {
    ResetTextureSettings();
    gMaxTextureSize = 1024;
    gTextureForcePowerOfTwo = false;
    TextureUploadHook = nullptr;
});
}

void DiscardPendingTiles()
{
    PendingTiles& p = gPendingTiles;
    if (p.tiles)
    {
        for (int i = 0; i < p.columns; i++)
        {
            // Columns left NULL by a failed allocation in CreateTiledTexture have no GL names to
            // delete.
            if (!p.tiles[i]) continue;
            glDeleteTextures(p.rows, p.tiles[i]);
            free(p.tiles[i]);
        }
        free(p.tiles);
    }
    // The state is cleared even when nothing was pending, so a second call does nothing.
    p = PendingTiles{false, 0, 0, nullptr, 0, 0, 0};
}

PendingTiles TakePendingTiles()
{
    PendingTiles taken = gPendingTiles;
    // Clearing here keeps a later DiscardPendingTiles from deleting the names the caller now owns.
    gPendingTiles = PendingTiles{false, 0, 0, nullptr, 0, 0, 0};
    return taken;
}
