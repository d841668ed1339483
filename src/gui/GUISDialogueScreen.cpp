/*
 * Runs the dialogue box. OnEvent's ticks type the texts queued by AddLine, one character at a
 * time, into a fixed grid of rows. DrawContents paints the frame, the rows and, once typing has
 * ended, the decision list with its cursor. TypeCharacter eats the head of the queue in place,
 * NewLine and WordWrap move the write position and scroll, and Clear resets all of it. The free
 * functions at the end find the box by the GUI object name "DialogueScreen". The typing sound's
 * pace lives in the process-wide gDialogueSoundClock, not in each box.
 */
#include "gui/GUISDialogueScreen.h"

#include "audio/AudioManager.h"
#include "core/ControlManager.h"
#include "core/NamedList.h"
#include "core/ProcessReset.h"
#include "core/TextHelpers.h"
#include "graphics/DrawPrimitives.h"
#include "graphics/Font.h"
#include "graphics/Projection.h"
#include "graphics/Texture.h"
#include "gui/GUILibraryLookup.h"
#include "gui/GUIManager.h"
#include "scripting/DataLibrary.h"
#include "world/DialogueBox.h"

#include <GL/gl.h>
#include <allegro5/allegro.h>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
const char* const kFrameImage = "Root/Images/GUI/All/MenuParts";
const char* const kFontFile = "Data/DialogueFont.ttf";
// The least number of seconds between two typing sounds; characters typed in between stay silent.
const double kTickSoundGap = 0.05;

void PlaySound(const char* name)
{
    if (AudioManager* audio = GetAudioManager()) audio->PlaySound(name);
}

// The typing sound at most once per 0.05 s of wall-clock time. The clock
// starts with the first character the process types, which stays silent.
void PlayTypingSound()
{
    DialogueSoundClock& clock = gDialogueSoundClock;
    // While Allegro is not installed the clock gives 0. After the first character, now -
    // lastPlayed then stays 0 and no sound ever plays.
    double now = clock.now ? clock.now() : WallClockSeconds();
    if (!clock.started)
    {
        clock.started = true;
        clock.lastPlayed = now;
        return;
    }
    // lastPlayed moves only when a sound plays, so the gap is measured from the last sound, not
    // the last character. After a sound at 1.00 s, a character at 1.03 is silent and one at 1.06
    // plays.
    if (now - clock.lastPlayed < kTickSoundGap) return;
    clock.lastPlayed = now;
    PlaySound("TextTick");
}

// Pops whatever is on top of the modal stack, which is not always this box; does nothing without a
// GUI manager.
void PopModal()
{
    if (GUIManager* gui = GetGUIManager()) gui->PopModal();
}

// One textured quad; the texture coordinates are given for the top-left,
// top-right, bottom-right and bottom-left corners of the rectangle.
struct Corner
{
    float s, t;
};

// Vertices go top-left, top-right, bottom-right, bottom-left, so swapping the Corner arguments
// mirrors or turns the picture.
void Piece(float x0, float y0, float x1, float y1, Corner tl, Corner tr, Corner br, Corner bl)
{
    glBegin(GL_QUADS);
    glTexCoord2f(tl.s, tl.t);
    glVertex2f(x0, y0);
    glTexCoord2f(tr.s, tr.t);
    glVertex2f(x1, y0);
    glTexCoord2f(br.s, br.t);
    glVertex2f(x1, y1);
    glTexCoord2f(bl.s, bl.t);
    glVertex2f(x0, y1);
    glEnd();
}
}

DialogueSoundClock gDialogueSoundClock = {WallClockSeconds, false, 0.0};

double WallClockSeconds()
{
    return al_is_system_installed() ? al_get_time() : 0.0;
}

// Replaces the whole clock, so a clock function a test put in is dropped as well.
void ResetDialogueSoundClock()
{
    gDialogueSoundClock = DialogueSoundClock{WallClockSeconds, false, 0.0};
}

namespace
{
// Gives ResetDialogueSoundClock to ProcessReset, named "typing sound clock" in the group "gui".
const ProcessReset kReset("gui", "typing sound clock", ResetDialogueSoundClock);
}

