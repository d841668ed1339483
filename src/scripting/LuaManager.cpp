/*
 * Loads and runs Lua scripts for the engine: from disk as source text only, or, in tarball mode,
 * from an installed array of scripts sorted by name, whose bytecode is kept once compiled. Every
 * load goes through lua_load with a one-shot reader, and every compile goes through lua_dump with
 * a writer that collects bytes; both share one global transfer state, so PrepareChunkReader or
 * PrepareChunkWriter must come right before each load or dump. Each successful load pushes the
 * script name onto a call stack that ExecuteLoadedChunk pops after the protected call. The manager
 * also holds string arguments for the script being run and answers global lookups. It remembers
 * unreadable paths so that each one is reported once.
 */
#include "scripting/LuaManager.h"

#include "core/ConsoleCommandRegistry.h"
#include "core/DebugPrint.h"
#include "core/ListDeleters.h"
#include "core/NamedList.h"
#include "core/TextHelpers.h"
#include "platform/DataFile.h"
#include "scripting/LuaManagerScript.h"
#include "scripting/ScriptHelpers.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <lua.hpp>

namespace
{
// The chunk transfer state that the reader and the writer share.
struct ChunkTransfer
{
    // Set by PrepareChunkReader and cleared by the first read, so lua_load receives the whole
    // buffer in one piece and then end of input.
    bool dataPending;
    const char* readData;
    int readSize;
    // When set, the next written block replaces any earlier dump instead of being appended to it.
    bool firstWrite;
    ChunkBuffer dump;
} gTransfer = {false, nullptr, 0, false, {nullptr, 0}};

// Lua's message at the top of the stack, also when the error value is not a
// text (error({}) in a script).
const char* ErrorText(lua_State* state)
{
    const char* text = lua_tostring(state, -1);
    return text ? text : "(error object is not a string)";
}

void ReportLoadError(lua_State* state)
{
    // The message is popped even when silenced, so the stack stays balanced either way.
    if (!ScriptSilenceFlag) fprintf(stderr, "Lua Error during Loading: %s\n", ErrorText(state));
    lua_pop(state, 1);
}

// Scripts run only inside lua_pcallk and script functions never raise, so
// an error outside a protected call (memory exhaustion while engine code
// touches the state) is a fault: say what it was before Lua aborts.
int LuaPanic(lua_State* state)
{
    fprintf(stderr, "Lua panic: %s\n", ErrorText(state));
    return 0;
}

// The console commands are offered but do nothing yet.
void ConsoleCommandExecute(const char*)
{
}

void ConsoleCommandCall(const char*)
{
}
}

void DeleteTarballScript(TarballScript* script)
{
    // Every field is released with free, so each must come from malloc or be NULL.
    if (!script) return;
    free(script->name);
    free(script->source);
    free(script->compiled);
    free(script);
}

const char* LuaChunkReader(lua_State*, void*, size_t* size)
{
    // The second call in a load returns NULL with size 0, which Lua takes as the end of the chunk.
    if (!gTransfer.dataPending)
    {
        *size = 0;
        return nullptr;
    }
    gTransfer.dataPending = false;
    *size = static_cast<size_t>(gTransfer.readSize);
    return gTransfer.readData;
}

int LuaChunkWriter(lua_State*, const void* block, size_t size, void*)
{
    if (gTransfer.firstWrite)
    {
        gTransfer.firstWrite = false;
        free(gTransfer.dump.data);
        // At least one byte is allocated, so an empty first block still leaves data non-NULL.
        gTransfer.dump.data = static_cast<char*>(malloc(size ? size : 1));
        memcpy(gTransfer.dump.data, block, size);
        gTransfer.dump.size = static_cast<int>(size);
        return 0;
    }
    char* grown = static_cast<char*>(realloc(gTransfer.dump.data, gTransfer.dump.size + size));
    // A nonzero return makes lua_dump stop; the bytes already collected stay in the buffer.
    if (!grown) return 1;
    memcpy(grown + gTransfer.dump.size, block, size);
    gTransfer.dump.data = grown;
    gTransfer.dump.size += static_cast<int>(size);
    return 0;
}

