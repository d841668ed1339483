#pragma once

#include "world/RootEvent.h"

class NamedList;

// "ManualExecute": runs its lines of Lua, joined with nothing between them,
// as one chunk in its one update. A script ends its lines with a separator
// itself.
class ManualExecute : public RootEvent
{
public:
    ManualExecute();
    ~ManualExecute() override;

    // Appends a copy; NULL adds nothing.
    void AddLine(const char* text);
    NamedList* GetLines() const { return lines; }
    // A new text of every line in order, which the caller frees.
    char* JoinLines() const;
    void Execute() override;

private:
    NamedList* lines;
};
