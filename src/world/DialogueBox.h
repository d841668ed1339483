#pragma once

// What the dialogue events ask of the dialogue box "DialogueScreen" and of
// the GUI's modal stack. The box is the GUI's, a floor above the world,
// which defines these.

// False while there is no GUI or no box; the others then do nothing.
bool HasDialogueBox();
// Pushes the box on the modal stack unless it is on it already.
void ShowDialogueBox();
// Pops the top of the modal stack, whatever it is.
void PopTopModal();
void ClearDialogueBox();
// Queues a copy of the text.
void AddDialogueLine(const char* text);
// True when the box is hidden or nothing was added since the last clear.
bool IsDialogueFinished();
