/*
 * Tests the script functions that build animations in the data library and set their properties,
 * driving them through Lua code and checking both the objects that result and the exact text
 * written to the error stream. The fixture registers the animation and asset functions, adds two
 * headings and three empty textures, so scripts can name frame pictures by path. Anim_Create makes
 * a new animation the library's active object, and each later Anim_SetProperty acts on that active
 * object, so a script must create before it sets. Other tests cover pictures that are removed or
 * purged, a missing heading, and a library that does not exist.
 */
#include "engine/EngineRecord.h"
#include "graphics/DataLibraryAssetScript.h"
#include "graphics/Texture.h"
#include "graphics/VeskoAnimation.h"
#include "graphics/VeskoAnimationScript.h"
#include "scripting/DataLibrary.h"
#include "scripting/ScriptHelpers.h"
#include "support/ScriptFixture.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>
#include <string>

class AnimScriptTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // A fatal failure in SetUp skips the test body, so no test runs without the Allegro
        // system.
        ASSERT_TRUE(EnsureAllegroSystem());
        RegisterVeskoAnimationScriptFunctions(L());
        RegisterDataLibraryAssetScriptFunctions(L());
        DataLibrary* library = GetDataLibrary();
        // Entries are stored only under headings added here; a path under any other heading fails
        // its lookup, as the missing-heading test shows.
        library->AddPath("Root/Images/Walk/All/");
        library->AddPath("Root/Anims/Pellu/All/");
        // Each texture is handed over with DeleteTexture, so the library frees it on RemoveEntry
        // or a purge, which the picture-destruction test depends on.
        for (const char* name : {"Root/Images/Walk/All/F0", "Root/Images/Walk/All/F1", "Root/Images/Walk/All/F2"})
            library->AddEntry(name, new Texture(), DeleteTexture);
    }

    // Runs code and returns what it wrote to the error stream.
    std::string RunCapturing(const std::string& code)
    {
        // The capture exists before Run starts, so everything the script prints is collected, and
        // Text() is read while it is still alive.
        StderrCapture capture;
        EXPECT_TRUE(Run(code)) << code;
        return capture.Text();
    }

    VeskoAnimation* Walk()
    {
        // Null when Anim_Create stored nothing at this path; the cast assumes that whatever is
        // stored there is an animation.
        return static_cast<VeskoAnimation*>(GetDataLibrary()->GetEntry("Root/Anims/Pellu/All/Walk"));
    }
};

TEST_F(AnimScriptTest, CreatesAndConfiguresTheActiveAnimation)
{
    // With manual timing the frames last 3, 1 and 2 ticks, a 6-tick loop: ticks 0 to 2 show F0,
    // tick 3 shows F1, ticks 4 and 5 show F2. Index 5 is outside the three frames and must still
    // print nothing.
    EXPECT_EQ(RunCapturing("Anim_Create('Root/Anims/Pellu/All/Walk')\n"
                           "Anim_SetProperty('TotalFrames', 3)\n"
                           "Anim_SetProperty('ManualTiming', true)\n"
                           "Anim_SetProperty('Frame', 0, 'Root/Images/Walk/All/F0', 3)\n"
                           "Anim_SetProperty('Frame', 1, 'Root/Images/Walk/All/F1', 1)\n"
                           "Anim_SetProperty('Frame', 2, 'Root/Images/Walk/All/F2', 2)\n"
                           "Anim_SetProperty('Frame', 5, 'Root/Images/Walk/All/F2')\n"),
              "");
    VeskoAnimation* walk = Walk();
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(GetDataLibrary()->GetActiveObject(), walk);
    EXPECT_EQ(walk->GetLoopTicks(), 6);
    DataLibrary* library = GetDataLibrary();
    EXPECT_EQ(walk->GetFrameAtTick(3), library->GetEntry("Root/Images/Walk/All/F1"));
    EXPECT_EQ(walk->GetFrameAtTick(5), library->GetEntry("Root/Images/Walk/All/F2"));

    // Only textures become frames: a missing path or another kind of entry
    // stores no frame.
    RunCapturing("Anim_SetProperty('Frame', 0, 'Root/Anims/Pellu/All/Walk')\n"
                 "Anim_SetProperty('Frame', 1, 'Root/Images/Walk/All/Nothing')\n");
    // Both calls also replace what the slots held before, so F0 in slot 0 and F1 in slot 1 are
    // gone.
    EXPECT_EQ(walk->GetFrame(0), nullptr);
    EXPECT_EQ(walk->GetFrame(1), nullptr);
    // A fractional tick count is accepted and read back as the same float.
    EXPECT_EQ(RunCapturing("Anim_SetProperty('TicksPerFrame', 2.5)"), "");
    EXPECT_EQ(walk->GetTicksPerFrame(), 2.5f);
}

