/*
 * Tests DataLibrary, a tree of slash-separated paths whose first component is skipped on lookup,
 * with levels reached as section, catalogue and heading and with entries stored under headings,
 * each entry with its own deleter. Entries are malloc'd Counted values freed through
 * DeleteCounted, which counts every destruction in gDestroyed, so a test can tell exactly how much
 * a removal or purge freed. The fixture builds a fresh library and registers it in the engine
 * record; a test that deletes the library itself clears both pointers so that TearDown's delete
 * does nothing. Further tests cover the active-object stack, the pointer index, forget listeners
 * and notification groups.
 */
#include "core/NamedList.h"
#include "core/RootObject.h"
#include "engine/EngineRecord.h"
#include "scripting/DataLibrary.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{
// Objects that count their own destruction.
int gDestroyed = 0;

// Plain data with no destructor: only DeleteCounted frees it, so each free goes through the
// counter.
struct Counted
{
    int id;
};

Counted* NewCounted(int id)
{
    Counted* c = static_cast<Counted*>(malloc(sizeof(Counted)));
    c->id = id;
    return c;
}

void DeleteCounted(void* data)
{
    gDestroyed++;
    free(data);
}

class TypedObject : public RootObject
{
public:
    // Sets the typeCode that RootObject carries, giving the type checks a known code to compare
    // against.
    explicit TypedObject(int code) { typeCode = code; }
};

class DataLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitEngineRecord();
        // Reset for each new library, so a case counts only the destructions it caused itself.
        gDestroyed = 0;
        library = new DataLibrary();
        // Registered in the engine record, through which other engine code reaches the library.
        GetEngineRecord()->dataLibrary = library;
    }
    void TearDown() override
    {
        delete library;
        GetEngineRecord()->dataLibrary = nullptr;
    }
    // AddPath builds the levels first, because AddEntry stores nothing under a heading that does
    // not exist; once stored, the library frees c through DeleteCounted.
    Counted* Store(const char* path, int id)
    {
        library->AddPath(path);
        Counted* c = NewCounted(id);
        library->AddEntry(path, c, DeleteCounted);
        return c;
    }
    DataLibrary* library = nullptr;
};
}

TEST_F(DataLibraryTest, PathComponents)
{
    struct Case
    {
        const char* path;
        int n;
        const char* expected;
    } cases[] = {
        {"Root/Fonts/All/All/SystemFont", 0, "Fonts"},
        {"Root/Fonts/All/All/SystemFont", 3, "SystemFont"},
        {"Root/Images/Characters/Gloomwing|Flap/0", 2, "Gloomwing|Flap"},
        {"Root/Images/Characters/Gloomwing|Flap/0/ignored", 3, "0"},
        {"Root/Images", 1, nullptr},
        {"Root/Images/A/B/C", 4, nullptr},
        {"Root/Images/A/B/C", -1, nullptr},
        {nullptr, 0, nullptr},
    };
    // Component n counts from the one after the root: in Root/Fonts/All/All/SystemFont, Fonts is 0
    // and SystemFont is 3. An index past the last component, a negative index or a null path gives
    // null, and the caller frees the result.
    for (const Case& c : cases)
    {
        char* got = GetPathComponent(c.path, c.n);
        if (c.expected) EXPECT_STREQ(got, c.expected) << c.path;
        else EXPECT_EQ(got, nullptr) << (c.path ? c.path : "NULL");
        free(got);
    }
    // Names are not limited to a fixed buffer.
    std::string longName(1000, 'n');
    // S is component 0, so index 3 is the 1000-character name.
    char* got = GetPathComponent(("Root/S/C/H/" + longName).c_str(), 3);
    EXPECT_EQ(std::string(got), longName);
    free(got);
}

