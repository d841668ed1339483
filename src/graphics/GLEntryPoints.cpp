/*
 * Fills the global table of OpenGL entry points by looking each name up through Allegro, logging
 * every result and reporting any function that is absent. WrangleGLFunctions writes all twenty
 * fields in one pass. HaveShaderEntryPoints then reads only the shader-related ones. A process
 * reset zeroes the table so a later boot fetches again.
 */
#include "graphics/GLEntryPoints.h"

#include "core/DebugPrint.h"
#include "core/ProcessReset.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_opengl.h>

// Zero-initialised, so every pointer reads as absent until WrangleGLFunctions runs.
GLEntryPoints gGL = {};

namespace
{
// Resets every pointer to NULL, so no address fetched for a previous boot survives into the next
// one.
const ProcessReset kReset("graphics", "GL entry points", [] { gGL = GLEntryPoints{}; });
}

void* FetchGLFunction(const char* name)
{
    if (!name) return nullptr;
    void* pointer = al_get_opengl_proc_address(name);
    // Each lookup is logged with its address, including the NULL ones.
    DebugPrint("%s %p\n", name, pointer);
    return pointer;
}

namespace
{
template <typename T> void Fetch(T& field, const char* name)
{
    field = reinterpret_cast<T>(FetchGLFunction(name));
    // Reported at start-up so that a missing function is known before any
    // caller meets it; callers test the pointer and skip the call.
    if (!field) DebugForcePrint("OpenGL function %s is not available\n", name);
}
}

void WrangleGLFunctions()
{
    DebugPushPrint(true, "[GL Wrangling] Begin\n");
    Fetch(gGL.glAttachShader, "glAttachShader");
    Fetch(gGL.glBindBuffer, "glBindBuffer");
    Fetch(gGL.glBufferData, "glBufferData");
    Fetch(gGL.glCompileShader, "glCompileShader");
    Fetch(gGL.glCompressedTexImage2D, "glCompressedTexImage2D");
    Fetch(gGL.glCreateProgram, "glCreateProgram");
    Fetch(gGL.glCreateShader, "glCreateShader");
    Fetch(gGL.glDeleteProgram, "glDeleteProgram");
    Fetch(gGL.glDeleteShader, "glDeleteShader");
    Fetch(gGL.glGenBuffers, "glGenBuffers");
    Fetch(gGL.glGetShaderiv, "glGetShaderiv");
    Fetch(gGL.glGetShaderInfoLog, "glGetShaderInfoLog");
    Fetch(gGL.glGetProgramiv, "glGetProgramiv");
    Fetch(gGL.glGetProgramInfoLog, "glGetProgramInfoLog");
    Fetch(gGL.glGetUniformLocation, "glGetUniformLocation");
    Fetch(gGL.glLinkProgram, "glLinkProgram");
    Fetch(gGL.glShaderSource, "glShaderSource");
    Fetch(gGL.glUseProgram, "glUseProgram");
    Fetch(gGL.glUniform1i, "glUniform1i");
    Fetch(gGL.glUniform4f, "glUniform4f");
    DebugPopPrint("[GL Wrangling] Done\n");
}

bool HaveShaderEntryPoints()
{
    // These thirteen are required. The buffer, compressed-texture, uniform-location and
    // uniform-setter pointers are not checked, so a true result says nothing about those seven.
    return gGL.glAttachShader && gGL.glCompileShader && gGL.glCreateProgram && gGL.glCreateShader &&
           gGL.glDeleteProgram && gGL.glDeleteShader && gGL.glGetShaderiv && gGL.glGetShaderInfoLog &&
           gGL.glGetProgramiv && gGL.glGetProgramInfoLog && gGL.glLinkProgram && gGL.glShaderSource &&
           gGL.glUseProgram;
}
