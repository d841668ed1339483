/*
 * Tests the LuaManager with script files written to a temporary directory and with chunks run
 * directly. It covers typed script arguments, nested calls that replace the argument list, the
 * call stack of script paths, load and run errors with and without silencing, and macro expansion.
 * It also covers path normalization, tarball lookup with fall-back to disk, refusal of compiled
 * chunks from disk, chunk dumps and global reads. Many tests check that the call stack depth and
 * the Lua stack top are back at zero after each run, failed runs included.
 */
#include "core/ConsoleCommandRegistry.h"
#include "core/TextHelpers.h"
#include "engine/EngineRecord.h"
#include "scripting/LuaManager.h"
#include "scripting/ScriptHelpers.h"
#include "support/ScriptFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <lua.hpp>

namespace
{
class LuaManagerTest : public ScriptTest
{
protected:
    TempDir dir;
    LuaManager* lm() const { return GetLuaManager(); }
};

// Builds a tarball entry by hand. calloc zeroes the fields not set here and the name is a copy.
// The source holds exactly sourceSize bytes with no terminating zero, so it can only be read
// through sourceSize.
TarballScript* MakeScript(const char* name, const char* source)
{
    TarballScript* s = static_cast<TarballScript*>(calloc(1, sizeof(TarballScript)));
    s->name = CopyString(name);
    s->sourceSize = static_cast<int>(strlen(source));
    s->source = static_cast<char*>(malloc(s->sourceSize));
    memcpy(s->source, source, s->sourceSize);
    return s;
}
}

TEST_F(LuaManagerTest, MapScriptArgumentsReachTheScript)
{
    std::string script = dir.Write("Map.lua",
                                   "count = LM_GetNumOfArgs()\n"
                                   "text = LM_GetScriptArgument(0)\n"
                                   "number = LM_GetScriptArgument(0, true)\n"
                                   "beyond = LM_GetScriptArgument(1)\n");
    // The 1 counts letter and value pairs. The N value -2.0 reads as the text -2.000000 with six
    // decimals, and as the number -2 when the second argument is true. Index 1 lies past the count
    // and reads nil.
    EXPECT_TRUE(lm()->ExecuteLuaFile(script.c_str(), 1, "N", -2.0));
    EXPECT_EQ(Number("count"), 1);
    EXPECT_EQ(Text("text"), "-2.000000");
    EXPECT_EQ(Number("number"), -2);
    EXPECT_EQ(Text("beyond"), "<nil>");
    // The call stack is empty again between scripts.
    EXPECT_EQ(lm()->GetCallStackDepth(), 0);
}

TEST_F(LuaManagerTest, ExecuteLuaFileTypesAndFailure)
{
    std::string script = dir.Write("Args.lua", "a = LM_GetScriptArgument(0) b = LM_GetScriptArgument(1)\n");
    EXPECT_TRUE(lm()->ExecuteLuaFile(script.c_str(), 2, "S", "hello", "N", 1e30));
    EXPECT_EQ(Text("a"), "hello");
    // Large magnitudes are written out in full, not cut at a fixed width.
    EXPECT_EQ(Text("b").substr(0, 4), "1000");
    // That makes 38 characters: 1e30 printed with six decimals has 31 digits before the point,
    // then the point and six zeros.
    EXPECT_EQ(Text("b").size(), 38u);
    {
        StderrCapture err;
        // An unknown letter Q prints an error but does not end the run, so the call still returns
        // true; only the missing file below returns false.
        EXPECT_TRUE(lm()->ExecuteLuaFile(script.c_str(), 2, "Q", 1.0, "S", "x"));
        EXPECT_NE(err.Text().find("LuaManager::ExecuteLuaFile:  Error, cannot resolve type Q\n"), std::string::npos);
    }
    EXPECT_FALSE(lm()->ExecuteLuaFile(dir.File("Missing.lua").c_str(), 0));
}