void PrepareChunkReader(const char* data, int size)
{
    gTransfer.dataPending = true;
    gTransfer.readData = data;
    // The data is not copied, so it must stay valid until lua_load returns.
    gTransfer.readSize = size;
}

void PrepareChunkWriter()
{
    gTransfer.firstWrite = true;
    // Frees a dump that nobody took, so it does not leak.
    free(gTransfer.dump.data);
    gTransfer.dump.data = nullptr;
    gTransfer.dump.size = 0;
}

ChunkBuffer* GetDumpBuffer()
{
    return &gTransfer.dump;
}

char* TakeDumpBuffer(int* size)
{
    // The caller now owns the returned buffer and must free it; clearing the state keeps the next
    // PrepareChunkWriter from freeing it.
    char* data = gTransfer.dump.data;
    if (size) *size = data ? gTransfer.dump.size : 0;
    gTransfer.dump.data = nullptr;
    gTransfer.dump.size = 0;
    return data;
}

bool FileExists(const char* path)
{
    return CheckDataFile(path);
}

bool NormalizeScriptPath(const char* path, char* out, int capacity)
{
    // out is left empty on every failure.
    if (!out || capacity <= 0) return false;
    out[0] = '\0';
    if (!path) return false;
    // Components as (start, length) in path; ".." drops the one before it.
    const int kMaxComponents = 256;
    const char* starts[kMaxComponents];
    int lengths[kMaxComponents];
    int depth = 0;
    const char* p = path;
    while (true)
    {
        const char* end = strchr(p, '/');
        int n = end ? static_cast<int>(end - p) : static_cast<int>(strlen(p));
        bool parent = n == 2 && p[0] == '.' && p[1] == '.';
        // A ".." at the start, or after another kept "..", has nothing to drop and is kept. For
        // example, "a/../../b" gives "../b". Components "." and "" are kept as they are, so "a//b"
        // stays "a//b".
        bool previousIsParent = depth > 0 && lengths[depth - 1] == 2 && strncmp(starts[depth - 1], "..", 2) == 0;
        if (parent && depth > 0 && !previousIsParent)
        {
            depth--;
        }
        else
        {
            // A path with more than 256 kept components is refused.
            if (depth >= kMaxComponents) return false;
            starts[depth] = p;
            lengths[depth] = n;
            depth++;
        }
        if (!end) break;
        p = end + 1;
    }
    int length = 0;
    for (int i = 0; i < depth; i++)
    {
        int needed = length + (i > 0 ? 1 : 0) + lengths[i];
        // The check leaves room for the terminator: a capacity of 512 holds at most 511
        // characters.
        if (needed >= capacity)
        {
            out[0] = '\0';
            return false;
        }
        if (i > 0) out[length++] = '/';
        memcpy(out + length, starts[i], lengths[i]);
        length += lengths[i];
    }
    out[length] = '\0';
    return true;
}

LuaManager::LuaManager()
    : state(luaL_newstate()), argumentCapacity(0), argumentCount(0), arguments(nullptr),
      callStack(new NamedList(true)), precompileMode(false), tarballMode(false), tarballCount(0),
      tarballScripts(nullptr), callArguments(new NamedList(true)), macros(new NamedList(true)),
      unreadableScripts(new NamedList(false)), lookupFailed(false), reportErrors(true), bypassTarballOnce(false)
{
    // Macro names are looked up without regard to case.
    macros->SetCaseSensitive(false);
    // The panic handler is set before the libraries open, so even a failure while opening them is
    // reported.
    lua_atpanic(state, LuaPanic);
    luaL_openlibs(state);
    RegisterLuaManagerScriptFunctions(state);
}

LuaManager::~LuaManager()
{
    lua_close(state);
    ClearArguments();
    ClearTarballScripts();
    delete callStack;
    delete callArguments;
    delete macros;
    delete unreadableScripts;
}

void LuaManager::ExecuteScript(const char* path)
{
    if (!path) return;
    // Whether the script ran or failed is not reported to the caller.
    if (LoadScript(path)) ExecuteLoadedChunk();
}