TEST_F(DataLibraryTest, LookupsIgnoreTheFirstComponentButNotCase)
{
    Counted* font = Store("Root/Fonts/All/All/SystemFont", 1);
    EXPECT_EQ(library->GetEntry("Root/Fonts/All/All/SystemFont"), font);
    EXPECT_EQ(library->GetEntry("Anything/Fonts/All/All/SystemFont"), font);
    // An empty first component still counts as the one that is skipped.
    EXPECT_EQ(library->GetEntry("/Fonts/All/All/SystemFont"), font);
    {
        StderrCapture err;
        EXPECT_EQ(library->GetEntry("Root/fonts/All/All/SystemFont"), nullptr);
        // A path that stops at a catalogue names no entry, so the lookup fails and reports it like
        // a wrong name.
        EXPECT_EQ(library->GetEntry("Root/Fonts/All"), nullptr);
        EXPECT_EQ(library->GetHeading("Root/Fonts/All/None/X"), nullptr);
        EXPECT_EQ(err.Text(), "[DataLibrary] GetEntry(N):  Error, Root/fonts/All/All/SystemFont not found\n"
                              "[DataLibrary] GetEntry(N):  Error, Root/Fonts/All not found\n"
                              "[DataLibrary] GetHeading(N):  Error, Root/Fonts/All/None/X not found\n");
    }
    {
        StderrCapture err;
        // Suppression is switched back off so that later failures in the test are reported again.
        library->SetSuppressErrors(true);
        EXPECT_EQ(library->GetEntry("Root/Fonts/All/All/Missing"), nullptr);
        library->SetSuppressErrors(false);
        EXPECT_EQ(err.Text(), "");
    }
    EXPECT_NE(library->GetCatalogue("Root/Fonts/All"), nullptr);
    EXPECT_TRUE(library->EntryExists("Root/Fonts/All/All/SystemFont"));
}

TEST_F(DataLibraryTest, DuplicatesAndRemoval)
{
    Counted* first = Store("Root/Vars/A/B/Same", 1);
    Counted* second = Store("Root/Vars/A/B/Same", 2);
    // Both entries under the same path are kept; lookup finds the one stored first, and
    // RemoveEntry frees only that one, which exposes the second.
    EXPECT_EQ(library->GetEntry("Root/Vars/A/B/Same"), first);
    library->RemoveEntry("Root/Vars/A/B/Same");
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_EQ(library->GetEntry("Root/Vars/A/B/Same"), second);
    EXPECT_EQ(library->GetEntryDeleter("Root/Vars/A/B/Same"), DeleteCounted);

    // No Heading, or no Entry name: nothing is stored and the object stays ours.
    Counted mine = {3};
    StderrCapture err;
    // Heading Nowhere was never made by AddPath, the next path stops at a heading, and the last
    // has an empty entry name.
    library->AddEntry("Root/Vars/A/Nowhere/X", &mine, DeleteCounted);
    library->AddEntry("Root/Vars/A/B", &mine, DeleteCounted);
    library->AddEntry("Root/Vars/A/B/", &mine, DeleteCounted);
    // Reading the capture only swallows the error text; its content is not checked here.
    err.Text();
    EXPECT_EQ(gDestroyed, 1);
}

