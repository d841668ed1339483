#pragma once

class AudioPackage;
class NamedList;

// Plays music, sound effects and speech by registered name: one current
// music, changed with fades counted in ticks; sound effects; one speech
// stream. The music and sound volumes scale everything but speech.
class AudioManager
{
public:
    // Opens the sound output unless audio is blocked; when it cannot be
    // opened, audio is blocked for the rest of the run.
    AudioManager();
    ~AudioManager();

    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Both keep the package (owned) under the name and make it the last
    // registered; NULL name or package does nothing.
    void AddMusic(const char* name, AudioPackage* package);
    void AddSound(const char* name, AudioPackage* package);

    void PlayMusic(const char* name);
    void FadeOutMusic(int ticks);
    void StopMusic();
    void PlaySound(const char* name);
    void StopSound(const char* name);
    void StopAllSounds();
    void PauseSound(const char* name);
    // Replaces the speech stream; NULL just stops it.
    void PlaySpeech(const char* path);
    bool DropSpeech();
    void SetSoundFrequencyScale(const char* name, float scale);
    void AdjustMusicVolume(float delta);
    void AdjustSoundVolume(float delta);

    AudioPackage* FindMusic(const char* name) const;
    AudioPackage* FindSound(const char* name) const;
    AudioPackage* GetSpeech() const { return speech; }
    AudioPackage* GetCurrentMusic() const { return currentMusic; }
    AudioPackage* GetLastRegistered() const { return lastRegistered; }

    // Advances the sound output's volume slides; once per tick.
    void Update();

    // A volume factor kept within 0 to 1.
    static float ClampVolume(float volume);

    // Process-wide switches set from the command line (blockAudio also
    // when the output cannot be opened), and the volume factors (0 to 1).
    static bool blockAudio;
    static bool blockMusic;
    static bool blockSound;
    static float musicVolume;
    static float soundVolume;
    // The switches and factors as they stand when the process starts.
    static void ResetProcessValues();

private:
    NamedList* music;
    NamedList* sounds;
    AudioPackage* currentMusic;
    AudioPackage* speech;
    AudioPackage* lastRegistered;
};

AudioManager* GetAudioManager();
