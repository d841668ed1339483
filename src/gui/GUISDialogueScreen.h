#pragma once

#include "gui/GUIBaseObject.h"

class Font;
class NamedList;
class Texture;

// Receives the answer chosen in a dialogue with decisions. An interface of
// one operation: the box only borrows its handler and never deletes it.
class IDialogueDecisionHandler
{
public:
    virtual void OnDecision(int selection) = 0;

protected:
    ~IDialogueDecisionHandler() = default;
};

// The box in which the game's characters speak: queued texts are typed one
// character every second tick into seven rows of 57 characters, with word
// wrap, scrolling and a typing sound. Holding "Accept" types faster; pressing
// it once all is typed clears the box. A {BLOCK} tag in a text stops the
// typing until the box is cleared. Scripts show it by pushing it on the
// GUIManager's modal stack and hide it by popping it.
class GUISDialogueScreen : public GUIBaseObject
{
public:
    static const int kRows = 7;
    static const int kRowLength = 57;
    static const int kMaxQueued = 9;
    static const int kMaxTextLength = 255;

    GUISDialogueScreen();
    ~GUISDialogueScreen() override;

    void OnModalPush() override;
    void OnModalPop() override;
    bool OnEvent(int event, int x, int y) override;
    void DrawContents() override;

    // Once: the frame picture "Root/Images/GUI/All/MenuParts" and the font
    // "Data/DialogueFont.ttf".
    void LoadResources();

    // Queues a copy of the text (at most 255 characters are kept; NULL is
    // ignored); past nine pending texts the oldest goes.
    void AddLine(const char* text);
    // Empties the box and its queue; "Accept" held on from now does not
    // fast-forward until it has been let go.
    void Clear();
    // True when the box is hidden or nothing was added since the last Clear.
    bool IsFinished() const;
    // NULL only before LoadResources.
    Font* GetFont() const { return font; }

    void AddDecision(const char* text);
    // NULL is ignored.
    void SetDecisionHandler(IDialogueDecisionHandler* handler);
    void Unblock() { blocked = false; }
    void SetBoxPosition(float x, float y);
    void SetCloseOnAccept(bool on) { closeOnAccept = on; }
    // Blocked, or everything typed.
    bool IsIdle() const { return blocked || !typing; }

    // Types at most one character of the oldest pending text.
    void TypeCharacter();
    void NewLine();
    // The current row is full: the word being typed moves to a new row.
    void WordWrap();

    const char* GetRow(int i) const { return (i >= 0 && i < kRows) ? lines[i] : nullptr; }
    int GetColumn() const { return column; }
    int GetLineIndex() const { return line; }
    bool IsTyping() const { return typing; }
    bool IsBlocked() const { return blocked; }
    bool IsTextPending() const { return textPending; }
    int GetPendingCount() const;
    const char* GetPendingText(int i) const;
    int GetSelection() const { return selection; }
    Texture* GetFrameImage() const { return frameImage; }

private:
    static void ForgetImage(const void* object, void* context);
    void StoreCharacter(char c);
    void DrawFrame();

    bool resourcesLoaded;
    bool textPending;
    bool acceptLatch;
    bool closeOnAccept;
    float boxX, boxY;
    Font* font;
    Texture* frameImage;
    char lines[kRows][kRowLength + 1];
    NamedList* queue;
    int column, line;
    int typeTicks;
    bool decisionsActive;
    bool typing;
    int selection;
    NamedList* decisions;
    IDialogueDecisionHandler* decisionHandler;
    bool blocked;
};

// The GUI object "DialogueScreen", or NULL when there is none (or it is not
// a dialogue box).
GUISDialogueScreen* GetDialogueScreen();

// The pace of the typing sound, process-wide: the clock it is measured on
// (seconds of wall-clock time; tests put their own in), whether the first
// character typed in the process has started it, and when it last played.
typedef double (*DialogueClock)();
struct DialogueSoundClock
{
    DialogueClock now;
    bool started;
    double lastPlayed;
};
extern DialogueSoundClock gDialogueSoundClock;
// Allegro's clock, 0 while Allegro is not running.
double WallClockSeconds();
// Allegro's clock, not started.
void ResetDialogueSoundClock();
