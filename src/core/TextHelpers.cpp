/*
 * Text helpers over malloc'd memory: heap copies, console-line argument lookup that reports
 * problems through CommandArgumentError, wildcard substitution and formatting built in a 256-byte
 * buffer capped at 255 characters, and byte escaping. Callers free every returned string with
 * free. The error flag is registered with ProcessReset, so a process reset clears it.
 */
#include "core/TextHelpers.h"

#include "core/NamedList.h"
#include "core/ProcessReset.h"
#include "core/TypedValue.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool CommandArgumentError = false;

namespace
{
const ProcessReset kReset("core", "command argument error", [] { CommandArgumentError = false; });
}

// Only the pointer is stored, and this code never frees it; the record is malloc'd so that
// FreeDeleter can release it.
TypedValue* MakeTypedValue(void* value, int type)
{
    TypedValue* record = static_cast<TypedValue*>(malloc(sizeof(TypedValue)));
    record->value = value;
    record->type = type;
    return record;
}

char* CopyString(const char* text)
{
    if (!text) return nullptr;
    size_t len = strlen(text);
    char* copy = static_cast<char*>(malloc(len + 1));
    memcpy(copy, text, len + 1);
    return copy;
}

void ResetString(char** field, const char* text)
{
    // The same-pointer check matters: freeing first would destroy the text before it could be
    // copied.
    if (!field || *field == text) return;
    free(*field);
    *field = CopyString(text);
}

int CopyBytes(void* destination, const void* source, int n)
{
    if (!destination || !source || n <= 0) return 0;
    memcpy(destination, source, n);
    return n;
}

