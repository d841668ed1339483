// Script macros, precompile mode and script lump files of the LuaManager.
#include "scripting/LuaManager.h"

#include "core/DebugPrint.h"
#include "core/ListDeleters.h"
#include "core/NamedList.h"
#include "core/TextHelpers.h"
#include "platform/DataFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <lua.hpp>

namespace
{
// Returns a one-slot heap box that holds a heap copy of text; the macro and call-argument lists
// store these boxes and free them with BoxedStringDeleter.
char** NewTextBox(const char* text)
{
    char** box = static_cast<char**>(malloc(sizeof(char*)));
    *box = CopyString(text);
    return box;
}

// A heap text that grows as it is written.
struct GrowingText
{
    char* data;
    size_t length;
    size_t capacity;

    // Makes room for extra more bytes plus the terminator, doubling the capacity from 64 as often
    // as needed; for example, length 60 and extra 10 need 71 bytes, so a capacity of 64 grows to
    // 128.
    void Reserve(size_t extra)
    {
        if (length + extra + 1 <= capacity) return;
        while (length + extra + 1 > capacity) capacity = capacity ? capacity * 2 : 64;
        data = static_cast<char*>(realloc(data, capacity));
    }
    // Appends n bytes and keeps the text terminated after each append, so data is always a
    // complete C string once anything has been reserved.
    void Add(const char* text, size_t n)
    {
        Reserve(n);
        memcpy(data + length, text, n);
        length += n;
        data[length] = '\0';
    }
    void Add(char c) { Add(&c, 1); }
};
}

void LuaManager::NewMacro(const char* name, const char* body)
{
    // A name that is already defined keeps its first body: a second NewMacro with the same name
    // changes nothing.
    if (!name || !body || macros->Find(name)) return;
    macros->PushBack(name, NewTextBox(body), BoxedStringDeleter);
}

void LuaManager::AppendMacro(const char* name, const char* text)
{
    if (!name || !text) return;
    char** box = static_cast<char**>(macros->Find(name));
    if (!box) return;
    // The old body and the new text are joined with a newline, so "a" appended with "b" gives
    // "a\nb"; an empty old body gives "\nb".
    size_t old = *box ? strlen(*box) : 0;
    size_t add = strlen(text);
    char* joined = static_cast<char*>(malloc(old + 1 + add + 1));
    if (old) memcpy(joined, *box, old);
    joined[old] = '\n';
    memcpy(joined + old + 1, text, add + 1);
    free(*box);
    *box = joined;
}

// An unknown name does nothing; otherwise the expanded body is loaded as a chunk, run (which pops
// the call stack entry the load pushed), and the expanded text is freed afterwards.
void LuaManager::CallMacro(const char* name)
{
    char** box = static_cast<char**>(macros->Find(name));
    if (!box) return;
    char* expanded = ExpandMacro(*box);
    if (LoadPassedChunk(expanded)) ExecuteLoadedChunk();
    free(expanded);
}

void LuaManager::ClearCallArguments()
{
    callArguments->Clear();
}

void LuaManager::AddCallArgument(const char* text)
{
    // Every call argument is stored under the same name, so only its position matters: ExpandMacro
    // reads the argument at the index given after '%'.
    callArguments->PushBack("X", NewTextBox(text), BoxedStringDeleter);
}

char* LuaManager::ExpandMacro(const char* body)
{
    if (!body) return nullptr;
    GrowingText out = {nullptr, 0, 0};
    // Reserving twice the body's length up front means even an empty body gets a buffer, so the
    // terminator can be written before the loop adds anything.
    out.Reserve(strlen(body) * 2);
    out.data[0] = '\0';
    bool escaped = false;
    for (const char* p = body; *p;)
    {
        // A backslash directly before '%' is dropped and makes that '%' literal, so "\%1" expands
        // to "%1" rather than to an argument.
        if (*p == '\\' && p[1] == '%' && !escaped)
        {
            escaped = true;
            p++;
            continue;
        }
        if (*p != '%' || escaped)
        {
            out.Add(*p++);
            escaped = false;
            continue;
        }
        // A reference: the digits after '%' read as "%i" reads them (a
        // leading 0 makes the number octal); a '|' ends the run.
        const char* digits = p + 1;
        const char* end = digits;
        while (*end >= '0' && *end <= '9') end++;
        // A '%' with no digits after it is copied as it stands.
        if (end == digits)
        {
            out.Add(*p++);
            continue;
        }
        char number[32];
        size_t n = static_cast<size_t>(end - digits);
        // At most 31 digits are read; any further digits are skipped over without being parsed.
        if (n > sizeof number - 1) n = sizeof number - 1;
        memcpy(number, digits, n);
        number[n] = '\0';
        long index = strtol(number, nullptr, 0);
        p = end;
        // The '|' lets digits follow a reference: with call arguments "m" and "5", "x=%1|0"
        // becomes "x=50".
        if (*p == '|') p++;

        // Because LM_Call stores the macro name as the first call argument, %0 expands to the name
        // itself and %1 to the first extra argument; an index with no argument, or with a null
        // text, expands to "NULL".
        char** box = index >= 0 && index <= 0x7fffffff ? static_cast<char**>(callArguments->GetAt(static_cast<int>(index)))
                                                      : nullptr;
        if (box && *box)
        {
            fprintf(stderr, "String was %s\n", *box);
            out.Add(*box, strlen(*box));
        }
        else
        {
            out.Add("NULL", 4);
        }
    }
    return out.data;
}

