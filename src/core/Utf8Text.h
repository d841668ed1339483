#pragma once

#include <allegro5/allegro.h>

// An owned Allegro UTF-8 string; NULL when there is no text.
class Utf8Text
{
public:
    Utf8Text();
    ~Utf8Text();

    Utf8Text(const Utf8Text&) = delete;
    Utf8Text& operator=(const Utf8Text&) = delete;

    void Free();
    void SetText(const char* text);
    ALLEGRO_USTR* GetUstr() const { return ustr; }
    const char* GetCString() const;
    int Length() const;
    void AppendCodePoint(int codePoint);
    void InsertText(int byteOffset, const char* text);
    // Code-point index just after the last space; 0 without a space.
    int LastWordStart() const;
    // Moves the last n code points into a new object, or NULL.
    Utf8Text* TakeLast(int n);

private:
    ALLEGRO_USTR* ustr;
};
