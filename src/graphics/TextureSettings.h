#pragma once

// Process-wide texture upload state: the settings every new texture gets,
// the size above which images are split into tiles, the hook that runs after
// every created texture, and the tiles of the last split image.

// Applied to every texture when it is created, in this order.
struct TextureSettings
{
    int minFilter;
    int magFilter;
    int baseLevel;
    int maxLevel;
    int wrapS;
    int wrapT;
};

// The settings in force (GL_NEAREST filters, levels 0, GL_CLAMP_TO_BORDER).
extern TextureSettings gTextureSettings;
// Puts the defaults back (tests change the settings).
void ResetTextureSettings();

// Largest texture side; 1024 until the display reports the GL's own limit.
// Larger images are split into tiles. Tests set it small to force tiling.
extern int gMaxTextureSize;

// Copied from the ForcePowerOfTwo option after "Configuration.lua"; no
// upload consults it.
extern bool gTextureForcePowerOfTwo;

// Called after every texture that CreateTextureEx makes (the loading
// screen redraws itself from here during start-up).
typedef void (*TextureUploadHookFunc)();
extern TextureUploadHookFunc TextureUploadHook;

// The tile grid of the last image split by CreateTiledTexture, held until
// Texture::LoadFromFile takes it over. tiles[column][row] from the top row.
struct PendingTiles
{
    bool pending;
    int columns;
    int rows;
    unsigned** tiles;
    int width;
    int height;
    int tileSize;  // the maximum texture size the grid was cut with
};
extern PendingTiles gPendingTiles;

// Deletes the pending tile textures and clears the pending state.
void DiscardPendingTiles();
// Hands the pending grid over (the caller owns the arrays and the GL names)
// and clears the pending state.
PendingTiles TakePendingTiles();
