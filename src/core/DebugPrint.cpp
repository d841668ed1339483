/*
 * Keeps the debug print stack as an owning NamedList whose front node is the innermost level, each
 * node a one-byte enabled flag, and counts the enabled levels in gDepth. Opening a level pushes a
 * flag and, when it is enabled, prints its text one space shallower than the messages inside it.
 * Closing prints at that same indent, then pops. Every level carries the same name, so pushes and
 * pops pair only by order.
 */
#include "core/DebugPrint.h"

#include "core/NamedList.h"
#include "core/OptionsManager.h"
#include "core/ProcessReset.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Built on first use so that it exists before any static initialiser or
// main can print; it is never destroyed.
NamedList& Stack()
{
    static NamedList* stack = new NamedList(true);
    return *stack;
}

// Number of enabled levels on the stack; DebugPopState lowers it only when the level it pops is
// enabled, which keeps the two in step.
int gDepth = 0;

void PrintIndented(int indent, const char* text, va_list args)
{
    if (!text) return;
    for (int i = 0; i < indent; i++) fputc(' ', stderr);
    vfprintf(stderr, text, args);
}
}

int DebugDepth()
{
    return gDepth;
}

void DebugResetStack()
{
    Stack().Clear();
    gDepth = 0;
}

namespace
{
const ProcessReset kReset("core", "debug print stack", DebugResetStack);
}

int DebugStackSize()
{
    return Stack().GetCount();
}

bool DebugInnermostEnabled()
{
    unsigned char* flag = static_cast<unsigned char*>(Stack().GetFirst());
    // An empty stack reads as disabled, so DebugPrint is silent outside every level.
    return flag && *flag;
}

void DebugPushState(bool enabled)
{
    unsigned char* flag = static_cast<unsigned char*>(malloc(1));
    *flag = enabled ? 1 : 0;
    Stack().PushFront("X", flag, FreeDeleter);
    if (enabled) gDepth++;
}

void DebugPopState()
{
    if (Stack().GetCount() == 0) return;
    // Read before the pop: afterwards the front is the enclosing level.
    if (DebugInnermostEnabled()) gDepth--;
    Stack().PopFront();
}

namespace
{
void PushAndPrint(bool enabled, const char* text, va_list args)
{
    DebugPushState(enabled);
    // gDepth already counts the new level, so the opening line sits at the enclosing indent: the
    // first enabled level prints at 0 and its messages at 1.
    if (enabled) PrintIndented(gDepth - 1, text, args);
}
}

void DebugPushPrint(bool enabled, const char* text, ...)
{
    va_list args;
    va_start(args, text);
    PushAndPrint(enabled, text, args);
    va_end(args);
}

void DebugPushPrintOption(const char* channel, const char* text, ...)
{
    // A level is pushed even when the channel cannot be consulted, so that
    // the caller's matching pop closes this level and not an enclosing one.
    OptionsManager* options = GetOptionsManager();
    bool enabled = channel && text && options && (strcmp(channel, "TRUE") == 0 || options->GetBool(channel));
    va_list args;
    va_start(args, text);
    PushAndPrint(enabled, text, args);
    va_end(args);
}

void DebugPopPrint(const char* text, ...)
{
    if (DebugInnermostEnabled())
    {
        va_list args;
        va_start(args, text);
        PrintIndented(gDepth - 1, text, args);
        va_end(args);
    }
    DebugPopState();
}

void DebugPrint(const char* text, ...)
{
    if (!DebugInnermostEnabled()) return;
    va_list args;
    va_start(args, text);
    PrintIndented(gDepth, text, args);
    va_end(args);
}

void DebugForcePrint(const char* text, ...)
{
    va_list args;
    va_start(args, text);
    PrintIndented(gDepth, text, args);
    va_end(args);
}