bool LuaManager::ExecuteLuaFile(const char* path, int n, ...)
{
    // Arguments from an earlier run are freed here, and the new ones stay set after this run until
    // the next call.
    SetArgumentCount(n);
    va_list ap;
    va_start(ap, n);
    for (int i = 0; i < n; i++)
    {
        const char* type = va_arg(ap, const char*);
        char letter = type ? type[0] : '\0';
        if (letter == 'N')
        {
            // Variadic float arguments arrive as double by default argument promotion, so they are
            // read as double.
            AddNumberArgument(static_cast<float>(va_arg(ap, double)));
        }
        else if (letter == 'S')
        {
            // A NULL text is skipped without using a slot, so the arguments after it move down by
            // one.
            AddStringArgument(va_arg(ap, const char*));
        }
        else
        {
            // The value's type is unknown, so nothing further can be read
            // from the list safely: the remaining pairs are dropped.
            DebugForcePrint("LuaManager::ExecuteLuaFile:  Error, cannot resolve type %s\n", type ? type : "NULL");
            break;
        }
    }
    va_end(ap);
    if (!LoadScript(path)) return false;
    return ExecuteLoadedChunk();
}

bool LuaManager::LoadBuffer(const char* data, int size, const char* chunkName, const char* mode)
{
    PrepareChunkReader(data, size);
    // The mode restricts lua_load: "b" accepts only bytecode and "t" only source text.
    if (lua_load(state, LuaChunkReader, nullptr, chunkName, mode) != LUA_OK)
    {
        ReportLoadError(state);
        return false;
    }
    return true;
}

bool LuaManager::LoadFromTarball(int index)
{
    // The index is not range-checked; LoadScript passes only a result of FindTarballScript.
    TarballScript* script = tarballScripts[index];
    if (script->compiled) return LoadBuffer(script->compiled, script->compiledSize, "Tarball Chunk", "b");

    // Compiled on first use: keep the bytecode for the next time.
    if (!LoadBuffer(script->source, script->sourceSize, "Tarball Chunk", "t")) return false;
    PrepareChunkWriter();
    // Dumps the function just compiled from source; it is then popped, and the stored bytecode is
    // loaded in its place.
    lua_dump(state, LuaChunkWriter, nullptr);
    script->compiled = TakeDumpBuffer(&script->compiledSize);
    lua_pop(state, 1);
    // When the dump yields nothing, false is returned with nothing left on the stack.
    if (!script->compiled) return false;
    return LoadBuffer(script->compiled, script->compiledSize, "Compiled Chunk", "b");
}

bool LuaManager::LoadScript(const char* path)
{
    if (!path) return false;
    // bypassTarballOnce sends a single load past the tarball; it is reset further down, before the
    // disk is tried.
    if (tarballMode && !bypassTarballOnce)
    {
        char normalised[512];
        int index = -1;
        if (NormalizeScriptPath(path, normalised, sizeof normalised))
            index = FindTarballScript(normalised, 0, tarballCount);
        // A script missing from the tarball falls through to loading from disk.
        if (index < 0)
        {
            // Not again for a script found nowhere since the last map load.
            if (!unreadableScripts->Find(path)) fprintf(stderr, "Could not load file in tarball %s\n", path);
        }
        else
        {
            if (!LoadFromTarball(index)) return false;
            PushCallStack(path);
            return true;
        }
    }
    else if (precompileMode && PrecompileScript(path))
    {
        return true;
    }

    bypassTarballOnce = false;
    // Lua would open a named pipe and wait on it; a missing file is left to
    // Lua's own message.
    DataFileError error;
    // A file that exists but cannot be opened is reported here; a missing file goes on to
    // luaL_loadfilex and its message.
    if (!CheckDataFile(path, &error) && !error.missing)
    {
        ReportUnreadableScript(path, error.reason);
        return false;
    }
    // Source text only: Lua does not verify compiled code, and a damaged
    // chunk would crash the game. Nothing writes compiled scripts to disk.
    int result = luaL_loadfilex(state, path, "t");
    if (result != LUA_OK)
    {
        ReportFileLoadError(path, result);
        return false;
    }
    PushCallStack(path);
    return true;
}