TEST_F(LuaManagerTest, NestedScriptReplacesArguments)
{
    std::string inner = dir.Write("Inner.lua", "innerCount = LM_GetNumOfArgs() innerFirst = LM_GetScriptArgument(0)\n");
    std::string outer = dir.Write("Outer.lua", "LM_ExecuteScript('" + inner + "')\n"
                                               "afterCount = LM_GetNumOfArgs()\n"
                                               "LM_ExecuteScript('" + inner + "', nil, true, 7, 'x')\n");
    EXPECT_TRUE(lm()->ExecuteLuaFile(outer.c_str(), 1, "S", "mine"));
    // The outer run began with one argument, mine. After the inner call with none, the outer sees
    // 0, so the list the inner call set stays in place.
    EXPECT_EQ(Number("afterCount"), 0);
    // nil and booleans add nothing, so 7 moved to the front of four slots.
    EXPECT_EQ(Number("innerCount"), 4);
    EXPECT_EQ(Text("innerFirst"), "7");
}

TEST_F(LuaManagerTest, CallStackNamesTheRunningScripts)
{
    std::string inner = dir.Write("Inner.lua", "here = LM_GetCallStack(0) outer = LM_GetCallStack(1)\n");
    std::string outer = dir.Write("Outer.lua", "LM_ExecuteScript('" + inner + "') past = LM_GetCallStack(2)\n");
    // Each executed script pushes its path. Inside Inner, index 0 is Inner and 1 is Outer; back in
    // Outer, index 2 lies past the stack and reads nil.
    lm()->ExecuteScript(outer.c_str());
    EXPECT_EQ(Text("here"), inner);
    EXPECT_EQ(Text("outer"), outer);
    EXPECT_EQ(Text("past"), "<nil>");
    ASSERT_TRUE(Run("chunk = LM_GetCallStack(0)"));
    EXPECT_EQ(Text("chunk"), "");
    EXPECT_EQ(lm()->GetCallStackDepth(), 0);
}

TEST_F(LuaManagerTest, LoadAndRunErrorsAreReportedAndMutable)
{
    std::string broken = dir.Write("Broken.lua", "x = = 1\n");
    std::string failing = dir.Write("Failing.lua", "error('boom')\n");
    std::string tableError = dir.Write("TableError.lua", "error({})\n");
    struct Case
    {
        std::string path;
        const char* expected;
    } cases[] = {
        {broken, "Lua Error during Loading: "},
        {dir.File("Missing.lua"), "Lua Error during Loading: "},
        {failing, "Lua Error during Execution: "},
        {tableError, "Lua Error during Execution: (error object is not a string)"},
    };
    // Every file fails twice, loud and then silenced. Loud output must start with the stage:
    // Loading for a syntax error or a missing file, and Execution for a raised error, where a
    // table error object is shown by a fixed text. Silenced output must be empty.
    for (const Case& c : cases)
    {
        for (bool silent : {false, true})
        {
            ScriptSilenceFlag = silent;
            StderrCapture err;
            EXPECT_FALSE(lm()->ExecuteLuaFile(c.path.c_str(), 0)) << c.path;
            std::string text = err.Text();
            if (silent) EXPECT_EQ(text, "") << c.path;
            else EXPECT_EQ(text.find(c.expected), 0u) << c.path << ": " << text;
            EXPECT_EQ(lm()->GetCallStackDepth(), 0);
            EXPECT_EQ(lua_gettop(L()), 0);
        }
    }
    ScriptSilenceFlag = false;
}

TEST_F(LuaManagerTest, PassedChunkThatDoesNotCompileIsALoadError)
{
    StderrCapture err;
    // The syntax error stops the chunk at loading, under the name Passed Chunk, so nothing is ever
    // called and no attempt-to-call text follows.
    EXPECT_FALSE(Run("this is not lua"));
    std::string text = err.Text();
    EXPECT_EQ(text.find("Lua Error during Loading: [string \"Passed Chunk\"]"), 0u) << text;
    EXPECT_EQ(text.find("attempt to call"), std::string::npos);
    EXPECT_EQ(lm()->GetCallStackDepth(), 0);
}

TEST_F(LuaManagerTest, RandomNumbers)
{
    // Equal bounds 4, 4 can only give 4. Bounds given high first, 9 then 3, still keep all 200
    // draws within 3 to 9, and the full int range must run without an error.
    ASSERT_TRUE(Run("same = LM_GetRandomNumber(4, 4)\n"
                    "ok = true\n"
                    "for i = 1, 200 do local r = LM_GetRandomNumber(9, 3) if r < 3 or r > 9 then ok = false end end\n"
                    "wide = LM_GetRandomNumber(-2147483648, 2147483647)\n"));
    EXPECT_EQ(Number("same"), 4);
    EXPECT_EQ(Text("ok"), "true");
    StderrCapture err;
    ASSERT_TRUE(Run("one = LM_GetRandomNumber(4)"));
    EXPECT_EQ(err.Text(), "LM_GetRandomNumber: Failed, invalid argument list\n");
    EXPECT_EQ(Number("one"), 0);
}

