#pragma once

#include "graphics/Color.h"
#include "gui/GUIBaseObject.h"

class Font;

// One line of text drawn with a DataLibrary font at a scale, optionally
// centred in the rectangle, through one cached display list. The text's
// baseline lies 31 pixels above the line's top edge, whatever the scale,
// and the text is drawn opaque white (the colour is stored, not applied).
// The cached list keeps the scale it was built with until the next SetText.
// A font the library lets go of leaves the line without one: it draws no
// text until it is given another.
class GUITextLine : public GUIBaseObject
{
public:
    static const int kTypeCode = 3200;

    GUITextLine();
    ~GUITextLine() override;

    bool OnEvent(int event, int x, int y) override;
    void DrawContents() override;

    // NULL clears the line. Drops the cached list and measures the text.
    void SetText(const char* text);
    void SetInt(int value);
    // decimals clamped to 0..9; fixed-point notation.
    void SetFloat(float value, int decimals);
    void AppendText(const char* text);
    void AppendChar(char c);
    const char* GetText() const { return text; }
    // A heap copy the caller frees; an empty text when none is set.
    char* GetTextCopy() const;
    int GetTextWidth() const;

    // The three exclude each other: setting one clears the other two.
    void SetAutoWidth(bool on);
    void SetCentred(bool on);
    void SetRightAligned(bool on);
    bool IsAutoWidth() const { return autoWidth; }
    bool IsCentred() const { return centred; }
    bool IsRightAligned() const { return rightAligned; }

    // The font stored at the path, NULL when there is none.
    void SetFont(const char* path);
    void SetFontPtr(Font* value) { font = value; }
    Font* GetFont() const { return font; }
    void SetColor(float r, float g, float b, float a);
    Color GetColor() const { return colour; }
    void SetScale(float value) { scale = value; }
    float GetScale() const { return scale; }
    unsigned GetDisplayList() const { return displayList; }
    void ApplyDefaultStyle();

private:
    static void ForgetFont(const void* object, void* context);
    void DropDisplayList();

    char* text;
    bool autoWidth;
    bool centred;
    bool rightAligned;
    Font* font;
    Color colour;
    float textWidth;
    float scale;
    unsigned displayList;
};
