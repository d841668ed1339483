#include "support/EngineFixture.h"

#include "core/OptionsManager.h"
#include "engine/EngineRecord.h"
#include "engine/ProcessState.h"
#include "engine/Startup.h"
#include "graphics/DisplayManager.h"

#include <GL/gl.h>
#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>
#include <cstdlib>
#include <dlfcn.h>

namespace
{
// Mesa unloads its software driver when the last context goes, and the leak
// checker then cannot name the module its own leftovers came from, so the
// suppressions cannot match them. Holding the driver loaded keeps it named.
struct PinMesaDriver
{
    PinMesaDriver()
    {
        const char* drivers[] = {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                 "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"};
        for (const char* path : drivers) dlopen(path, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
} gPinMesaDriver;
}

bool EnsureAllegroSystem()
{
    if (al_is_system_installed()) return true;
    if (!al_install_system(ALLEGRO_VERSION_INT, atexit)) return false;
    al_init_image_addon();
    return true;
}

bool HaveDisplay()
{
    const char* display = getenv("DISPLAY");
    return display && *display;
}

void EngineTest::SetUp()
{
    ResetProcessState();
    EngineRecord* e = GetEngineRecord();
    e->optionsManager = new OptionsManager();
    e->optionsManager->DefineBuiltinOptions();
}

void EngineTest::TearDown()
{
    ResetProcessState();
}

void DisplayTest::SetUp()
{
    EngineTest::SetUp();
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(EnsureAllegroSystem());
    ConfigureOptions();
    EngineRecord* e = GetEngineRecord();
    e->displayManager = new DisplayManager();
    ASSERT_FALSE(e->quit) << "the display could not be created";
    ASSERT_NE(e->display, nullptr);
}

void DisplayTest::TearDown()
{
    EngineTest::TearDown();
}

void ReadBackPixel(int x, int y, unsigned char rgba[4])
{
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}
