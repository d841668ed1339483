#pragma once

#include <map>
#include <string>

class NamedList;

// The GL_AUX_BUFFERS count of the current GL context.
int GetAuxBufferCount();

// The state every drawing starts from: the depth test passing equal
// depths, blending by source alpha, and texels of no alpha left out.
void SetBaseDrawingState();

struct DisplayModeEntry
{
    int width;
    int height;
    int refreshRate;
    char* name;
};

// Opens the one OpenGL window from the options, sets the base GL state and
// owns the GL programs and shaders. On failure it sets the quit flag.
class DisplayManager
{
public:
    DisplayManager();
    ~DisplayManager();

    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;

    bool IsBackBufferTarget() const { return backBuffer; }
    void ToggleDoubleBuffering();
    void ToggleFullscreen();

    bool IsFullscreen() const { return fullscreen; }
    int GetModeCount() const { return modeCount; }
    DisplayModeEntry GetMode(int index) const;
    DisplayModeEntry GetCurrentMode(int* indexOut) const;

    NamedList* GetProgramList() const { return programs; }
    NamedList* GetShaderList() const { return shaders; }

    // GL programs and shaders, by name. A NULL name or path does nothing.
    void CreateProgram(const char* name);
    // A source file that cannot be read is reported and no shader is made.
    void LoadShader(const char* name, const char* path, bool vertex);
    void AttachShader(const char* programName, const char* shaderName);
    void CompileShaders();
    void LinkProgram(const char* name);
    void PrintShaderInfoLog(unsigned shader);
    void PrintProgramInfoLog(unsigned program);
    // NULL stops the program in GL but keeps currentProgram.
    void UseProgram(const char* name);
    void ClearShaders();
    // Builds "XPaletteSwap" from its two shader files.
    void RegisterShaders();

    // The program last made current through UseProgram.
    unsigned currentProgram;

private:
    void BuildModeTable();

    bool backBuffer;
    NamedList* programs;
    NamedList* shaders;
    // The source file of each shader (by GL name), for the failure messages.
    std::map<unsigned, std::string> shaderFiles;
    bool fullscreen;
    int currentModeIndex;
    int modeCount;
    DisplayModeEntry* modes;
    DisplayModeEntry fallbackMode;
};

DisplayManager* GetDisplayManager();
