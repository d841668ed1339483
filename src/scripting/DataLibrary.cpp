/*
 * Keeps objects in a four-level tree of NamedLists (Section, Catalogue, Heading, Entry) addressed
 * by slash-separated paths whose first component is skipped; ParsePath splits a path into
 * heap-copied names and resolves it level by level for path lookups and additions. Beside the tree
 * the library holds an active object with a save stack and an integer pointer index. stackedCounts
 * and indexedCounts count per object so that ForgetObject, reached from the RootObject destruction
 * hook installed in the constructor, walks those lists only for objects they hold. Entries the
 * library lets go of pass through ForgetEntry, which also tells the process-wide forget listeners,
 * while purges that keep their data park subtrees in detached until the destructor.
 */
#include "scripting/DataLibrary.h"

#include "core/DebugPrint.h"
#include "core/NamedList.h"
#include "core/ProcessReset.h"
#include "core/RootObject.h"
#include "core/TextHelpers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

// True only while the destructor deletes the notification groups, which makes DeleteNotification
// free records without calling their callbacks.
bool LibraryBeingDestroyed = false;

namespace
{
const ProcessReset kReset("scripting", "library teardown flag", [] { LibraryBeingDestroyed = false; });
}

namespace
{
// Every saved slot gets this one name; the stack is used only from the front and by cursor walks,
// never searched by name.
const char* const kStackName = "X|DL_ActiveEntity";

// The library whose notification group is being removed, for the deleter.
DataLibrary* gNotifyingLibrary = nullptr;

// AddNotification stores this in place of a NULL callback, so such a record still has its path
// looked up when its group is removed, and then nothing happens.
void DoNothing(void*)
{
}

// Goes to whatever library the engine record holds when the object dies, not necessarily the one
// that installed the hook; with no library it does nothing.
void ForgetDestroyedObject(const RootObject* object)
{
    if (DataLibrary* library = GetDataLibrary()) library->ForgetObject(object);
}

// Every holder that borrows the library's objects, each once. Holders come
// and go with the entities that embed them (thousands at a map load), so
// adding and removing one takes constant time: the slots are dense, and a
// map finds a holder's slot for the swap with the last one.
struct ForgetListenerKey
{
    // The same listener function with two different contexts counts as two holders; only the exact
    // pair is deduplicated.
    ForgetListener listener;
    void* context;
    bool operator==(const ForgetListenerKey& other) const
    {
        return listener == other.listener && context == other.context;
    }
};

struct ForgetListenerKeyHash
{
    size_t operator()(const ForgetListenerKey& key) const
    {
        // Shifting the listener's hash before the xor keeps a pair whose two pointers hash alike
        // from always coming out as zero.
        return std::hash<void*>()(key.context) ^ (std::hash<void*>()(reinterpret_cast<void*>(key.listener)) << 1);
    }
};

struct ForgetListenerSet
{
    std::vector<ForgetListenerKey> slots;
    // Invariant: where[slots[i]] == i for every slot, kept by RemoveForgetListener when it moves
    // the last slot into a gap.
    std::unordered_map<ForgetListenerKey, size_t, ForgetListenerKeyHash> where;
};

ForgetListenerSet& ForgetListeners()
{
    // A function-local static is built on first use, so holders may register from static
    // initialisers in other files without depending on initialisation order.
    static ForgetListenerSet listeners;
    return listeners;
}

NamedList* NewLevel()
{
    return new NamedList(true);
}

// Linear scan returning the first node with the name, NULL for a NULL list or name; it moves the
// list's own cursor, so a caller walking the same list by cursor loses its place.
NamedListNode* FindNode(NamedList* list, const char* name)
{
    if (!list || !name) return nullptr;
    for (list->CursorFirst(); list->GetCursorNode(); list->CursorNext())
    {
        if (strcmp(list->GetCursorName(), name) == 0) return list->GetCursorNode();
    }
    return nullptr;
}
}

// Only the four names are freed; the resolved pointers belong to the tree, and nulling the names
// keeps a second call from freeing them twice.
void FreePathParse(PathParse* parse)
{
    if (!parse) return;
    free(parse->section);
    free(parse->catalogue);
    free(parse->heading);
    free(parse->entry);
    parse->section = parse->catalogue = parse->heading = parse->entry = nullptr;
}

