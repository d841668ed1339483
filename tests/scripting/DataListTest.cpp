/*
 * Tests DataList storage directly and through the DataList_ script functions: strict lists refuse
 * undefined names, names with a bar never merge, reads with the other kind letter convert between
 * number and text, and a deleted list leaves the data library's active and indexed slots. RunOn
 * makes a list the active entity for one chunk only, so the library's previous active object comes
 * back afterwards.
 */
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "scripting/DataLibrary.h"
#include "scripting/DataList.h"
#include "scripting/DataListScript.h"
#include "support/ScriptFixture.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace
{
class DataListTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        RegisterDataListScriptFunctions(L());
    }
    // Runs code with the list made active, as the RE_ functions do.
    bool RunOn(DataList* list, const std::string& code)
    {
        GetDataLibrary()->PushActiveEntityAndSet(list);
        bool ok = Run(code);
        // The pop runs whether or not the chunk succeeded, so a failing chunk never leaves the
        // list active.
        GetDataLibrary()->PopActiveEntity();
        return ok;
    }
};
}

TEST_F(DataListTest, StrictListAcceptsOnlyDefinedNames)
{
    DataList list;
    // Strict mode lets SetData change only entries that Define created, so this first chunk prints
    // the refusal, completes anyway and adds nothing.
    list.SetStrict(1);
    {
        StderrCapture err;
        ASSERT_TRUE(RunOn(&list, "DataList_SetData('Speed', 'N', 3)"));
        EXPECT_EQ(err.Text(), "DataList::AddDataEntry:  Failed, strict flag is on and entry Speed does not exist\n");
    }
    EXPECT_EQ(list.GetEntryCount(), 0);
    StderrCapture err;
    // Speed is defined as 5 and then set to the text fast. Reading the undefined Nothing gives 0
    // with no message, and the second Define adds no entry, so the count stays 1.
    ASSERT_TRUE(RunOn(&list, "DataList_Define('Speed', 'N', 5)\n"
                             "five = DataList_GetData('Speed', 'N')\n"
                             "DataList_SetData('Speed', 'S', 'fast')\n"
                             "text = DataList_GetData('Speed', 'S')\n"
                             "missing = DataList_GetData('Nothing', 'N')\n"
                             "DataList_Define('Speed', 'N', 6)\n"));
    EXPECT_EQ(err.Text(), "");
    EXPECT_EQ(Number("five"), 5);
    EXPECT_EQ(Text("text"), "fast");
    EXPECT_EQ(Number("missing"), 0);
    EXPECT_EQ(list.GetEntryCount(), 1);
}

TEST_F(DataListTest, AnonymousNames)
{
    DataList strict;
    strict.SetStrict(1);
    float* a = static_cast<float*>(malloc(sizeof(float)));
    {
        StderrCapture err;
        strict.DefineData("X|Tag", NewNumberValue(1), DeleteDataValue);
        // Even after X|Tag was defined, AddDataEntry is refused under strict mode, and the message
        // quotes the full name with its bar.
        strict.AddDataEntry("X|Tag", a, FreeDeleter);
        EXPECT_EQ(err.Text(), "DataList::AddDataEntry:  Failed, strict flag is on and entry X|Tag does not exist\n");
    }
    // Refused data stays the caller's.
    free(a);
    strict.DefineData("X|Tag", NewNumberValue(2), DeleteDataValue);
    // Two entries come from two Defines of the same name X|Tag: a name with a bar gets its own
    // entry each time.
    EXPECT_EQ(strict.GetEntryCount(), 2);

    DataList open;
    open.SetIntData("X", 1);
    open.SetIntData("X", 2);
    open.SetStringData("X|Name", "a");
    open.SetStringData("Name", "b");
    open.SetStringData("Name", "c");
    open.SetStringData("Name", nullptr);
    open.SetIntData(nullptr, 3);
    // Four entries come from seven calls. GetData finds X as 1, the first value set, and Name
    // keeps c, the text set before the null one.
    EXPECT_EQ(open.GetEntryCount(), 4);
    EXPECT_STREQ(static_cast<const char*>(open.GetData("Name")), "c");
    EXPECT_EQ(*static_cast<int*>(open.GetData("X")), 1);
    open.ClearData();
    EXPECT_EQ(open.GetEntryCount(), 0);
}

TEST_F(DataListTest, ReadsWithTheOtherLetterConvert)
{
    DataList list;
    list.SetIntData("Count", 12);
    int borrowed = 5;
    list.AddReferenceEntry("Borrowed", &borrowed, 0);
    list.AddAllocatedEntry("Raw", strdup("x"));
    // Each read uses the other letter: the number 2.5 read as S gives 2.5, the text a read as N
    // gives 0, and the text 42.5 read as N gives 42.5.
    ASSERT_TRUE(RunOn(&list, "DataList_SetData('Num', 'N', 2.5) DataList_SetData('Short', 'S', 'a')\n"
                             "DataList_SetData('Numeric', 'S', '42.5')\n"
                             "numAsText = DataList_GetData('Num', 'S')\n"
                             "shortAsNumber = DataList_GetData('Short', 'N')\n"
                             "numericAsNumber = DataList_GetData('Numeric', 'N')\n"
                             "countAsText = DataList_GetData('Count', 'S')\n"
                             "borrowed = DataList_GetData('Borrowed', 'N')\n"
                             "raw = DataList_GetData('Raw', 'S')\n"));
    EXPECT_EQ(Text("numAsText"), "2.5");
    EXPECT_EQ(Number("shortAsNumber"), 0);
    EXPECT_EQ(Number("numericAsNumber"), 42.5);
    EXPECT_EQ(Text("countAsText"), "12");
    // Engine-stored data carries no kind: it reads as the neutral value.
    EXPECT_EQ(Number("borrowed"), 0);
    EXPECT_EQ(Text("raw"), "0");
    EXPECT_EQ(list.GetDataKind("Num"), DATA_VALUE_NUMBER);
    EXPECT_EQ(list.GetDataKind("Borrowed"), DATA_VALUE_NONE);
}

TEST_F(DataListTest, DestroyedListIsNoLongerActive)
{
    // The list is heap-allocated so it can be deleted while active and indexed; afterwards the
    // library returns null for both.
    DataList* list = new DataList();
    DataLibrary* library = GetDataLibrary();
    library->SetActiveObjectPointer(list);
    int index = library->IndexActiveObject();
    delete list;
    EXPECT_EQ(library->GetActiveObject(), nullptr);
    EXPECT_EQ(library->GetIndexedObject(index), nullptr);
    StderrCapture err;
    ASSERT_TRUE(Run("DataList_SetData('a', 'N', 1)"));
    EXPECT_EQ(err.Text(), "DataList_SetData:  Failed, no active object\n");
}
