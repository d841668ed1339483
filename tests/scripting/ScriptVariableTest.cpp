/*
 * Tests the VM_ and DL_ script functions by running Lua chunks through the ScriptTest fixture,
 * which also registers the data library's script functions. Each test runs its chunk, reads back
 * the globals the chunk set with Text and Number, and checks the lines printed to stderr. Together
 * the tests cover unset and half-set variables, a kind letter in lower case, save flags, removal
 * and purge, entries that are not script variables, and the active object stack with its pointer
 * index.
 */
#include "core/RootObject.h"
#include "engine/EngineRecord.h"
#include "engine/Startup.h"
#include "scripting/DataLibrary.h"
#include "scripting/DataLibraryScript.h"
#include "scripting/ScriptVariable.h"
#include "support/ScriptFixture.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
class ScriptVariableTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // Registered after the base SetUp, so every Run in these tests can reach the VM_ and DL_
        // functions.
        RegisterDataLibraryScriptFunctions(L());
    }
};

// Counts the calls to DeleteFakeTexture, so a test can show that the library never destroyed an
// entry it was only asked about.
int gTexturesFreed = 0;
// Deleter handed to AddEntry with a malloc'd block; it counts the call and then frees the block.
void DeleteFakeTexture(void* data)
{
    gTexturesFreed++;
    free(data);
}
}

TEST_F(ScriptVariableTest, SetGetAndLetters)
{
    StderrCapture err;
    ASSERT_TRUE(Run("never = VM_GetVar('Root/Vars/A/B/Never', 'N')\n"
                    "neverS = VM_GetVar('Root/Vars/A/B/Never', 'S')\n"
                    "VM_SetVar('Root/Vars/A/B/Num', 'N', 2.5)\n"
                    "num = VM_GetVar('Root/Vars/A/B/Num', 'N')\n"
                    "numAsText = VM_GetVar('Root/Vars/A/B/Num', 'S')\n"
                    "VM_SetVar('Root/Vars/A/B/Text', 'S', 'hello')\n"
                    "text = VM_GetVar('Root/Vars/A/B/Text', 'S')\n"
                    "VM_SetVar('Root/Vars/A/B/Text', 'S', nil)\n"
                    "kept = VM_GetVar('Root/Vars/A/B/Text', 'S')\n"
                    "VM_SetVar('Root/Vars/A/B/Lower', 'n', 7)\n"
                    "lowerExists = VM_Exists('Root/Vars/A/B/Lower')\n"
                    "lowerN = VM_GetVar('Root/Vars/A/B/Lower', 'N')\n"
                    "lowerS = VM_GetVar('Root/Vars/A/B/Lower', 'S')\n"
                    "VM_SetVar('Root/Vars/A/B', 'N', 1)\n"));
    // Nothing is printed, even for the nil value, the lower-case letter and the path that stops at
    // a folder.
    EXPECT_EQ(err.Text(), "");
    // A variable that was never set reads as 0 whichever letter asks for it.
    EXPECT_EQ(Text("never"), "0");
    EXPECT_EQ(Text("neverS"), "0");
    EXPECT_EQ(Number("num"), 2.5);
    // The number went into the 'N' side only, so the 'S' side still reads as NULL.
    EXPECT_EQ(Text("numAsText"), "NULL");
    EXPECT_EQ(Text("text"), "hello");
    // Setting the text to nil left the earlier "hello" in place.
    EXPECT_EQ(Text("kept"), "hello");
    EXPECT_EQ(Text("lowerExists"), "true");
    // The lower-case 'n' made the entry but stored neither a number nor a text.
    EXPECT_EQ(Number("lowerN"), 0);
    EXPECT_EQ(Text("lowerS"), "NULL");
}

TEST_F(ScriptVariableTest, SaveFlagRemovalAndPurge)
{
    ASSERT_TRUE(Run("VM_SetVar('Root/Vars/A/B/V', 'N', 4)\n"
                    "VM_SetVar('Root/Vars/A/B/V', 'S', 'four')\n"
                    "VM_SetSaveFlag('Root/Vars/A/B/V', false)\n"
                    "VM_SetSaveFlag('Root/Vars/A/B/Missing', false)\n"
                    "exists = VM_Exists('Root/Vars/A/B/V')\n"
                    "n = VM_GetVar('Root/Vars/A/B/V', 'N') s = VM_GetVar('Root/Vars/A/B/V', 'S')\n"));
    EXPECT_EQ(Text("exists"), "true");
    EXPECT_EQ(Number("n"), 4);
    EXPECT_EQ(Text("s"), "four");
    // The cast holds because VM_SetVar created this entry as a script variable.
    ScriptVariable* v = static_cast<ScriptVariable*>(GetDataLibrary()->GetEntry("Root/Vars/A/B/V"));
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->saveFlag);

    StderrCapture err;
    ASSERT_TRUE(Run("VM_RemVar('Root/Vars/A/B/V') gone = VM_Exists('Root/Vars/A/B/V')\n"
                    "VM_SetVar('Root/Vars/C/D/W', 'N', 1) DL_Purge('Root/Vars/C/Nothing/X', false)\n"
                    "purged = VM_Exists('Root/Vars/C/D/W')\n"
                    "DL_Purge('Root/Nowhere/At/All/X', true)\n"));
    // No output here either: the save flag on a missing path earlier, the purge through a folder
    // that does not exist, and the purge under a root that does not exist.
    EXPECT_EQ(err.Text(), "");
    EXPECT_EQ(Text("gone"), "false");
    // The purge named Root/Vars/C/Nothing/X, yet it removed W at Root/Vars/C/D.
    EXPECT_EQ(Text("purged"), "false");
}

