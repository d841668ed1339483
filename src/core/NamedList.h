#pragma once

#include "core/ListDeleters.h"

struct NamedListNode
{
    char* name;
    NamedListNode* next;
    NamedListNode* prev;
    void* data;
    ListDeleter deleter;
};

struct IterationFrame
{
    NamedListNode* node;
    IterationFrame* below;
};

// The engine's container for named things: a doubly-linked list whose nodes
// own a copy of their name, point at their data and carry a deleter.
// An owning list destroys data on removal (deleter, or free without one);
// a non-owning list hands it back. One cursor serves walks that remove as
// they go; a stack of iteration frames lets loops over one list nest.
class NamedList
{
public:
    typedef int (*CompareFunc)(const char*, const char*);
    // Orders two nodes: negative, 0 or positive as for qsort.
    typedef int (*NodeCompareFunc)(const NamedListNode* a, const NamedListNode* b);

    explicit NamedList(bool ownsData);
    ~NamedList();

    NamedList(const NamedList&) = delete;
    NamedList& operator=(const NamedList&) = delete;

    int GetCount() const { return count; }
    void* GetFirst() const;
    void* GetLast() const;
    void SetOwnsData(bool owns) { ownsData = owns; }
    bool OwnsData() const { return ownsData; }
    void SetCaseSensitive(bool sensitive);

    void* PushBack(const char* name, void* data, ListDeleter deleter);
    void* Append(const char* name, void* data) { return PushBack(name, data, nullptr); }
    void* PushFront(const char* name, void* data, ListDeleter deleter);
    void* Prepend(const char* name, void* data) { return PushFront(name, data, nullptr); }
    void* PopFront();
    void* PopBack();
    void Clear();

    void* Find(const char* name) const;
    void* FindByPrefix(const char* text) const;
    int IndexOfName(const char* name) const;
    int IndexOfData(const void* data) const;
    bool ContainsData(const void* data) const;
    void* GetAt(int index) const;
    const char* GetNameAt(int index) const;

    void* RemoveByName(const char* name);
    void* RemoveAt(int index);
    bool RemoveData(const void* data);

    void* CursorFirst();
    void* CursorLast();
    void* CursorNext();
    void* CursorPrev();
    void* GetCursorData() const;
    const char* GetCursorName() const;
    NamedListNode* GetCursorNode() const { return cursor; }
    bool SetCursorToData(const void* data);
    void* RemoveAtCursor();
    void* DetachAtCursor();

    void* Begin();
    void* Next();
    const char* GetIteratorName() const;
    void EndIteration();
    void* StepIteration();
    void ClearIterations();
    int GetIterationDepth() const { return iterDepth; }

    void Sort(bool descending);
    // Orders the nodes by a comparator of whole nodes (their data, not only
    // their names), ascending; nodes that compare equal keep their order.
    // Relinks like Sort and leaves the cursor and frames alone.
    void SortWith(NodeCompareFunc compare);

private:
    void* Insert(const char* name, void* data, ListDeleter deleter, bool atTail);
    NamedListNode* NodeAt(int index) const;
    NamedListNode* FindNodeForRemoval(const char* name, const void* data) const;
    void* RemoveNode(NamedListNode* node, bool owns);
    void Relink(NamedListNode** nodes);

    NamedListNode* head;
    NamedListNode* tail;
    NamedListNode* cursor;
    int count;
    bool ownsData;
    CompareFunc compare;
    int iterDepth;
    IterationFrame* iterStack;
};