TEST_F(DataLibraryTest, PurgeVariants)
{
    struct Case
    {
        const char* purge;
        // With keepData the purged entries leave the tree unfreed (0 destroyed), except a purge
        // naming a single entry, which frees it either way.
        bool keepData;
        int destroyed;
        // Whether the purge empties the active object and its stack, even though the active object
        // here is not stored in the library.
        bool clearsActive;
        // Which of the four stored paths can still be found.
        bool remaining[4];
    } cases[] = {
        {"Root/S/C/H/One", false, 1, false, {false, true, true, true}},
        {"Root/S/C/H/One", true, 1, false, {false, true, true, true}},
        {"Root/S/C/H/Missing", false, 2, true, {false, false, true, true}},
        {"Root/S/C/Missing/X", false, 3, true, {false, false, false, true}},
        {"Root/S/C/Missing/X", true, 0, true, {false, false, false, true}},
        {"Root/S", false, 3, true, {false, false, false, true}},
        {"Root/Nothing/C/H/X", false, 0, false, {true, true, true, true}},
        {"ALL", false, 4, false, {false, false, false, false}},
        {"ALL", true, 0, false, {false, false, false, false}},
    };
    // Two entries under heading H, one under H2 and one in section T. A missing entry name purges
    // its whole heading (2 freed), a missing heading its catalogue (3), a section name the section
    // (3), and ALL everything (4).
    const char* paths[4] = {"Root/S/C/H/One", "Root/S/C/H/Two", "Root/S/C/H2/Three", "Root/T/C/H/Four"};
    // Each case gets a fresh library.
    TearDown();
    for (const Case& c : cases)
    {
        SetUp();
        Counted* kept[4];
        for (int i = 0; i < 4; i++) kept[i] = Store(paths[i], i);
        TypedObject active(5);
        // Pushed twice so the stack has depth for a clearing purge to empty.
        library->PushActiveEntityAndSet(&active);
        library->PushActiveEntityAndSet(&active);
        {
            StderrCapture err;
            library->SetSuppressErrors(true);
            library->Purge(c.purge, c.keepData);
            library->SetSuppressErrors(false);
            EXPECT_EQ(err.Text(), "") << c.purge;
        }
        EXPECT_EQ(gDestroyed, c.destroyed) << c.purge << " keep " << c.keepData;
        EXPECT_EQ(library->GetActiveObject() == nullptr, c.clearsActive) << c.purge;
        EXPECT_EQ(library->GetActiveStackDepth() == 0, c.clearsActive) << c.purge;
        library->SetSuppressErrors(true);
        for (int i = 0; i < 4; i++)
        {
            EXPECT_EQ(library->GetEntry(paths[i]) != nullptr, c.remaining[i]) << c.purge << " " << paths[i];
        }
        library->SetSuppressErrors(false);
        // Detached data stays alive and usable.
        bool detached = c.keepData && c.destroyed == 0;
        for (int i = 0; i < 4 && detached; i++)
        {
            if (!c.remaining[i])
            {
                EXPECT_EQ(kept[i]->id, i);
            }
        }
        // Tearing down frees the rest, so each case ends with all four destroyed, whether or not
        // they were detached.
        TearDown();
        // Detached data is freed with the library, once, like the rest (the
        // leak checker sees anything left over).
        EXPECT_EQ(gDestroyed, 4) << c.purge << " keep " << c.keepData;
    }
    // Leaves a library in place for the fixture's own TearDown, which follows this test.
    SetUp();
}

TEST_F(DataLibraryTest, AddPathMakesLevelsOnce)
{
    library->AddPath("Root/A/B/C/Entry");
    library->AddPath("Root/A/B/C/Other");
    library->AddPath("Root/A/B/D");
    // The three AddPath calls create section A once and catalogue B once; B holds two headings, C
    // and D.
    EXPECT_EQ(library->GetSection("Root/A")->GetCount(), 1);
    EXPECT_EQ(library->GetCatalogue("Root/A/B")->GetCount(), 2);
    TempDir dir;
    Store("Root/A/B/C/E1", 1);
    Store("Root/A/B/D/E2", 2);
    library->WriteTreeToFile(dir.File("tree.txt").c_str());
    std::ifstream in(dir.File("tree.txt"));
    std::stringstream text;
    text << in.rdbuf();
    // Only stored entries are written, as paths without their root; the paths added by AddPath
    // alone, Entry and Other, leave no line.
    EXPECT_EQ(text.str(), "A/B/C/E1\nA/B/D/E2\n");
}