TEST_F(AnimScriptTest, AFrameWhosePictureIsDestroyedIsEmptied)
{
    // Slots 1 and 2 share F1, so removing that one entry has to empty two slots.
    ASSERT_EQ(RunCapturing("Anim_Create('Root/Anims/Pellu/All/Walk')\n"
                           "Anim_SetProperty('TotalFrames', 3)\n"
                           "Anim_SetProperty('Frame', 0, 'Root/Images/Walk/All/F0')\n"
                           "Anim_SetProperty('Frame', 1, 'Root/Images/Walk/All/F1')\n"
                           "Anim_SetProperty('Frame', 2, 'Root/Images/Walk/All/F1')\n"),
              "");
    VeskoAnimation* walk = Walk();
    ASSERT_NE(walk, nullptr);
    Texture* first = walk->GetFrame(0);
    ASSERT_NE(first, nullptr);
    // Both frames that showed it lose it; the other keeps its own.
    DataLibrary* library = GetDataLibrary();
    // DeleteTexture frees F1 here; the animation's pointers to it must be cleared, not left
    // pointing at freed memory.
    library->RemoveEntry("Root/Images/Walk/All/F1");
    EXPECT_EQ(walk->GetFrame(0), first);
    EXPECT_EQ(walk->GetFrame(1), nullptr);
    EXPECT_EQ(walk->GetFrame(2), nullptr);
    // Every slot after 0 is now empty, so the lookup by tick also yields null.
    EXPECT_EQ(walk->GetFrameAtTick(2), nullptr);
    // A purge that keeps the data leaves it drawable; one that does not
    // leaves nothing to draw.
    library->Purge("Root/Images/Walk", true);
    EXPECT_EQ(walk->GetFrame(0), first);
    // The purge took the heading with it, so it is added again before a fresh texture can be
    // stored and set straight into slot 0.
    library->AddPath("Root/Images/Walk/All/");
    Texture* again = new Texture();
    library->AddEntry("Root/Images/Walk/All/F0", again, DeleteTexture);
    walk->SetFrame(0, again);
    // The purged path does not hold the frame's texture, yet a purge that drops data is still
    // expected to empty slot 0.
    library->Purge("Root/Images/Nowhere", false);
    EXPECT_EQ(walk->GetFrame(0), nullptr);
}

TEST_F(AnimScriptTest, FailuresPrintTheirOwnMessages)
{
    // Each case pairs a script with its exact error text; the double spaces in some messages are
    // part of what must match.
    struct Case
    {
        const char* code;
        const char* message;
    } cases[] = {
        {"Anim_Create()", "Anim_Create: Failed, invalid argument list\n"},
        {"Anim_Create('a', 'b')", "Anim_Create: Failed, invalid argument list\n"},
        {"Anim_SetProperty()", "Anim_SetProperty: Failed, invalid argument list\n"},
        {"Anim_SetProperty('TotalFrames', 2)", "Anim_SetProperty: Failed, invalid object\n"},
        {"Anim_Create('Root/Anims/Pellu/All/Walk') Anim_SetProperty('TicksPerFrame')",
         "Anim_SetProperty:  Failed to resolve TicksPerFrame\n"},
        {"Anim_SetProperty('totalframes', 2)", "Anim_SetProperty:  Failed to resolve totalframes\n"},
        {"Anim_SetProperty('Frame', 1, 2, 3, 4)", "Anim_SetProperty:  Failed to resolve Frame\n"},
        {"DL_LoadBitmap('x')", "DL_LoadBitmap:  Failed, invalid argument list\n"},
        {"DL_PrintSysVars()", "DL_PrintSysVars:  Failed, invalid argument list\n"},
        {"DL_PrintSysVars('Root/A/B/C/D')", ""},
    };
    ScriptSilenceFlag = true;  // their own messages are never muted
    // All cases share one fixture, so the animation made in the fifth case stays active: the
    // wrongly cased name and the over-long Frame call then fail to resolve rather than report an
    // invalid object.
    for (const Case& c : cases) EXPECT_EQ(RunCapturing(c.code), c.message) << c.code;
    ScriptSilenceFlag = false;
}