void LuaManager::ReportFileLoadError(const char* path, int result)
{
    if (result == LUA_ERRFILE)
    {
        // LUA_ERRFILE means the file could not be opened or read. A path already reported has its
        // message popped without printing.
        if (unreadableScripts->Find(path))
        {
            lua_pop(state, 1);
            return;
        }
        // Only a line that was printed counts as reported.
        if (!ScriptSilenceFlag) unreadableScripts->PushBack(path, this, nullptr);
    }
    ReportLoadError(state);
}

void LuaManager::ReportUnreadableScript(const char* path, const char* reason)
{
    // Silenced reports are not recorded, so a later load with output on still prints the message.
    if (unreadableScripts->Find(path) || ScriptSilenceFlag) return;
    fprintf(stderr, "Lua Error during Loading: cannot open %s: %s\n", path, reason);
    unreadableScripts->PushBack(path, this, nullptr);
}

void LuaManager::ForgetUnreadableScripts()
{
    // Clearing the record makes every unreadable path report once again.
    unreadableScripts->Clear();
}

bool LuaManager::LoadPassedChunk(const char* text)
{
    if (!text) return false;
    if (!LoadBuffer(text, static_cast<int>(strlen(text)), "Passed Chunk", "t")) return false;
    // Passed chunks appear on the call stack under an empty name.
    PushCallStack("");
    return true;
}

bool LuaManager::ExecuteLoadedChunk()
{
    // Nothing loaded (a caller's mistake): nothing runs and the call stack,
    // which no load added to, stays as it is.
    if (lua_gettop(state) < 1) return false;
    // The chunk sits above whatever the calling script function holds.
    int base = lua_gettop(state) - 1;
    // There is no message handler, so the error value left on the stack is Lua's bare message.
    // LUA_MULTRET keeps every result for settop to drop below.
    int result = lua_pcallk(state, 0, LUA_MULTRET, 0, 0, nullptr);
    // Popped on success and failure alike, matching the one entry that the load pushed.
    PopCallStack();
    if (result != LUA_OK)
    {
        if (!ScriptSilenceFlag) fprintf(stderr, "Lua Error during Execution: %s\n", ErrorText(state));
        lua_pop(state, 1);
        return false;
    }
    // Whatever the chunk returned is not used.
    lua_settop(state, base);
    return true;
}

void LuaManager::SetArgumentCount(int n)
{
    ClearArguments();
    if (n <= 0) return;
    // calloc zeroes the slots, so ClearArguments can free unused ones and GetArgument returns NULL
    // for them.
    arguments = static_cast<char**>(calloc(n, sizeof(char*)));
    argumentCapacity = n;
}

void LuaManager::AddNumberArgument(float value)
{
    if (argumentCount >= argumentCapacity) return;
    // Sized to the value, so that large magnitudes are never cut short.
    int length = snprintf(nullptr, 0, "%f", value);
    char* text = static_cast<char*>(malloc(length + 1));
    snprintf(text, length + 1, "%f", value);
    arguments[argumentCount++] = text;
}

void LuaManager::AddStringArgument(const char* text)
{
    if (argumentCount >= argumentCapacity || !text) return;
    arguments[argumentCount++] = CopyString(text);
}

const char* LuaManager::GetArgument(int i) const
{
    // Bounded by capacity, not by count, so a slot never filled returns NULL.
    if (i < 0 || i >= argumentCapacity) return nullptr;
    return arguments[i];
}

void LuaManager::ClearArguments()
{
    for (int i = 0; i < argumentCapacity; i++) free(arguments[i]);
    free(arguments);
    arguments = nullptr;
    argumentCapacity = 0;
    argumentCount = 0;
}

void LuaManager::PushCallStack(const char* name)
{
    // Every node has the anonymous name "X"; pushing at the front makes depth 0 the script most
    // recently loaded.
    callStack->PushFront("X", CopyString(name ? name : ""), FreeDeleter);
}

void LuaManager::PopCallStack()
{
    callStack->PopFront();
}

const char* LuaManager::GetCallStackEntry(int depth) const
{
    return static_cast<const char*>(callStack->GetAt(depth));
}

int LuaManager::GetCallStackDepth() const
{
    return callStack->GetCount();
}