// For "A/B" a cursor at A gives "A" and moves to B; at B, with no '/', it gives "B" and stops on
// the terminator, after which every call gives "" and the cursor stays put. Each result is
// malloc'd for the caller to free.
char* ReadPathComponent(const char** cursor)
{
    const char* start = *cursor;
    const char* end = strchr(start, '/');
    size_t n = end ? static_cast<size_t>(end - start) : strlen(start);
    char* component = static_cast<char*>(malloc(n + 1));
    memcpy(component, start, n);
    component[n] = '\0';
    *cursor = end ? end + 1 : start + n;
    return component;
}

// The first component is read and dropped. "Root/Gfx/Ui/Icons/Star" gives Gfx, Ui, Icons, Star; a
// shorter path leaves the later names as empty strings, not NULL, and anything after the fifth
// component is ignored.
void SplitPath(const char* path, PathParse* parse)
{
    if (!path) return;
    const char* cursor = path;
    free(ReadPathComponent(&cursor));
    char** names[4] = {&parse->section, &parse->catalogue, &parse->heading, &parse->entry};
    for (char** name : names)
    {
        // Frees a name left by an earlier split; after ParsePath's memset these are NULL, and free
        // does nothing with NULL.
        free(*name);
        *name = ReadPathComponent(&cursor);
    }
}

// Descends one level per non-empty name and stops at the first name that is empty or not found, so
// every pointer below that point stays NULL; an empty Entry name leaves entryData NULL even when
// the Heading exists.
void ResolvePath(NamedList* root, PathParse* parse)
{
    parse->sectionList = nullptr;
    parse->catalogueList = nullptr;
    parse->headingList = nullptr;
    parse->entryData = nullptr;
    if (!root || !parse->section || !*parse->section) return;
    parse->sectionList = static_cast<NamedList*>(root->Find(parse->section));
    if (!parse->sectionList || !parse->catalogue || !*parse->catalogue) return;
    parse->catalogueList = static_cast<NamedList*>(parse->sectionList->Find(parse->catalogue));
    if (!parse->catalogueList || !parse->heading || !*parse->heading) return;
    parse->headingList = static_cast<NamedList*>(parse->catalogueList->Find(parse->heading));
    if (!parse->headingList || !parse->entry || !*parse->entry) return;
    parse->entryData = parse->headingList->Find(parse->entry);
}

void ParsePath(NamedList* root, const char* path, PathParse* parse)
{
    // Zeroing first means FreePathParse is valid on the result even when path is NULL and nothing
    // was split.
    memset(parse, 0, sizeof *parse);
    if (!path) return;
    SplitPath(path, parse);
    ResolvePath(root, parse);
}

char* GetPathComponent(const char* path, int n)
{
    if (!path || n < 0 || n > 3) return nullptr;
    const char* cursor = path;
    // Skips n+1 components, the extra one being the root name: n 3 on "R/S/C/H/E" frees R, S, C
    // and H, then returns "E".
    for (int i = 0; i <= n; i++) free(ReadPathComponent(&cursor));
    char* component = ReadPathComponent(&cursor);
    // An empty component becomes NULL, so AddEntry stores nothing for a path without an Entry
    // name.
    if (!*component)
    {
        free(component);
        return nullptr;
    }
    return component;
}

// Deleter for notification records. Removed through RemoveNotificationGroup, the callback gets the
// object now at the stored path (NULL when gone, with a not-found print if errors are reported);
// removed any other way it gets NULL.
void DeleteNotification(void* record)
{
    Notification* n = static_cast<Notification*>(record);
    if (!n) return;
    if (!LibraryBeingDestroyed && n->callback)
        n->callback(gNotifyingLibrary ? gNotifyingLibrary->GetEntry(n->path) : nullptr);
    free(n->path);
    free(n);
}

// nextIndex starts at 1 so index 0 can mean no object; the sentinel is the library's own
// RootObject, used only for its address on the save stack.
DataLibrary::DataLibrary()
    : reportErrors(true), root(NewLevel()), activeEntityStack(new NamedList(false)),
      pointerIndex(new NamedList(true)), notificationGroups(new NamedList(true)), nextIndex(1),
      sentinel(new RootObject()), suppressErrors(false), rActiveObject(nullptr), sectionCursor(nullptr),
      catalogueCursor(nullptr), headingCursor(nullptr), destroying(false), unstored(nullptr),
      unstoredDeleter(nullptr), detached(new NamedList(true))
{
    // Whatever the library holds of an engine object (active, saved on the
    // stack, indexed) is dropped when the object dies.
    SetRootObjectDestructionHook(ForgetDestroyedObject);
}

