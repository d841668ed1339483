/*
 * Carries out one dialogue-box action when the event runs and marks the event completed once the
 * action is done. Dialogue Complete stays incomplete until IsDialogueFinished returns true, and an
 * unset or unknown action never completes.
 */
#include "world/DialogueAction.h"

#include "core/TextHelpers.h"
#include "world/DialogueBox.h"

#include <cstdlib>

DialogueAction::DialogueAction() : action(kNone), text(nullptr)
{
}

DialogueAction::~DialogueAction()
{
    free(text);
}

void DialogueAction::SetAction(int newAction, const char* newText)
{
    action = newAction;
    ResetString(&text, newText);
    if (newAction == kDialogueComplete) blocker = true;
}

void DialogueAction::Execute()
{
    if (action == kNone) return;
    // Without the box there is nothing to drive or to wait for.
    if (!HasDialogueBox())
    {
        completed = true;
        return;
    }
    switch (action)
    {
    case kShow:
        ShowDialogueBox();
        break;
    case kHide:
        PopTopModal();
        break;
    case kClear:
        ClearDialogueBox();
        break;
    case kAddLine:
        if (text)
        {
            AddDialogueLine(text);
            // Dropping the text after queuing it means a second run adds no duplicate line.
            ResetString(&text, nullptr);
        }
        break;
    // Portrait only completes; nothing is shown.
    case kPortrait:
        break;
    case kDialogueComplete:
        if (!IsDialogueFinished()) return;
        break;
    default:
        return;
    }
    completed = true;
}
