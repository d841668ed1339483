#pragma once

#include "support/EngineFixture.h"

#include <string>

struct lua_State;

// An engine record with options and a LuaManager (and, unless a test says
// otherwise, a DataLibrary), with helpers to run Lua text and read globals.
class ScriptTest : public EngineTest
{
protected:
    void SetUp() override;
    virtual bool WantDataLibrary() const { return true; }

    lua_State* L() const;
    // Runs a Lua text as a passed chunk; false when it failed to load or run.
    bool Run(const std::string& code);
    double Number(const char* global) const;
    // The global's text; "<nil>" when it is nil, "<type>" for other kinds.
    std::string Text(const char* global) const;
};
