/*
 * Exercises the core text and byte helpers: string ownership, splitting command arguments,
 * wildcard substitution, formatting, escaping raw bytes, the little-endian byte stream, list
 * appends and the UTF-8 text buffer. Several tests depend on the global CommandArgumentError flag.
 * Each one resets the flag before the calls it checks and clears it at the end, so later tests
 * start clean. Results returned as fresh heap strings are released with free, and the taken
 * Utf8Text tail with delete.
 */
#include "core/ByteStream.h"
#include "core/NamedList.h"
#include "core/TextHelpers.h"
#include "core/Utf8Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

TEST(TextHelpers, ResetStringOwnsCopies)
{
    char* field = nullptr;
    ResetString(&field, "abc");
    ASSERT_STREQ(field, "abc");
    char* before = field;
    // Passing the field's own text as the source keeps the same buffer and its contents.
    ResetString(&field, field);
    EXPECT_EQ(field, before);
    EXPECT_STREQ(field, "abc");
    ResetString(&field, nullptr);
    EXPECT_EQ(field, nullptr);
}

TEST(TextHelpers, CopyBytesRefusesNothingToCopy)
{
    char dst[4] = "xyz";
    // A zero length or a null destination copies nothing and returns 0; only the real 2-byte copy
    // reports its count.
    EXPECT_EQ(CopyBytes(dst, "ab", 0), 0);
    EXPECT_EQ(CopyBytes(nullptr, "ab", 2), 0);
    EXPECT_EQ(CopyBytes(dst, "ab", 2), 2);
    EXPECT_EQ(dst[0], 'a');
}

TEST(CommandArguments, QuotedStretchesAndEscapes)
{
    const char* line = "cmd \"two words\" b";
    CommandArgumentError = false;
    // Arguments are counted after the command word. The quoted stretch opening at index 4 is
    // argument 0, and b at index 16 is argument 1, so the line holds 2.
    EXPECT_EQ(ArgumentPosition(line, 0), 4);
    EXPECT_EQ(ArgumentPosition(line, 1), 16);
    EXPECT_EQ(ArgumentCount(line), 2);
    EXPECT_FALSE(CommandArgumentError);

    char* quoted = QuotedArgument(line, 0);
    EXPECT_STREQ(quoted, "two words");
    free(quoted);
    // Argument 1 is not quoted, so QuotedArgument gives null and raises the error flag.
    EXPECT_EQ(QuotedArgument(line, 1), nullptr);
    EXPECT_TRUE(CommandArgumentError);

    CommandArgumentError = false;
    // Asking past the last argument returns position 0 and also raises the flag.
    EXPECT_EQ(ArgumentPosition(line, 2), 0);
    EXPECT_TRUE(CommandArgumentError);

    // An escaped quote neither opens nor closes a stretch.
    CommandArgumentError = false;
    EXPECT_EQ(ArgumentCount("cmd a\\\"b c"), 2);
    // A null line counts as 0 arguments and sets the flag, which is then cleared for the tests
    // that follow.
    EXPECT_EQ(ArgumentCount(nullptr), 0);
    EXPECT_TRUE(CommandArgumentError);
    CommandArgumentError = false;
}

TEST(TextHelpers, Wildcards)
{
    WildcardTable table = MakeWildcardTable(2, "<NAME>", "Pellu", "<N>", "3");
    // Each wildcard in the table is swapped for its value, and one the table lacks becomes
    // INVALID.
    char* text = ReplaceWildcards("Hi <NAME>, take <N> <X>.", table, 2);
    EXPECT_STREQ(text, "Hi Pellu, take 3 INVALID.");
    free(text);
    // An opening bracket with no closing one makes the whole result null.
    EXPECT_EQ(ReplaceWildcards("broken <here", table, 2), nullptr);
    FreeWildcardTable(2, table);

    // With no table at all, every wildcard becomes FAIL.
    char* fallback = ReplaceWildcards("<NONE>!", nullptr, 0);
    EXPECT_STREQ(fallback, "FAIL!");
    free(fallback);

    // Results stop at 255 characters instead of overrunning their buffer.
    std::string longText(400, 'a');
    char* cut = ReplaceWildcards(longText.c_str(), nullptr, 0);
    EXPECT_EQ(strlen(cut), 255u);
    free(cut);
}

