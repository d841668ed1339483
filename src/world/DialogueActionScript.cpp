/*
 * Binds DA_SetType, which sets the action of the script's active object when that object is a
 * DialogueAction. Show, Hide and Clear are matched case-insensitively at any argument count. The
 * remaining words must match their row's exact count, with the word itself counted.
 */
#include "world/DialogueActionScript.h"

#include "scripting/DataLibrary.h"
#include "scripting/ScriptProperty.h"
#include "world/DialogueAction.h"

#include <lua.hpp>
#include <strings.h>

namespace
{
// Words that take a text carry it as their second argument.
const ScriptProperty kTypes[] = {
    {"AddLine", 2, DialogueAction::kAddLine},
    {"Portrait", 2, DialogueAction::kPortrait},
    {"Dialogue Complete", 1, DialogueAction::kDialogueComplete},
};

// These three take any number of arguments past their word.
const ScriptProperty kAnyCount[] = {
    {"Show", 0, DialogueAction::kShow},
    {"Hide", 0, DialogueAction::kHide},
    {"Clear", 0, DialogueAction::kClear},
};

DialogueAction* ActiveDialogueAction()
{
    DataLibrary* library = GetDataLibrary();
    // dynamic_cast yields NULL for any other kind of active object, and DA_SetType reports that.
    return library ? dynamic_cast<DialogueAction*>(AsLiveEvent(library->GetActiveObject())) : nullptr;
}

int DA_SetType(lua_State* state)
{
    int count = lua_gettop(state);
    if (count < 1) return ScriptFailArgList("DA_SetType");
    DialogueAction* event = ActiveDialogueAction();
    if (!event) return ScriptFailActiveObject("DA_SetType");
    const char* word = lua_tostring(state, 1);
    // A word that is neither a string nor a number leaves the event unchanged, with no message.
    if (!word) return 0;
    for (const ScriptProperty& row : kAnyCount)
    {
        if (strcasecmp(row.name, word) == 0)
        {
            event->SetAction(row.form, nullptr);
            return 0;
        }
    }
    // Any other word or count is ignored without a word said.
    const ScriptProperty* row = FindScriptProperty(kTypes, word, count, PropertyCase::Insensitive);
    // For example, DA_SetType("addline", "Hi") has count 2, matches the AddLine row and stores a
    // copy of Hi as the text; DA_SetType("AddLine") alone matches nothing.
    if (row) event->SetAction(row->form, row->argumentCount == 2 ? lua_tostring(state, 2) : nullptr);
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"DA_SetType", DA_SetType},
};
}

void RegisterDialogueActionScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
