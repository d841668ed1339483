#include "audio/AudioManager.h"

bool AudioManager::blockAudio = false;
bool AudioManager::blockMusic = false;
bool AudioManager::blockSound = false;
float AudioManager::musicVolume = 1.0f;
float AudioManager::soundVolume = 1.0f;
