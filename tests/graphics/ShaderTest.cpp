/*
 * Tests shader registration, the palette-swap program, palette data and whole-file text reading,
 * using a live GL display from the DrawTest fixture. RegisterShaders reads its vertex and fragment
 * sources relative to the working directory, so each test's current directory decides what it
 * finds. Its progress and errors go to stderr, which StderrCapture collects for the checks.
 * PaletteSwap drives the program: Apply makes it current before drawing, and EndApply returns to
 * plain drawing. Tests that only handle palette data or files need no GL and use plain TEST.
 */
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "graphics/DisplayManager.h"
#include "graphics/DrawFixture.h"
#include "graphics/GLEntryPoints.h"
#include "graphics/PaletteSwap.h"
#include "graphics/TextFile.h"
#include "graphics/Texture.h"
#include "graphics/TextureUpload.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Builds a Color from 0 to 255 components through the value SetRGB returns; the later checks read
// components back as fractions of 255, so 10 becomes 10 / 255.
Color Rgb(int r, int g, int b)
{
    Color c;
    return c.SetRGB(r, g, b);
}
}

class ShaderTest : public DrawTest
{
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        // Returns before the chdir when the fixture skipped or failed, so the directory never
        // changes without a working display.
        if (IsSkipped() || HasFatalFailure()) return;
        // The shader sources live with the game data.
        ASSERT_EQ(chdir(PELLU_SOURCE_DIR "/game"), 0);
    }
};

TEST_F(ShaderTest, PaletteSwapRecoloursMatchingTexels)
{
    DisplayManager* display = GetDisplayManager();
    {
        StderrCapture capture;
        display->RegisterShaders();
        std::string text = capture.Text();
        EXPECT_NE(text.find("[GL Shaders] Begin\n"), std::string::npos);
        EXPECT_EQ(text.find("could not be read"), std::string::npos);
    }
    // One program, linked from two shaders: the vertex and the fragment source.
    ASSERT_EQ(display->GetProgramList()->GetCount(), 1);
    ASSERT_EQ(display->GetShaderList()->GetCount(), 2);
    GLint linked = 0;
    // A program list entry found by name holds a pointer to the GL program name, hence the cast
    // and dereference.
    gGL.glGetProgramiv(*static_cast<unsigned*>(display->GetProgramList()->Find("XPaletteSwap")), GL_LINK_STATUS,
                       &linked);
    EXPECT_EQ(linked, 1);

    // Red texels become blue; green ones stay.
    const unsigned char texels[] = {255, 0, 0, 255, 0, 255, 0, 255};
    Texture texture;
    texture.InitWithGLTexture(CreateTexture(texels, 2, 1));
    PaletteSwap palette;
    palette.SetColorCount(1);
    // Only source colour 0, red, is mapped; the "Blue" palette replaces it with blue, so the green
    // texel at (11, 10) passes unchanged.
    palette.SetSourceColor(0, Rgb(255, 0, 0));
    palette.AddPalette("Blue");
    palette.SetPaletteColor("Blue", 0, Rgb(0, 0, 255));
    palette.Apply("Blue");
    EXPECT_NE(display->currentProgram, 0u);
    texture.DrawAt(10, 10);
    palette.EndApply();
    // Drawn after EndApply, so the copy at y 20 keeps its original red.
    texture.DrawAt(10, 20);
    EXPECT_TRUE(PixelIs(10, 10, 0, 0, 255));
    EXPECT_TRUE(PixelIs(11, 10, 0, 255, 0));
    EXPECT_TRUE(PixelIs(10, 20, 255, 0, 0));

    // Stopping the program keeps the current program's name.
    unsigned program = display->currentProgram;
    // A null name unbinds the program in GL but leaves currentProgram as it was, while an unknown
    // name sets it to 0.
    display->UseProgram(nullptr);
    EXPECT_EQ(display->currentProgram, program);
    GLint inUse = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &inUse);
    EXPECT_EQ(inUse, 0);
    display->UseProgram("NoSuchProgram");
    EXPECT_EQ(display->currentProgram, 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderTest, MissingSourcesAndEntryPointsAreReported)
{
    // /tmp has no Shaders folder, so both sources fail to read and no shader is registered.
    ASSERT_EQ(chdir("/tmp"), 0);
    DisplayManager* display = GetDisplayManager();
    {
        StderrCapture capture;
        display->RegisterShaders();
        std::string text = capture.Text();
        EXPECT_NE(text.find("Shader source Shaders/PaletteSwap.vert could not be read"), std::string::npos);
        EXPECT_NE(text.find("Shader source Shaders/PaletteSwap.frag could not be read"), std::string::npos);
    }
    EXPECT_EQ(display->GetShaderList()->GetCount(), 0);
    display->ClearShaders();

    // With this entry point cleared, registration stops with the "not available" message.
    // WrangleGLFunctions then fetches the entry points again, which restores glCreateShader for
    // later tests.
    gGL.glCreateShader = nullptr;
    {
        StderrCapture capture;
        display->RegisterShaders();
        EXPECT_NE(capture.Text().find("OpenGL shader programs are not available"), std::string::npos);
    }
    EXPECT_EQ(display->GetProgramList()->GetCount(), 0);

    StderrCapture capture;
    WrangleGLFunctions();
    EXPECT_NE(capture.Text().find("[GL Wrangling] Begin\n"), std::string::npos);
    EXPECT_NE(gGL.glCreateShader, nullptr);
    EXPECT_EQ(FetchGLFunction(nullptr), nullptr);
}

