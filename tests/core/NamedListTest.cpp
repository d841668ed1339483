/*
 * Tests NamedList, a list of named data pointers where each node has its own deleter. The list's
 * ownership flag decides whether removing a node destroys its data through the deleter or hands
 * the data back. The tests cover lookups by name, prefix and index, a cursor that survives removal
 * at its position, nested Begin/Next iteration frames and sorting by name. RootObject id numbering
 * and deletion are checked last.
 */
#include "core/NamedList.h"
#include "core/RootObject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace
{
// Counts deleter calls so a test can see exactly when owned data was destroyed.
int gDeleted = 0;
void CountingDeleter(void* data)
{
    gDeleted++;
    free(data);
}

// The heap int matches the free in CountingDeleter.
int* Box(int v)
{
    int* p = static_cast<int*>(malloc(sizeof(int)));
    *p = v;
    return p;
}

// Returns -1 for null so a failed lookup can be compared without being dereferenced.
int ValueOf(void* data)
{
    return data ? *static_cast<int*>(data) : -1;
}

class Counted : public RootObject
{
public:
    explicit Counted(int* counter) : counter(counter) {}
    // The destructor bumps the shared counter, so the test can tell that deletion reached the
    // subclass.
    ~Counted() override { (*counter)++; }
    int* counter;
};
}

// A push with a null name or null data is refused: it returns null and the list stays empty.
TEST(NamedList, RefusesNullNameOrData)
{
    NamedList list(true);
    int value = 1;
    EXPECT_EQ(list.PushBack(nullptr, &value, NullDeleter), nullptr);
    EXPECT_EQ(list.PushBack("A", nullptr, NullDeleter), nullptr);
    EXPECT_EQ(list.PushFront(nullptr, &value, NullDeleter), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetFirst(), nullptr);
}

TEST(NamedList, OwnershipDecidesWhetherRemovalDestroysOrHandsBack)
{
    gDeleted = 0;
    NamedList owning(true);
    owning.PushBack("A", Box(1), CountingDeleter);
    owning.PushBack("B", Box(2), CountingDeleter);
    // In an owning list, removal runs the deleter and reports success.
    EXPECT_TRUE(owning.RemoveData(owning.GetFirst()));
    EXPECT_EQ(gDeleted, 1);
    // PopFront on an owning list destroys the data and returns null instead of the pointer.
    EXPECT_EQ(owning.PopFront(), nullptr);
    EXPECT_EQ(gDeleted, 2);

    NamedList borrowing(false);
    int* data = Box(3);
    borrowing.PushBack("C", data, CountingDeleter);
    // A borrowing list returns the data without calling the deleter, so the test frees it itself.
    EXPECT_EQ(borrowing.PopBack(), data);
    EXPECT_EQ(gDeleted, 2);
    free(data);

    // NullDeleter makes a node borrowed even in an owning list.
    int stackValue = 4;
    owning.PushBack("D", &stackValue, NullDeleter);
    // Clear must not pass the stack address to any deleter, because the node was pushed with
    // NullDeleter.
    owning.Clear();
    EXPECT_EQ(owning.GetCount(), 0);
}

// Find is case-sensitive by default and follows SetCaseSensitive, while FindByPrefix stays
// case-sensitive. An empty prefix matches nothing.
TEST(NamedList, CaseRulesApplyToFindButNotToPrefix)
{
    NamedList list(true);
    list.PushBack("Player", Box(1), nullptr);
    EXPECT_EQ(list.Find("player"), nullptr);
    list.SetCaseSensitive(false);
    EXPECT_EQ(ValueOf(list.Find("player")), 1);
    EXPECT_EQ(list.IndexOfName("PLAYER"), 0);
    EXPECT_EQ(list.FindByPrefix("play"), nullptr);
    EXPECT_EQ(ValueOf(list.FindByPrefix("Play")), 1);
    EXPECT_EQ(list.FindByPrefix(""), nullptr);
}

TEST(NamedList, DuplicateNamesFindFirstButRemoveSearchesTailSecond)
{
    NamedList list(false);
    int a = 1, x1 = 2, x2 = 3;
    list.PushBack("A", &a, nullptr);
    list.PushBack("X", &x1, nullptr);
    list.PushBack("X", &x2, nullptr);
    EXPECT_EQ(list.Find("X"), &x1);
    // Find returns the first "X", but RemoveByName takes the later one, x2, and returns it because
    // the list does not own its data.
    EXPECT_EQ(list.RemoveByName("X"), &x2);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetLast(), &x1);
}

TEST(NamedList, IndexLookupsOutsideTheListAreNull)
{
    NamedList list(true);
    list.PushBack("A", Box(1), nullptr);
    // PushFront puts "Z" at index 0, which moves "A" to index 1.
    list.PushFront("Z", Box(0), nullptr);
    EXPECT_EQ(ValueOf(list.GetAt(0)), 0);
    EXPECT_STREQ(list.GetNameAt(1), "A");
    // Index -1 and an index equal to the count are both out of range.
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(list.GetAt(2), nullptr);
    EXPECT_EQ(list.RemoveAt(2), nullptr);
    EXPECT_EQ(list.IndexOfData(nullptr), -1);
}

