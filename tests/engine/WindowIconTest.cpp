#include "engine/Startup.h"
#include "support/EngineFixture.h"
#include "support/PngWriter.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>
#include <string>

class WindowIconTest : public EngineTest
{
};

// A missing icon and one that is there but cannot be decoded are told
// apart, each naming the file. (A file cut short reads the same way, but
// Allegro's PNG reader leaks on it.)
TEST_F(WindowIconTest, TheMessageSaysWhyTheIconWasNotSet)
{
    ASSERT_TRUE(EnsureAllegroSystem());
    al_install_joystick();
    const std::string missing = "Error, Data/Graphics/Icon.png not found, cannot set the Tray Icon.\n";
    const std::string damaged =
        "Error, Data/Graphics/Icon.png could not be read as an image, cannot set the Tray Icon.\n";
    const struct
    {
        const char* name;
        const char* bytes;  // NULL: no file
        const std::string* expected;
    } cases[] = {
        {"no file", nullptr, &missing},
        {"not an image", "this is not a picture", &damaged},
        {"whole", nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        TempDir dir;
        dir.Enter();
        std::string name = c.name;
        if (c.bytes) dir.Write("Data/Graphics/Icon.png", c.bytes);
        if (name == "whole")
        {
            dir.Write("Data/Graphics/Folder", "");
            ASSERT_TRUE(WritePng("Data/Graphics/Icon.png", 16, 16, [](int x, int y) {
                return FixturePixel{static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 0, 255};
            }));
        }
        StderrCapture err;
        PostProcess();
        std::string text = err.Text();
        for (const std::string* message : {&missing, &damaged})
        {
            bool wanted = message == c.expected;
            EXPECT_EQ(text.find(*message) != std::string::npos, wanted) << c.name << ":\n" << text;
        }
    }
}
