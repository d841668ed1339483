#pragma once

#include "TextureSnapshot.h"

#include <string>
#include <vector>

// Frames of the game written down as what they draw: textured quads in
// logical coordinates (the 240 by 180 screen, y downward), each with its
// texture, depth, texture coordinates, colour and the blending, alpha test
// and depth test it is drawn with, in drawing order, and the letterboxed
// viewport they are scaled into. The frame benchmark records the game's
// frames this way; the frame reference draws them without the engine.

struct SceneQuad
{
    int texture = 0;  // index into the scene's textures
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, z = 0;
    float s0 = 0, s1 = 1, tTop = 1, tBottom = 0;
    float colour[4] = {1, 1, 1, 1};
    bool blend = true;
    bool alphaTest = true;
    bool depthTest = true;
};

struct FrameScene
{
    int viewport[4] = {0, 0, 0, 0};  // x, y, width, height in window pixels
    int logicalWidth = 240;
    int logicalHeight = 180;
    std::vector<SnapshotTexture> textures;
    std::vector<std::vector<SceneQuad>> frames;
};

// The scene in a folder: "scene.txt" and the texels in "textures.bin".
bool WriteScene(const std::string& folder, const FrameScene& scene);
bool ReadScene(const std::string& folder, FrameScene* scene);
