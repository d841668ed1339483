#include "world/ManualExecute.h"

#include "core/NamedList.h"
#include "core/TextHelpers.h"
#include "scripting/LuaManager.h"

#include <cstdlib>
#include <cstring>

ManualExecute::ManualExecute() : lines(new NamedList(true))
{
}

ManualExecute::~ManualExecute()
{
    delete lines;
}

void ManualExecute::AddLine(const char* text)
{
    if (text) lines->PushBack("X", CopyString(text), nullptr);
}

char* ManualExecute::JoinLines() const
{
    size_t length = 0;
    for (int i = 0; i < lines->GetCount(); i++) length += strlen(static_cast<const char*>(lines->GetAt(i)));
    char* joined = static_cast<char*>(malloc(length + 1));
    size_t at = 0;
    for (int i = 0; i < lines->GetCount(); i++)
    {
        const char* line = static_cast<const char*>(lines->GetAt(i));
        size_t n = strlen(line);
        memcpy(joined + at, line, n);
        at += n;
    }
    joined[at] = '\0';
    return joined;
}

void ManualExecute::Execute()
{
    completed = true;
    char* chunk = JoinLines();
    // A chunk that does not load leaves nothing of its own on the Lua stack,
    // so only a loaded one is run: running would take whatever lies there.
    if (LuaManager* lua = GetLuaManager())
        if (lua->LoadPassedChunk(chunk)) lua->ExecuteLoadedChunk();
    free(chunk);
}