int LuaManager::FindTarballScript(const char* name, int lo, int hi) const
{
    // hi is exclusive, and the array must be sorted in strcmp order for the halving search to
    // work.
    if (!name || lo < 0 || hi > tarballCount) return -1;
    while (lo < hi)
    {
        int middle = (lo + hi) / 2;
        int order = strcmp(name, tarballScripts[middle]->name);
        if (order == 0) return middle;
        if (order < 0) hi = middle;
        else lo = middle + 1;
    }
    return -1;
}

const TarballScript* LuaManager::GetTarballScript(int i) const
{
    if (i < 0 || i >= tarballCount) return nullptr;
    return tarballScripts[i];
}

float LuaManager::GetGlobalNumber(const char* name)
{
    if (!name) return 0.0f;
    lua_getglobal(state, name);
    float value = 0.0f;
    // Only a real number is accepted; a text such as "3" gives 0. A failure either prints or sets
    // lookupFailed, never both, and lookupFailed is never cleared here.
    if (lua_type(state, -1) == LUA_TNUMBER) value = static_cast<float>(lua_tonumber(state, -1));
    else if (reportErrors) DebugForcePrint("LuaManager: Error, could not resolve %s as a number.\n", name);
    else lookupFailed = true;
    lua_pop(state, 1);
    return value;
}

char* LuaManager::GetGlobalString(const char* name)
{
    if (!name) return nullptr;
    lua_getglobal(state, name);
    char* value = nullptr;
    int type = lua_type(state, -1);
    // A number is converted to text by lua_tostring; the caller owns the returned copy.
    if (type == LUA_TSTRING || type == LUA_TNUMBER) value = CopyString(lua_tostring(state, -1));
    else if (reportErrors) DebugForcePrint("LuaManager: Error, could not resolve %s as a string.\n", name);
    else lookupFailed = true;
    lua_pop(state, 1);
    return value;
}

ChunkBuffer* LuaManager::DumpTopChunk()
{
    PrepareChunkWriter();
    // When the top of the stack is not a function, the buffer comes back empty (data NULL, size
    // 0). The manager keeps the buffer until the next PrepareChunkWriter.
    if (lua_gettop(state) >= 1 && lua_isfunction(state, -1)) lua_dump(state, LuaChunkWriter, nullptr);
    return GetDumpBuffer();
}

void LuaManager::ClearTarballScripts()
{
    // Turned off first, so no load uses the array while it is being freed.
    tarballMode = false;
    for (int i = 0; i < tarballCount; i++) DeleteTarballScript(tarballScripts[i]);
    free(tarballScripts);
    tarballScripts = nullptr;
    tarballCount = 0;
}

void LuaManager::InstallTarballScripts(TarballScript** scripts, int count, const char* path)
{
    ClearTarballScripts();
    // The manager takes over the array and each script and later frees them with free and
    // DeleteTarballScript; the names must already be sorted.
    tarballScripts = scripts;
    tarballCount = scripts ? count : 0;
    for (int i = 0; i < tarballCount; i++)
    {
        TarballScript* script = tarballScripts[i];
        free(script->compiled);
        script->compiled = nullptr;
        script->compiledSize = 0;
        PrepareChunkReader(script->source, script->sourceSize);
        // A failed load leaves its error message on the stack. The pop below removes that message
        // or the compiled function, whichever is there.
        if (lua_load(state, LuaChunkReader, nullptr, "Tarball Chunk", "t") == LUA_OK)
        {
            PrepareChunkWriter();
            lua_dump(state, LuaChunkWriter, nullptr);
            script->compiled = TakeDumpBuffer(&script->compiledSize);
        }
        if (!script->compiled)
            fprintf(stderr, "Warning:  There was an error in compilation of %i %s\n", i, script->name);
        lua_pop(state, 1);
    }
    // Tarball mode replaces precompile mode.
    precompileMode = false;
    tarballMode = true;
    DebugForcePrint("LuaManager:  Tarball is open!  %s\n", path ? path : "NULL");
}

void RegisterLuaManagerCommands()
{
    RegisterConsoleCommand("LM_Execute", ConsoleCommandExecute);
    // "LM" is a second name for the same command.
    RegisterConsoleCommand("LM", ConsoleCommandExecute);
    RegisterConsoleCommand("LM_Call", ConsoleCommandCall);
}
