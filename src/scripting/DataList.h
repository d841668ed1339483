#pragma once

#include "core/ListDeleters.h"

class NamedList;

// The kind of a value that the list stored itself, so that a read with
// another letter converts instead of reading the bytes as something else.
enum DataValueKind
{
    DATA_VALUE_NONE = 0,  // stored by engine code: no kind on record
    DATA_VALUE_NUMBER,    // a 4-byte float ("N")
    DATA_VALUE_TEXT,      // a zero-terminated text ("S")
    DATA_VALUE_INT,       // an int (SetIntData)
};

// A small named property list of owned values. Entities own a strict one,
// in which scripts first define names and then set and read them.
class DataList
{
public:
    DataList();
    virtual ~DataList();

    DataList(const DataList&) = delete;
    DataList& operator=(const DataList&) = delete;

    virtual unsigned char GetFlag() const;
    virtual int GetEntryCount() const;
    virtual void* GetData(const char* name) const;
    virtual void ClearFlag();
    virtual void DefineData(const char* name, void* data, ListDeleter deleter);
    virtual void AddDataEntry(const char* name, void* data, ListDeleter deleter);
    virtual void AddAllocatedEntry(const char* name, void* data);
    virtual void AddReferenceEntry(const char* name, void* data, unsigned char unused);
    virtual void SetIntData(const char* name, int value);
    virtual void SetStringData(const char* name, const char* text);
    virtual void ClearData();

    void SetStrict(unsigned char on) { strict = on; }
    bool IsStrict() const { return strict != 0; }
    // The kind of the first value of that name (NONE when it has none on record).
    DataValueKind GetDataKind(const char* name) const;
    bool HoldsData(const void* data) const;

protected:
    unsigned char strict;
    unsigned char flag;
    NamedList* entries;
};

// Values the list records a kind for: made here, destroyed with
// DeleteDataValue; the pointer handed out is the value itself (a float,
// an int or the first character of the text).
void* NewNumberValue(float value);
void* NewTextValue(const char* text);
void* NewIntValue(int value);
void DeleteDataValue(void* value);

// True when the address is that of a DataList that has not been destroyed.
bool IsLiveDataList(const void* address);