bool LuaManager::PrecompileScript(const char* path)
{
    if (!path) return false;
    // The global that holds the wrapped script is named after the path with '/', '.' and ' '
    // turned into '_', so "Scripts/a.lua" becomes "Scripts_a_lua"; the name is cut at 255
    // characters.
    char global[256];
    snprintf(global, sizeof global, "%s", path);
    for (char* c = global; *c; c++)
    {
        if (*c == '/' || *c == '.' || *c == ' ') *c = '_';
    }

    lua_getglobal(state, global);
    // A script compiled earlier is left on the stack as the function and its path is pushed on the
    // call stack, as LoadScript would leave it.
    if (lua_isfunction(state, -1))
    {
        fprintf(stderr, "Script already compiled!\n");
        PushCallStack(path);
        return true;
    }
    lua_pop(state, 1);

    fprintf(stderr, "Error, %s not compiled yet. Compiling...\n", global);
    FILE* in = OpenDataFile(path);
    if (!in)
    {
        fprintf(stderr, "Error, couldn't open the file for reading!\n");
        return false;
    }
    char outPath[300];
    snprintf(outPath, sizeof outPath, "Delete/%s.txt", global);
    FILE* out = fopen(outPath, "wb");
    if (!out)
    {
        fclose(in);
        fprintf(stderr, "Error, couldn't open the outfile for reading!\n");
        return false;
    }
    // The side file wraps the script's whole text as the body of a function assigned to that
    // global, so running the side file only defines the function and does not run the script.
    fprintf(out, "%s = function()\n", global);
    char block[4096];
    size_t n;
    while ((n = fread(block, 1, sizeof block, in)) > 0) fwrite(block, 1, n, out);
    fprintf(out, "\nend\n");
    fclose(in);
    fclose(out);

    // The side file is the wrapper written above: source text.
    if (luaL_loadfilex(state, outPath, "t") != LUA_OK)
    {
        fprintf(stderr, "Lua Error during Loading: %s\n", lua_tostring(state, -1) ? lua_tostring(state, -1) : "");
        lua_pop(state, 1);
        return false;
    }
    if (lua_pcallk(state, 0, 0, 0, 0, nullptr) != LUA_OK)
    {
        fprintf(stderr, "Lua Error during Execution: %s\n", lua_tostring(state, -1) ? lua_tostring(state, -1) : "");
        lua_pop(state, 1);
        return false;
    }
    // After the definition has run, the new function is pushed and the path is put on the call
    // stack, ready for ExecuteLoadedChunk.
    lua_getglobal(state, global);
    PushCallStack(path);
    return true;
}

void LuaManager::BootTarballMode(const char* path)
{
    // Clearing first means any failure below leaves tarball mode off with no scripts.
    ClearTarballScripts();
    // Only a file that is not there ends this in silence: one that is there
    // but cannot be read is named by the lump manager, with the reason.
    DataFileError error;
    if (!path || (!CheckDataFile(path, &error) && error.missing)) return;
    int kept = 0;
    TarballScript** scripts = ReadTarballScripts(path, &kept);
    if (!scripts)
    {
        DebugForcePrint("LuaManager:  File exists but tarball was invalid: %s\n", path);
        return;
    }
    // Lookups halve the array, so it must be in strcmp order even when a
    // file's directory is not.
    qsort(scripts, static_cast<size_t>(kept), sizeof(TarballScript*), [](const void* a, const void* b) {
        return strcmp((*static_cast<TarballScript* const*>(a))->name, (*static_cast<TarballScript* const*>(b))->name);
    });
    InstallTarballScripts(scripts, kept, path);
}
