/*
 * Writes a FrameScene to a folder and reads it back. The textures go through WriteTextures and
 * ReadTextures into textures.bin. Everything else goes into scene.txt as text: a "viewport" line,
 * a "logical" line, then for each frame a "frame" line followed by its "quad" lines in drawing
 * order. Reading rebuilds frames in that order, so each quad joins the last "frame" line above it.
 */
#include "FrameScene.h"

#include <cstdio>
#include <fstream>
#include <sstream>

bool WriteScene(const std::string& folder, const FrameScene& scene)
{
    if (!WriteTextures(folder + "/textures.bin", scene.textures)) return false;
    FILE* file = fopen((folder + "/scene.txt").c_str(), "w");
    if (!file) return false;
    fprintf(file, "viewport %d %d %d %d\nlogical %d %d\n", scene.viewport[0], scene.viewport[1], scene.viewport[2],
            scene.viewport[3], scene.logicalWidth, scene.logicalHeight);
    for (const std::vector<SceneQuad>& frame : scene.frames)
    {
        fprintf(file, "frame\n");
        for (const SceneQuad& q : frame)
            fprintf(file, "quad %d %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %d %d %d\n",
                    q.texture, q.x0, q.y0, q.x1, q.y1, q.z, q.s0, q.s1, q.tTop, q.tBottom, q.colour[0], q.colour[1],
                    q.colour[2], q.colour[3], q.blend ? 1 : 0, q.alphaTest ? 1 : 0, q.depthTest ? 1 : 0);
    }
    return fclose(file) == 0;
}

bool ReadScene(const std::string& folder, FrameScene* scene)
{
    *scene = FrameScene();
    if (!ReadTextures(folder + "/textures.bin", &scene->textures)) return false;
    std::ifstream file(folder + "/scene.txt");
    std::string line;
    while (std::getline(file, line))
    {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "viewport")
        {
            words >> scene->viewport[0] >> scene->viewport[1] >> scene->viewport[2] >> scene->viewport[3];
        }
        else if (word == "logical")
        {
            words >> scene->logicalWidth >> scene->logicalHeight;
        }
        else if (word == "frame")
        {
            scene->frames.emplace_back();
        }
        else if (word == "quad")
        {
            // A quad before any "frame" line has no frame to join, so the read fails.
            if (scene->frames.empty()) return false;
            SceneQuad q;
            int blend = 1, alphaTest = 1, depthTest = 1;
            words >> q.texture >> q.x0 >> q.y0 >> q.x1 >> q.y1 >> q.z >> q.s0 >> q.s1 >> q.tTop >> q.tBottom >>
                q.colour[0] >> q.colour[1] >> q.colour[2] >> q.colour[3] >> blend >> alphaTest >> depthTest;
            // A short line or a texture index outside the textures just read fails the whole read.
            if (!words || q.texture < 0 || q.texture >= static_cast<int>(scene->textures.size())) return false;
            q.blend = blend != 0;
            q.alphaTest = alphaTest != 0;
            q.depthTest = depthTest != 0;
            scene->frames.back().push_back(q);
        }
    }
    return !scene->frames.empty() && scene->viewport[2] > 0 && scene->viewport[3] > 0;
}
