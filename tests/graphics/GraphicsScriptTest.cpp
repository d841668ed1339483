/*
 * Tests two Lua bindings, DM_GetEnumeration and ALB_SetTextureProperty. Each test opens a fresh
 * Lua state, registers the functions, runs chunks, and checks the returned value, the global
 * texture settings and the text captured from stderr. The enumeration lookups answer only after
 * BuildGLEnumerationTable has run. The texture test resets gTextureSettings before and after, so
 * later tests see the default settings.
 */
#include "graphics/DisplayManagerScript.h"
#include "graphics/GLEnumerations.h"
#include "graphics/TextureScript.h"
#include "graphics/TextureSettings.h"
#include "scripting/ScriptHelpers.h"
#include "support/StderrCapture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <string>

namespace
{
// Runs a chunk that returns one value; gives that value as an integer.
lua_Integer RunInteger(lua_State* state, const char* chunk)
{
    // The checks use EXPECT, so a failed load or call is still recorded and the helper returns.
    // The one value the call leaves on the stack is popped whether the call worked or not.
    EXPECT_EQ(luaL_loadstring(state, chunk), 0);
    EXPECT_EQ(lua_pcall(state, 0, 1, 0), 0);
    // lua_tointeger gives 0 for a value that is not a number, so a nil or an error result reads as
    // 0.
    lua_Integer value = lua_tointeger(state, -1);
    lua_pop(state, 1);
    return value;
}
}

TEST(DisplayManagerScript, GetEnumeration)
{
    lua_State* state = luaL_newstate();
    RegisterDisplayManagerScriptFunctions(state);
    // Before the display builds the table every name gives 0 silently.
    {
        StderrCapture capture;
        EXPECT_EQ(RunInteger(state, "return DM_GetEnumeration('GL_REPEAT')"), 0);
        EXPECT_EQ(capture.Text(), "");
    }
    // Building the table twice checks that a repeated build leaves every lookup below as one build
    // would.
    BuildGLEnumerationTable();
    BuildGLEnumerationTable();
    struct Case
    {
        const char* chunk;
        lua_Integer result;
        const char* message;
    } cases[] = {
        {"return DM_GetEnumeration('GL_REPEAT')", 10497, ""},
        {"return DM_GetEnumeration('GL_CLAMP_TO_BORDER')", 0x812D, ""},
        {"return DM_GetEnumeration('GL_NEAREST_MIPMAP_NEAREST')", 0x2700, ""},
        {"return DM_GetEnumeration('gl_repeat')", 0, "Error locating enumeration gl_repeat\n"},
        {"return DM_GetEnumeration(12)", 0, "Error locating enumeration 12\n"},
        {"return DM_GetEnumeration(nil)", 0, ""},
        {"return DM_GetEnumeration({})", 0, ""},
        {"return DM_GetEnumeration()", 0, "DM_GetEnumeration: Failed, invalid argument list\n"},
        {"return DM_GetEnumeration('GL_REPEAT', 1)", 0, "DM_GetEnumeration: Failed, invalid argument list\n"},
    };
    for (const Case& c : cases)
    {
        StderrCapture capture;
        EXPECT_EQ(RunInteger(state, c.chunk), c.result) << c.chunk;
        std::string text = capture.Text();
        // Finding an empty string always succeeds. For cases with no message, the check below
        // therefore requires that nothing at all was printed.
        EXPECT_NE(text.find(c.message), std::string::npos) << c.chunk;
        if (!*c.message)
        {
            EXPECT_EQ(text, "") << c.chunk;
        }
    }
    // With the silence flag on, even the argument-list complaint prints nothing. The flag is
    // cleared afterwards so later scripts report again.
    ScriptSilenceFlag = true;
    {
        StderrCapture capture;
        EXPECT_EQ(RunInteger(state, "return DM_GetEnumeration()"), 0);
        EXPECT_EQ(capture.Text(), "");
    }
    ScriptSilenceFlag = false;
    lua_close(state);
}

TEST(TextureScript, SetTextureProperty)
{
    lua_State* state = luaL_newstate();
    RegisterTextureScriptFunctions(state);
    ResetTextureSettings();
    // Property names match only in their exact case, so 'wrap t' leaves wrapT as 'Wrap T' set it.
    ASSERT_EQ(luaL_dostring(state, "ALB_SetTextureProperty('MagFilter', 9729)\n"
                                   "ALB_SetTextureProperty('MinFilter', 9987)\n"
                                   "ALB_SetTextureProperty('Wrap S', 10497)\n"
                                   "ALB_SetTextureProperty('Wrap T', 33071)\n"
                                   "ALB_SetTextureProperty('wrap t', 1)\n"
                                   "ALB_SetTextureProperty('BaseLevel', 1)\n"),
              0);
    EXPECT_EQ(gTextureSettings.magFilter, GL_LINEAR);
    EXPECT_EQ(gTextureSettings.minFilter, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(gTextureSettings.wrapS, GL_REPEAT);
    EXPECT_EQ(gTextureSettings.wrapT, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(gTextureSettings.baseLevel, 0);
    StderrCapture capture;
    // A call that is missing its value is refused with a message and leaves magFilter unchanged.
    ASSERT_EQ(luaL_dostring(state, "ALB_SetTextureProperty('MagFilter')"), 0);
    EXPECT_EQ(capture.Text(), "ALB_SetTextureProperty: Failed, invalid argument list\n");
    EXPECT_EQ(gTextureSettings.magFilter, GL_LINEAR);
    ResetTextureSettings();
    lua_close(state);
}