TEST_F(DataLibraryTest, ActiveObjectStack)
{
    TypedObject a(7), b(8);
    library->PushActiveEntity();
    // Pushing with nothing active saves an empty slot, and popping it gives null rather than a
    // marker value.
    EXPECT_FALSE(library->IsActiveObjectValid());
    EXPECT_EQ(library->PopActiveEntity(), nullptr);
    // The sentinel that stood for "none" never escapes.
    EXPECT_EQ(library->GetActiveObject(), nullptr);

    library->SetActiveObjectPointer(&a);
    // SetActiveObjectPointer replaces the active object without saving; PushActiveEntityAndSet
    // saves a first, and each pop returns the active object and restores the saved one.
    library->PushActiveEntityAndSet(&b);
    EXPECT_TRUE(library->IsActiveObjectOfType(8));
    EXPECT_TRUE(library->IsActiveObjectTypeInRange(5, 9));
    EXPECT_FALSE(library->IsActiveObjectTypeInRange(9, 12));
    EXPECT_EQ(library->PopActiveEntity(), &b);
    EXPECT_EQ(library->GetActiveObject(), &a);
    EXPECT_EQ(library->PopActiveEntity(), &a);
    EXPECT_EQ(library->GetActiveObject(), nullptr);

    StderrCapture err;
    // With nothing active, the type reads as -1 and a warning is printed.
    EXPECT_EQ(library->GetActiveObjectType(), -1);
    EXPECT_EQ(err.Text(), "DataLibrary::GetActiveObjectType warning, active object is currently NULL.\n");
}

TEST_F(DataLibraryTest, ActiveObjectThatIsNoRootObjectPassesNoTypeCheck)
{
    Counted* texture = Store("Root/Images/All/All/Tex", 0);
    // Data set active from a library path is not taken for a RootObject, so even code 0 and a very
    // wide range both fail the type checks.
    library->SetActiveObject("Root/Images/All/All/Tex");
    EXPECT_EQ(library->GetActiveObject(), texture);
    EXPECT_FALSE(library->IsActiveObjectOfType(0));
    EXPECT_FALSE(library->IsActiveObjectTypeInRange(-100000, 100000));
    EXPECT_EQ(library->GetActiveRootObject(), nullptr);
    EXPECT_EQ(library->GetActiveObjectType(), -1);
}

TEST_F(DataLibraryTest, PointerIndex)
{
    TypedObject a(1);
    // Null indexes as 0, and 0 never looks up an object.
    EXPECT_EQ(library->IndexObject(nullptr), 0);
    EXPECT_EQ(library->IndexActiveObject(), 0);
    int first = library->IndexObject(&a);
    int second = library->IndexObject(&a);
    // Each call hands out a new number, even for an object that is already indexed.
    EXPECT_NE(first, second);
    EXPECT_EQ(library->GetIndexedObject(first), &a);
    EXPECT_EQ(library->GetIndexedObject(second), &a);
    EXPECT_EQ(library->GetIndexedObject(0), nullptr);
    EXPECT_EQ(library->GetIndexedObject(99), nullptr);
    library->ClearPointerIndex();
    EXPECT_EQ(library->GetIndexedObject(first), nullptr);
    // After clearing, numbering starts again at 1.
    EXPECT_EQ(library->IndexObject(&a), 1);
}

TEST_F(DataLibraryTest, DestroyedObjectsAreForgotten)
{
    // Through the library: an Entry removed while active, saved and indexed.
    Counted* var = Store("Root/Vars/All/All/V", 1);
    Counted* other = Store("Root/Vars/All/All/W", 2);
    library->SetActiveObjectPointer(var);
    int index = library->IndexActiveObject();
    library->PushActiveEntityAndSet(other);
    // The stack now holds var's slot with other above it, while var is active again.
    library->PushActiveEntityAndSet(var);
    library->Purge("Root/Vars/All/All/V", false);
    EXPECT_EQ(library->GetActiveObject(), nullptr);
    EXPECT_EQ(library->GetIndexedObject(index), nullptr);
    // The pop returns the active object, which the purge has already set to null, and restores
    // other; the next pop returns other and restores var's saved slot.
    EXPECT_EQ(library->PopActiveEntity(), nullptr);
    EXPECT_EQ(library->GetActiveObject(), other);
    EXPECT_EQ(library->PopActiveEntity(), other);
    EXPECT_EQ(library->GetActiveObject(), nullptr) << "the destroyed object's saved slot reads empty";

    // A whole-tree purge forgets every stored object.
    library->SetActiveObjectPointer(other);
    library->Purge("ALL", false);
    EXPECT_EQ(library->GetActiveObject(), nullptr);

    // Outside the library: an engine object deleted while active and indexed.
    TypedObject* entity = new TypedObject(3);
    TypedObject keep(4);
    int entityIndex = library->IndexObject(entity);
    int keepIndex = library->IndexObject(&keep);
    library->PushActiveEntityAndSet(entity);
    // Deleting a RootObject reaches the library through the destruction hook, which empties the
    // active object and that object's index slots but leaves keep's slot alone.
    delete entity;
    EXPECT_EQ(library->GetActiveObject(), nullptr);
    EXPECT_EQ(library->GetIndexedObject(entityIndex), nullptr);
    EXPECT_EQ(library->GetIndexedObject(keepIndex), &keep);

    // The library's hook goes with it: objects that die later reach nothing.
    delete library;
    library = nullptr;
    GetEngineRecord()->dataLibrary = nullptr;
    // Destroying the library takes its hook away, so objects deleted afterwards do not call into
    // freed memory.
    EXPECT_EQ(GetRootObjectDestructionHook(), nullptr);
}

