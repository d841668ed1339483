#pragma once

#include "world/RootEvent.h"

// "DialogueAction": drives the dialogue box "DialogueScreen". Its action is
// chosen after it is created; until then it does nothing and never
// completes, so it holds back the next blocker for good.
class DialogueAction : public RootEvent
{
public:
    enum Action
    {
        kNone = 0,
        kShow = 1,
        kHide = 2,
        kClear = 3,
        kAddLine = 4,
        kPortrait = 5,
        kDialogueComplete = 6,
    };

    DialogueAction();
    ~DialogueAction() override;

    // Replaces the action and the text (a copy; NULL for none). "Dialogue
    // Complete" also makes the event a blocker, which it then stays.
    void SetAction(int newAction, const char* newText);
    int GetAction() const { return action; }
    const char* GetText() const { return text; }
    void Execute() override;

private:
    int action;
    char* text;
};
