// The frame reference: a program of Allegro and OpenGL alone, none of the
// engine, that draws what the game draws in its frames of a level, as the
// frame benchmark recorded them (FrameScene): the same pictures at the same
// sizes, uploaded as the game uploads them, each frame cleared, every quad
// drawn in the game's order into the same letterboxed viewport, each with
// the blending, alpha test and depth test the engine's drawing asks for
// (the base state: depth test less-or-equal, blending by source alpha,
// alpha test above 0), then the copy of the viewport that the game once
// kept before every flip, and the flip.
//
//   frame_reference --scene=FOLDER --size=WIDTHxHEIGHT [--frames=600] [--warmup=120]
//
// The recorded frames are drawn in turn, round and round: a warm-up, then
// the measured frames from the first recorded one on. Reports, on the
// descriptor its parent names (or on standard output), milliseconds a frame
// of CPU (every thread, the renderer's included), of wall time and of this
// thread alone, and the frames measured: "cpu wall own frames".

#include "BareWindow.h"
#include "BenchProcess.h"
#include "FrameScene.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_opengl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace
{
void SetEnabled(GLenum what, bool on)
{
    if (on) glEnable(what);
    else glDisable(what);
}

class Reference
{
public:
    explicit Reference(FrameScene scene) : scene(std::move(scene)) {}

    bool Upload()
    {
        if (!UploadTextures("frame_reference", scene.textures, &names)) return false;
        glGenTextures(1, &copy);
        SetBaseGLState();
        return true;
    }

    void Draw(size_t index)
    {
        const std::vector<SceneQuad>& frame = scene.frames[index % scene.frames.size()];
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, scene.logicalWidth, scene.logicalHeight, 0, 0, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(scene.viewport[0], scene.viewport[1], scene.viewport[2], scene.viewport[3]);
        glClearDepth(1.0);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        for (const SceneQuad& q : frame)
        {
            glBindTexture(GL_TEXTURE_2D, names[static_cast<size_t>(q.texture)]);
            SetEnabled(GL_BLEND, q.blend);
            SetEnabled(GL_ALPHA_TEST, q.alphaTest);
            SetEnabled(GL_DEPTH_TEST, q.depthTest);
            glColor4fv(q.colour);
            glBegin(GL_QUADS);
            glTexCoord2f(q.s0, q.tTop);
            glVertex3f(q.x0, q.y0, q.z);
            glTexCoord2f(q.s1, q.tTop);
            glVertex3f(q.x1, q.y0, q.z);
            glTexCoord2f(q.s1, q.tBottom);
            glVertex3f(q.x1, q.y1, q.z);
            glTexCoord2f(q.s0, q.tBottom);
            glVertex3f(q.x0, q.y1, q.z);
            glEnd();
        }
        // The copy of the finished frame before the flip.
        glReadBuffer(GL_BACK);
        glBindTexture(GL_TEXTURE_2D, copy);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, scene.viewport[0], scene.viewport[1], scene.viewport[2],
                         scene.viewport[3], 0);
        al_flip_display();
    }

private:
    FrameScene scene;
    std::vector<unsigned> names;
    GLuint copy = 0;
};
}

int main(int argc, char** argv)
{
    std::string folder = ArgumentValue(argc, argv, "scene", "");
    int width = 0, height = 0;
    if (folder.empty() || sscanf(ArgumentValue(argc, argv, "size", "").c_str(), "%dx%d", &width, &height) != 2)
    {
        fprintf(stderr, "frame_reference: give --scene=FOLDER and --size=WIDTHxHEIGHT\n");
        return 2;
    }
    int frames = atoi(ArgumentValue(argc, argv, "frames", "600").c_str());
    int warmup = atoi(ArgumentValue(argc, argv, "warmup", "120").c_str());
    FrameScene scene;
    if (!ReadScene(folder, &scene))
    {
        fprintf(stderr, "frame_reference: no scene in %s\n", folder.c_str());
        return 1;
    }
    if (!OpenBareWindow(width, height)) return 1;
    Reference reference(std::move(scene));
    if (!reference.Upload() || frames < 1) return 1;
    for (int i = 0; i < warmup; i++) reference.Draw(static_cast<size_t>(i));
    // Measured from the first recorded frame, as the game's were.
    double cpu = ProcessCpuSeconds(), wall = WallSeconds(), own = ThreadCpuSeconds();
    for (int i = 0; i < frames; i++) reference.Draw(static_cast<size_t>(i));
    cpu = ProcessCpuSeconds() - cpu;
    wall = WallSeconds() - wall;
    own = ThreadCpuSeconds() - own;
    char line[128];
    snprintf(line, sizeof line, "%.6f %.6f %.6f %d\n", 1000 * cpu / frames, 1000 * wall / frames, 1000 * own / frames,
             frames);
    ReportToParent(line);
    return 0;
}
