/*
 * Creates the program's single OpenGL display from OptionsManager values and records its size in
 * the ScreenRecord. It also keeps a table of 60 Hz XRGB_8888 display modes and named lists of GL
 * programs and shaders. Shader building follows the order that RegisterShaders uses:
 * CreateProgram, LoadShader for each stage, AttachShader, CompileShaders over all shaders, then
 * LinkProgram. GL names are boxed on the heap so that the NamedLists can hold them with a deleter.
 * A ProcessReset puts Allegro's new-display settings back to their defaults.
 */
#include "graphics/DisplayManager.h"

#include "core/DebugPrint.h"
#include "core/EngineServices.h"
#include "core/NamedList.h"
#include "core/OptionsManager.h"
#include "core/ProcessReset.h"
#include "core/TextHelpers.h"
#include "graphics/GLEntryPoints.h"
#include "graphics/GLEnumerations.h"
#include "graphics/ScreenRecord.h"
#include "graphics/TextFile.h"
#include "graphics/TextureSettings.h"

#include <GL/gl.h>
#include <allegro5/allegro.h>
#include <allegro5/allegro_opengl.h>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace
{
bool OptionBool(OptionsManager* options, const char* name, bool fallback)
{
    // The fallback applies only when there is no OptionsManager at all, never per option; with
    // one, its value is used as given.
    return options ? options->GetBool(name) : fallback;
}

int OptionInt(OptionsManager* options, const char* name, int fallback)
{
    return options ? options->GetInt(name) : fallback;
}

// Entries of the program and shader lists: a heap box around a GL name.
unsigned* BoxName(unsigned name)
{
    unsigned* box = static_cast<unsigned*>(malloc(sizeof(unsigned)));
    *box = name;
    return box;
}

void ProgramDeleter(void* data)
{
    unsigned* box = static_cast<unsigned*>(data);
    if (!box) return;
    // The GL object is deleted only if the entry point was loaded, but the box is freed either
    // way.
    if (gGL.glDeleteProgram) gGL.glDeleteProgram(*box);
    free(box);
}

void ShaderDeleter(void* data)
{
    unsigned* box = static_cast<unsigned*>(data);
    if (!box) return;
    if (gGL.glDeleteShader) gGL.glDeleteShader(*box);
    free(box);
}

// Allegro keeps the settings for the next display, which the constructor
// changes and never puts back.
const ProcessReset kReset("graphics", "Allegro's settings for new displays", [] {
    // Without an installed Allegro system the new-display calls cannot be made, so there is
    // nothing to reset.
    if (!al_is_system_installed()) return;
    al_reset_new_display_options();
    al_set_new_display_flags(0);
    // INT_MAX, INT_MAX is Allegro's value for "no position chosen", which undoes a
    // StartWinX/StartWinY position.
    al_set_new_window_position(INT_MAX, INT_MAX);
});
}

