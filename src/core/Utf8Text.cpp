/*
 * Wraps an owned ALLEGRO_USTR that stays NULL until text is set. SetText and AppendCodePoint
 * create the string, Free releases it, and every reader treats NULL as empty text.
 */
#include "core/Utf8Text.h"

Utf8Text::Utf8Text() : ustr(nullptr)
{
}

Utf8Text::~Utf8Text()
{
    Free();
}

void Utf8Text::Free()
{
    if (ustr) al_ustr_free(ustr);
    ustr = nullptr;
}

void Utf8Text::SetText(const char* text)
{
    Free();
    // A NULL text leaves the object empty, and the old string is already freed.
    if (text) ustr = al_ustr_new(text);
}

const char* Utf8Text::GetCString() const
{
    return ustr ? al_cstr(ustr) : nullptr;
}

int Utf8Text::Length() const
{
    return ustr ? static_cast<int>(al_ustr_length(ustr)) : 0;
}

void Utf8Text::AppendCodePoint(int codePoint)
{
    if (!ustr) ustr = al_ustr_new("");
    al_ustr_append_chr(ustr, codePoint);
}

void Utf8Text::InsertText(int byteOffset, const char* text)
{
    if (ustr && text) al_ustr_insert_cstr(ustr, byteOffset, text);
}

int Utf8Text::LastWordStart() const
{
    if (!ustr) return 0;
    int length = Length();
    // Walks the code points backward. For "ab cd" (5 code points) the space is at index 2, so 3
    // comes back.
    for (int i = length - 1; i >= 0; i--)
    {
        if (al_ustr_get(ustr, al_ustr_offset(ustr, i)) == ' ') return i + 1;
    }
    return 0;
}

Utf8Text* Utf8Text::TakeLast(int n)
{
    int length = Length();
    // An n equal to the length is refused, so the whole text never moves. An n of 0 gives an empty
    // tail.
    if (!ustr || n < 0 || n >= length) return nullptr;
    // al_ustr_offset turns the code-point index into the byte offset that dup_substr and truncate
    // take.
    int start = al_ustr_offset(ustr, length - n);
    Utf8Text* tail = new Utf8Text();
    tail->ustr = al_ustr_dup_substr(ustr, start, al_ustr_size(ustr));
    al_ustr_truncate(ustr, start);
    return tail;
}
