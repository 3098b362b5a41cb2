/*
 * Checks the conversion between Unicode text and Windows-1252 bytes, the bounded reading and
 * writing of fixed-size char fields, and the in-place conversion of code page 850 text. Tables
 * with bytes written as escapes drive most tests. The last one takes iconv as an independent
 * reference and passes its result through toCp1252, so it builds on the encoding that the earlier
 * tests pin down.
 */
#include "platform/Cp1252.h"

#include "support/QtPrinting.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>

namespace {

// Both members end at their first zero, so an entry cannot hold a NUL character.
struct Coding
{
    const char16_t *text;
    const char *bytes;
};

// Characters Windows-1252 has, both ways.
const Coding BothWays[] = {
    {u"Aula 3", "Aula 3"},
    {u"€", "\x80"},
    {u"½", "\xBD"},
    {u"ñ", "\xF1"},
    {u"Š", "\x8A"},
    {u"Ÿ", "\x9F"},
    {u"\u00A0", "\xA0"},
    {u"\u0081", "\x81"},
    {u"\u009D", "\x9D"},
    {u"Año 2€ ½", "A\xF1o 2\x80 \xBD"},
};

// Characters it lacks, one '?' each.
const Coding EncodeOnly[] = {
    {u"Ω", "?"},
    {u"\u0080", "?"},
    {u"\u009F", "?"},
    {u"\u0100", "?"},
    {u"a\U0001F600b", "a?b"},
    {u"\U0001F600\U0001F600", "??"},
};

} // namespace

TEST(Cp1252, KnownCharactersMapBothWays)
{
    for (const Coding &c : BothWays) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(toCp1252(text), QByteArray(c.bytes));
        EXPECT_EQ(fromCp1252(c.bytes), text);
    }
}

TEST(Cp1252, MissingCharactersBecomeOneQuestionMark)
{
    // Only encoding is tested, as a '?' cannot lead back to the lost character. U+0080 is refused
    // although byte 0x80 exists, because that byte is the euro sign. "a\U0001F600b" is four UTF-16
    // units but three bytes, since a surrogate pair costs one '?'.
    for (const Coding &c : EncodeOnly) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(toCp1252(text), QByteArray(c.bytes));
    }
}

TEST(Cp1252, LoneSurrogateBecomesQuestionMark)
{
    // The 'y' after the unpaired high surrogate must survive, and the low one at the very end has
    // no partner either.
    const QChar lone[] = {QChar(u'x'), QChar(char16_t(0xD800)), QChar(u'y'), QChar(char16_t(0xDC00))};
    EXPECT_EQ(toCp1252(QStringView(lone, 4)), QByteArray("x?y?"));
}

TEST(Cp1252, EveryByteSurvivesDecodeAndEncode)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = fromCp1252(all);
    // One UTF-16 unit per byte, byte 0 included, so decoding must go by length and not stop at a
    // zero.
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(toCp1252(text), all);
}

TEST(Cp1252, FieldReadStopsAtTerminatorOrFieldEnd)
{
    const char terminated[6] = {'A', 'B', '\0', 'X', 'Y', '\0'};
    EXPECT_EQ(fieldBytes(terminated), QByteArray("AB"));

    // A full field has no terminator, so the array's size has to end the read.
    const char full[4] = {'A', 'B', 'C', 'D'};
    EXPECT_EQ(fieldBytes(full), QByteArray("ABCD"));

    const char empty[3] = {};
    EXPECT_EQ(fieldBytes(empty), QByteArray());
}

TEST(Cp1252, FieldWriteIsBoundedAndZeroFilled)
{
    struct Case
    {
        const char *bytes;
        // The sixth byte stays zero: "Sebastian" is cut to five letters.
        const char expected[6];
    };
    const Case cases[] = {
        {"Ana", {'A', 'n', 'a', 0, 0, 0}},
        {"Lucas", {'L', 'u', 'c', 'a', 's', 0}},
        {"Sebastian", {'S', 'e', 'b', 'a', 's', 0}},
        {"", {0, 0, 0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        // Guard bytes on each side catch a copy that strays out of the field.
        struct
        {
            char before = '#';
            // The x's expose any byte left unwritten; after "Ana" three of them must have become
            // zeros.
            char field[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
            char after = '#';
        } record;
        setField(record.field, c.bytes);
        EXPECT_EQ(QByteArray(record.field, 6), QByteArray(c.expected, 6));
        EXPECT_EQ(record.before, '#');
        EXPECT_EQ(record.after, '#');
    }
}

TEST(Cp1252, FieldTextGoesThroughCp1252)
{
    // Seven characters become seven bytes, which with the terminator fill the field exactly.
    char field[8];
    setFieldText(field, u"Señor €");
    EXPECT_EQ(fieldBytes(field), QByteArray("Se\xF1or \x80"));
    EXPECT_EQ(fieldText(field), QString::fromUtf16(u"Señor €"));
}

TEST(Cp1252, DirectlyBetweenUtf8AndTheCodePage)
{
    const struct
    {
        QByteArray utf8, cp1252;
    } both[] = {{"plain", "plain"}, {"Matem\xC3\xA1ticas", "Matem\xE1ticas"}, {"\xE2\x82\xAC 5", "\x80 5"},
                {"\xC5\x93\xC3\xBF", "\x9C\xFF"}};
    for (const auto &c : both) {
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.cp1252);
        EXPECT_EQ(cp1252ToUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(cp1252ToUtf8(c.cp1252), fromCp1252(c.cp1252).toUtf8());
    }
    // Each byte that is not valid UTF-8 costs one '?' and leaves its neighbour alone, so the 'b'
    // after \xE1 stays. The literal is split there because 'b' would otherwise be read as another
    // hexadecimal digit.
    const struct
    {
        QByteArray utf8, cp1252;
    } oneWay[] = {{"\xE6\xBC\xA2", "?"}, {"\xF0\x9F\x98\x80!", "?!"}, {"a\xE1" "b\xFF\xFE" "c", "a?b??c"}, {"\xC3", "?"}};
    for (const auto &c : oneWay)
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.cp1252) << c.utf8.toHex().toStdString();
}

// Every byte of code page 850 against the system's own converter: decoded by
// iconv, then written as Windows-1252 the way the program writes text.
TEST(Cp1252, DosTextConvertsAsTheSystemConverterDoes)
{
    iconv_t cd = iconv_open("UTF-16LE", "CP850");
    ASSERT_NE(cd, iconv_t(-1));
    // Starts at 1, since a zero byte ends the text for oem850ToCp1252.
    for (int b = 1; b < 256; ++b) {
        char entrada = char(b);
        char16_t salida[2] = {};
        // iconv moves these pointers and lowers the counts, so every byte needs fresh ones.
        char *in = &entrada;
        auto *out = reinterpret_cast<char *>(salida);
        std::size_t quedanIn = 1;
        std::size_t quedanOut = sizeof salida;
        ASSERT_NE(iconv(cd, &in, &quedanIn, &out, &quedanOut), std::size_t(-1)) << b;
        const QByteArray esperado = toCp1252(QStringView(salida, 1));

        char texto[3] = {char(b), 'x', '\0'};
        oem850ToCp1252(texto);
        EXPECT_EQ(QByteArray(texto, 2), esperado + 'x') << b;
    }
    iconv_close(cd);

    char cortado[4] = {'\xA5', '\0', '\xA5', '\xA5'};
    oem850ToCp1252(cortado);
    EXPECT_EQ(QByteArray(cortado, 4), QByteArray("\xD1\0\xA5\xA5", 4)); // stops at the terminator
}