DisplayManager::DisplayManager()
    : currentProgram(0), backBuffer(true), programs(new NamedList(true)), shaders(new NamedList(true)),
      fullscreen(false), currentModeIndex(0), modeCount(0), modes(nullptr), fallbackMode{0, 0, 0, nullptr}
{
    ScreenRecord* screen = GetScreenRecord();
    OptionsManager* options = GetOptionsManager();
    // GetMode returns fallbackMode for any index out of range, so its name is set before anything
    // can ask for it.
    ResetString(&fallbackMode.name, "ERROR");

    BuildModeTable();

    int flags = ALLEGRO_OPENGL;
    if (OptionBool(options, "Fullscreen", false))
    {
        flags |= ALLEGRO_FULLSCREEN_WINDOW;
        fullscreen = true;
    }
    else
    {
        flags |= ALLEGRO_WINDOWED;
    }
    al_set_new_display_flags(flags);
    // ALLEGRO_SUGGEST lets the display be created even when the driver cannot give vsync, depth or
    // stencil.
    al_set_new_display_option(ALLEGRO_VSYNC, 1, ALLEGRO_SUGGEST);
    if (!OptionBool(options, "BlockDepthBuffer", false)) al_set_new_display_option(ALLEGRO_DEPTH_SIZE, 16, ALLEGRO_SUGGEST);
    if (!OptionBool(options, "BlockStencilBuffer", false))
        al_set_new_display_option(ALLEGRO_STENCIL_SIZE, 8, ALLEGRO_SUGGEST);
    int winX = OptionInt(options, "StartWinX", 0);
    int winY = OptionInt(options, "StartWinY", 0);
    // 0 from both options counts as "not set", so a window cannot be placed at exactly 0,0 this
    // way.
    if (winX != 0 || winY != 0) al_set_new_window_position(winX, winY);
    // An ALLEGRO_SINGLE_BUFFER value of 0 asks for a double-buffered display.
    al_set_new_display_option(ALLEGRO_SINGLE_BUFFER, 0, ALLEGRO_SUGGEST);
    // Every frame is drawn into the back buffer and flipped, so the display
    // stays double-buffered whatever this option says; it only announces
    // itself.
    if (OptionBool(options, "ForceSingleBuffer", true)) fprintf(stderr, "Setting single-buffering\n");

    // The requested size. It is replaced by the real size at the end, because a fullscreen window
    // takes the screen's size.
    screen->windowWidth = OptionInt(options, "WinSizeX", 800);
    screen->windowHeight = OptionInt(options, "WinSizeY", 600);

    ALLEGRO_DISPLAY* display = al_create_display(screen->windowWidth, screen->windowHeight);
    if (!display)
    {
        fprintf(stderr, "Display of size %i by %i failed to create.\n", screen->windowWidth, screen->windowHeight);
        fprintf(stderr, "With no display, the program will now exit\n");
        // The constructor returns with screen->display unset, so code after it has to check that
        // pointer, as ToggleFullscreen does.
        RequestQuit();
        return;
    }
    screen->display = display;
    // With no matching mode the index stays 0, which GetMode maps to the first listed mode, or to
    // the ERROR fallback when the table is empty.
    for (int i = 0; i < modeCount; i++)
    {
        if (modes[i].width == screen->windowWidth && modes[i].height == screen->windowHeight)
        {
            currentModeIndex = i;
            break;
        }
    }
    al_set_target_backbuffer(display);
    al_set_window_title(display, "Pellu: Marrowquist");

    SetBaseDrawingState();

    BuildGLEnumerationTable();

    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Read from the live context, so this must come after al_create_display and
    // al_set_target_backbuffer.
    gMaxTextureSize = maxSize;

    // A fullscreen window or the window manager may give a size other than the one requested.
    screen->windowWidth = al_get_display_width(display);
    screen->windowHeight = al_get_display_height(display);
}

void SetBaseDrawingState()
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    // With the alpha test set to greater than 0, fully transparent texels write neither colour nor
    // depth, so they do not hide what is drawn behind them later.
    glAlphaFunc(GL_GREATER, 0.0f);
}

int GetAuxBufferCount()
{
    GLint auxBuffers = 0;
    glGetIntegerv(GL_AUX_BUFFERS, &auxBuffers);
    return static_cast<int>(auxBuffers);
}

DisplayManager::~DisplayManager()
{
    delete programs;
    delete shaders;
    // Only the first modeCount entries were given names; the rest of the calloc'd block is zero.
    for (int i = 0; i < modeCount; i++) free(modes[i].name);
    free(modes);
    free(fallbackMode.name);
}