TEST_F(AnimScriptTest, AnAnimationUnderAMissingHeadingIsActiveThoughUnstored)
{
    DataLibrary* library = GetDataLibrary();
    // The heading lookup fails and prints, yet the animation still becomes active and takes both
    // properties.
    EXPECT_EQ(RunCapturing("Anim_Create('Root/NoSuch/Path/Walk')\n"
                           "Anim_SetProperty('TotalFrames', 2)\n"
                           "Anim_SetProperty('TicksPerFrame', 3)\n"),
              "[DataLibrary] GetHeading(N):  Error, Root/NoSuch/Path/Walk not found\n");
    RootObject* first = library->GetActiveRootObject();
    ASSERT_NE(first, nullptr);
    // 101 is the same type id the animation tests read from a VeskoAnimation.
    EXPECT_EQ(first->GetTypeId(), 101);
    // 2 frames at 3 ticks each.
    EXPECT_EQ(static_cast<VeskoAnimation*>(first)->GetLoopTicks(), 6);
    EXPECT_EQ(library->GetActiveStackDepth(), 1);
    // Active but unstored: the library holds it only through the active stack, whose depth is 1.
    EXPECT_EQ(library->GetEntry("Root/NoSuch/Path/Walk"), nullptr);

    // The next one takes its place: the first is freed (the sanitizer would
    // report a leak or a use after it), and its saved slot reads empty.
    RunCapturing("Anim_Create('Root/NoSuch/Path/Run') Anim_SetProperty('TotalFrames', 1)");
    RootObject* second = library->GetActiveRootObject();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetTypeId(), 101);
    EXPECT_EQ(static_cast<VeskoAnimation*>(second)->GetFrameCount(), 1);
    // One pop returns the second and leaves no active object, and a second pop gives null, so the
    // first was not kept below it.
    EXPECT_EQ(library->PopActiveEntity(), second);
    EXPECT_EQ(library->GetActiveObject(), nullptr);
    EXPECT_EQ(library->PopActiveEntity(), nullptr);
    // The second is still held, and freed with the library at the end.
    EXPECT_EQ(RunCapturing("Anim_SetProperty('TotalFrames', 1)"), "Anim_SetProperty: Failed, invalid object\n");
}

TEST_F(AnimScriptTest, NothingIsLostWhenTheLibraryRefusesAPicture)
{
    // The sanitizer reports the texture if it leaks.
    RunCapturing("DL_LoadBitmap('Missing.png', 'Root/NoSuch/Path/Pic')");

    // Under an existing heading a picture that fails to load is still stored, with GL texture 0.
    RunCapturing("DL_LoadBitmap('Missing.png', 'Root/Images/Walk/All/Pic')");
    Texture* picture = static_cast<Texture*>(GetDataLibrary()->GetEntry("Root/Images/Walk/All/Pic"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetGLTexture(), 0u);
}

TEST_F(AnimScriptTest, NoLibraryYet)
{
    // With no library at all, each function reports an invalid argument list rather than an
    // invalid object.
    delete GetEngineRecord()->dataLibrary;
    GetEngineRecord()->dataLibrary = nullptr;
    EXPECT_EQ(RunCapturing("Anim_Create('Root/Anims/Pellu/All/Walk')"), "Anim_Create: Failed, invalid argument list\n");
    EXPECT_EQ(RunCapturing("Anim_SetProperty('TotalFrames', 1)"), "Anim_SetProperty: Failed, invalid argument list\n");
    EXPECT_EQ(RunCapturing("DL_LoadBitmap('a.png', 'Root/A/B/C/D')"), "DL_LoadBitmap:  Failed, invalid argument list\n");
}
