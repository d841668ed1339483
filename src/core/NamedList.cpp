/*
 * Holds a doubly linked list of nodes, each with its own copy of a name, a data pointer and a
 * deleter. An owning list destroys a removed node's data through that deleter, or free when it has
 * none, and hands back null; a non-owning list hands the data back. Three independent ways walk
 * it: index access from the head, a single cursor, and a stack of iteration frames so that Begin
 * and Next may nest. Name lookups use the chosen comparison, strcmp by default or strcasecmp,
 * while prefix search and Sort always compare with case.
 */
#include "core/NamedList.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
char* CopyText(const char* text)
{
    size_t len = strlen(text);
    char* copy = static_cast<char*>(malloc(len + 1));
    memcpy(copy, text, len + 1);
    return copy;
}

int CompareNodes(const void* a, const void* b)
{
    const NamedListNode* na = *static_cast<NamedListNode* const*>(a);
    const NamedListNode* nb = *static_cast<NamedListNode* const*>(b);
    // Compares with case whatever SetCaseSensitive chose; qsort hands pointers to the node
    // pointers.
    return strcmp(na->name, nb->name);
}
}

NamedList::NamedList(bool owns)
    : head(nullptr), tail(nullptr), cursor(nullptr), count(0), ownsData(owns),
      compare(strcmp), iterDepth(0), iterStack(nullptr)
{
}

NamedList::~NamedList()
{
    Clear();
    ClearIterations();
}

void* NamedList::GetFirst() const
{
    return head ? head->data : nullptr;
}

void* NamedList::GetLast() const
{
    return tail ? tail->data : nullptr;
}

void NamedList::SetCaseSensitive(bool sensitive)
{
    compare = sensitive ? strcmp : strcasecmp;
}

void* NamedList::PushBack(const char* name, void* data, ListDeleter deleter)
{
    return Insert(name, data, deleter, true);
}

void* NamedList::PushFront(const char* name, void* data, ListDeleter deleter)
{
    return Insert(name, data, deleter, false);
}

void* NamedList::Insert(const char* name, void* data, ListDeleter deleter, bool atTail)
{
    // Null data is refused, so a null return from a lookup means not found. Duplicate names are
    // kept; Find returns the first.
    if (!name || !data) return nullptr;
    NamedListNode* node = static_cast<NamedListNode*>(malloc(sizeof(NamedListNode)));
    node->name = CopyText(name);
    node->data = data;
    node->deleter = deleter;
    node->prev = atTail ? tail : nullptr;
    node->next = atTail ? nullptr : head;
    if (node->prev) node->prev->next = node;
    else head = node;
    if (node->next) node->next->prev = node;
    else tail = node;
    count++;
    return data;
}

void* NamedList::RemoveNode(NamedListNode* node, bool owns)
{
    if (!node) return nullptr;
    if (node->prev) node->prev->next = node->next;
    else head = node->next;
    if (node->next) node->next->prev = node->prev;
    else tail = node->prev;
    count--;

    void* data = node->data;
    ListDeleter deleter = node->deleter;
    free(node->name);
    free(node);
    // The name and node go in every case; only the data's fate depends on owns.
    if (!owns) return data;
    if (deleter) deleter(data);
    else free(data);
    return nullptr;
}

void* NamedList::PopFront()
{
    return RemoveNode(head, ownsData);
}

void* NamedList::PopBack()
{
    return RemoveNode(tail, ownsData);
}

void NamedList::Clear()
{
    while (head) RemoveNode(head, ownsData);
}

void* NamedList::Find(const char* name) const
{
    if (!name) return nullptr;
    for (NamedListNode* n = head; n; n = n->next)
    {
        if (compare(n->name, name) == 0) return n->data;
    }
    return nullptr;
}

void* NamedList::FindByPrefix(const char* text) const
{
    // Empty text matches nothing; strncmp makes "PAD" find "PAD_0" whatever the case setting.
    if (!text || !*text) return nullptr;
    size_t len = strlen(text);
    for (NamedListNode* n = head; n; n = n->next)
    {
        if (strncmp(n->name, text, len) == 0) return n->data;
    }
    return nullptr;
}