void DisplayManager::BuildModeTable()
{
    int n = al_get_num_display_modes();
    if (n <= 0) return;
    // Sized for every mode Allegro lists, but only modes that pass the filter are packed at the
    // front, so modeCount can end up smaller than n.
    modes = static_cast<DisplayModeEntry*>(calloc(n, sizeof(DisplayModeEntry)));
    for (int i = 0; i < n; i++)
    {
        ALLEGRO_DISPLAY_MODE mode;
        if (!al_get_display_mode(i, &mode)) continue;
        // Only 60 Hz XRGB_8888 modes are kept. For example, 1920 by 1080 at 60 Hz is named
        // "1920x1080x60".
        if (mode.refresh_rate != 60 || mode.format != ALLEGRO_PIXEL_FORMAT_XRGB_8888) continue;
        char name[64];
        snprintf(name, sizeof name, "%ix%ix%i", mode.width, mode.height, mode.refresh_rate);
        DisplayModeEntry& entry = modes[modeCount++];
        entry.width = mode.width;
        entry.height = mode.height;
        entry.refreshRate = mode.refresh_rate;
        entry.name = CopyString(name);
    }
}

void DisplayManager::ToggleDoubleBuffering()
{
    // Only flips the flag that IsBackBufferTarget reports; the display itself is left as it is.
    backBuffer = !backBuffer;
}

void DisplayManager::ToggleFullscreen()
{
    ScreenRecord* screen = GetScreenRecord();
    // The flag flips before the display check, so with no display only IsFullscreen changes.
    fullscreen = !fullscreen;
    if (!screen->display) return;
    al_set_display_flag(screen->display, ALLEGRO_FULLSCREEN_WINDOW, fullscreen);
    screen->windowWidth = al_get_display_width(screen->display);
    screen->windowHeight = al_get_display_height(screen->display);
}

DisplayModeEntry DisplayManager::GetMode(int index) const
{
    // The copy returned still points to a name owned by the manager, so callers must not free it.
    if (index < 0 || index >= modeCount) return fallbackMode;
    return modes[index];
}

DisplayModeEntry DisplayManager::GetCurrentMode(int* indexOut) const
{
    if (indexOut) *indexOut = currentModeIndex;
    return GetMode(currentModeIndex);
}

void DisplayManager::CreateProgram(const char* name)
{
    if (!name || !HaveShaderEntryPoints()) return;
    // ProgramDeleter goes into the list with the box, so that removing the entry deletes the GL
    // program too.
    programs->PushBack(name, BoxName(gGL.glCreateProgram()), ProgramDeleter);
}

void DisplayManager::LoadShader(const char* name, const char* path, bool vertex)
{
    if (!name || !path || !HaveShaderEntryPoints()) return;
    const char* why = nullptr;
    char* source = ReadTextFile(path, &why);
    if (!source)
    {
        // Compiling an empty source would only produce an unusable shader.
        DebugForcePrint("Shader source %s could not be read (%s); shader %s is not built\n", path, why, name);
        return;
    }
    unsigned shader = gGL.glCreateShader(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    shaders->PushBack(name, BoxName(shader), ShaderDeleter);
    // Keyed by the GL name so that CompileShaders can name the file when compilation fails.
    shaderFiles[shader] = path;
    const GLchar* text = source;
    gGL.glShaderSource(shader, 1, &text, nullptr);
    // GL copies the source inside glShaderSource, so the text can be freed before the shader is
    // compiled.
    free(source);
}

void DisplayManager::AttachShader(const char* programName, const char* shaderName)
{
    if (!programName || !shaderName || !HaveShaderEntryPoints()) return;
    unsigned* program = static_cast<unsigned*>(programs->Find(programName));
    unsigned* shader = static_cast<unsigned*>(shaders->Find(shaderName));
    // When either name is unknown, both pointers are printed, at least one of them null, and
    // nothing is attached.
    if (program && shader) gGL.glAttachShader(*program, *shader);
    else fprintf(stderr, "%p %p\n", static_cast<void*>(program), static_cast<void*>(shader));
}

void DisplayManager::CompileShaders()
{
    if (!HaveShaderEntryPoints()) return;
    DebugPushPrint(false, "[DisplayManager] Compiling shaders\n");
    for (int i = 0; i < shaders->GetCount(); i++)
    {
        unsigned shader = *static_cast<unsigned*>(shaders->GetAt(i));
        GLint status = 0;
        gGL.glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
        // Shaders that have already compiled are skipped, so a later call compiles only the
        // shaders added since.
        if (status) continue;
        gGL.glCompileShader(shader);
        gGL.glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
        DebugPrint("Shader %i %s Status: %i\n", static_cast<int>(shader), shaders->GetNameAt(i), status);
        if (!status)
        {
            // The driver's log names neither the shader nor its file.
            auto file = shaderFiles.find(shader);
            fprintf(stderr, "Shader %s from %s did not compile:\n", shaders->GetNameAt(i),
                    file != shaderFiles.end() ? file->second.c_str() : "(no file)");
            PrintShaderInfoLog(shader);
        }
    }
    DebugPopPrint("[DisplayManager] Finished shader compilation\n");
}

void DisplayManager::LinkProgram(const char* name)
{
    if (!name || !HaveShaderEntryPoints()) return;
    unsigned* program = static_cast<unsigned*>(programs->Find(name));
    if (!program) return;
    gGL.glLinkProgram(*program);
    GLint linked = 1;
    gGL.glGetProgramiv(*program, GL_LINK_STATUS, &linked);
    if (!linked) fprintf(stderr, "Shader program %s did not link:\n", name);
    // The log is printed whether or not linking failed, so warnings from a successful link also
    // appear.
    PrintProgramInfoLog(*program);
}

void DisplayManager::PrintShaderInfoLog(unsigned shader)
{
    if (!gGL.glGetShaderiv || !gGL.glGetShaderInfoLog) return;
    GLint length = 0;
    gGL.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) return;
    // One byte more than GL reports, zeroed, so the text is terminated even if the driver's count
    // leaves no room.
    char* log = static_cast<char*>(calloc(length + 1, 1));
    gGL.glGetShaderInfoLog(shader, length, nullptr, log);
    fprintf(stderr, "%s\n", log);
    free(log);
}

