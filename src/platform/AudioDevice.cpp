#include "platform/AudioDevice.h"

#include "platform/AllegroAudioDevice.h"

namespace
{
AudioDevice* gInstalled = nullptr;
// Made on first use and never destroyed: its sounds are released by its own
// exit hook.
AllegroAudioDevice* gAllegro = nullptr;
}

AudioDevice* GetAudioDevice()
{
    if (gInstalled) return gInstalled;
    if (!gAllegro) gAllegro = new AllegroAudioDevice();
    return gAllegro;
}

void SetAudioDevice(AudioDevice* device)
{
    gInstalled = device;
}

void ReleaseDefaultAudioDevice()
{
    if (gAllegro) gAllegro->Shutdown();
}