namespace
{
// A holder that borrows from the library, counting what it hears of.
struct Holder
{
    std::vector<const void*> heard;
    static void Hear(const void* object, void* context) { static_cast<Holder*>(context)->heard.push_back(object); }
};
}

TEST_F(DataLibraryTest, HoldersHearOfTheLibrarysEntriesOnly)
{
    Holder first, second, third;
    AddForgetListener(Holder::Hear, &first);
    AddForgetListener(Holder::Hear, &second);
    // Added twice but told once; first is removed before anything happens, so it hears nothing.
    AddForgetListener(Holder::Hear, &second);
    AddForgetListener(Holder::Hear, &third);
    RemoveForgetListener(Holder::Hear, &first);

    Counted* var = Store("Root/Vars/All/All/V", 1);
    library->RemoveEntry("Root/Vars/All/All/V");
    Counted* other = Store("Root/Vars/All/All/W", 2);
    library->Purge("Root/Vars", false);
    // An engine object that the library never stored.
    TypedObject* entity = new TypedObject(3);
    library->SetActiveObjectPointer(entity);
    // An engine object that the library never stored is cleared from the active slot, but the
    // listeners are not told of it.
    delete entity;
    EXPECT_EQ(library->GetActiveObject(), nullptr);
    RemoveForgetListener(Holder::Hear, &second);
    RemoveForgetListener(Holder::Hear, &third);

    EXPECT_TRUE(first.heard.empty());
    const std::vector<const void*> expected = {var, other};
    EXPECT_EQ(second.heard, expected) << "told once each, though added twice";
    // Told in the order of destruction: var by RemoveEntry, then other by the purge.
    EXPECT_EQ(third.heard, expected);
}

namespace
{
int gNotified = 0;
void* gNotifiedWith = nullptr;
void Notify(void* object)
{
    gNotified++;
    gNotifiedWith = object;
}
}

TEST_F(DataLibraryTest, NotificationGroups)
{
    Counted* c = Store("Root/A/B/C/D", 1);
    library->CreateNotificationGroup("G");
    library->AddNotification("G", "Root/A/B/C/D", Notify);
    library->AddNotification("G", "Root/A/B/C/D", nullptr);
    library->AddNotification("Missing", "Root/A/B/C/D", Notify);
    // Removing the group calls Notify once with the stored entry; the null callback and the group
    // that was never created add no call.
    library->RemoveNotificationGroup("G");
    EXPECT_EQ(gNotified, 1);
    EXPECT_EQ(gNotifiedWith, c);
    // Groups still standing at destruction do not call back.
    library->CreateNotificationGroup("H");
    library->AddNotification("H", "Root/A/B/C/D", Notify);
    // Group H still stands when the library is deleted, and the count staying at 1 shows it did
    // not call back.
    delete library;
    library = nullptr;
    GetEngineRecord()->dataLibrary = nullptr;
    EXPECT_EQ(gNotified, 1);
}