void DisplayManager::PrintProgramInfoLog(unsigned program)
{
    if (!gGL.glGetProgramiv || !gGL.glGetProgramInfoLog) return;
    GLint length = 0;
    gGL.glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) return;
    char* log = static_cast<char*>(calloc(length + 1, 1));
    gGL.glGetProgramInfoLog(program, length, nullptr, log);
    fprintf(stderr, "%s\n", log);
    free(log);
}

void DisplayManager::UseProgram(const char* name)
{
    if (!gGL.glUseProgram) return;
    if (!name)
    {
        gGL.glUseProgram(0);
        return;
    }
    // Cleared before the lookup, so an unknown name leaves currentProgram at 0 while GL keeps
    // whatever program was in use.
    currentProgram = 0;
    unsigned* program = static_cast<unsigned*>(programs->Find(name));
    if (!program) return;
    gGL.glUseProgram(*program);
    currentProgram = *program;
}

void DisplayManager::ClearShaders()
{
    // The file map is emptied together with the lists, so a GL name that is later reused cannot
    // report an old file.
    programs->Clear();
    shaders->Clear();
    shaderFiles.clear();
}

void DisplayManager::RegisterShaders()
{
    DebugPushPrint(true, "[GL Shaders] Begin\n");
    if (!HaveShaderEntryPoints())
    {
        DebugForcePrint("OpenGL shader programs are not available; XPaletteSwap is not built\n");
        DebugPopPrint("[GL Shaders] Done\n");
        return;
    }
    DebugPrint("Register PaletteSwap Program\n");
    CreateProgram("XPaletteSwap");
    LoadShader("PaletteSwapVert", "Shaders/PaletteSwap.vert", true);
    LoadShader("PaletteSwapFrag", "Shaders/PaletteSwap.frag", false);
    AttachShader("XPaletteSwap", "PaletteSwapVert");
    AttachShader("XPaletteSwap", "PaletteSwapFrag");
    DebugPrint("Compiling\n");
    // Attaching before compiling is allowed in GL, as long as compiling happens before linking.
    CompileShaders();
    DebugPrint("Linking\n");
    LinkProgram("XPaletteSwap");
    DebugPopPrint("[GL Shaders] Done\n");
}
