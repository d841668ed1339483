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
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
std::string gProgram = "/proc/self/exe";
const int kChunk = 256;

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
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}
}

Spread SpreadOf(std::vector<double> values)
{
    Spread spread;
    if (values.empty()) return spread;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    spread.min = values.front();
    spread.max = values.back();
    spread.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return spread;
}

void PrintSpread(const char* name, const Spread& spread, const char* unit, double bound)
{
    printf("%-34s %9.3f / %9.3f / %9.3f %s", name, spread.min, spread.median, spread.max, unit);
    if (bound > 0) printf("   (bound %.3f: %s)", bound, spread.median <= bound ? "met" : "NOT MET");
    printf("\n");
    fflush(stdout);
}

double WallSeconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double ProcessCpuSeconds()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double ThreadCpuSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    size_t length = strlen(field);
    while (std::getline(status, line))
    {
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return strtol(line.c_str() + length + 1, nullptr, 10);
    }
    return -1;
}

void SetProgramPath(const char* argv0)
{
    // Children are started by absolute path, whatever folder they run in.
    char resolved[4096];
    ssize_t n = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
    if (n > 0)
    {
        resolved[n] = 0;
        gProgram = resolved;
    }
    else if (argv0)
        gProgram = argv0;
}

ChildRun RunChild(const std::vector<std::string>& arguments)
{
    ChildRun run;
    int channel[2];
    if (pipe(channel) != 0) return run;
    double start = WallSeconds();
    pid_t child = fork();
    if (child < 0)
    {
        close(channel[0]);
        close(channel[1]);
        return run;
    }
    if (child == 0)
    {
        close(channel[0]);
        std::string fd = std::to_string(channel[1]);
        setenv("PELLU_BENCH_REPORT_FD", fd.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(gProgram.c_str()));
        for (const std::string& word : arguments) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(gProgram.c_str(), argv.data());
        _exit(127);
    }
    close(channel[1]);
    char block[4096];
    bool first = true;
    for (;;)
    {
        ssize_t got = read(channel[0], block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        if (first)
        {
            run.firstReport = WallSeconds() - start;
            first = false;
        }
        run.report.append(block, static_cast<size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    run.ok = !first && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.ok)
        fprintf(stderr, "benchmark: the child %s exited with %d after reporting \"%s\"\n",
                arguments.empty() ? "" : arguments[0].c_str(), WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                run.report.c_str());
    return run;
}

void ReportToParent(const std::string& text)
{
    const char* fd = getenv("PELLU_BENCH_REPORT_FD");
    if (!fd)
    {
        printf("%s", text.c_str());
        fflush(stdout);
        return;
    }
    int out = atoi(fd);
    size_t done = 0;
    while (done < text.size())
    {
        ssize_t n = write(out, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

std::string ArgumentValue(int argc, char** argv, const char* name, const std::string& fallback)
{
    std::string prefix = std::string("--") + name + "=";
    for (int i = 1; i < argc; i++)
        if (strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) return argv[i] + prefix.size();
    return fallback;
}

bool HasArgument(int argc, char** argv, const char* flag)
{
    for (int i = 1; i < argc; i++)
        if (strcmp(argv[i], flag) == 0) return true;
    return false;
}

std::string PreparedGameFolder()
{
    std::string folder = PELLU_BENCH_GAME_DIR;
    struct stat info;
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
    if (path.empty() || keep) return;
    std::string command = "rm -rf " + Quoted(path);
    if (system(command.c_str()) != 0) fprintf(stderr, "benchmark: could not remove %s\n", path.c_str());
}

bool ScratchGame::Make(const std::string& from)
{
    char pattern[] = "/tmp/pellu-bench-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    path = pattern;
    std::string command = "cp -Rs " + Quoted(from) + "/. " + Quoted(path);
    return system(command.c_str()) == 0;
}

bool ScratchGame::Write(const std::string& relative, const std::string& text) const
{
    std::string full = path + "/" + relative;
    if (!MakeFolders(full)) return false;
    unlink(full.c_str());
    FILE* file = fopen(full.c_str(), "wb");
    if (!file) return false;
    bool ok = fwrite(text.data(), 1, text.size(), file) == text.size();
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
    char* absolute = realpath(file.c_str(), nullptr);
    if (!absolute || !MakeFolders(full))
    {
        free(absolute);
        return false;
    }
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
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".vlf") == 0) names.push_back(file.substr(0, file.size() - 4));
    }
    closedir(maps);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> InstallLayoutScripts(const ScratchGame& game)
{
    std::vector<std::string> given;
    std::ifstream placer(PELLU_SOURCE_DIR "/tests/support/LayoutPlacer.lua");
    std::string text((std::istreambuf_iterator<char>(placer)), std::istreambuf_iterator<char>());
    if (text.empty() || !game.Write("Data/Scripts/Layout/Place.lua", text) ||
        !game.Write("Data/Scripts/Layout/Trigger.lua", "LayoutTriggerRuns = (LayoutTriggerRuns or 0) + 1\n") ||
        !game.Write("Data/Scripts/Layout/Draw.lua", ""))
    {
        fprintf(stderr, "benchmark: cannot install the stand-in map scripts\n");
        return given;
    }
    for (const std::string& map : MapNames(game.Path()))
    {
        if (game.Exists("Data/Scripts/Maps/" + map + ".lua") || game.Exists("Data/Scripts/Maps/" + map + "/0Init.lua") ||
            !game.Exists("Data/Scripts/Generated/Layouts/" + map + ".lua"))
            continue;
        game.Write("Data/Scripts/Maps/" + map + ".lua",
                   "LayoutMap = \"" + map + "\"\nLM_ExecuteScript(\"Data/Scripts/Layout/Place.lua\")\n");
        given.push_back(map);
    }
    return given;
}

int GeneratedGroundY(const GeneratedMap& map, int x)
{
    return map.rows * kChunk * 2 / 3 + (x % 300) / 3 + 1;
}

namespace
{
bool SaveLayer(const std::string& path, const GeneratedMap& map, int layer)
{
    int width = map.columns * kChunk, height = map.rows * kChunk;
    al_set_new_bitmap_format(ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE);
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP | ALLEGRO_NO_PREMULTIPLIED_ALPHA);
    ALLEGRO_BITMAP* bitmap = al_create_bitmap(width, height);
    if (!bitmap) return false;
    ALLEGRO_LOCKED_REGION* region = al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
    for (int y = 0; y < height; y++)
    {
        unsigned char* row = static_cast<unsigned char*>(region->data) + static_cast<ptrdiff_t>(y) * region->pitch;
        for (int x = 0; x < width; x++)
        {
            unsigned char* p = row + 4 * x;
            // A line-art-like picture: ground below a saw-tooth line two
            // thirds of the way down, strokes above, a front layer near the
            // top.
            bool ground = y >= GeneratedGroundY(map, x);
            bool stroke = (x * 7 + y * 3) % 97 < 3;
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
    std::string file = "bench-map-" + std::string(map.dxt1 ? "dxt1" : "rgba") + "-" + size + ".vlf";
    struct stat info;
    if (stat(file.c_str(), &info) == 0) return file;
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
    if (!installed) al_uninstall_system();
    std::string command = std::string(PELLU_VLF_TOOL) + " " + Quoted(file) + " --map-back " + layers[0] +
                          " --map-front " + layers[1] + " --map-clip " + layers[2] +
                          (map.dxt1 ? " --map-dxt1" : "") + " >/dev/null";
    if (!ok || system(command.c_str()) != 0)
    {
        fprintf(stderr, "benchmark: could not make %s with vlfmake\n", file.c_str());
        return "";
    }
    return file;
}