TEST_F(ShaderTest, AShaderThatDoesNotCompileIsNamedWithItsFile)
{
    // The valid vertex source is copied beside a broken fragment source, so only the fragment
    // fails to compile, and the link then fails too.
    char* vertex = ReadTextFile("Shaders/PaletteSwap.vert");
    ASSERT_NE(vertex, nullptr);
    TempDir dir;
    dir.Write("Shaders/PaletteSwap.vert", vertex);
    free(vertex);
    dir.Write("Shaders/PaletteSwap.frag", "this is not a shader\n");
    dir.Enter();
    StderrCapture capture;
    GetDisplayManager()->RegisterShaders();
    std::string text = capture.Text();
    // The heading comes first, then the driver's own log (Mesa's says "error").
    const std::string heading = "Shader PaletteSwapFrag from Shaders/PaletteSwap.frag did not compile:\n";
    size_t at = text.find(heading);
    ASSERT_NE(at, std::string::npos) << text;
    // Between the heading and the link message, the driver's log must contain "error".
    EXPECT_LT(text.find("error", at), text.find(" Linking", at)) << text;
    EXPECT_EQ(text.find("PaletteSwap.vert did not compile"), std::string::npos) << text;
    EXPECT_NE(text.find("Shader program XPaletteSwap did not link:\n"), std::string::npos) << text;
}

TEST(PaletteSwapData, PalettesAndTheirColours)
{
    PaletteSwap palette;
    // With a colour count of 0, adding a palette leaves no current palette name.
    palette.SetColorCount(0);
    palette.AddPalette("Any");
    EXPECT_EQ(palette.GetCurrentPaletteName(), nullptr);

    palette.SetColorCount(2);
    palette.AddPalette("A");
    palette.AddPalette("B");
    palette.SetPaletteColor("A", 0, Rgb(10, 0, 0));
    palette.SetPaletteColor("B", 0, Rgb(20, 0, 0));
    palette.SetPaletteColor("A", 1, Rgb(30, 0, 0));
    palette.SetPaletteColor("B", 1, Rgb(40, 0, 0));
    palette.SetPaletteColor("B", 2, Rgb(99, 0, 0));   // outside the count
    palette.SetPaletteColor("C", 0, Rgb(99, 0, 0));   // unknown palette
    // After A and then B are added, B is the current palette.
    EXPECT_STREQ(palette.GetCurrentPaletteName(), "B");
    EXPECT_FLOAT_EQ(palette.GetPaletteColor("A", 0).r, 10 / 255.0f);
    EXPECT_FLOAT_EQ(palette.GetPaletteColor("A", 1).r, 30 / 255.0f);
    EXPECT_FLOAT_EQ(palette.GetPaletteColor("B", 0).r, 20 / 255.0f);
    EXPECT_FLOAT_EQ(palette.GetPaletteColor("B", 1).r, 40 / 255.0f);
    // Clear resets both the colour count and the palette list.
    palette.Clear();
    EXPECT_EQ(palette.GetColorCount(), 0);
    EXPECT_EQ(palette.GetPalettes()->GetCount(), 0);
}

TEST(ReadTextFile, WholeFilesOrNothing)
{
    char* text = ReadTextFile(PELLU_SOURCE_DIR "/game/Shaders/PaletteSwap.vert");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text).find("#version"), 0u);
    free(text);
    // A null path gives null. With a why pointer, a failure also yields either the system's error
    // text or "the file is empty".
    EXPECT_EQ(ReadTextFile(nullptr), nullptr);
    const char* why = nullptr;
    EXPECT_EQ(ReadTextFile("NoSuchFile.txt", &why), nullptr);
    EXPECT_STREQ(why, "No such file or directory");
    // Creates a zero-length file in the working directory, which ReadTextFile refuses.
    FILE* empty = fopen("Empty.txt", "w");
    fclose(empty);
    EXPECT_EQ(ReadTextFile("Empty.txt", &why), nullptr);
    EXPECT_STREQ(why, "the file is empty");
    // A folder opens for reading and seeks to an end as far as a long
    // reaches; it is refused before anything is allocated for it.
    TempDir dir;
    ASSERT_EQ(mkdir(dir.File("Folder.vert").c_str(), 0755), 0);
    EXPECT_EQ(ReadTextFile(dir.File("Folder.vert").c_str(), &why), nullptr);
    EXPECT_STREQ(why, "Is a directory");
}
