#pragma once

#include <cstddef>

struct lua_State;
class NamedList;

// One script of a script lump file: its source and, once compiled, its
// bytecode. Made by the lump reader, owned by the LuaManager.
struct TarballScript
{
    char* name;
    int sourceSize;
    char* source;
    int compiledSize;
    char* compiled;
};

void DeleteTarballScript(TarballScript* script);

// Opens the script lump file at path in the VeskoLumpManager and reads its
// script lumps in directory order into a new array of *count scripts (a
// damaged lump is reported by the reader and left out); NULL when the file
// cannot be opened. The lump files are read on the graphics floor, above
// this one, which defines it.
TarballScript** ReadTarballScripts(const char* path, int* count);

// Bytes handed between lua_load/lua_dump and the chunk reader and writer.
struct ChunkBuffer
{
    char* data;
    int size;
};

// The host of the program's one Lua state: every script runs through it.
// It keeps the process-wide script argument array and the call stack of
// the scripts being run, and reports load and run errors.
class LuaManager
{
public:
    LuaManager();
    ~LuaManager();

    LuaManager(const LuaManager&) = delete;
    LuaManager& operator=(const LuaManager&) = delete;

    lua_State* GetLuaState() const { return state; }

    // Loads and runs a script; the argument array is left as it is.
    void ExecuteScript(const char* path);
    // Replaces the argument array by n typed values, then loads and runs the
    // script. Each value is a type text ("N" takes a double, "S" a text)
    // followed by the value. False when loading or running failed.
    // Number values must be passed as doubles (write -2.0, not -2).
    bool ExecuteLuaFile(const char* path, int n, ...);

    // Leaves the loaded script on top of the Lua stack and its name on the
    // call stack; false (after the Lua error) when it cannot be loaded.
    bool LoadScript(const char* path);
    bool LoadPassedChunk(const char* text);
    // Runs the chunk on top of the stack and pops the call stack.
    bool ExecuteLoadedChunk();

    void SetArgumentCount(int n);
    void AddNumberArgument(float value);
    void AddStringArgument(const char* text);
    const char* GetArgument(int i) const;
    int GetArgumentCount() const { return argumentCapacity; }
    void ClearArguments();

    void PushCallStack(const char* name);
    void PopCallStack();
    const char* GetCallStackEntry(int depth) const;
    int GetCallStackDepth() const;

    int FindTarballScript(const char* name, int lo, int hi) const;
    float GetGlobalNumber(const char* name);
    char* GetGlobalString(const char* name);
    ChunkBuffer* DumpTopChunk();

    // Script macros.
    void NewMacro(const char* name, const char* body);
    void AppendMacro(const char* name, const char* text);
    void CallMacro(const char* name);
    void ClearCallArguments();
    void AddCallArgument(const char* text);
    char* ExpandMacro(const char* body);

    // Script lump files and precompile mode.
    void BootTarballMode(const char* path);
    bool PrecompileScript(const char* path);
    // Turns tarball mode off and discards every tarball script.
    void ClearTarballScripts();
    // Takes over an array of scripts sorted by name, compiles each and turns
    // tarball mode on; path names the lump file in the messages.
    void InstallTarballScripts(TarballScript** scripts, int count, const char* path);
    int GetTarballCount() const { return tarballCount; }
    const TarballScript* GetTarballScript(int i) const;
    void SetPrecompileMode(bool on) { precompileMode = on; }

    // A script file that cannot be opened or read is reported once: scripts
    // that run every tick or frame (a platform's render script) would
    // otherwise repeat the line each time. A map load forgets the reported
    // paths, so that each map reports its own.
    void ForgetUnreadableScripts();

    bool IsTarballMode() const { return tarballMode; }
    void SetBypassTarballOnce(bool bypass) { bypassTarballOnce = bypass; }
    bool GetBypassTarballOnce() const { return bypassTarballOnce; }
    bool GetLookupFailed() const { return lookupFailed; }

private:
    // Loads text or bytecode held in memory under a chunk name and mode;
    // prints Lua's error and leaves nothing on the stack when it fails.
    bool LoadBuffer(const char* data, int size, const char* chunkName, const char* mode);
    bool LoadFromTarball(int index);
    // Reports the error of a failed load from the disk, a file error only
    // the first time for the path.
    void ReportFileLoadError(const char* path, int result);
    // The same for a file that is there but is no regular file or cannot be
    // opened, with the reason.
    void ReportUnreadableScript(const char* path, const char* reason);

    lua_State* state;
    int argumentCapacity;
    int argumentCount;
    char** arguments;
    NamedList* callStack;
    bool precompileMode;
    bool tarballMode;
    int tarballCount;
    TarballScript** tarballScripts;
    NamedList* callArguments;
    NamedList* macros;
    // Paths whose file error was reported since the last map load; the data
    // is not owned and never read.
    NamedList* unreadableScripts;
    bool lookupFailed;
    bool reportErrors;
    bool bypassTarballOnce;
};

LuaManager* GetLuaManager();

// True when the file is a regular file that can be opened for reading.
bool FileExists(const char* path);
// Copies path into out (capacity bytes, always terminated), removing every
// ".." component together with the component before it. False when the
// result did not fit.
bool NormalizeScriptPath(const char* path, char* out, int capacity);

// Lua reader and writer over the shared chunk transfer state.
const char* LuaChunkReader(lua_State* state, void* data, size_t* size);
int LuaChunkWriter(lua_State* state, const void* block, size_t size, void* data);
// Prepares the reader to hand over one buffer.
void PrepareChunkReader(const char* data, int size);
// Prepares the writer for a fresh dump and empties the dump buffer.
void PrepareChunkWriter();
// The dump buffer: the writer's output since PrepareChunkWriter; it stays
// owned by the transfer state until taken.
ChunkBuffer* GetDumpBuffer();
// Hands the dump buffer's bytes to the caller (NULL when nothing was dumped).
char* TakeDumpBuffer(int* size);

// The console commands "LM_Execute", "LM" and "LM_Call".
void RegisterLuaManagerCommands();
