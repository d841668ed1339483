/*
 * Tests OptionsManager, which maps names to typed variables. The tests check the built-in defaults
 * and the neutral values returned for missing or mistyped names. Each such lookup also raises a
 * failure flag that TakeLookupFailed reads and clears. They cover how repeated or invalid
 * definitions are handled, the ForceAllDebug expansion, and the format of the status report.
 */
#include "core/OptionsManager.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>

TEST(OptionsManager, BuiltinDefaults)
{
    OptionsManager options;
    options.DefineBuiltinOptions();
    struct IntCase
    {
        const char* name;
        int value;
    } ints[] = {{"StartWinX", 0}, {"StartWinY", 0}, {"WinSizeX", 800}, {"WinSizeY", 600},
                {"MusicVolume", 75}, {"SoundVolume", 100}};
    for (const IntCase& c : ints) EXPECT_EQ(options.GetInt(c.name), c.value) << c.name;

    const char* trueBools[] = {"ShowFPS", "ForceSingleBuffer", "ShowDepressedJoyKeys"};
    for (const char* name : trueBools) EXPECT_TRUE(options.GetBool(name)) << name;
    const char* falseBools[] = {"Fullscreen", "MemoryMode", "BlockDepthBuffer", "BlockStencilBuffer",
                                "ForcePowerOfTwo", "ForceDirectAspectRatios", "ForceAllDebug", "ShowLoadDebug"};
    for (const char* name : falseBools) EXPECT_FALSE(options.GetBool(name)) << name;
    // None of the default lookups above should have raised the failure flag.
    EXPECT_FALSE(options.TakeLookupFailed());
    // Tuning values are read by index, and index 10 reads as 0.
    EXPECT_FLOAT_EQ(options.GetTuningValue(2), 1.25f);
    EXPECT_FLOAT_EQ(options.GetTuningValue(3), 90.0f);
    EXPECT_FLOAT_EQ(options.GetTuningValue(10), 0.0f);
}

TEST(OptionsManager, MissingOrMistypedOptionsReadNeutral)
{
    OptionsManager options;
    options.DefineBuiltinOptions();
    // A missing int reads -700. A float read of an int option also reads -700, and a bool read of
    // it reads false, and each raises the failure flag.
    EXPECT_EQ(options.GetInt("NoSuchOption"), -700);
    EXPECT_TRUE(options.TakeLookupFailed());
    EXPECT_FLOAT_EQ(options.GetFloat("WinSizeX"), -700.0f);
    EXPECT_TRUE(options.TakeLookupFailed());
    EXPECT_FALSE(options.GetBool("WinSizeX"));
    options.SetBool("WinSizeX", true);
    // SetBool on an int option leaves its value at 800. The flag still holds from the mistyped
    // calls since the last take, and taking it clears it, so the second take reads false.
    EXPECT_EQ(options.GetInt("WinSizeX"), 800);
    EXPECT_TRUE(options.TakeLookupFailed());
    EXPECT_FALSE(options.TakeLookupFailed());
}

TEST(OptionsManager, RedefinedNameKeepsTheFirst)
{
    OptionsManager options;
    float first = 1.0f, second = 2.0f;
    // A second definition of the same name does not replace the first: lookups and sets keep using
    // the first variable. After Undefine removes the first, the second becomes visible and reads
    // 2.0.
    options.Define("HasteRate", &first, TV_FLOAT);
    options.Define("HasteRate", &second, TV_FLOAT);
    // A null name and the TV_NIL type are both rejected, so Find gives null for "Nil".
    options.Define(nullptr, &second, TV_FLOAT);
    options.Define("Nil", &second, TV_NIL);
    EXPECT_FLOAT_EQ(options.GetFloat("HasteRate"), 1.0f);
    EXPECT_EQ(options.Find("Nil"), nullptr);
    options.SetFloat("HasteRate", 3.0f);
    // SetFloat writes through to the variable given at definition.
    EXPECT_FLOAT_EQ(first, 3.0f);
    options.Undefine("HasteRate");
    EXPECT_FLOAT_EQ(options.GetFloat("HasteRate"), 2.0f);
}

TEST(OptionsManager, ForceAllDebugSetsAllButLoadDebug)
{
    OptionsManager options;
    options.DefineBuiltinOptions();
    options.SetBool("ForceAllDebug", true);
    // With ForceAllDebug set, applying the flags turns on every listed debug option but leaves
    // ShowLoadDebug off.
    options.ApplyDebugFlags();
    const char* set[] = {"ShowLuaStartupDebug", "ShowStdStartupDebug", "ShowOrbitDebug", "ShowManagerDebug",
                         "ShowClassDebug", "ShowSaveDebug", "ShowLuaFormulaDebug"};
    for (const char* name : set) EXPECT_TRUE(options.GetBool(name)) << name;
    EXPECT_FALSE(options.GetBool("ShowLoadDebug"));
}

TEST(OptionsManager, StatusReportPrintsTheDisplayFiguresItIsGiven)
{
    OptionsManager options;
    StderrCapture capture;
    // The report prints only the figures passed in (buffer count and maximum texture size) to the
    // error stream, keeping the spelling shown.
    options.PrintStatusReport(4, 16384);
    EXPECT_EQ(capture.Text(), "\n== Program Status Report: ==\n"
                              " Total auxillary draw buffers: 4\n"
                              " Max texture size: 16384\n"
                              "==     End of Report      ==\n\n");
}