DataLibrary::~DataLibrary()
{
    // Objects destroyed from here on need not be forgotten one by one.
    destroying = true;
    // The hook serves the engine record's library; another may stand there.
    DataLibrary* current = GetDataLibrary();
    if (current == this || !current) SetRootObjectDestructionHook(nullptr);
    // Frees the held unstored object; destroying is already set, so its ForgetEntry returns at
    // once and no listener is told.
    KeepUnstored(nullptr, nullptr);
    rActiveObject = nullptr;
    // Any ForgetObject or ForgetEntry call made while the tree's entries are freed returns at once
    // because destroying is set, so nothing searches the stack or index being torn down.
    delete root;
    delete detached;
    delete activeEntityStack;
    delete pointerIndex;
    LibraryBeingDestroyed = true;
    delete notificationGroups;
    LibraryBeingDestroyed = false;
    // Deleted last: the stack held it without a deleter, and ForgetObject compares against its
    // address until then.
    delete sentinel;
}

void* DataLibrary::Lookup(const char* path, int level, const char* label)
{
    PathParse parse;
    ParsePath(root, path, &parse);
    void* found = nullptr;
    switch (level)
    {
    case 0: found = parse.sectionList; break;
    case 1: found = parse.catalogueList; break;
    case 2: found = parse.headingList; break;
    // Any level other than 0 to 2 returns the Entry.
    default: found = parse.entryData; break;
    }
    FreePathParse(&parse);
    // The not-found print needs a non-NULL path, reportErrors on and suppressErrors off.
    if (!found && path && reportErrors && !suppressErrors)
        DebugForcePrint("[DataLibrary] %s:  Error, %s not found\n", label, path);
    return found;
}

NamedList* DataLibrary::GetSection(const char* path)
{
    return static_cast<NamedList*>(Lookup(path, 0, "GetSection(N)"));
}

NamedList* DataLibrary::GetCatalogue(const char* path)
{
    return static_cast<NamedList*>(Lookup(path, 1, "GetCatalogue(N)"));
}

NamedList* DataLibrary::GetHeading(const char* path)
{
    return static_cast<NamedList*>(Lookup(path, 2, "GetHeading(N)"));
}

void* DataLibrary::GetEntry(const char* path)
{
    return Lookup(path, 3, "GetEntry(N)");
}

bool DataLibrary::EntryExists(const char* path)
{
    return GetEntry(path) != nullptr;
}

ListDeleter DataLibrary::GetEntryDeleter(const char* path)
{
    PathParse parse;
    ParsePath(root, path, &parse);
    ListDeleter deleter = nullptr;
    if (parse.entryData)
    {
        // The path is resolved, then the Heading scanned again, because only the node records the
        // deleter.
        NamedListNode* node = FindNode(parse.headingList, parse.entry);
        if (node) deleter = node->deleter;
    }
    FreePathParse(&parse);
    return deleter;
}

// Creates whichever of Section, Catalogue and Heading the path lacks and reuses those found; the
// Entry name is ignored. With "R/A/B/C" where only A exists, B and C are made, and the three
// cursor fields end at A, B, C.
void DataLibrary::AddPath(const char* path)
{
    if (!path) return;
    PathParse parse;
    ParsePath(root, path, &parse);
    sectionCursor = parse.sectionList;
    catalogueCursor = parse.catalogueList;
    headingCursor = parse.headingList;
    if (!sectionCursor)
    {
        sectionCursor = NewLevel();
        root->PushBack(parse.section, sectionCursor, DeleteNamedList);
    }
    if (sectionCursor && !catalogueCursor)
    {
        catalogueCursor = NewLevel();
        sectionCursor->PushBack(parse.catalogue, catalogueCursor, DeleteNamedList);
    }
    if (catalogueCursor && !headingCursor)
    {
        headingCursor = NewLevel();
        catalogueCursor->PushBack(parse.heading, headingCursor, DeleteNamedList);
    }
    FreePathParse(&parse);
}

void DataLibrary::AddEntry(const char* path, void* object, ListDeleter deleter)
{
    if (!path || !object) return;
    NamedList* heading = GetHeading(path);
    char* name = GetPathComponent(path, 3);
    // Without a Heading or a name nothing is stored: the object stays the caller's.
    if (heading && name) heading->PushBack(name, object, deleter);
    free(name);
}