TEST_F(LuaManagerTest, MacrosExpandCallArguments)
{
    StderrCapture err;
    // Macro names ignore case: NewMacro with GREET leaves ignored nil, and AppendMacro with greet
    // extends Greet. Calling Greet with hi expands %0 to Greet, %1 to hi and the absent %2 to
    // NULL. A backslash keeps %1 as text, and a bar ends a number, so %1|0 gives hi0.
    ASSERT_TRUE(Run("LM_NewMacro('Greet', 'greeting = \"%1 and %2\"')\n"
                    "LM_NewMacro('GREET', 'ignored = true')\n"
                    "LM_AppendMacro('greet', 'name = \"%0\" literal = \"\\\\%1\" joined = \"%1|0\"')\n"
                    "LM_Call('Greet', 'hi')\n"));
    EXPECT_EQ(Text("greeting"), "hi and NULL");
    EXPECT_EQ(Text("ignored"), "<nil>");
    EXPECT_EQ(Text("name"), "Greet");
    EXPECT_EQ(Text("literal"), "%1");
    EXPECT_EQ(Text("joined"), "hi0");
    std::string text = err.Text();
    EXPECT_NE(text.find("Lua arg 0 = Greet\nLua arg 1 = hi\n"), std::string::npos) << text;
    EXPECT_NE(text.find("String was hi\n"), std::string::npos);
}

TEST_F(LuaManagerTest, MacroExpansionGrowsPastTwiceTheBody)
{
    std::string big(5000, 'a');
    lm()->ClearCallArguments();
    lm()->AddCallArgument("M");
    lm()->AddCallArgument(big.c_str());
    // Four copies of the 5000-character argument give 20000 characters, far past twice the short
    // body, so the output must grow. The bar ends the fourth %1, and %010 reads the absent
    // argument 10 as NULL. The long run of nines is too large for any argument and gives NULL too,
    // and the final lone % stays.
    char* out = lm()->ExpandMacro("%1%1%1%1|%010%99999999999999999999999999999999999999%");
    EXPECT_EQ(std::string(out), big + big + big + big + "NULL" + "NULL" + "%");
    free(out);
}

TEST_F(LuaManagerTest, NormalizeScriptPath)
{
    struct Case
    {
        const char* in;
        bool ok;
        const char* out;
    } cases[] = {
        {"Data/Scripts/../X.lua", true, "Data/X.lua"},
        {"Data/Scripts/Maps/../../Y.lua", true, "Data/Y.lua"},
        {"../Z.lua", true, "../Z.lua"},
        {"Data/Scripts/Plain.lua", true, "Data/Scripts/Plain.lua"},
    };
    char out[512];
    for (const Case& c : cases)
    {
        // Each .. drops itself and the folder before it, so Scripts/Maps/../../ removes two
        // folders; a leading .. has no folder before it and stays.
        EXPECT_EQ(NormalizeScriptPath(c.in, out, sizeof out), c.ok) << c.in;
        EXPECT_STREQ(out, c.out);
    }
    std::string tooLong = "Data/" + std::string(600, 'x') + ".lua";
    // The 600-character name cannot fit the 512-byte buffer, so the call fails and leaves the
    // buffer empty.
    EXPECT_FALSE(NormalizeScriptPath(tooLong.c_str(), out, sizeof out));
    EXPECT_STREQ(out, "");
}

