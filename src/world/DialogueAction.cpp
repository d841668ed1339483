#include "world/DialogueAction.h"

#include "core/TextHelpers.h"
#include "gui/GUIManager.h"
#include "gui/GUISDialogueScreen.h"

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
    GUIManager* gui = GetGUIManager();
    GUISDialogueScreen* box = GetDialogueScreen();
    // Without the box there is nothing to drive or to wait for.
    if (!gui || !box)
    {
        completed = true;
        return;
    }
    switch (action)
    {
    case kShow:
        // A second push would leave the box on the stack after one "Hide",
        // hidden yet blocking every button.
        if (!gui->IsModal(box)) gui->PushModal(box);
        break;
    case kHide:
        gui->PopModal();
        break;
    case kClear:
        box->Clear();
        break;
    case kAddLine:
        if (text)
        {
            box->AddLine(text);
            ResetString(&text, nullptr);
        }
        break;
    case kPortrait:
        break;
    case kDialogueComplete:
        if (!box->IsFinished()) return;
        break;
    default:
        return;
    }
    completed = true;
}
