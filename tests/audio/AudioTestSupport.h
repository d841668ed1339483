/*
 * Gives audio tests a fixture that resets the engine record and the AudioManager's static switches
 * and volumes, then routes the audio device to the RecordingAudioDevice member. Tests call Boot to
 * create the manager, then AddMusic or AddSound to register packages at the current group volumes.
 * TearDown deletes the manager before unhooking the device.
 */
#pragma once

#include "RecordingAudioDevice.h"
#include "audio/AudioManager.h"
#include "audio/AudioPackage.h"
#include "engine/EngineRecord.h"

#include <gtest/gtest.h>

// The audio manager and packages over a recording device, with the
// process-wide switches and volumes at their defaults.
class AudioOverFake : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitEngineRecord();
        AudioManager::blockAudio = AudioManager::blockMusic = AudioManager::blockSound = false;
        AudioManager::musicVolume = 0.5f;
        AudioManager::soundVolume = 0.65f;
        SetAudioDevice(&device);
    }

    void TearDown() override
    {
        EngineRecord* e = GetEngineRecord();
        delete e->audioManager;
        e->audioManager = nullptr;
        SetAudioDevice(nullptr);
    }

    AudioManager* Boot()
    {
        // The manager is stored on the engine record so that GetAudioManager, used by AddMusic and
        // AddSound, finds it; those helpers therefore need Boot first.
        GetEngineRecord()->audioManager = new AudioManager();
        return GetEngineRecord()->audioManager;
    }

    // Registers as AudioManager_Register does.
    AudioPackage* AddMusic(const char* name, const char* path)
    {
        AudioPackage* package = new AudioPackage();
        package->LoadStream(path);
        package->SetGroupVolume(AudioManager::musicVolume);
        GetAudioManager()->AddMusic(name, package);
        return package;
    }

    AudioPackage* AddSound(const char* name, const char* path)
    {
        AudioPackage* package = new AudioPackage();
        package->LoadSample(path);
        package->SetGroupVolume(AudioManager::soundVolume);
        GetAudioManager()->AddSound(name, package);
        return package;
    }

    RecordingAudioDevice device;
};

typedef std::vector<std::string> Calls;