TEST_F(ScriptVariableTest, OtherKindsOfEntryAreLeftAlone)
{
    DataLibrary* library = GetDataLibrary();
    library->AddPath("Root/Images/All/All/Tex");
    library->AddEntry("Root/Images/All/All/Tex", malloc(16), DeleteFakeTexture);
    StderrCapture err;
    ASSERT_TRUE(Run("exists = VM_Exists('Root/Images/All/All/Tex')\n"
                    "value = VM_GetVar('Root/Images/All/All/Tex', 'S')\n"
                    "VM_SetVar('Root/Images/All/All/Tex', 'N', 1)\n"
                    "VM_SetSaveFlag('Root/Images/All/All/Tex', false)\n"
                    "VM_RemVar('Root/Images/All/All/Tex')\n"));
    EXPECT_EQ(Text("exists"), "true");
    // Read through VM_GetVar, a foreign entry gives 0, the same as a missing one.
    EXPECT_EQ(Text("value"), "0");
    EXPECT_EQ(err.Text(), "VM_GetVar:  Failed, Root/Images/All/All/Tex is not a script variable\n"
                          "VM_SetVar:  Failed, Root/Images/All/All/Tex is not a script variable\n"
                          "VM_SetSaveFlag:  Failed, Root/Images/All/All/Tex is not a script variable\n"
                          "VM_RemVar:  Failed, Root/Images/All/All/Tex is not a script variable\n");
    // The removal was refused, so the deleter never ran and the entry is still stored.
    EXPECT_EQ(gTexturesFreed, 0);
    EXPECT_NE(library->GetEntry("Root/Images/All/All/Tex"), nullptr);
}

TEST_F(ScriptVariableTest, ActiveObjectStackAndIndexFromScripts)
{
    class Thing : public RootObject
    {
    public:
        Thing() { typeCode = 42; }
    } thing;
    DataLibrary* library = GetDataLibrary();
    // The object is made active directly, with no script call; its type code 42 is what the script
    // reads back.
    library->SetActiveObjectPointer(&thing);
    StderrCapture err;
    ASSERT_TRUE(Run("index = DL_IndexDLObject() type = DL_GetActiveObjectType()\n"
                    "DL_PushActiveEntity() valid = DL_ActiveIsValid() noneType = DL_GetActiveObjectType()\n"
                    "DL_PopActiveEntity() back = DL_GetActiveObjectType()\n"
                    "DL_ClearActiveEntity() cleared = DL_ActiveIsValid()\n"
                    "DL_PushIndexedObject(index) indexed = DL_GetActiveObjectType()\n"
                    "DL_PushIndexedObject(0) zero = DL_ActiveIsValid()\n"
                    "DL_ClearPointerIndex() DL_PushIndexedObject(index) afterClear = DL_ActiveIsValid()\n"
                    "VM_SetVar('Root/Vars/A/B/V', 'N', 1) DL_SetActiveObject('Root/Vars/A/B/V')\n"
                    "varActive = DL_ActiveIsValid() varType = DL_GetActiveObjectType()\n"
                    "DL_PopActiveObject() popped = DL_ActiveIsValid()\n"));
    // Trace: the first index handed out is 1. A push leaves nothing active (-1). The pop brings 42
    // back, and the clear empties it again. Index 1 finds the thing, index 0 finds nothing, and
    // after ClearPointerIndex index 1 finds nothing either.
    EXPECT_EQ(Number("index"), 1);
    EXPECT_EQ(Number("type"), 42);
    EXPECT_EQ(Text("valid"), "false");
    EXPECT_EQ(Number("noneType"), -1);
    EXPECT_EQ(Number("back"), 42);
    EXPECT_EQ(Text("cleared"), "false");
    EXPECT_EQ(Number("indexed"), 42);
    EXPECT_EQ(Text("zero"), "false");
    EXPECT_EQ(Text("afterClear"), "false");
    EXPECT_EQ(Text("varActive"), "true");
    // A script variable has no type code.
    EXPECT_EQ(Number("varType"), -1);
    EXPECT_EQ(Text("popped"), "false");
    // The one warning comes from asking for a type while nothing was active; the script variable's
    // -1 came without one.
    EXPECT_EQ(err.Text(), "DataLibrary::GetActiveObjectType warning, active object is currently NULL.\n");
}
