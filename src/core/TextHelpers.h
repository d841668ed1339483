#pragma once

#include <cstdarg>
#include <cstddef>

class NamedList;

// Sets an owned text field: frees the old copy and stores a heap copy of the
// new text (NULL stays NULL). Passing the field's own text changes nothing.
void ResetString(char** field, const char* text);

// Heap copy of a text, or NULL for NULL.
char* CopyString(const char* text);

int CopyBytes(void* destination, const void* source, int n);

// Set by the command-argument parser on a missing or malformed argument;
// the console dispatcher tests and clears it after each command.
extern bool CommandArgumentError;

// Index of the first character of argument n of a console line (argument 0
// follows the command word). A negative n counts the arguments instead.
int ArgumentPosition(const char* line, int n);
int ArgumentCount(const char* line);
// Heap copy of the quoted text of argument n, or NULL (and the error flag).
char* QuotedArgument(const char* line, int n);

float RandomFraction();
void AppendByteValue(NamedList* list, const char* name, unsigned char value);
void AppendData(NamedList* list, const char* name, void* data);
char* IntToText(int value);
int DecimalWidth(int value);
void TrimLeadingBlanks(char* text);

struct WildcardPair
{
    char* name;
    char* value;
};
typedef WildcardPair** WildcardTable;

// count pairs of (name, value) texts follow the count.
WildcardTable MakeWildcardTable(int count, ...);
void FreeWildcardTable(int count, WildcardTable table);
char* ReplaceWildcards(const char* text, WildcardTable table, int count);

// Writes length bytes as text that is safe to print into out (capacity
// bytes, always terminated): printable ASCII as it is, a backslash doubled,
// line ends and tabs as \n, \r and \t, every other byte as \x and two hex
// digits. What does not fit is left out, never half an escape.
void EscapeBytes(const void* bytes, size_t length, char* out, size_t capacity);
// The capacity that holds every escape of length bytes.
constexpr size_t EscapedCapacity(size_t length)
{
    return length * 4 + 1;
}

// "%i", "%s" and "%f" (as "%.2f") only; results are limited to 255 characters.
char* FormatText(const char* format, ...);