TEST(TextHelpers, FormatTextAndNumbers)
{
    // %i, %s and %f each take the next argument, and the float prints with two decimals. The
    // unrecognised %q comes out as the bare letter q.
    char* text = FormatText("%i-%s-%f-%q", 7, "a", 2.5);
    EXPECT_STREQ(text, "7-a-2.50-q");
    free(text);
    char* digits = IntToText(0);
    EXPECT_STREQ(digits, "0");
    free(digits);
    // DecimalWidth counts the minus sign: 0 is 1 character, -45 is 3 and 100000 is 6.
    EXPECT_EQ(DecimalWidth(0), 1);
    EXPECT_EQ(DecimalWidth(-45), 3);
    EXPECT_EQ(DecimalWidth(100000), 6);

    char blanks[] = " \t x y";
    TrimLeadingBlanks(blanks);
    EXPECT_STREQ(blanks, "x y");
    // A string of only blanks is left as it was rather than emptied.
    char onlyBlanks[] = "   ";
    TrimLeadingBlanks(onlyBlanks);
    EXPECT_STREQ(onlyBlanks, "   ");
    // RandomFraction is checked only against the closed range 0 to 1.
    float f = RandomFraction();
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
}

TEST(TextHelpers, EscapedBytesStopWholeWhereTheyNoLongerFit)
{
    struct Case
    {
        const char* bytes;
        size_t length;
        size_t capacity;
        const char* text;
    } cases[] = {
        {"ab\x1b[m", 5, 64, "ab\\x1b[m"},
        {"a\0b", 3, 64, "a\\x00b"},
        // Room for "a" and three characters: the escape of four is left out.
        {"a\x1b", 2, 5, "a"},
        {"a\x1b", 2, 6, "a\\x1b"},
        {"\\\n", 2, 4, "\\\\"},
        {"x", 1, 1, ""},
    };
    // Capacity counts the terminating zero. With capacity 4 the backslash's two-character escape
    // fits, but the newline's escape would need 5. With capacity 1 only the terminator is written.
    for (const Case& c : cases)
    {
        char out[64];
        // Filling the output with # first makes a missing terminator show up as stray characters.
        memset(out, '#', sizeof out);
        EscapeBytes(c.bytes, c.length, out, c.capacity);
        EXPECT_STREQ(out, c.text) << c.text;
    }
    // 258 bytes at four characters each is 1032, plus one for the terminating zero.
    EXPECT_EQ(EscapedCapacity(258), 1033u);
}

TEST(TextHelpers, ByteStreamRoundTrip)
{
    unsigned char buffer[64];
    int w = 0;
    // Each write advances w: two 4-byte values, then the text, then 2 raw bytes. That leaves 4 of
    // the 14 bytes for the text.
    WriteValue32(&w, buffer, -5);
    WriteValue32(&w, buffer, 2.5f);
    WriteText(&w, buffer, "hey");
    WriteBytes(&w, buffer, "\x01\x02", 2);
    EXPECT_EQ(w, 14);
    EXPECT_EQ(buffer[0], 0xFB);  // little-endian

    int r = 0;
    EXPECT_EQ(ReadInt32(&r, buffer), -5);
    EXPECT_FLOAT_EQ(ReadFloat(&r, buffer), 2.5f);
    char* text = ReadText(&r, buffer);
    EXPECT_STREQ(text, "hey");
    free(text);
    unsigned char two[2];
    EXPECT_EQ(ReadBytes(&r, buffer, two, 2), 2);
    EXPECT_EQ(two[1], 2);
    EXPECT_EQ(r, 14);
    // A null buffer reads as 0.
    EXPECT_EQ(ReadInt32(&r, nullptr), 0);
}

TEST(TextHelpers, ListAppendHelpers)
{
    NamedList list(true);
    AppendByteValue(&list, "X", 9);
    // AppendData with a null pointer adds nothing, so only the byte from AppendByteValue is
    // listed.
    AppendData(&list, "Y", nullptr);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(*static_cast<unsigned char*>(list.GetFirst()), 9);
}

TEST(Utf8Text, WordsAndTails)
{
    Utf8Text text;
    EXPECT_EQ(text.Length(), 0);
    EXPECT_EQ(text.GetCString(), nullptr);
    text.SetText("one two");
    // Length counts code points, so 0xE9 adds one to the seven of "one two". The C string holds it
    // as two bytes.
    text.AppendCodePoint(0xE9);
    EXPECT_EQ(text.Length(), 8);
    EXPECT_EQ(text.LastWordStart(), 4);
    // The last four code points are t, w, o and the appended one, which leaves "one ".
    Utf8Text* tail = text.TakeLast(4);
    ASSERT_NE(tail, nullptr);
    EXPECT_STREQ(tail->GetCString(), "two\xC3\xA9");
    EXPECT_STREQ(text.GetCString(), "one ");
    // Asking for as many code points as remain gives null.
    EXPECT_EQ(text.TakeLast(4), nullptr);
    delete tail;
}
