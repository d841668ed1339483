#include "platform/AudioDevice.h"

#include "platform/AllegroAudioDevice.h"

namespace
{
AudioDevice* gInstalled = nullptr;
}

AudioDevice* GetAudioDevice()
{
    if (gInstalled) return gInstalled;
    // Never destroyed: its sounds are released by its own exit hook.
    static AllegroAudioDevice* allegro = new AllegroAudioDevice();
    return allegro;
}

void SetAudioDevice(AudioDevice* device)
{
    gInstalled = device;
}
