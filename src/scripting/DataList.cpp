/*
 * Stores named values for scripts and the engine in a NamedList, and wraps the values it makes
 * itself in a header that records their kind and size, so a later read can convert instead of
 * reinterpreting bytes. Every value pointer handed out points just past its header, and
 * DeleteDataValue steps back to the header to free it. A process-wide set of live DataList
 * addresses lets other code check a raw pointer before casting it. In strict mode a name must
 * already exist before it can be set, and DefineData is the only way past that rule.
 */
#include "scripting/DataList.h"

#include "core/DebugPrint.h"
#include "core/NamedList.h"
#include "scripting/DataLibrary.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

namespace
{
std::unordered_set<const void*>& LiveLists()
{
    // The set is allocated once and never deleted, so a DataList destroyed during program exit
    // still finds it.
    static std::unordered_set<const void*>* live = new std::unordered_set<const void*>();
    return *live;
}

// Every recorded value sits behind a small header.
struct ValueHeader
{
    DataValueKind kind;
    int size;
    // value is the start of a variable-length tail: NewValue allocates only the bytes up to value
    // plus the size of the stored value, and alignas(8) keeps that tail 8-byte aligned.
    alignas(8) char value[1];
};

void* NewValue(DataValueKind kind, const void* bytes, size_t size)
{
    ValueHeader* header = static_cast<ValueHeader*>(malloc(offsetof(ValueHeader, value) + size));
    header->kind = kind;
    header->size = static_cast<int>(size);
    memcpy(header->value, bytes, size);
    // Callers get the tail, not the header, so a float or int value can be read straight through
    // the pointer.
    return header->value;
}

ValueHeader* HeaderOf(void* value)
{
    // Valid only for pointers returned by NewValue; GetDataKind checks the deleter before calling
    // it.
    return reinterpret_cast<ValueHeader*>(static_cast<char*>(value) - offsetof(ValueHeader, value));
}

bool IsAnonymous(const char* name)
{
    // "X" and names starting with "X|" are anonymous: AddDataEntry never replaces them, so several
    // can coexist under one name.
    return strcmp(name, "X") == 0 || strncmp(name, "X|", 2) == 0;
}
}

void* NewNumberValue(float value)
{
    return NewValue(DATA_VALUE_NUMBER, &value, sizeof value);
}

void* NewTextValue(const char* text)
{
    if (!text) return nullptr;
    // The terminator is copied too: "abc" stores 4 bytes.
    return NewValue(DATA_VALUE_TEXT, text, strlen(text) + 1);
}

void* NewIntValue(int value)
{
    return NewValue(DATA_VALUE_INT, &value, sizeof value);
}

void DeleteDataValue(void* value)
{
    if (value) free(HeaderOf(value));
}

bool IsLiveDataList(const void* address)
{
    // NULL is never a live list, and destroyed lists are erased from the set in the destructor.
    return address && LiveLists().count(address) != 0;
}

DataList::DataList() : strict(0), flag(0), entries(new NamedList(true))
{
    LiveLists().insert(this);
}

DataList::~DataList()
{
    LiveLists().erase(this);
    delete entries;
    // A list made active for a script must not stay active after it is gone.
    if (DataLibrary* library = GetDataLibrary()) library->ForgetObject(this);
}

unsigned char DataList::GetFlag() const
{
    return flag;
}

int DataList::GetEntryCount() const
{
    return entries->GetCount();
}

void* DataList::GetData(const char* name) const
{
    return entries->Find(name);
}

DataValueKind DataList::GetDataKind(const char* name) const
{
    if (!name) return DATA_VALUE_NONE;
    // Walks the NamedList's own cursor, so the call leaves that cursor moved even though the
    // method is const.
    for (entries->CursorFirst(); entries->GetCursorNode(); entries->CursorNext())
    {
        NamedListNode* node = entries->GetCursorNode();
        if (strcmp(node->name, name) != 0) continue;
        // Only entries deleted with DeleteDataValue were made by NewValue and carry a header; any
        // other deleter yields NONE.
        return node->deleter == DeleteDataValue ? HeaderOf(node->data)->kind : DATA_VALUE_NONE;
    }
    return DATA_VALUE_NONE;
}

bool DataList::HoldsData(const void* data) const
{
    return entries->ContainsData(data);
}

void DataList::ClearFlag()
{
    flag = 0;
}

void DataList::DefineData(const char* name, void* data, ListDeleter deleter)
{
    // Strictness is lifted for this one add and then restored, so a define can create a name a
    // strict list would refuse.
    unsigned char wasStrict = strict;
    strict = 0;
    AddDataEntry(name, data, deleter);
    strict = wasStrict;
}

void DataList::AddDataEntry(const char* name, void* data, ListDeleter deleter)
{
    if (!name || !data) return;
    bool existed = false;
    if (!IsAnonymous(name))
    {
        // Removes every earlier entry of that name, so duplicates collapse into the single new
        // entry.
        while (entries->IndexOfName(name) >= 0)
        {
            entries->RemoveByName(name);
            existed = true;
        }
    }
    // Anonymous names never count as existing, so a strict list refuses them all. A refused value
    // is not taken, and the caller must free it.
    if (strict && !existed)
    {
        DebugForcePrint("DataList::AddDataEntry:  Failed, strict flag is on and entry %s does not exist\n", name);
        return;
    }
    entries->PushBack(name, data, deleter);
}

void DataList::AddAllocatedEntry(const char* name, void* data)
{
    AddDataEntry(name, data, FreeDeleter);
}

// The third argument is ignored.
void DataList::AddReferenceEntry(const char* name, void* data, unsigned char)
{
    AddDataEntry(name, data, NullDeleter);
}

void DataList::SetIntData(const char* name, int value)
{
    if (!name) return;
    void* data = NewIntValue(value);
    AddDataEntry(name, data, DeleteDataValue);
    // AddDataEntry refuses silently in some cases, so ownership is checked afterwards and a
    // refused value is freed here.
    if (!HoldsData(data)) DeleteDataValue(data);
}

void DataList::SetStringData(const char* name, const char* text)
{
    if (!name || !text) return;
    void* data = NewTextValue(text);
    AddDataEntry(name, data, DeleteDataValue);
    if (!HoldsData(data)) DeleteDataValue(data);
}

void DataList::ClearData()
{
    entries->Clear();
}
