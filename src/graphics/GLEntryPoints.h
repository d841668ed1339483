#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

// The OpenGL 2.0 functions the engine needs beyond GL 1.1, fetched by name
// once the window exists. A pointer stays NULL when the driver does not
// offer the function; every caller tests it before calling through.
struct GLEntryPoints
{
    PFNGLATTACHSHADERPROC glAttachShader;
    PFNGLBINDBUFFERPROC glBindBuffer;
    PFNGLBUFFERDATAPROC glBufferData;
    PFNGLCOMPILESHADERPROC glCompileShader;
    PFNGLCOMPRESSEDTEXIMAGE2DPROC glCompressedTexImage2D;
    PFNGLCREATEPROGRAMPROC glCreateProgram;
    PFNGLCREATESHADERPROC glCreateShader;
    PFNGLDELETEPROGRAMPROC glDeleteProgram;
    PFNGLDELETESHADERPROC glDeleteShader;
    PFNGLGENBUFFERSPROC glGenBuffers;
    PFNGLGETSHADERIVPROC glGetShaderiv;
    PFNGLGETSHADERINFOLOGPROC glGetShaderInfoLog;
    PFNGLGETPROGRAMIVPROC glGetProgramiv;
    PFNGLGETPROGRAMINFOLOGPROC glGetProgramInfoLog;
    PFNGLGETUNIFORMLOCATIONPROC glGetUniformLocation;
    PFNGLLINKPROGRAMPROC glLinkProgram;
    PFNGLSHADERSOURCEPROC glShaderSource;
    PFNGLUSEPROGRAMPROC glUseProgram;
    PFNGLUNIFORM1IPROC glUniform1i;
    PFNGLUNIFORM4FPROC glUniform4f;
};

extern GLEntryPoints gGL;

// NULL for a NULL name; otherwise Allegro's lookup of the name.
void* FetchGLFunction(const char* name);
// Fetches all twenty; a function the driver lacks is reported.
void WrangleGLFunctions();
// True when every function the shader programs need was found.
bool HaveShaderEntryPoints();