TEST(NamedList, RemovingAtTheCursorKeepsTheWalkGoing)
{
    NamedList list(true);
    for (int i = 0; i < 5; i++) list.PushBack("N", Box(i), nullptr);
    // Drop the even values (the head among them) while walking from a NULL cursor.
    for (void* d = list.CursorNext(); d; d = list.CursorNext())
    {
        // After each removal the next CursorNext continues with the following node, so 0, 2 and 4
        // go and 1 and 3 remain.
        if (ValueOf(d) % 2 == 0) list.RemoveAtCursor();
    }
    std::string kept;
    for (void* d = list.CursorFirst(); d; d = list.CursorNext()) kept += std::to_string(ValueOf(d));
    EXPECT_EQ(kept, "13");
}

TEST(NamedList, RemoveAtCursorOnTailAndOnOnlyNode)
{
    NamedList list(true);
    list.PushBack("A", Box(1), nullptr);
    list.PushBack("B", Box(2), nullptr);
    list.CursorLast();
    // Removing the tail moves the cursor back to the previous node, which is now the last, so the
    // next step yields null.
    list.RemoveAtCursor();
    EXPECT_EQ(ValueOf(list.GetCursorData()), 1);
    EXPECT_EQ(list.CursorNext(), nullptr);

    list.CursorFirst();
    // Removing the only node leaves an empty list with a null cursor, and a further removal
    // returns null.
    list.RemoveAtCursor();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCursorNode(), nullptr);
    EXPECT_EQ(list.RemoveAtCursor(), nullptr);
}

TEST(NamedList, DetachAtCursorHandsDataBackWithoutTheDeleter)
{
    gDeleted = 0;
    NamedList list(true);
    int* data = Box(7);
    list.PushBack("A", data, CountingDeleter);
    list.CursorFirst();
    // Detaching hands the data back without running the deleter, even though the list owns its
    // data and keeps that setting.
    EXPECT_EQ(list.DetachAtCursor(), data);
    EXPECT_EQ(gDeleted, 0);
    EXPECT_TRUE(list.OwnsData());
    free(data);
}

TEST(NamedList, IterationFramesNest)
{
    NamedList list(true);
    for (int i = 0; i < 3; i++) list.PushBack("N", Box(i), nullptr);
    std::string pairs;
    // Each Begin opens a new iteration frame, and Next advances only the innermost one, closing it
    // when it runs off the end. The outer walk therefore resumes after each full inner walk.
    for (void* outer = list.Begin(); outer; outer = list.Next())
    {
        for (void* inner = list.Begin(); inner; inner = list.Next())
        {
            pairs += std::to_string(ValueOf(outer)) + std::to_string(ValueOf(inner)) + " ";
        }
    }
    EXPECT_EQ(pairs, "00 01 02 10 11 12 20 21 22 ");
    EXPECT_EQ(list.GetIterationDepth(), 0);

    // An empty list opens no frame, so the enclosing loop stays innermost.
    NamedList empty(true);
    list.Begin();
    EXPECT_EQ(empty.Begin(), nullptr);
    // The outer frame opened by list.Begin is still innermost, so Next moves it from 0 to 1.
    EXPECT_EQ(ValueOf(list.Next()), 1);
    list.EndIteration();
    EXPECT_EQ(list.GetIterationDepth(), 0);
    // With no frame open, Next has nothing to advance and returns null.
    EXPECT_EQ(list.Next(), nullptr);
}

TEST(NamedList, SortOrdersByNameAndRelinks)
{
    NamedList list(false);
    int a = 1, b = 2, c = 3;
    list.PushBack("b", &b, nullptr);
    list.PushBack("c", &c, nullptr);
    list.PushBack("a", &a, nullptr);
    // Sort(false) orders names ascending and Sort(true) descending. Walking backward from the tail
    // yields c and then b, so the back links were rebuilt as well as the head and tail.
    list.Sort(false);
    EXPECT_EQ(list.GetFirst(), &a);
    EXPECT_EQ(list.GetLast(), &c);
    EXPECT_EQ(list.CursorPrev(), &c);
    EXPECT_EQ(list.CursorPrev(), &b);
    list.Sort(true);
    EXPECT_STREQ(list.GetNameAt(0), "c");
    EXPECT_STREQ(list.GetNameAt(2), "a");
}

TEST(RootObject, IdsCountUpAndAreNeverReused)
{
    int destroyed = 0;
    Counted* first = new Counted(&destroyed);
    // Each construction takes the next id. After the first object is deleted, the next one still
    // gets id + 1, so ids are never handed out again.
    int id = first->GetObjectId();
    EXPECT_EQ(first->GetTypeId(), 0);
    DeleteRootObject(first);
    EXPECT_EQ(destroyed, 1);
    Counted second(&destroyed);
    EXPECT_EQ(second.GetObjectId(), id + 1);
    // A null argument is expected to be ignored.
    DeleteRootObject(nullptr);
}