// NullDeleter marks the entry as borrowed: RemoveEntry and ForgetSubtree skip ForgetEntry for it,
// so its references survive removal.
void DataLibrary::AddEntryUnowned(const char* path, void* object)
{
    AddEntry(path, object, NullDeleter);
}

// Returns NULL in every case. ForgetEntry runs before the node is removed, while the object still
// exists.
void* DataLibrary::RemoveEntry(const char* path)
{
    NamedList* heading = GetHeading(path);
    char* name = GetPathComponent(path, 3);
    if (heading && name)
    {
        NamedListNode* node = FindNode(heading, name);
        if (node)
        {
            // A borrowed entry stays alive and may stay active.
            if (node->deleter != NullDeleter) ForgetEntry(node->data);
            heading->RemoveByName(name);
        }
    }
    free(name);
    return nullptr;
}

// level is the depth of list: 0 root, 1 Section, 2 Catalogue, 3 Heading, whose nodes are Entries.
// It moves the cursor of every list it visits.
void DataLibrary::ForgetSubtree(NamedList* list, int level)
{
    for (list->CursorFirst(); list->GetCursorNode(); list->CursorNext())
    {
        NamedListNode* node = list->GetCursorNode();
        if (level < 3) ForgetSubtree(static_cast<NamedList*>(node->data), level + 1);
        else if (node->deleter != NullDeleter) ForgetEntry(node->data);
    }
}

void DataLibrary::Purge(const char* path)
{
    Purge(path, false);
}

// Purge("ALL") keeps the save stack, pointer index and active object: with keepData the objects
// stay alive in detached, and without it ForgetSubtree has already dropped references to owned
// entries.
void DataLibrary::Purge(const char* path, bool keepData)
{
    if (!path) return;
    if (strcmp(path, "ALL") == 0)
    {
        if (keepData)
        {
            detached->PushBack("X", root, DeleteNamedList);
        }
        else
        {
            ForgetSubtree(root, 0);
            delete root;
        }
        root = NewLevel();
        return;
    }

    PathParse parse;
    ParsePath(root, path, &parse);
    // A path naming an Entry just removes that Entry; keepData is ignored and the stack is left as
    // it is.
    if (parse.entryData)
    {
        FreePathParse(&parse);
        RemoveEntry(path);
        return;
    }

    NamedList* parent = nullptr;
    NamedList* level = nullptr;
    int depth = 0;
    // The deepest resolved level is purged, with depth matching ForgetSubtree's numbering: "R/A/B"
    // resolving Catalogue B gives parent A, level B, depth 2.
    if (parse.headingList)
    {
        parent = parse.catalogueList;
        level = parse.headingList;
        depth = 3;
    }
    else if (parse.catalogueList)
    {
        parent = parse.sectionList;
        level = parse.catalogueList;
        depth = 2;
    }
    else if (parse.sectionList)
    {
        parent = root;
        level = parse.sectionList;
        depth = 1;
    }
    FreePathParse(&parse);
    if (!level) return;

    if (keepData)
    {
        // Turning ownership off makes RemoveData unlink the level without freeing it; detached
        // then owns it through DeleteNamedList.
        parent->SetOwnsData(false);
        parent->RemoveData(level);
        parent->SetOwnsData(true);
        detached->PushBack("X", level, DeleteNamedList);
    }
    else
    {
        // A Heading holds Entries directly (level 3 of ForgetSubtree).
        ForgetSubtree(level, depth);
        parent->RemoveData(level);
    }
    // After any subtree purge the whole save stack is emptied and the active object dropped,
    // whether or not they pointed into the subtree; the pointer index stays.
    activeEntityStack->Clear();
    stackedCounts.clear();
    rActiveObject = nullptr;
}

void DataLibrary::SetActiveObject(const char* path)
{
    // A path that does not resolve leaves no active object, with a not-found print when reporting
    // is on.
    rActiveObject = GetEntry(path);
}

RootObject* DataLibrary::GetActiveRootObject() const
{
    // rActiveObject may be any stored data, so it counts as a RootObject only when
    // IsLiveRootObject accepts the pointer.
    if (!rActiveObject || !IsLiveRootObject(rActiveObject)) return nullptr;
    return static_cast<RootObject*>(rActiveObject);
}

bool DataLibrary::IsActiveObjectOfType(int code) const
{
    RootObject* object = GetActiveRootObject();
    return object && object->GetTypeId() == code;
}

bool DataLibrary::IsActiveObjectTypeInRange(int lo, int hi) const
{
    RootObject* object = GetActiveRootObject();
    return object && object->GetTypeId() >= lo && object->GetTypeId() <= hi;
}

