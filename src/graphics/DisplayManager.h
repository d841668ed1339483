#pragma once

class NamedList;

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
    unsigned currentProgram;

private:
    void BuildModeTable();

    bool backBuffer;
    NamedList* programs;
    NamedList* shaders;
    bool fullscreen;
    int currentModeIndex;
    int modeCount;
    DisplayModeEntry* modes;
    DisplayModeEntry fallbackMode;
};