TEST_F(LuaManagerTest, TarballScriptsAreFoundFirstAndFallBackToDisk)
{
    dir.Enter();
    dir.Write("Data/Scripts/OnDisk.lua", "source = 'disk'\n");
    dir.Write("Configuration.lua", "source = 'config from disk'\n");
    TarballScript** scripts = static_cast<TarballScript**>(malloc(3 * sizeof(TarballScript*)));
    scripts[0] = MakeScript("Configuration.lua", "source = 'config from tarball'\n");
    scripts[1] = MakeScript("Data/Scripts/Broken.lua", "x = = 2");
    scripts[2] = MakeScript("Data/Scripts/Intro.lua", "source = 'tarball' here = LM_GetCallStack(0)\n");
    {
        StderrCapture err;
        // Installing compiles each script: Broken.lua is reported, the other two are kept, and the
        // tarball's name is announced.
        lm()->InstallTarballScripts(scripts, 3, "Scripts.vlf");
        std::string text = err.Text();
        EXPECT_NE(text.find("Warning:  There was an error in compilation of 1 Data/Scripts/Broken.lua\n"),
                  std::string::npos);
        EXPECT_NE(text.find("LuaManager:  Tarball is open!  Scripts.vlf\n"), std::string::npos);
    }
    ASSERT_TRUE(lm()->IsTarballMode());

    // The path is normalized to Data/Scripts/Intro.lua to find the tarball copy, while the call
    // stack keeps the path as it was written.
    lm()->ExecuteScript("Data/Maps/../Scripts/Intro.lua");
    EXPECT_EQ(Text("source"), "tarball");
    EXPECT_EQ(Text("here"), "Data/Maps/../Scripts/Intro.lua");

    {
        StderrCapture err;
        // A path that is not in the tarball prints this notice and then runs the file from disk.
        lm()->ExecuteScript("Data/Scripts/OnDisk.lua");
        EXPECT_EQ(err.Text(), "Could not load file in tarball Data/Scripts/OnDisk.lua\n");
        EXPECT_EQ(Text("source"), "disk");
    }
    {
        // A script that did not compile reports the compiler's error once
        // more and runs nothing.
        StderrCapture err;
        EXPECT_FALSE(lm()->LoadScript("Data/Scripts/Broken.lua"));
        std::string text = err.Text();
        EXPECT_EQ(text.find("Lua Error during Loading: "), 0u) << text;
        EXPECT_EQ(lua_gettop(L()), 0);
    }
    // The bypass serves one run: that run takes the disk copy and clears the flag, so the next run
    // takes the tarball copy again.
    lm()->SetBypassTarballOnce(true);
    lm()->ExecuteScript("Configuration.lua");
    EXPECT_EQ(Text("source"), "config from disk");
    EXPECT_FALSE(lm()->GetBypassTarballOnce());
    lm()->ExecuteScript("Configuration.lua");
    EXPECT_EQ(Text("source"), "config from tarball");
}

// Lua does not check compiled code, so a damaged one can crash the
// interpreter: scripts on the disk are read as source text only.
TEST_F(LuaManagerTest, CompiledChunksOnTheDiskAreRefused)
{
    // A real chunk is compiled and dumped to bytes. It and a damaged copy are each written as a
    // file, and both must be refused at load with a message naming binary, without running any of
    // their code.
    ASSERT_EQ(luaL_loadstring(L(), "compiledRan = 1"), LUA_OK);
    std::string valid;
    lua_dump(
        L(),
        [](lua_State*, const void* block, size_t size, void* out) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(block), size);
            return 0;
        },
        &valid);
    lua_pop(L(), 1);
    // The first instruction follows the 18-byte header and 15 bytes of the
    // function's own header; a jump far outside the code takes its place.
    std::string damaged = valid;
    const uint32_t kFarJump = 23u | ((100000u + 131071u) << 14);
    // The four bytes at offsets 33 to 36 must lie inside the dump before memcpy writes them.
    ASSERT_GT(damaged.size(), 37u);
    memcpy(&damaged[33], &kFarJump, 4);

    const struct
    {
        const char* name;
        const std::string& bytes;
    } cases[] = {{"Compiled.lua", valid}, {"Damaged.lua", damaged}};
    for (const auto& c : cases)
    {
        std::string path = dir.Write(c.name, c.bytes);
        StderrCapture err;
        EXPECT_FALSE(lm()->ExecuteLuaFile(path.c_str(), 0)) << c.name;
        std::string text = err.Text();
        EXPECT_EQ(text.find("Lua Error during Loading: "), 0u) << text;
        EXPECT_NE(text.find("binary"), std::string::npos) << text;
        EXPECT_EQ(Text("compiledRan"), "<nil>");
        EXPECT_EQ(lm()->GetCallStackDepth(), 0);
        EXPECT_EQ(lua_gettop(L()), 0);
    }
}