// Returns -1 both for no active object (with a warning) and for an active object that is not a
// live RootObject (silently).
int DataLibrary::GetActiveObjectType() const
{
    if (!rActiveObject)
    {
        DebugForcePrint("DataLibrary::GetActiveObjectType warning, active object is currently NULL.\n");
        return -1;
    }
    RootObject* object = GetActiveRootObject();
    return object ? object->GetTypeId() : -1;
}

void DataLibrary::PushActiveEntity()
{
    PushActiveEntityAndSet(nullptr);
}

// With A active, pushing saves A on the stack, sets stackedCounts[A] to 1 and makes object active,
// which may be NULL; a NULL active object is saved as the sentinel and not counted.
void DataLibrary::PushActiveEntityAndSet(void* object)
{
    // The list refuses NULL data, so the sentinel stands for "none active".
    if (rActiveObject) stackedCounts[rActiveObject]++;
    activeEntityStack->PushFront(kStackName, rActiveObject ? rActiveObject : sentinel, nullptr);
    rActiveObject = object;
}

// Returns the object being replaced. A count reaching zero is erased, so the map holds only
// objects still saved; a NULL from PopFront leaves no active object.
void* DataLibrary::PopActiveEntity()
{
    void* replaced = rActiveObject;
    void* saved = activeEntityStack->PopFront();
    auto stacked = saved ? stackedCounts.find(saved) : stackedCounts.end();
    if (stacked != stackedCounts.end() && --stacked->second == 0) stackedCounts.erase(stacked);
    rActiveObject = saved == sentinel ? nullptr : saved;
    return replaced;
}

int DataLibrary::GetActiveStackDepth() const
{
    return activeEntityStack->GetCount();
}

// Indices rise by one per call, so indexing the same object twice gives two indices and a count of
// 2; a NULL object gets 0.
int DataLibrary::IndexObject(void* object)
{
    if (!object) return 0;
    PointerIndexEntry* record = static_cast<PointerIndexEntry*>(malloc(sizeof(PointerIndexEntry)));
    record->index = nextIndex++;
    record->object = object;
    pointerIndex->PushBack("X", record, nullptr);
    indexedCounts[object]++;
    return record->index;
}

int DataLibrary::IndexActiveObject()
{
    return IndexObject(rActiveObject);
}

void* DataLibrary::GetIndexedObject(int index)
{
    if (index == 0) return nullptr;
    // Linear in the number of records; an index not present, or cleared, gives NULL.
    for (void* data = pointerIndex->Begin(); data; data = pointerIndex->Next())
    {
        PointerIndexEntry* record = static_cast<PointerIndexEntry*>(data);
        if (record->index == index)
        {
            pointerIndex->EndIteration();
            return record->object;
        }
    }
    return nullptr;
}

void DataLibrary::ClearPointerIndex()
{
    pointerIndex->Clear();
    indexedCounts.clear();
    // Restarting at 1 means indices handed out before the clear are reused for later objects.
    nextIndex = 1;
}

// Keeping the object already held does nothing, so it is not freed while still in use. Keep(A, d)
// then Keep(B, e) forgets A and frees it with d; a NULL deleter means free(), and a NULL object
// just releases the current one.
void DataLibrary::KeepUnstored(void* object, ListDeleter deleter)
{
    if (object == unstored) return;
    void* previous = unstored;
    ListDeleter previousDeleter = unstoredDeleter;
    unstored = object;
    unstoredDeleter = deleter;
    if (!previous) return;
    // Whatever still refers to it (active, saved, indexed) lets go first.
    ForgetEntry(previous);
    if (previousDeleter) previousDeleter(previous);
    else free(previous);
}

void DataLibrary::ForgetObject(const void* object)
{
    if (destroying || !object || object == sentinel) return;
    if (rActiveObject == object) rActiveObject = nullptr;
    // Every object that dies comes here: the stack and the index are walked
    // only for one that they hold.
    auto stacked = stackedCounts.find(object);
    if (stacked != stackedCounts.end())
    {
        stackedCounts.erase(stacked);
        for (activeEntityStack->CursorFirst(); activeEntityStack->GetCursorNode(); activeEntityStack->CursorNext())
        {
            NamedListNode* node = activeEntityStack->GetCursorNode();
            // The slot keeps its place but now pops as no active object.
            if (node->data == object) node->data = sentinel;
        }
    }
    auto indexed = indexedCounts.find(object);
    if (indexed == indexedCounts.end()) return;
    indexedCounts.erase(indexed);
    pointerIndex->CursorFirst();
    for (NamedListNode* node = pointerIndex->GetCursorNode(); node;)
    {
        // next is read first because RemoveAtCursor unlinks the current node.
        NamedListNode* next = node->next;
        if (static_cast<PointerIndexEntry*>(node->data)->object == object)
        {
            // Records are separate allocations, so positioning by data lands on this very node.
            pointerIndex->SetCursorToData(node->data);
            pointerIndex->RemoveAtCursor();
        }
        node = next;
    }
}