namespace
{
// Index of the start of token t of a line (token 0 is the command word), or
// -1 when the line has fewer tokens; *tokens receives the token count.
int FindToken(const char* line, int wanted, int* tokens)
{
    int found = -1;
    int count = 0;
    bool quoted = false;
    bool inToken = false;
    // Example: for give "big sword" 3, the space inside the quotes does not end a token, so there
    // are 3 tokens and token 1 starts at index 5. A quote toggles quoting wherever it appears,
    // unless a backslash comes right before it. A wanted of -1 never matches, so the call only
    // counts.
    for (int i = 0; line[i]; i++)
    {
        char c = line[i];
        if (c == ' ' && !quoted)
        {
            inToken = false;
            continue;
        }
        if (!inToken)
        {
            if (count == wanted) found = i;
            count++;
            inToken = true;
        }
        if (c == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
    }
    if (tokens) *tokens = count;
    return found;
}
}

int ArgumentPosition(const char* line, int n)
{
    if (!line)
    {
        CommandArgumentError = true;
        return 0;
    }
    int tokens = 0;
    // The command word is not an argument, so 3 tokens give 2 arguments and an empty line gives 0.
    if (n < 0)
    {
        FindToken(line, -1, &tokens);
        return tokens > 0 ? tokens - 1 : 0;
    }
    // Argument n is token n + 1. On failure the result is 0, the command word's index, so callers
    // must test the error flag rather than the position.
    int pos = FindToken(line, n + 1, &tokens);
    if (pos < 0)
    {
        CommandArgumentError = true;
        return 0;
    }
    return pos;
}

int ArgumentCount(const char* line)
{
    return ArgumentPosition(line, -1);
}

char* QuotedArgument(const char* line, int n)
{
    if (!line || n < 0)
    {
        CommandArgumentError = true;
        return nullptr;
    }
    // The copy runs from just after the opening quote to the next quote character, or to the end
    // of the line when there is none; the caller frees it.
    int pos = ArgumentPosition(line, n);
    if (line[pos] != '"')
    {
        CommandArgumentError = true;
        return nullptr;
    }
    const char* start = line + pos + 1;
    const char* end = strchr(start, '"');
    size_t len = end ? static_cast<size_t>(end - start) : strlen(start);
    char* text = static_cast<char*>(malloc(len + 1));
    memcpy(text, start, len);
    text[len] = '\0';
    return text;
}

float RandomFraction()
{
    // Gives 1001 equal steps from 0.000 to 1.000, with both ends included.
    return (rand() % 1001) / 1000.0f;
}

void AppendByteValue(NamedList* list, const char* name, unsigned char value)
{
    if (!list) return;
    unsigned char* box = static_cast<unsigned char*>(malloc(1));
    *box = value;
    // A null PushBack result is treated as failure, and the box is freed here; otherwise the
    // list's FreeDeleter releases it.
    if (!list->PushBack(name, box, FreeDeleter)) free(box);
}

void AppendData(NamedList* list, const char* name, void* data)
{
    if (list && data) list->Append(name, data);
}

char* IntToText(int value)
{
    char buffer[16];
    snprintf(buffer, sizeof buffer, "%d", value);
    return CopyString(buffer);
}

int DecimalWidth(int value)
{
    // The minus sign counts as one column. Example: -305 starts at width 2, then 305 becomes 30
    // and then 3, giving 4.
    int width = value < 0 ? 2 : 1;
    if (value < 0) value = -value;
    while (value >= 10)
    {
        value /= 10;
        width++;
    }
    return width;
}

void TrimLeadingBlanks(char* text)
{
    if (!text) return;
    size_t skip = strspn(text, " \t");
    // Text with no leading spaces or tabs, or with nothing but them, is left unchanged; memmove is
    // needed because source and target overlap, and the +1 moves the terminator.
    if (skip == 0 || text[skip] == '\0') return;
    memmove(text, text + skip, strlen(text + skip) + 1);
}

WildcardTable MakeWildcardTable(int count, ...)
{
    // Every variadic argument must be a const char*, two per pair; names and values are copied, so
    // the caller's texts need not outlive the table.
    if (count <= 0) return nullptr;
    WildcardTable table = static_cast<WildcardTable>(malloc(sizeof(WildcardPair*) * count));
    va_list args;
    va_start(args, count);
    for (int i = 0; i < count; i++)
    {
        WildcardPair* pair = static_cast<WildcardPair*>(malloc(sizeof(WildcardPair)));
        pair->name = CopyString(va_arg(args, const char*));
        pair->value = CopyString(va_arg(args, const char*));
        table[i] = pair;
    }
    va_end(args);
    return table;
}

void FreeWildcardTable(int count, WildcardTable table)
{
    if (!table) return;
    for (int i = 0; i < count; i++)
    {
        free(table[i]->name);
        free(table[i]->value);
        free(table[i]);
    }
    free(table);
}

namespace
{
const int kTextLimit = 255;

// Appends at most what still fits below the 255-character result limit.
void AppendBounded(char* buffer, int* length, const char* text, size_t textLen)
{
    // Room is counted against 255, so the 256-byte buffer always keeps its terminator; longer text
    // is cut short without notice.
    size_t room = static_cast<size_t>(kTextLimit - *length);
    if (textLen > room) textLen = room;
    memcpy(buffer + *length, text, textLen);
    *length += static_cast<int>(textLen);
    buffer[*length] = '\0';
}
}

char* ReplaceWildcards(const char* text, WildcardTable table, int count)
{
    if (!text) return nullptr;
    WildcardTable own = nullptr;
    // Without a table, a one-pair default is used, so every wildcard other than <NONE> becomes
    // INVALID.
    if (!table || count <= 0)
    {
        own = MakeWildcardTable(1, "<NONE>", "FAIL");
        table = own;
        count = 1;
    }

    char buffer[kTextLimit + 1] = "";
    int length = 0;
    char* result = nullptr;
    const char* p = text;
    while (*p)
    {
        if (*p != '<')
        {
            AppendBounded(buffer, &length, p, 1);
            p++;
            continue;
        }
        const char* close = strchr(p, '>');
        if (!close)
        {
            // A '<' with no later '>' fails the whole call with a null result.
            fprintf(stderr, "Broken wildcard detected in string %s\n", text);
            FreeWildcardTable(1, own);
            return nullptr;
        }
        // A wildcard's name includes its angle brackets and must match exactly in both length and
        // text. The first match wins, an unknown wildcard becomes INVALID and a null value becomes
        // empty. Example: "Hi <WHO>!" with the pair ("<WHO>", "Bob") gives "Hi Bob!".
        size_t wildLen = static_cast<size_t>(close - p + 1);
        const char* value = "INVALID";
        for (int i = 0; i < count; i++)
        {
            const char* name = table[i]->name;
            if (name && strlen(name) == wildLen && strncmp(name, p, wildLen) == 0)
            {
                value = table[i]->value ? table[i]->value : "";
                break;
            }
        }
        AppendBounded(buffer, &length, value, strlen(value));
        p = close + 1;
    }
    result = CopyString(buffer);
    FreeWildcardTable(1, own);
    return result;
}

void EscapeBytes(const void* bytes, size_t length, char* out, size_t capacity)
{
    if (!out || capacity == 0) return;
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    size_t used = 0;
    for (size_t i = 0; in && i < length; i++)
    {
        char piece[5];
        unsigned char c = in[i];
        switch (c)
        {
        case '\\': strcpy(piece, "\\\\"); break;
        case '\n': strcpy(piece, "\\n"); break;
        case '\r': strcpy(piece, "\\r"); break;
        case '\t': strcpy(piece, "\\t"); break;
        default:
            if (c >= 0x20 && c < 0x7F) snprintf(piece, sizeof piece, "%c", c);
            else snprintf(piece, sizeof piece, "\\x%02x", c);
            break;
        }
        size_t n = strlen(piece);
        // The >= keeps one byte for the terminator. Example: 'a' followed by a newline gives "a"
        // with capacity 3, since the two-character \n would leave no room, and gives "a\n" with
        // capacity 4.
        if (used + n >= capacity) break;
        memcpy(out + used, piece, n);
        used += n;
    }
    out[used] = '\0';
}

char* FormatText(const char* format, ...)
{
    if (!format) return nullptr;
    char buffer[kTextLimit + 1] = "";
    int length = 0;
    va_list args;
    va_start(args, format);
    for (const char* p = format; *p; p++)
    {
        if (*p != '%')
        {
            AppendBounded(buffer, &length, p, 1);
            continue;
        }
        p++;
        if (!*p) break;
        char piece[64];
        if (*p == 'i')
        {
            char* digits = IntToText(va_arg(args, int));
            AppendBounded(buffer, &length, digits, strlen(digits));
            free(digits);
        }
        else if (*p == 's')
        {
            const char* s = va_arg(args, const char*);
            if (s) AppendBounded(buffer, &length, s, strlen(s));
        }
        else if (*p == 'f')
        {
            // Varargs promote float to double, so a double is read here.
            snprintf(piece, sizeof piece, "%.2f", va_arg(args, double));
            AppendBounded(buffer, &length, piece, strlen(piece));
        }
        else
        {
            // Any other character after % is copied as it is, so "%%" gives "%"; a lone % at the
            // end stops the scan.
            AppendBounded(buffer, &length, p, 1);
        }
    }
    va_end(args);
    return CopyString(buffer);
}