// typing starts true with an empty queue, so IsIdle is false until the first TypeCharacter call
// finds nothing to type.
GUISDialogueScreen::GUISDialogueScreen()
    : resourcesLoaded(false), textPending(false), acceptLatch(false), closeOnAccept(false), boxX(0.0f),
      boxY(48.0f), font(nullptr), frameImage(nullptr), lines{}, queue(new NamedList(true)), column(0), line(0),
      typeTicks(0), decisionsActive(false), typing(true), selection(0), decisions(new NamedList(true)),
      decisionHandler(nullptr), blocked(false)
{
    typeCode = kTypeCode;
    modalBlocksInput = true;
    modalNoClose = true;
    AddForgetListener(ForgetImage, this);
}

GUISDialogueScreen::~GUISDialogueScreen()
{
    // The listener goes first, so no callback reaches a box being destroyed. frameImage is not
    // deleted because it comes from the library lookup.
    RemoveForgetListener(ForgetImage, this);
    delete queue;
    delete decisions;
    delete font;
}

void GUISDialogueScreen::ForgetImage(const void* object, void* context)
{
    GUISDialogueScreen* self = static_cast<GUISDialogueScreen*>(context);
    if (object == self->frameImage) self->frameImage = nullptr;
}

void GUISDialogueScreen::LoadResources()
{
    // The flag is set before loading, so a picture that was not found is not looked up again.
    if (resourcesLoaded) return;
    resourcesLoaded = true;
    frameImage = FindLibraryTexture(kFrameImage);
    font = new Font();
    font->LoadTrueType(kFontFile, 0, 0);
    font->SetScale(0.07f);
    font->SetAlignMode(-1.0f);
    // Rebuilt so that the glyph lists start again for the new alignment.
    font->FreeAtlas();
    font->BuildAtlas();
}

void GUISDialogueScreen::OnModalPush()
{
    SetVisible(true);
}

void GUISDialogueScreen::OnModalPop()
{
    SetVisible(false);
}

void GUISDialogueScreen::AddLine(const char* text)
{
    if (!text) return;
    // A text longer than 255 characters keeps only its first 255.
    size_t length = strnlen(text, kMaxTextLength);
    char* copy = static_cast<char*>(malloc(length + 1));
    memcpy(copy, text, length);
    copy[length] = '\0';
    // A tenth pending text pushes out the oldest, even one already partly typed.
    queue->PushBack("X", copy, nullptr);
    while (queue->GetCount() > kMaxQueued) queue->RemoveAt(0);
    // textPending stays true until Clear, and IsFinished waits on it.
    textPending = true;
    typing = true;
}

void GUISDialogueScreen::Clear()
{
    queue->Clear();
    decisions->Clear();
    // All seven rows of 58 bytes are zeroed, so byte 57 of every row stays a terminator.
    memset(lines, 0, sizeof lines);
    column = 0;
    line = 0;
    typeTicks = 0;
    textPending = false;
    typing = false;
    decisionsActive = false;
    selection = 0;
    blocked = false;
    // The Accept press that cleared the box, if still held, must not hurry the next text.
    acceptLatch = true;
}

bool GUISDialogueScreen::IsFinished() const
{
    return !IsVisible() || !textPending;
}

void GUISDialogueScreen::AddDecision(const char* text)
{
    // Set even for NULL, so Accept answers a decision from now until Clear, even with no entries
    // to choose from.
    decisionsActive = true;
    if (text) decisions->PushBack("X", CopyString(text), nullptr);
}

void GUISDialogueScreen::SetDecisionHandler(IDialogueDecisionHandler* handler)
{
    if (handler) decisionHandler = handler;
}

void GUISDialogueScreen::SetBoxPosition(float x, float y)
{
    boxX = x;
    boxY = y;
}

int GUISDialogueScreen::GetPendingCount() const
{
    return queue->GetCount();
}

const char* GUISDialogueScreen::GetPendingText(int i) const
{
    // The head text loses each character as it is typed, so index 0 holds what is still untyped.
    return static_cast<const char*>(queue->GetAt(i));
}

void GUISDialogueScreen::StoreCharacter(char c)
{
    // There is no bounds check: TypeCharacter wraps before column passes 56, which keeps byte 57
    // the terminator.
    lines[line][column] = c;
    column++;
}