int NamedList::IndexOfName(const char* name) const
{
    if (!name) return -1;
    int i = 0;
    for (NamedListNode* n = head; n; n = n->next, i++)
    {
        if (compare(n->name, name) == 0) return i;
    }
    return -1;
}

int NamedList::IndexOfData(const void* data) const
{
    if (!data) return -1;
    int i = 0;
    for (NamedListNode* n = head; n; n = n->next, i++)
    {
        if (n->data == data) return i;
    }
    return -1;
}

bool NamedList::ContainsData(const void* data) const
{
    return IndexOfData(data) != -1;
}

NamedListNode* NamedList::NodeAt(int index) const
{
    if (index < 0 || index >= count) return nullptr;
    NamedListNode* n = head;
    while (index-- > 0) n = n->next;
    return n;
}

void* NamedList::GetAt(int index) const
{
    NamedListNode* n = NodeAt(index);
    return n ? n->data : nullptr;
}

const char* NamedList::GetNameAt(int index) const
{
    NamedListNode* n = NodeAt(index);
    return n ? n->name : nullptr;
}

// Removal searches the head, then the tail, then the nodes between them.
NamedListNode* NamedList::FindNodeForRemoval(const char* name, const void* data) const
{
    auto matches = [&](NamedListNode* n) {
        // A non-null name matches by name, else nodes match by data pointer.
        return name ? compare(n->name, name) == 0 : n->data == data;
    };
    if (!head) return nullptr;
    if (matches(head)) return head;
    // With duplicate names the tail wins over middle nodes: in X, Y, Y, RemoveByName("Y") removes
    // the last Y.
    if (matches(tail)) return tail;
    for (NamedListNode* n = head->next; n && n != tail; n = n->next)
    {
        if (matches(n)) return n;
    }
    return nullptr;
}

void* NamedList::RemoveByName(const char* name)
{
    if (!name) return nullptr;
    return RemoveNode(FindNodeForRemoval(name, nullptr), ownsData);
}

void* NamedList::RemoveAt(int index)
{
    return RemoveNode(NodeAt(index), ownsData);
}

bool NamedList::RemoveData(const void* data)
{
    if (!data) return false;
    NamedListNode* node = FindNodeForRemoval(nullptr, data);
    if (!node) return false;
    RemoveNode(node, ownsData);
    return true;
}

void* NamedList::CursorFirst()
{
    cursor = head;
    return cursor ? cursor->data : nullptr;
}

void* NamedList::CursorLast()
{
    cursor = tail;
    return cursor ? cursor->data : nullptr;
}

void* NamedList::CursorNext()
{
    // A null cursor, after either end or before any move, restarts at the head, so walking forward
    // wraps around.
    cursor = cursor ? cursor->next : head;
    return cursor ? cursor->data : nullptr;
}

void* NamedList::CursorPrev()
{
    cursor = cursor ? cursor->prev : tail;
    return cursor ? cursor->data : nullptr;
}

void* NamedList::GetCursorData() const
{
    return cursor ? cursor->data : nullptr;
}

const char* NamedList::GetCursorName() const
{
    return cursor ? cursor->name : nullptr;
}

bool NamedList::SetCursorToData(const void* data)
{
    // Cleared first: when the data is absent the cursor is left null, and CursorNext then starts
    // at the head.
    cursor = nullptr;
    for (NamedListNode* n = head; n && data; n = n->next)
    {
        if (n->data == data)
        {
            cursor = n;
            return true;
        }
    }
    return false;
}

void* NamedList::RemoveAtCursor()
{
    if (!cursor) return nullptr;
    NamedListNode* node = cursor;
    // Stepping back first lets CursorNext resume at the node after the removed one; removing the
    // head leaves the cursor null, and CursorNext then restarts at the new head.
    cursor = node->prev;
    return RemoveNode(node, ownsData);
}

void* NamedList::DetachAtCursor()
{
    if (!cursor) return nullptr;
    NamedListNode* node = cursor;
    cursor = node->prev;
    // Unlinks without destroying the data even in an owning list; the caller takes it.
    return RemoveNode(node, false);
}

