/*
 * Builds the folders and files the game benchmarks run on. ScratchGame owns a temporary folder
 * under /tmp: Make fills it with symbolic links to a prepared game folder, Write and Link then
 * replace single entries so nothing written reaches the original, and the destructor removes the
 * folder unless Keep was called. InstallLayoutScripts writes map scripts into such a copy, and
 * GeneratedMapFile draws three layer pictures with Allegro and packs them with the vlfmake tool.
 * Shell commands are assembled with Quoted.
 */
#include "BenchSupport.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Side of a map chunk in pixels.
const int kChunk = 256;

// Wraps the text in single quotes for the shell, each quote inside written as '\'' (close, escaped
// quote, reopen): it's becomes 'it'\''s'.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
    {
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

bool MakeFolders(const std::string& path)
{
    // Searching from index 1 keeps the leading slash of an absolute path from giving an empty
    // name. Every folder up to the last slash is made, not the last part itself: "/tmp/x/a/b.lua"
    // makes /tmp, /tmp/x and /tmp/x/a, and folders already there are accepted.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}
}

std::string PreparedGameFolder()
{
    std::string folder = PELLU_BENCH_GAME_DIR;
    struct stat info;
    // The generated Assets.lua is taken as the sign that the game data have been built.
    if (stat((folder + "/Data/Scripts/Generated/Assets.lua").c_str(), &info) != 0)
    {
        fprintf(stderr,
                "benchmark: no game data in %s; build the target bench_gamedata (scripts/bench does)\n",
                folder.c_str());
        return "";
    }
    return folder;
}

ScratchGame::~ScratchGame()
{
    // Nothing to remove when Make never ran or Keep was called.
    if (path.empty() || keep) return;
    std::string command = "rm -rf " + Quoted(path);
    if (system(command.c_str()) != 0) fprintf(stderr, "benchmark: could not remove %s\n", path.c_str());
}

bool ScratchGame::Make(const std::string& from)
{
    char pattern[] = "/tmp/pellu-bench-XXXXXX";
    // mkdtemp replaces the XXXXXX in place with a unique name and makes the folder.
    if (!mkdtemp(pattern)) return false;
    path = pattern;
    // "/." copies the folder's contents, hidden entries included, and -s makes links instead of
    // copies. path is set before the copy, so the destructor removes the folder even when cp
    // fails.
    std::string command = "cp -Rs " + Quoted(from) + "/. " + Quoted(path);
    return system(command.c_str()) == 0;
}

bool ScratchGame::Write(const std::string& relative, const std::string& text) const
{
    std::string full = path + "/" + relative;
    if (!MakeFolders(full)) return false;
    // Removing the link first keeps fopen from writing through it into the original game folder.
    unlink(full.c_str());
    FILE* file = fopen(full.c_str(), "wb");
    if (!file) return false;
    bool ok = fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose is checked too, since errors of buffered writes can show only there.
    return fclose(file) == 0 && ok;
}

bool ScratchGame::Exists(const std::string& relative) const
{
    struct stat info;
    return stat((path + "/" + relative).c_str(), &info) == 0;
}

bool ScratchGame::Link(const std::string& relative, const std::string& file) const
{
    std::string full = path + "/" + relative;
    // An absolute target keeps the link valid whatever folder it is read from; realpath allocates
    // it, hence the free on every path.
    char* absolute = realpath(file.c_str(), nullptr);
    if (!absolute || !MakeFolders(full))
    {
        free(absolute);
        return false;
    }
    // symlink fails on an existing entry, so any old one is removed first.
    unlink(full.c_str());
    bool ok = symlink(absolute, full.c_str()) == 0;
    free(absolute);
    return ok;
}

std::vector<std::string> MapNames(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* maps = opendir((folder + "/Data/Maps").c_str());
    if (!maps) return names;
    while (dirent* entry = readdir(maps))
    {
        std::string file = entry->d_name;
        // Only names longer than the extension and ending in ".vlf" count, with the extension
        // dropped.
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".vlf") == 0) names.push_back(file.substr(0, file.size() - 4));
    }
    closedir(maps);
    // readdir returns entries in no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> InstallLayoutScripts(const ScratchGame& game)
{
    std::vector<std::string> given;
    std::ifstream placer(PELLU_SOURCE_DIR "/tests/support/LayoutPlacer.lua");
    std::string text((std::istreambuf_iterator<char>(placer)), std::istreambuf_iterator<char>());
    // An empty LayoutPlacer.lua, as when it cannot be read, counts as a failure. Trigger.lua
    // counts its runs in a global, and Draw.lua is empty.
    if (text.empty() || !game.Write("Data/Scripts/Layout/Place.lua", text) ||
        !game.Write("Data/Scripts/Layout/Trigger.lua", "LayoutTriggerRuns = (LayoutTriggerRuns or 0) + 1\n") ||
        !game.Write("Data/Scripts/Layout/Draw.lua", ""))
    {
        fprintf(stderr, "benchmark: cannot install the stand-in map scripts\n");
        return given;
    }
    for (const std::string& map : MapNames(game.Path()))
    {
        // Maps with a script of their own, as one file or as a folder with 0Init.lua, and maps
        // with no generated layout table are left alone.
        if (game.Exists("Data/Scripts/Maps/" + map + ".lua") || game.Exists("Data/Scripts/Maps/" + map + "/0Init.lua") ||
            !game.Exists("Data/Scripts/Generated/Layouts/" + map + ".lua"))
            continue;
        // The script names its map in LayoutMap, then runs Place.lua.
        game.Write("Data/Scripts/Maps/" + map + ".lua",
                   "LayoutMap = \"" + map + "\"\nLM_ExecuteScript(\"Data/Scripts/Layout/Place.lua\")\n");
        given.push_back(map);
    }
    return given;
}

