/*
 * Keeps named options as TypedValue records in an owning NamedList; each record holds a type tag
 * and a pointer to storage it does not own, a member field for the built-ins or caller storage for
 * options that scripts add. The typed getters and setters all go through FindTyped. FindTyped sets
 * a sticky lookupFailed flag on a missing name or a type mismatch, and TakeLookupFailed reads and
 * clears that flag, so a caller can check it once after a run of calls. DefineBuiltinOptions must
 * run before any built-in name can be found.
 */
#include "core/OptionsManager.h"

#include "core/ConsoleCommandRegistry.h"
#include "core/NamedList.h"

#include <cstdio>

OptionsManager::OptionsManager()
    : fullscreen(false), memoryMode(false), blockDepthBuffer(false), blockStencilBuffer(false), startWinX(0),
      startWinY(0), winSizeX(800), winSizeY(600), forcePowerOfTwo(false), musicVolume(75), soundVolume(100),
      useAntiAliasing(false), forceLinearFilter(false), noAudioSuppression(false), forceDirectAspectRatios(false),
      showFPS(true), forceSingleBuffer(true), showLuaStartupDebug(false), showStdStartupDebug(false),
      showOrbitDebug(false), showManagerDebug(false), showClassDebug(false), showLoadDebug(false),
      showSaveDebug(false), showLuaFormulaDebug(false), forceAllDebug(false), showDepressedJoyKeys(true),
      lookupFailed(false), options(new NamedList(true)), tuningValues{}
{
    // Only these three tuning slots get start values; the other seven stay 0 from the
    // tuningValues{} initialiser.
    tuningValues[2] = 1.25f;
    tuningValues[3] = 90.0f;
    tuningValues[4] = 25.0f;
    ConsoleCommandRegistry().SetCaseSensitive(false);
}

OptionsManager::~OptionsManager()
{
    // The records are freed; the values they point at are not theirs.
    delete options;
}

void OptionsManager::DefineBuiltinOptions()
{
    Define("Fullscreen", &fullscreen, TV_BOOL);
    Define("MemoryMode", &memoryMode, TV_BOOL);
    Define("BlockDepthBuffer", &blockDepthBuffer, TV_BOOL);
    Define("BlockStencilBuffer", &blockStencilBuffer, TV_BOOL);
    Define("StartWinX", &startWinX, TV_INT);
    Define("StartWinY", &startWinY, TV_INT);
    Define("WinSizeX", &winSizeX, TV_INT);
    Define("WinSizeY", &winSizeY, TV_INT);
    Define("ForcePowerOfTwo", &forcePowerOfTwo, TV_BOOL);
    Define("MusicVolume", &musicVolume, TV_INT);
    Define("SoundVolume", &soundVolume, TV_INT);
    Define("UseAntiAliasing", &useAntiAliasing, TV_BOOL);
    Define("ForceLinearFilter", &forceLinearFilter, TV_BOOL);
    Define("NoAudioSuppression", &noAudioSuppression, TV_BOOL);
    Define("ForceDirectAspectRatios", &forceDirectAspectRatios, TV_BOOL);
    Define("ShowFPS", &showFPS, TV_BOOL);
    Define("ForceSingleBuffer", &forceSingleBuffer, TV_BOOL);
    Define("ShowLuaStartupDebug", &showLuaStartupDebug, TV_BOOL);
    Define("ShowStdStartupDebug", &showStdStartupDebug, TV_BOOL);
    Define("ShowOrbitDebug", &showOrbitDebug, TV_BOOL);
    Define("ShowManagerDebug", &showManagerDebug, TV_BOOL);
    Define("ShowClassDebug", &showClassDebug, TV_BOOL);
    Define("ShowLoadDebug", &showLoadDebug, TV_BOOL);
    Define("ShowSaveDebug", &showSaveDebug, TV_BOOL);
    Define("ShowLuaFormulaDebug", &showLuaFormulaDebug, TV_BOOL);
    Define("ForceAllDebug", &forceAllDebug, TV_BOOL);
    Define("ShowDepressedJoyKeys", &showDepressedJoyKeys, TV_BOOL);
}

