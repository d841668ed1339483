#include "core/Startup.h"
#include "support/EngineFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"

#include <allegro5/allegro.h>
#include <fstream>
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
    std::string good;
    {
        std::ifstream in(PELLU_SOURCE_DIR "/game/Data/Graphics/Icon.png", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_FALSE(good.empty());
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
        if (name == "whole") dir.Write("Data/Graphics/Icon.png", good);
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