void GUISDialogueScreen::TypeCharacter()
{
    // typing goes false only here, on a call that finds the queue empty; only then does Accept
    // decide or clear.
    if (queue->GetCount() == 0)
    {
        typing = false;
        return;
    }
    // While blocked nothing is taken from the queue; only Unblock or Clear lets typing go on.
    if (blocked) return;

    char* text = static_cast<char*>(queue->GetFirst());
    char c = text[0];
    // Shifts the rest of the text, terminator included, one place left.
    memmove(text, text + 1, strlen(text));
    if (text[0] == '\0')
    {
        queue->RemoveAt(0);
        // With the text used up, text is NULL, so a '{' that was the last character is dropped
        // without a tag check.
        text = nullptr;
    }

    if (c == '\n' || c == '\r')
    {
        NewLine();
    }
    else if (c == '{' && text)
    {
        // Case is ignored. For "Hi{block}there", the '{' call blocks and leaves "there" queued. A
        // '{' without BLOCK} after it is dropped and the rest is typed as usual.
        if (strncasecmp(text, "BLOCK}", 6) == 0)
        {
            blocked = true;
            memmove(text, text + 6, strlen(text + 6) + 1);
            // Nothing is left to type of a text that ended with the tag.
            if (text[0] == '\0') queue->RemoveAt(0);
        }
    }
    else
    {
        // column 57 means the row already holds 57 characters, so the 58th goes to a new row
        // first.
        if (column > kRowLength - 1) WordWrap();
        StoreCharacter(c);
        PlayTypingSound();
    }
    // Newlines and tags count as typing too, so IsIdle stays false.
    typing = true;
}

void GUISDialogueScreen::NewLine()
{
    column = 0;
    line++;
    if (line >= kRows)
    {
        // Scrolls: rows 1 to 6 move up one, the freed last row is zeroed and writing goes on at
        // row 6.
        memmove(lines[0], lines[1], sizeof lines[0] * (kRows - 1));
        line = kRows - 1;
        memset(lines[kRows - 1], 0, sizeof lines[0]);
    }
}

void GUISDialogueScreen::WordWrap()
{
    int space = column - 1;
    while (space >= 0 && lines[line][space] != ' ') space--;
    // A row with no space is broken mid-word: the whole row stays and typing goes on at the next
    // row.
    if (space < 0)
    {
        NewLine();
        return;
    }
    char word[kRowLength + 1];
    // With column 57 and a space at 50, the six characters 51 to 56 are zeroed here and stored
    // again from column 0 of the next row, leaving column 6. The space stays at the end of the old
    // row.
    int length = column - space - 1;
    memcpy(word, lines[line] + space + 1, static_cast<size_t>(length));
    memset(lines[line] + space + 1, 0, static_cast<size_t>(length));
    NewLine();
    for (int i = 0; i < length; i++) StoreCharacter(word[i]);
}

bool GUISDialogueScreen::OnEvent(int event, int, int)
{
    if (event != GUI_EVENT_TICK) return true;
    // While blocked, ticks are not counted and no input is read.
    if (blocked) return false;

    ControlManager* controls = GetControlManager();
    bool acceptDown = controls && controls->IsDown("Accept");
    bool acceptPressed = controls && controls->IsPressed("Accept");
    if (!acceptDown)
    {
        acceptLatch = false;
    }
    else if (acceptPressed)
    {
        // The tick Accept goes down only decides or clears; a press while text is still typing
        // does nothing that tick.
        if (decisionsActive && !typing)
        {
            // Without a handler, the choice just closes the top modal.
            if (decisionHandler) decisionHandler->OnDecision(selection);
            else PopModal();
            PlaySound("MenuSelect");
        }
        else if (!decisionsActive && !typing)
        {
            // Clear sets acceptLatch, so Accept held on does not hurry the next text.
            Clear();
            if (closeOnAccept)
            {
                closeOnAccept = false;
                PopModal();
            }
        }
    }
    else if (!acceptLatch)
    {
        // Accept held down adds three characters per tick to the usual one every second tick.
        for (int i = 0; i < 3; i++) TypeCharacter();
    }

    int count = decisions->GetCount();
    if (decisionsActive && !typing && count > 0 && controls)
    {
        if (controls->IsPressed("Up"))
        {
            // Up and Down wrap: with 3 decisions, Up from 0 gives 2 and Down from 2 gives 0.
            selection = (selection - 1 + count) % count;
            PlaySound("MenuMove");
        }
        if (controls->IsPressed("Down"))
        {
            selection = (selection + 1) % count;
            PlaySound("MenuMove");
        }
    }

    typeTicks++;
    if (typeTicks >= 2)
    {
        typeTicks = 0;
        TypeCharacter();
    }
    return true;
}

