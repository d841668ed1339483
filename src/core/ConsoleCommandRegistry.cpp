/*
 * Keeps a process-wide, name-keyed table of console command handlers and runs typed lines through
 * it. A line is looked up by its first word; a word starting with '/' is rewritten into an LM_Call
 * command carrying the rest of the word as a quoted name. After a handler runs, the shared
 * CommandArgumentError flag is checked, reported and cleared.
 */
#include "core/ConsoleCommandRegistry.h"

#include "core/DebugPrint.h"
#include "core/NamedList.h"
#include "core/ProcessReset.h"
#include "core/TextHelpers.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace
{
const size_t kLineLimit = 255;

// Handlers are function pointers; the list stores them in a heap box so
// that a data pointer never has to hold a code address.
struct HandlerBox
{
    ConsoleCommandHandler handler;
};
}

NamedList& ConsoleCommandRegistry()
{
    // Built on first use by a function-local static, so registering commands never depends on the
    // order in which other files start up.
    static NamedList* registry = new NamedList(true);
    return *registry;
}

void ClearConsoleCommands()
{
    ConsoleCommandRegistry().Clear();
    // Clearing leaves the list empty but it may have been switched to case-insensitive names, so
    // sensitivity is restored as well.
    ConsoleCommandRegistry().SetCaseSensitive(true);
}

namespace
{
const ProcessReset kReset("core", "console commands", ClearConsoleCommands);
}

void RegisterConsoleCommand(const char* name, ConsoleCommandHandler handler)
{
    if (!name || !handler) return;
    HandlerBox* box = new HandlerBox{handler};
    // When PushBack reports failure the list did not take the box, so it is freed here instead of
    // leaking.
    if (!ConsoleCommandRegistry().PushBack(name, box, [](void* d) { delete static_cast<HandlerBox*>(d); }))
    {
        delete box;
    }
}

ConsoleCommandHandler FindConsoleCommand(const char* name)
{
    HandlerBox* box = static_cast<HandlerBox*>(ConsoleCommandRegistry().Find(name));
    return box ? box->handler : nullptr;
}

void ExecuteConsoleCommand(const char* line)
{
    if (!line || !*line) return;

    // Both the command word and a rewritten line are bounded to 255
    // characters; longer input is cut, never written past the buffers.
    char word[kLineLimit + 1];
    size_t wordLen = strcspn(line, " ");
    if (wordLen > kLineLimit) wordLen = kLineLimit;
    memcpy(word, line, wordLen);
    word[wordLen] = '\0';

    char rewritten[kLineLimit + 1];
    const char* command = line;
    // Example: "/save slot1" becomes `LM_Call "save" slot1` and is looked up as LM_Call; with no
    // space, rest points at the terminator and the line ends after the quoted name.
    if (word[0] == '/')
    {
        const char* rest = line + strcspn(line, " ");
        if (*rest == ' ') rest++;
        size_t length = 0;
        rewritten[0] = '\0';
        for (const char* piece : {"LM_Call \"", static_cast<const char*>(word + 1), "\" ", rest})
        {
            // Each piece is cut to the room left, so length never passes 255 and the terminator
            // always fits.
            size_t take = strnlen(piece, kLineLimit - length);
            memcpy(rewritten + length, piece, take);
            length += take;
            rewritten[length] = '\0';
        }
        strcpy(word, "LM_Call");
        command = rewritten;
    }

    ConsoleCommandHandler handler = FindConsoleCommand(word);
    fprintf(stderr, "Ptr %p\n", reinterpret_cast<void*>(handler));
    if (!handler)
    {
        DebugForcePrint("Failed to execute command %s\n", word);
        return;
    }
    handler(command);
    if (CommandArgumentError)
    {
        // The flag is cleared before reporting so the next command starts without a stale error.
        CommandArgumentError = false;
        DebugForcePrint("Error in command: %s\n", command);
    }
}