void DataLibrary::ForgetEntry(const void* object)
{
    if (destroying || !object || object == sentinel) return;
    ForgetObject(object);
    // Only what the library stored can have been borrowed from it, so only
    // its own entries are announced: an entity dying is no concern of the
    // holders, and a map's thousands of them are cleared without asking
    // every holder about each. A copy, as a listener may add or remove
    // listeners while it is told.
    std::vector<ForgetListenerKey> listeners = ForgetListeners().slots;
    for (const ForgetListenerKey& listener : listeners) listener.listener(object, listener.context);
}

// NULL listeners and pairs already present are ignored; a new pair is appended and its slot
// recorded.
void AddForgetListener(ForgetListener listener, void* context)
{
    if (!listener) return;
    ForgetListenerSet& set = ForgetListeners();
    ForgetListenerKey key{listener, context};
    if (set.where.count(key)) return;
    set.where.emplace(key, set.slots.size());
    set.slots.push_back(key);
}

// Removal swaps the last slot into the gap: from [a, b, c], removing a gives [c, b] with where[c]
// set to 0, so order is not kept. Removing the last slot skips the move.
void RemoveForgetListener(ForgetListener listener, void* context)
{
    ForgetListenerSet& set = ForgetListeners();
    auto found = set.where.find(ForgetListenerKey{listener, context});
    if (found == set.where.end()) return;
    size_t slot = found->second;
    set.where.erase(found);
    if (slot + 1 != set.slots.size())
    {
        set.slots[slot] = set.slots.back();
        set.where[set.slots[slot]] = slot;
    }
    set.slots.pop_back();
}

void DataLibrary::CreateNotificationGroup(const char* name)
{
    if (!name) return;
    notificationGroups->PushBack(name, new NamedList(true), DeleteNamedList);
}

// An unknown group drops the request; the path is copied, so the caller keeps its own string.
void DataLibrary::AddNotification(const char* group, const char* path, NotificationCallback callback)
{
    NamedList* list = static_cast<NamedList*>(notificationGroups->Find(group));
    if (!list) return;
    Notification* n = static_cast<Notification*>(malloc(sizeof(Notification)));
    n->path = CopyString(path);
    n->callback = callback ? callback : DoNothing;
    list->PushBack("X", n, DeleteNotification);
}

void DataLibrary::RemoveNotificationGroup(const char* name)
{
    // Saving and restoring the previous library keeps a callback that removes another library's
    // group from leaving the wrong one set.
    DataLibrary* previous = gNotifyingLibrary;
    gNotifyingLibrary = this;
    notificationGroups->RemoveByName(name);
    gNotifyingLibrary = previous;
}

// Writes one line per Entry with the full path minus the root component, such as
// "Gfx/Ui/Icons/Star"; levels without Entries write nothing, and an existing file is truncated.
void DataLibrary::WriteTreeToFile(const char* filePath)
{
    if (!filePath) return;
    FILE* file = fopen(filePath, "w");
    if (!file) return;
    for (int s = 0; s < root->GetCount(); s++)
    {
        NamedList* section = static_cast<NamedList*>(root->GetAt(s));
        for (int c = 0; c < section->GetCount(); c++)
        {
            NamedList* catalogue = static_cast<NamedList*>(section->GetAt(c));
            for (int h = 0; h < catalogue->GetCount(); h++)
            {
                NamedList* heading = static_cast<NamedList*>(catalogue->GetAt(h));
                for (int e = 0; e < heading->GetCount(); e++)
                    fprintf(file, "%s/%s/%s/%s\n", root->GetNameAt(s), section->GetNameAt(c),
                            catalogue->GetNameAt(h), heading->GetNameAt(e));
            }
        }
    }
    fclose(file);
}

void DataLibrary::PrintSysVars(const char*)
{
}
