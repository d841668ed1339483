// The load reference: a program of Allegro and OpenGL alone, none of the
// engine, that does the least the game must do to show its first frame:
// it starts Allegro, opens a window as the game opens its own, uploads the
// same textures the game holds (read back from the game into a file:
// TextureSnapshot, the pictures and the font atlases, same sizes, formats
// and texels), and shows its first picture as the game shows its first
// splash page: the window cleared, the largest picture drawn over it as one
// quad in the engine's base state (depth test, blending, alpha test), and
// the flip. (Under the software renderer the first textured quad compiles
// the renderer's code for it, which costs time and resident memory; a
// program that only cleared its window would not show that it had loaded
// anything.)
//
//   load_reference --textures=FILE --size=WIDTHxHEIGHT [--hold=SECONDS]
//
// Reports once, after the flip, on the descriptor its parent names (or on
// standard output): "frame RSS HWM" with its resident memory and its peak
// in KiB; the parent times it from before it starts to that report. With
// --hold it stays that long afterwards, for a look at its memory maps.

#include "BareWindow.h"
#include "BenchProcess.h"
#include "TextureSnapshot.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_opengl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::string file = ArgumentValue(argc, argv, "textures", "");
    int width = 0, height = 0;
    if (file.empty() || sscanf(ArgumentValue(argc, argv, "size", "").c_str(), "%dx%d", &width, &height) != 2)
    {
        fprintf(stderr, "load_reference: give --textures=FILE and --size=WIDTHxHEIGHT\n");
        return 2;
    }
    if (!OpenBareWindow(width, height)) return 1;
    std::vector<unsigned> names;
    unsigned largest = 0;
    long long largestArea = -1;
    {
        // The texels are the GL's once uploaded, as the game's are.
        std::vector<SnapshotTexture> textures;
        if (!ReadTextures(file, &textures))
        {
            fprintf(stderr, "load_reference: cannot read %s\n", file.c_str());
            return 1;
        }
        if (!UploadTextures("load_reference", textures, &names)) return 1;
        // Shown first: the largest picture.
        for (size_t i = 0; i < textures.size(); i++)
        {
            long long area = static_cast<long long>(textures[i].width) * textures[i].height;
            if (!textures[i].compressed && area > largestArea)
            {
                largestArea = area;
                largest = names[i];
            }
        }
    }
    DrawPictureFrame(largest, width, height);
    ReportToParent("frame " + std::to_string(StatusKiB("VmRSS")) + " " + std::to_string(StatusKiB("VmHWM")) + "\n");
    al_rest(atof(ArgumentValue(argc, argv, "hold", "0").c_str()));
    return 0;
}
