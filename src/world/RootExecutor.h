#pragma once

#include "core/RootObject.h"

// A small command object: it stores what to do and does it when Exec is
// called. GUI buttons run them when clicked, the TransitionManager once the
// screen is black. The one that acts on the GUI, GUIExec_ShowHideObject,
// sits with the GUI (gui/GUIExec_ShowHideObject.h).
class RootExecutor : public RootObject
{
public:
    static const int kTypeCode = 20000;

    RootExecutor();
    ~RootExecutor() override;

    virtual void Exec() = 0;
    // Ignores the object and runs Exec.
    virtual void Trigger(RootObject* object);
};

// Loads a map and enters the game gear. A map that does not load leaves the
// gear as it was; chosen in the level select, it goes back there.
class TransExec_AnyToMap : public RootExecutor
{
public:
    static const int kTypeCode = 20001;

    TransExec_AnyToMap();
    ~TransExec_AnyToMap() override;

    void Exec() override;
    void SetMap(const char* name);
    const char* GetMap() const { return mapName; }

private:
    char* mapName;
};

// Shows the level select's list again (its title in story mode) after a map
// chosen there did not load. The level select is the GUI's, a floor above
// the world, which defines this.
void ReturnToLevelSelectAfterFailedLoad();

// Plays a registered sound effect.
class AudioExec_PlaySound : public RootExecutor
{
public:
    AudioExec_PlaySound();
    ~AudioExec_PlaySound() override;

    void Exec() override;
    void SetSound(const char* key);
    const char* GetSound() const { return soundKey; }

private:
    char* soundKey;
};

// Fades the music out over a number of ticks, or stops it at once for 0.
class AudioExec_StopMusic : public RootExecutor
{
public:
    AudioExec_StopMusic();

    void Exec() override;
    void SetFadeTime(int ticks) { fadeTicks = ticks; }
    int GetFadeTime() const { return fadeTicks; }

private:
    int fadeTicks;
};

// Starts a screen transition with its fade speeds and a follow-up executor,
// which it only borrows: whoever made both keeps the follow-up alive.
class TransExec_CauseTransition : public RootExecutor
{
public:
    TransExec_CauseTransition();

    void Exec() override;
    void SetNextExecutor(RootExecutor* executor) { next = executor; }
    void SetSpeeds(float fadeOut, float fadeIn);
    RootExecutor* GetNextExecutor() const { return next; }

private:
    RootExecutor* next;
    float fadeOutSpeed;
    float fadeInSpeed;
};

// NamedList deleter of executors a list owns (a GUI button's owned ones).
void DeleteExecutorNode(void* executor);