int GeneratedGroundY(const GeneratedMap& map, int x)
{
    // Two thirds of the picture height plus a saw tooth that climbs 0 to 99 rows over each 300
    // columns, plus 1: with 4 rows, x = 450 gives 682 + 50 + 1 = 733.
    return map.rows * kChunk * 2 / 3 + (x % 300) / 3 + 1;
}

namespace
{
bool SaveLayer(const std::string& path, const GeneratedMap& map, int layer)
{
    int width = map.columns * kChunk, height = map.rows * kChunk;
    // A memory bitmap whose bytes in memory are red, green, blue, alpha, as the loop below writes
    // them.
    al_set_new_bitmap_format(ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE);
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP | ALLEGRO_NO_PREMULTIPLIED_ALPHA);
    ALLEGRO_BITMAP* bitmap = al_create_bitmap(width, height);
    if (!bitmap) return false;
    ALLEGRO_LOCKED_REGION* region = al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
    for (int y = 0; y < height; y++)
    {
        // Rows are stepped by the lock's pitch, which need not equal 4 times the width.
        unsigned char* row = static_cast<unsigned char*>(region->data) + static_cast<ptrdiff_t>(y) * region->pitch;
        for (int x = 0; x < width; x++)
        {
            unsigned char* p = row + 4 * x;
            // A line-art-like picture: ground below a saw-tooth line two
            // thirds of the way down, strokes above, a front layer near the
            // top.
            bool ground = y >= GeneratedGroundY(map, x);
            // Thin diagonal stripes: 3 of every 97 values of 7x + 3y.
            bool stroke = (x * 7 + y * 3) % 97 < 3;
            // Layer 0 (back) is opaque, with red and green wrapping every 256 pixels and blue
            // darker in the ground; layer 1 (front) has dark strokes, opaque only in the top 300
            // rows; layer 2 (collision) is opaque, black on ground and strokes, white elsewhere.
            if (layer == 0)
            {
                p[0] = static_cast<unsigned char>(x);
                p[1] = static_cast<unsigned char>(y);
                p[2] = ground ? 60 : 200;
                p[3] = 255;
            }
            else if (layer == 1)
            {
                p[0] = p[1] = p[2] = 20;
                p[3] = (stroke && y < 300) ? 255 : 0;
            }
            else
            {
                p[0] = p[1] = p[2] = (ground || stroke) ? 0 : 255;
                p[3] = 255;
            }
        }
    }
    al_unlock_bitmap(bitmap);
    bool ok = al_save_bitmap(path.c_str(), bitmap);
    al_destroy_bitmap(bitmap);
    return ok;
}
}

std::string GeneratedMapFile(const GeneratedMap& map)
{
    std::string size = std::to_string(map.columns) + "x" + std::to_string(map.rows);
    // The name holds the format and the size, e.g. "bench-map-rgba-32x4.vlf" for the defaults; a
    // file already there is returned without being made again.
    std::string file = "bench-map-" + std::string(map.dxt1 ? "dxt1" : "rgba") + "-" + size + ".vlf";
    struct stat info;
    if (stat(file.c_str(), &info) == 0) return file;
    // The layer pictures depend only on the size, so both formats share them, and pictures already
    // there are kept.
    std::string layers[3] = {"bench-back-" + size + ".png", "bench-front-" + size + ".png",
                             "bench-clip-" + size + ".png"};
    // Allegro only for the pictures: a game started later installs it again.
    bool installed = al_is_system_installed();
    if (!installed && (!al_install_system(ALLEGRO_VERSION_INT, nullptr) || !al_init_image_addon())) return "";
    bool ok = true;
    for (int i = 0; i < 3 && ok; i++)
    {
        if (stat(layers[i].c_str(), &info) != 0) ok = SaveLayer(layers[i], map, i);
    }
    // Allegro is uninstalled only when this function installed it.
    if (!installed) al_uninstall_system();
    std::string command = std::string(PELLU_VLF_TOOL) + " " + Quoted(file) + " --map-back " + layers[0] +
                          " --map-front " + layers[1] + " --map-clip " + layers[2] +
                          (map.dxt1 ? " --map-dxt1" : "") + " >/dev/null";
    // Fails when any layer picture could not be saved or vlfmake exits with a non-zero status.
    if (!ok || system(command.c_str()) != 0)
    {
        fprintf(stderr, "benchmark: could not make %s with vlfmake\n", file.c_str());
        return "";
    }
    return file;
}