TEST_F(LuaManagerTest, ChunkDumpRoundTrips)
{
    ASSERT_EQ(luaL_loadstring(L(), "dumped = 41 + 1"), LUA_OK);
    // DumpTopChunk dumps the function on top of the Lua stack into the manager's buffer.
    // TakeDumpBuffer hands over the bytes and their size, which the test frees after reloading
    // them in binary-only mode b.
    ChunkBuffer* buffer = lm()->DumpTopChunk();
    lua_pop(L(), 1);
    ASSERT_NE(buffer->data, nullptr);
    int size = 0;
    char* bytes = TakeDumpBuffer(&size);
    PrepareChunkReader(bytes, size);
    ASSERT_EQ(lua_load(L(), LuaChunkReader, nullptr, "Compiled Chunk", "b"), LUA_OK);
    ASSERT_EQ(lua_pcall(L(), 0, 0, 0), LUA_OK);
    EXPECT_EQ(Number("dumped"), 42);
    free(bytes);
}

TEST_F(LuaManagerTest, GlobalsAsNumbersAndTexts)
{
    ASSERT_TRUE(Run("n = 2.5 s = 'text'"));
    // GetGlobalString returns a heap copy that the caller frees. A non-numeric text read as a
    // number gives 0.0 and a missing global gives nullptr, each with its own message.
    EXPECT_FLOAT_EQ(lm()->GetGlobalNumber("n"), 2.5f);
    char* s = lm()->GetGlobalString("s");
    EXPECT_STREQ(s, "text");
    free(s);
    StderrCapture err;
    EXPECT_EQ(lm()->GetGlobalNumber("s"), 0.0f);
    EXPECT_EQ(lm()->GetGlobalString("missing"), nullptr);
    EXPECT_EQ(err.Text(), "LuaManager: Error, could not resolve s as a number.\n"
                          "LuaManager: Error, could not resolve missing as a string.\n");
}

TEST(LuaManagerCommands, AllThreeAreRegistered)
{
    RegisterLuaManagerCommands();
    EXPECT_NE(FindConsoleCommand("LM_Execute"), nullptr);
    EXPECT_NE(FindConsoleCommand("LM"), nullptr);
    EXPECT_NE(FindConsoleCommand("LM_Call"), nullptr);
}

TEST_F(LuaManagerTest, BootingAFileThatIsNoScriptLumpFile)
{
    TarballScript** scripts = static_cast<TarballScript**>(malloc(sizeof(TarballScript*)));
    scripts[0] = MakeScript("Data/Scripts/A.lua", "a = 1");
    {
        StderrCapture err;
        lm()->InstallTarballScripts(scripts, 1, "First.vlf");
    }
    ASSERT_TRUE(lm()->IsTarballMode());
    std::string notLumps = dir.Write("NotLumps.vlf", "plain text");
    StderrCapture err;
    // A missing file turns tarball mode off and leaves no tarball, without a message. A file that
    // exists but is not a tarball also turns it off and says so.
    ASSERT_TRUE(Run("LM_BootTarballMode('" + dir.File("Missing.vlf") + "')"));
    EXPECT_FALSE(lm()->IsTarballMode());
    EXPECT_EQ(lm()->GetTarballCount(), 0);
    ASSERT_TRUE(Run("LM_BootTarballMode('" + notLumps + "')"));
    EXPECT_FALSE(lm()->IsTarballMode());
    EXPECT_EQ(err.Text(), "LuaManager:  File exists but tarball was invalid: " + notLumps + "\n");
}

TEST_F(LuaManagerTest, RunningWithNothingLoadedLeavesTheCallStack)
{
    // With no chunk loaded, ExecuteLoadedChunk fails without popping the caller's entry, so outer
    // stays on top. Each loader then refuses a null name, and ExecuteScript(nullptr) simply
    // returns.
    lm()->PushCallStack("outer");
    EXPECT_FALSE(lm()->ExecuteLoadedChunk());
    EXPECT_STREQ(lm()->GetCallStackEntry(0), "outer");
    lm()->PopCallStack();
    EXPECT_FALSE(lm()->LoadPassedChunk(nullptr));
    EXPECT_FALSE(lm()->LoadScript(nullptr));
    lm()->ExecuteScript(nullptr);
}
