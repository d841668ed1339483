#pragma once

#include "core/ListDeleters.h"

#include <unordered_map>

class NamedList;
class RootObject;

// One path split into its four names and resolved as far as it goes.
// Names have no length limit; each pointer is NULL when not resolved.
struct PathParse
{
    char* section;
    char* catalogue;
    char* heading;
    char* entry;
    NamedList* sectionList;
    NamedList* catalogueList;
    NamedList* headingList;
    void* entryData;
};

// Frees the four names of a parse (the record itself is the caller's).
void FreePathParse(PathParse* parse);

struct PointerIndexEntry
{
    int index;
    void* object;
};

typedef void (*NotificationCallback)(void* object);

struct Notification
{
    char* path;
    NotificationCallback callback;
};

void DeleteNotification(void* record);

// The engine's store of named resources under five-component paths
// ("Root/Section/Catalogue/Heading/Entry"; the first component is never
// examined). It owns what it stores through per-entry deleters, and holds
// the script active object with its save stack and the pointer index.
class DataLibrary
{
public:
    DataLibrary();
    ~DataLibrary();

    DataLibrary(const DataLibrary&) = delete;
    DataLibrary& operator=(const DataLibrary&) = delete;

    NamedList* GetSection(const char* path);
    NamedList* GetCatalogue(const char* path);
    NamedList* GetHeading(const char* path);
    void* GetEntry(const char* path);
    bool EntryExists(const char* path);
    // The deleter the Entry at the path was stored with (NULL when there is
    // no such Entry): the only record of what kind of object it is.
    ListDeleter GetEntryDeleter(const char* path);

    void AddPath(const char* path);
    void AddEntry(const char* path, void* object, ListDeleter deleter);
    void AddEntryUnowned(const char* path, void* object);
    void* RemoveEntry(const char* path);
    void Purge(const char* path);
    void Purge(const char* path, bool keepData);

    // The active object, on which property script functions act.
    void SetActiveObject(const char* path);
    void SetActiveObjectPointer(void* object) { rActiveObject = object; }
    void* GetActiveObject() const { return rActiveObject; }
    bool IsActiveObjectValid() const { return rActiveObject != nullptr; }
    // Only a live RootObject has a type code: any other active object (a
    // texture, a script variable, a data list) passes no type check.
    bool IsActiveObjectOfType(int code) const;
    bool IsActiveObjectTypeInRange(int lo, int hi) const;
    RootObject* GetActiveRootObject() const;
    int GetActiveObjectType() const;
    void PushActiveEntity();
    void PushActiveEntityAndSet(void* object);
    void* PopActiveEntity();
    int GetActiveStackDepth() const;

    int IndexObject(void* object);
    int IndexActiveObject();
    void* GetIndexedObject(int index);
    void ClearPointerIndex();
    NamedList* GetPointerIndex() const { return pointerIndex; }

    // An object that a script function made active although it could not be
    // stored (its Heading is missing). Nothing can look it up, so the library
    // keeps only the latest one alive for the property calls that follow: it
    // is freed with its deleter when the next one comes, or with the library.
    void KeepUnstored(void* object, ListDeleter deleter);

    // Called whenever an object that may be active, saved or indexed is
    // destroyed: every reference to it is dropped (a saved slot becomes
    // empty), so nothing is ever used after it is gone.
    void ForgetObject(const void* object);
    // The same for an object the library stored and now lets go of, which
    // the holders that borrow from it (the forget listeners) hear of too.
    void ForgetEntry(const void* object);

    void SetReportErrors(bool on) { reportErrors = on; }
    bool GetSuppressErrors() const { return suppressErrors; }
    void SetSuppressErrors(bool on) { suppressErrors = on; }

    void CreateNotificationGroup(const char* name);
    void AddNotification(const char* group, const char* path, NotificationCallback callback);
    void RemoveNotificationGroup(const char* name);

    void WriteTreeToFile(const char* filePath);
    void PrintSysVars(const char* path);

private:
    void* Lookup(const char* path, int level, const char* label);
    void ForgetSubtree(NamedList* list, int level);

    bool reportErrors;
    NamedList* root;
    NamedList* activeEntityStack;
    NamedList* pointerIndex;
    NamedList* notificationGroups;
    int nextIndex;
    RootObject* sentinel;
    bool suppressErrors;
    void* rActiveObject;
    NamedList* sectionCursor;
    NamedList* catalogueCursor;
    NamedList* headingCursor;
    bool destroying;
    void* unstored;
    ListDeleter unstoredDeleter;
    // How many saved slots of the stack and records of the pointer index
    // hold each object.
    std::unordered_map<const void*, int> stackedCounts;
    std::unordered_map<const void*, int> indexedCounts;
    // What purges that keep the data took out of the tree: unreachable by
    // path, but alive for whoever looked it up before, until the library
    // itself goes (after every other manager) and frees it through the
    // entries' own deleters.
    NamedList* detached;
};

DataLibrary* GetDataLibrary();

// Holders outside the library that borrow its objects by pointer (the
// background packs' images) hear of every entry a library lets go of
// (removed, purged or replaced), so that one a script destroys is dropped
// instead of drawn after it is gone. Called after the library's own
// references are dropped; process-wide, so a holder need not know which
// library stands in the engine record. A holder is registered once however
// often it is added; adding and removing take constant time.
typedef void (*ForgetListener)(const void* object, void* context);
void AddForgetListener(ForgetListener listener, void* context);
void RemoveForgetListener(ForgetListener listener, void* context);

// Set while a DataLibrary is being destroyed.
extern bool LibraryBeingDestroyed;

// Path rules. ReadPathComponent returns a heap copy of the component at the
// cursor and moves the cursor past its '/' (an empty text at the end).
char* ReadPathComponent(const char** cursor);
void SplitPath(const char* path, PathParse* parse);
void ResolvePath(NamedList* root, PathParse* parse);
// A zeroed parse of the path, split and resolved against root.
void ParsePath(NamedList* root, const char* path, PathParse* parse);
// Heap copy of component n (0 Section ... 3 Entry); NULL when it is empty,
// n is out of range or path is NULL.
char* GetPathComponent(const char* path, int n);