// A null name, a null value or the nil type is ignored without setting the failure flag. The
// record is malloc'd and given FreeDeleter, so removing it frees only the record. A name already
// present is not checked for, so a second Define adds a second node.
void OptionsManager::Define(const char* name, void* value, int type)
{
    if (!name || !value || type == TV_NIL) return;
    options->PushBack(name, MakeTypedValue(value, type), FreeDeleter);
}

TypedValue* OptionsManager::Find(const char* name) const
{
    return static_cast<TypedValue*>(options->Find(name));
}

TypedValue* OptionsManager::FindTyped(const char* name, int type)
{
    TypedValue* option = Find(name);
    if (!option || option->type != type)
    {
        lookupFailed = true;
        return nullptr;
    }
    return option;
}

// Example: GetInt("ShowFPS") finds a TV_BOOL record, so it returns kMissing (-700) and sets
// lookupFailed; -700 can also be a stored value, so only the flag tells the two cases apart.
int OptionsManager::GetInt(const char* name)
{
    TypedValue* option = FindTyped(name, TV_INT);
    return option ? *static_cast<int*>(option->value) : kMissing;
}

float OptionsManager::GetFloat(const char* name)
{
    TypedValue* option = FindTyped(name, TV_FLOAT);
    return option ? *static_cast<float*>(option->value) : static_cast<float>(kMissing);
}

// A missing or mistyped option reads as false, the same as a stored false.
bool OptionsManager::GetBool(const char* name)
{
    TypedValue* option = FindTyped(name, TV_BOOL);
    return option ? *static_cast<bool*>(option->value) : false;
}

// Setters write through the record's pointer, so a built-in's member field changes with them; on a
// missing or mistyped name nothing is written.
void OptionsManager::SetBool(const char* name, bool value)
{
    TypedValue* option = FindTyped(name, TV_BOOL);
    if (option) *static_cast<bool*>(option->value) = value;
}

void OptionsManager::SetInt(const char* name, int value)
{
    TypedValue* option = FindTyped(name, TV_INT);
    if (option) *static_cast<int*>(option->value) = value;
}

void OptionsManager::SetFloat(const char* name, float value)
{
    TypedValue* option = FindTyped(name, TV_FLOAT);
    if (option) *static_cast<float*>(option->value) = value;
}

// The owning list frees the removed record through its deleter, and the storage the record pointed
// at is left as it was, so a built-in field just stops being reachable by name. An unknown name
// does nothing and does not set lookupFailed.
void OptionsManager::Undefine(const char* name)
{
    if (!name || options->IndexOfName(name) < 0) return;
    options->RemoveAt(options->IndexOfName(name));
}

bool OptionsManager::TakeLookupFailed()
{
    bool failed = lookupFailed;
    lookupFailed = false;
    return failed;
}

// The range 0 to 9 matches the ten-slot array; out-of-range reads give 0.0f and out-of-range
// writes are dropped.
float OptionsManager::GetTuningValue(int index) const
{
    return index >= 0 && index < 10 ? tuningValues[index] : 0.0f;
}

void OptionsManager::SetTuningValue(int index, float value)
{
    if (index >= 0 && index < 10) tuningValues[index] = value;
}

// Only turns flags on; when forceAllDebug is false, nothing is cleared.
void OptionsManager::ApplyDebugFlags()
{
    if (forceAllDebug)
    {
        showLuaStartupDebug = true;
        showStdStartupDebug = true;
        showOrbitDebug = true;
        showManagerDebug = true;
        showClassDebug = true;
        showSaveDebug = true;
        showLuaFormulaDebug = true;
    }
}

void OptionsManager::PrintStatusReport(int auxBuffers, int maxTextureSize)
{
    fprintf(stderr, "\n== Program Status Report: ==\n");
    fprintf(stderr, " Total auxillary draw buffers: %i\n", auxBuffers);
    fprintf(stderr, " Max texture size: %i\n", maxTextureSize);
    fprintf(stderr, "==     End of Report      ==\n\n");
}
