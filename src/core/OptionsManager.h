#pragma once

#include "core/TypedValue.h"

class NamedList;

// The configuration store: named, typed values, 27 of them built in, which
// scripts read, change and extend. Missing numeric options read as -700.
class OptionsManager
{
public:
    static const int kMissing = -700;

    OptionsManager();
    ~OptionsManager();

    OptionsManager(const OptionsManager&) = delete;
    OptionsManager& operator=(const OptionsManager&) = delete;

    void DefineBuiltinOptions();
    void Define(const char* name, void* value, int type);
    TypedValue* Find(const char* name) const;

    int GetInt(const char* name);
    float GetFloat(const char* name);
    bool GetBool(const char* name);
    void SetBool(const char* name, bool value);
    void SetInt(const char* name, int value);
    void SetFloat(const char* name, float value);
    void Undefine(const char* name);
    bool TakeLookupFailed();

    float GetTuningValue(int index) const;
    void SetTuningValue(int index, float value);

    // Start-up, after "Configuration.lua". The ForcePowerOfTwo option is
    // copied into the texture settings by start-up itself.
    void ApplyDebugFlags();
    // The display's figures are handed in: the options know nothing of GL.
    void PrintStatusReport(int auxBuffers, int maxTextureSize);

    // Built-in option storage; each built-in TypedValue points at its field.
    bool fullscreen;
    bool memoryMode;
    bool blockDepthBuffer;
    bool blockStencilBuffer;
    int startWinX;
    int startWinY;
    int winSizeX;
    int winSizeY;
    bool forcePowerOfTwo;
    int musicVolume;
    int soundVolume;
    bool useAntiAliasing;
    bool forceLinearFilter;
    bool noAudioSuppression;
    bool forceDirectAspectRatios;
    bool showFPS;
    bool forceSingleBuffer;
    bool showLuaStartupDebug;
    bool showStdStartupDebug;
    bool showOrbitDebug;
    bool showManagerDebug;
    bool showClassDebug;
    bool showLoadDebug;
    bool showSaveDebug;
    bool showLuaFormulaDebug;
    bool forceAllDebug;
    bool showDepressedJoyKeys;

private:
    TypedValue* FindTyped(const char* name, int type);

    bool lookupFailed;
    NamedList* options;
    float tuningValues[10];
};

OptionsManager* GetOptionsManager();