void GUISDialogueScreen::DrawFrame()
{
    // Without the picture, neither the frame nor its black backing is drawn.
    if (!frameImage) return;
    DrawRectFilled(2.0f, 2.0f, 190.0f, 46.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    frameImage->Bind();
    // The picture's top row is t = 1 (its rows are stored bottom first); the
    // left half (s 0 to 0.5) is the corner, the right half a piece of the
    // top edge. Every piece faces its picture top outward.
    const float w = 192.0f, h = 48.0f, e = 8.0f;
    Corner a = {0.0f, 1.0f}, b = {0.5f, 1.0f}, c = {0.5f, 0.0f}, d = {0.0f, 0.0f};
    Piece(0, 0, e, e, a, b, c, d);
    // Top-right corner: the same piece mirrored left to right.
    Piece(w - e, 0, w, e, b, a, d, c);
    // Bottom-left: mirrored top to bottom.
    Piece(0, h - e, e, h, d, c, b, a);
    // Bottom-right: mirrored both ways.
    Piece(w - e, h - e, w, h, c, d, a, b);
    Corner p = {0.5f, 1.0f}, q = {1.0f, 1.0f}, r = {1.0f, 0.0f}, s = {0.5f, 0.0f};
    Piece(e, 0, w - e, e, p, q, r, s);
    // Bottom edge: the top-edge piece mirrored top to bottom.
    Piece(e, h - e, w - e, h, s, r, q, p);
    // The sides are the edge piece turned a quarter: its top faces left on
    // the left side and right on the right side.
    Piece(0, e, e, h - e, q, r, s, p);
    Piece(w - e, e, w, h - e, s, p, q, r);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void GUISDialogueScreen::DrawContents()
{
    PushModelView();
    // Everything that follows is placed relative to the box position.
    glTranslatef(boxX, boxY, 0.0f);
    DrawFrame();
    if (font)
    {
        // The rows sit 5 units apart, starting at y 10.
        for (int i = 0; i < kRows; i++)
            font->DrawText(14.0f, 10.0f + 5.0f * static_cast<float>(i), Font::kFlipRows, lines[i]);
    }
    if (font && decisionsActive && !typing)
    {
        int filled = 0;
        for (int i = 0; i < kRows; i++)
            if (lines[i][0] != '\0') filled++;
        for (int k = 0; k < decisions->GetCount(); k++)
        {
            // Each decision sits 15 units below the one before, pushed down by the number of
            // non-empty rows. With 2 filled rows, the first one is at 322 + 15 x 2 = 352.
            float y = 322.0f + 15.0f * static_cast<float>(filled + k);
            font->DrawText(14.0f, y, Font::kFlipRows, static_cast<const char*>(decisions->GetAt(k)));
            if (k == selection) font->DrawText(14.0f, y, Font::kFlipRows, ">");
        }
    }
    PopModelView();
}

GUISDialogueScreen* GetDialogueScreen()
{
    GUIManager* gui = GetGUIManager();
    // dynamic_cast gives NULL when the object of that name is some other kind.
    return gui ? dynamic_cast<GUISDialogueScreen*>(gui->FindObject("DialogueScreen")) : nullptr;
}

// The dialogue events of the world drive the box through these.
bool HasDialogueBox()
{
    return GetGUIManager() && GetDialogueScreen();
}

void ShowDialogueBox()
{
    GUIManager* gui = GetGUIManager();
    GUISDialogueScreen* box = GetDialogueScreen();
    // A second push would leave the box on the stack after one "Hide",
    // hidden yet blocking every button.
    if (gui && box && !gui->IsModal(box)) gui->PushModal(box);
}

void PopTopModal()
{
    // Pops the top modal whatever it is, not only the box.
    if (GUIManager* gui = GetGUIManager()) gui->PopModal();
}

void ClearDialogueBox()
{
    if (GUISDialogueScreen* box = GetDialogueScreen()) box->Clear();
}

void AddDialogueLine(const char* text)
{
    if (GUISDialogueScreen* box = GetDialogueScreen()) box->AddLine(text);
}

bool IsDialogueFinished()
{
    GUISDialogueScreen* box = GetDialogueScreen();
    // Having no box counts as finished.
    return !box || box->IsFinished();
}
