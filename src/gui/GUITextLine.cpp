/*
 * Implements a single line of text: each change of text drops the cached display list and measures
 * the new text with the font. The first draw afterwards compiles the list while drawing it, and
 * later draws replay it until the text changes or the font is forgotten. The appending and number
 * setters all end in SetText, so they measure and drop the list the same way.
 */
#include "gui/GUITextLine.h"

#include "core/TextHelpers.h"
#include "core/Truncate.h"
#include "graphics/Font.h"
#include "graphics/Projection.h"
#include "gui/GUILibraryLookup.h"
#include "scripting/DataLibrary.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

GUITextLine::GUITextLine()
    : text(nullptr), autoWidth(false), centred(false), rightAligned(false), font(nullptr),
      colour{0.0f, 1.0f, 1.0f, 1.0f}, textWidth(0.0f), scale(1.0f), displayList(0)
{
    typeCode = kTypeCode;
    SetName("Unnamed GUI TextLine");
    AddForgetListener(ForgetFont, this);
}

GUITextLine::~GUITextLine()
{
    RemoveForgetListener(ForgetFont, this);
    DropDisplayList();
    free(text);
}

void GUITextLine::ForgetFont(const void* object, void* context)
{
    GUITextLine* line = static_cast<GUITextLine*>(context);
    // A line whose font differs from the forgotten object keeps its font and its list.
    if (line->font != object) return;
    line->font = nullptr;
    // The cached list calls the font's glyph lists, which go with it.
    line->DropDisplayList();
}

void GUITextLine::DropDisplayList()
{
    if (displayList != 0) glDeleteLists(displayList, 1);
    displayList = 0;
}

bool GUITextLine::OnEvent(int, int, int)
{
    return false;
}

void GUITextLine::SetText(const char* value)
{
    // With no font or no text the width stays 0, and an auto-width line keeps its size.
    textWidth = 0.0f;
    ResetString(&text, value);
    DropDisplayList();
    if (font && text)
    {
        textWidth = static_cast<float>(font->GetTextWidth(text));
        if (autoWidth) SetSize(textWidth, GetHeight());
    }
}

void GUITextLine::SetInt(int value)
{
    // Any int takes at most 11 characters with its sign, so 16 bytes are enough.
    char buffer[16];
    snprintf(buffer, sizeof buffer, "%d", value);
    SetText(buffer);
}

void GUITextLine::SetFloat(float value, int decimals)
{
    if (decimals < 0) decimals = 0;
    if (decimals > 9) decimals = 9;
    // The largest float has 39 digits before the point; with the sign, the
    // point and nine decimals that is 50 characters, so every value fits.
    char buffer[64];
    snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
    SetText(buffer);
}

void GUITextLine::AppendText(const char* more)
{
    if (!more) return;
    // A null addition changes nothing; a failed allocation leaves the text as it was.
    size_t have = text ? strlen(text) : 0;
    size_t add = strlen(more);
    char* joined = static_cast<char*>(malloc(have + add + 1));
    if (!joined) return;
    if (have) memcpy(joined, text, have);
    memcpy(joined + have, more, add + 1);
    SetText(joined);
    free(joined);
}

void GUITextLine::AppendChar(char c)
{
    char one[2] = {c, '\0'};
    // A '\0' character makes an empty addition, so the text stays the same.
    AppendText(one);
}

char* GUITextLine::GetTextCopy() const
{
    return CopyString(text ? text : "");
}

int GUITextLine::GetTextWidth() const
{
    // The width measured at the last SetText, so a font set later changes it only after the next
    // SetText.
    return TruncateToInt(textWidth);
}

void GUITextLine::SetAutoWidth(bool on)
{
    autoWidth = on;
    if (on) centred = rightAligned = false;
}

void GUITextLine::SetCentred(bool on)
{
    centred = on;
    if (on) autoWidth = rightAligned = false;
}

void GUITextLine::SetRightAligned(bool on)
{
    rightAligned = on;
    if (on) autoWidth = centred = false;
}

void GUITextLine::SetFont(const char* path)
{
    // Neither the measured width nor the cached list changes here; both follow the next SetText.
    font = FindLibraryFont(path);
}

void GUITextLine::SetColor(float r, float g, float b, float a)
{
    colour.SetRGBAf(r, g, b, a);
}

void GUITextLine::ApplyDefaultStyle()
{
    SetFont("Root/Fonts/All/All/Intuitive");
    colour.SetRGB(120, 68, 30);
    colour.a = 1.0f;
    scale = 1.0f;
}

void GUITextLine::DrawContents()
{
    PushModelView();
    glTranslatef(x1, y1, 0.0f);
    // The font's glyphs stand upright in a y-up space.
    glScalef(1.0f, -1.0f, 1.0f);
    if (centred && font)
    {
        // The room is measured with the current scale. A text wider than the rectangle makes it
        // negative and moves the text left. Example: width 200, text 120 at scale 1 shifts 40.
        float room = (x2 - x1) - static_cast<float>(font->GetTextWidth(text)) * scale;
        glTranslatef(static_cast<float>(TruncateToInt(room / 2.0f)), 0.0f, 0.0f);
    }
    if (font && text && !suppressOwnGraphic)
    {
        font->BindAtlas();
        if (displayList != 0)
        {
            glCallList(displayList);
        }
        else
        {
            // The list records the baseline shift, the white colour and the scale as they are now,
            // so a later SetScale shows only after SetText rebuilds it.
            displayList = glGenLists(1);
            glNewList(displayList, GL_COMPILE_AND_EXECUTE);
            glPushMatrix();
            glTranslatef(0.0f, 31.0f, 0.0f);
            glColor3f(1.0f, 1.0f, 1.0f);
            glScalef(scale, scale, scale);
            font->DrawTextCached(text, 0);
            glPopMatrix();
            glEndList();
        }
    }
    DrawChildren();
    PopModelView();
}