void* NamedList::Begin()
{
    // An empty list pushes no frame, so there is nothing to end.
    if (!head) return nullptr;
    IterationFrame* frame = static_cast<IterationFrame*>(malloc(sizeof(IterationFrame)));
    frame->node = head;
    frame->below = iterStack;
    // Frames stack, so an inner Begin on the same list walks independently and Next moves only the
    // innermost.
    iterStack = frame;
    iterDepth++;
    return head->data;
}

void* NamedList::Next()
{
    if (!iterStack) return nullptr;
    iterStack->node = iterStack->node ? iterStack->node->next : nullptr;
    if (!iterStack->node)
    {
        // Running off the end pops the frame, so a loop that finishes needs no EndIteration; one
        // that leaves early must call it.
        EndIteration();
        return nullptr;
    }
    return iterStack->node->data;
}

const char* NamedList::GetIteratorName() const
{
    if (!iterStack || !iterStack->node) return nullptr;
    return iterStack->node->name;
}

void NamedList::EndIteration()
{
    if (!iterStack) return;
    IterationFrame* frame = iterStack;
    iterStack = frame->below;
    free(frame);
    iterDepth--;
}

void* NamedList::StepIteration()
{
    if (!iterStack || !iterStack->node) return nullptr;
    // Unlike Next, the frame stays at the end with a null node until EndIteration.
    iterStack->node = iterStack->node->next;
    return iterStack->node ? iterStack->node->data : nullptr;
}

void NamedList::ClearIterations()
{
    while (iterStack) EndIteration();
}

void NamedList::Sort(bool descending)
{
    if (count < 2) return;
    NamedListNode** nodes = static_cast<NamedListNode**>(malloc(sizeof(NamedListNode*) * count));
    int i = 0;
    for (NamedListNode* n = head; n; n = n->next) nodes[i++] = n;
    // qsort is not stable: equal names may end in any order.
    qsort(nodes, count, sizeof(NamedListNode*), CompareNodes);
    if (descending)
    {
        for (int a = 0, b = count - 1; a < b; a++, b--)
        {
            NamedListNode* t = nodes[a];
            nodes[a] = nodes[b];
            nodes[b] = t;
        }
    }
    Relink(nodes);
    free(nodes);
}

void NamedList::SortWith(NodeCompareFunc compareNodes)
{
    if (count < 2 || !compareNodes) return;
    NamedListNode** nodes = static_cast<NamedListNode**>(malloc(sizeof(NamedListNode*) * count));
    NamedListNode** spare = static_cast<NamedListNode**>(malloc(sizeof(NamedListNode*) * count));
    int i = 0;
    for (NamedListNode* n = head; n; n = n->next) nodes[i++] = n;
    // Bottom-up merge sort: stable, so equal nodes stay in list order.
    for (int width = 1; width < count; width *= 2)
    {
        for (int lo = 0; lo < count; lo += 2 * width)
        {
            int mid = lo + width < count ? lo + width : count;
            int hi = lo + 2 * width < count ? lo + 2 * width : count;
            int a = lo, b = mid, out = lo;
            while (a < mid && b < hi) spare[out++] = compareNodes(nodes[b], nodes[a]) < 0 ? nodes[b++] : nodes[a++];
            while (a < mid) spare[out++] = nodes[a++];
            while (b < hi) spare[out++] = nodes[b++];
        }
        NamedListNode** t = nodes;
        nodes = spare;
        // The buffers swap roles each pass so nodes always holds the latest merge; 5 nodes take
        // passes of width 1, 2 and 4.
        spare = t;
    }
    Relink(nodes);
    free(nodes);
    free(spare);
}

void NamedList::Relink(NamedListNode** nodes)
{
    for (int i = 0; i < count; i++)
    {
        nodes[i]->prev = i > 0 ? nodes[i - 1] : nullptr;
        nodes[i]->next = i + 1 < count ? nodes[i + 1] : nullptr;
    }
    // Callers relink only with two or more nodes, so nodes[0] exists. The cursor and iteration
    // frames keep their nodes, now in new places.
    head = nodes[0];
    tail = nodes[count - 1];
}
