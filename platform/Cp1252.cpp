/*
 * Converts text between Windows-1252 bytes and QString, UTF-8 and two DOS code pages, and moves it
 * in and out of fixed-size char fields. The two decoders map 0x80..0x9F through HighControls and
 * keep every other byte's value as its code point; the two encoders share encodeChar, which
 * searches that same table backwards, so one table governs both directions. The DOS conversions
 * are byte-for-byte lookups done in place: the tables serve the way in, and the way out uses
 * inverses computed from them.
 */
#include "platform/Cp1252.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Bytes 0x80..0x9F; the undefined ones hold their own value.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Code page 850 bytes 0x80..0xFF as Windows-1252 bytes, '?' where it has
// no such character (box drawing, the dotless i, ...).
constexpr unsigned char Oem850[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x83,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xC1, 0xC2, 0xC0, 0xA9, 0x3F, 0x3F, 0x3F, 0x3F, 0xA2, 0xA5, 0x3F,
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xE3, 0xC3, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xA4,
    0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0x3F, 0xCD, 0xCE, 0xCF, 0x3F, 0x3F, 0x3F, 0x3F, 0xA6, 0xCC, 0x3F,
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE, 0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4,
    0xAD, 0xB1, 0x3F, 0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0x3F, 0xA0,
};

// Code page 437 bytes 0x80..0xFF the same way.
constexpr unsigned char Oem437[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 0x3F, 0x83,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0x3F, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
    0x3F, 0xDF, 0x3F, 0x3F, 0x3F, 0x3F, 0xB5, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
    0x3F, 0xB1, 0x3F, 0x3F, 0x3F, 0x3F, 0xF7, 0x3F, 0xB0, 0x3F, 0xB7, 0x3F, 0x3F, 0xB2, 0x3F, 0xA0,
};

const unsigned char *tablaDos(DosCodePage page)
{
    return page == DosCodePage::Cp437 ? Oem437 : Oem850;
}

// Windows-1252 bytes 0x80..0xFF in the DOS page: the inverse of its table.
std::array<unsigned char, 128> inversaDos(DosCodePage page)
{
    std::array<unsigned char, 128> inversa;
    // A character that no entry of the DOS table yields keeps this '?'.
    inversa.fill('?');
    const unsigned char *tabla = tablaDos(page);
    // Entries of '?' (0x3F) lie below 0x80 and must be skipped, since subtracting 0x80 would index
    // before the array. In page 850, entry 0 holds 0xC7, so inversa[0x47] becomes 0x80.
    for (int b = 0; b < 128; ++b)
        if (tabla[b] >= 0x80)
            inversa[tabla[b] - 0x80] = static_cast<unsigned char>(0x80 + b);
    return inversa;
}

char encodeChar(char32_t c)
{
    // In these two ranges the byte equals the code point; 0x80..0x9F has to go through the table.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    if (c > 0xFFFF)
        return '?';
    const auto *end = std::end(HighControls);
    // The position found is the byte's distance from 0x80: U+20AC sits at 0 and gives 0x80, U+0178
    // at 31 and gives 0x9F. U+0081 finds itself at 1, but U+0085 is not in the table and becomes
    // '?'.
    const auto *hit = std::find(std::begin(HighControls), end, c);
    if (hit == end)
        return '?';
    return static_cast<char>(0x80 + (hit - std::begin(HighControls)));
}

} // namespace

QByteArray utf8ToCp1252(QByteArrayView utf8)
{
    // Pure ASCII is the same in both encodings, so it is copied as it is; empty input ends here
    // too.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return utf8.toByteArray();
    // Never longer than the UTF-8: one byte per sequence.
    QByteArray bytes(utf8.size(), Qt::Uninitialized);
    char *out = bytes.data();
    const auto *s = reinterpret_cast<const unsigned char *>(utf8.data());
    const qsizetype n = utf8.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            *out++ = char(c);
            ++i;
            continue;
        }
        // The lead byte tells the sequence length; a stray continuation byte (0x80..0xBF) counts
        // as 1 and is turned into '?' below.
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // The shifted mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3
        // and 4. For E2 82 AC the code goes 0x2, 0x82, 0x20AC, which encodeChar turns into 0x80.
        char32_t code = c & (0x7F >> length);
        int k = 1;
        // Stops at the first byte that is no continuation and at the end of the input, so a
        // sequence cut short is never read past its end.
        for (; length > 1 && k < length && i + k < n && (s[i + k] & 0xC0) == 0x80; ++k)
            code = code << 6 | (s[i + k] & 0x3F);
        if (length == 1 || k < length) {
            *out++ = '?';
            // Skips only the bytes that belonged to the broken sequence, so the one that broke it
            // is read afresh: C3 41 gives "?A".
            i += k;
            continue;
        }
        *out++ = encodeChar(code);
        i += length;
    }
    bytes.truncate(out - bytes.data());
    return bytes;
}

QByteArray cp1252ToUtf8(QByteArrayView bytes)
{
    // At most three bytes a character (the specials of 0x80..0x9F).
    QByteArray utf8(bytes.size() * 3, Qt::Uninitialized);
    char *out = utf8.data();
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        // Byte 0xE9 stays U+00E9 and is written as C3 A9; byte 0x80 becomes U+20AC and is written
        // as E2 82 AC.
        const char16_t c = (byte >= 0x80 && byte < 0xA0) ? HighControls[byte - 0x80] : byte;
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | c >> 6);
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            *out++ = char(0xE0 | c >> 12);
            *out++ = char(0x80 | (c >> 6 & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    utf8.truncate(out - utf8.data());
    return utf8;
}

QString fromCp1252(QByteArrayView bytes)
{
    // Each byte gives exactly one UTF-16 unit, because no table entry needs a surrogate pair, so
    // the length is known in advance.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        *out++ = (byte >= 0x80 && byte < 0xA0) ? QChar(HighControls[byte - 0x80]) : QChar(byte);
    }
    return text;
}

QByteArray toCp1252(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Consumes both halves of a pair for a single '?'. A surrogate without its partner falls
        // through to encodeChar, which does not find it and gives '?' as well.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            bytes.append('?');
            ++i;
            continue;
        }
        bytes.append(encodeChar(c.unicode()));
    }
    return bytes;
}

void oem850ToCp1252(char *text, std::size_t size)
{
    // Stops at the terminator, so whatever follows it in a fixed field stays untouched, unlike in
    // dosToCp1252, which converts all size bytes, zeros or not.
    for (std::size_t i = 0; i < size && text[i] != '\0'; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80)
            text[i] = static_cast<char>(Oem850[byte - 0x80]);
    }
}

void dosToCp1252(DosCodePage page, char *text, qsizetype size)
{
    const unsigned char *tabla = tablaDos(page);
    for (qsizetype i = 0; i < size; ++i)
        if (const auto byte = static_cast<unsigned char>(text[i]); byte >= 0x80)
            text[i] = static_cast<char>(tabla[byte - 0x80]);
}

void cp1252ToDos(DosCodePage page, char *text, qsizetype size)
{
    // Both inverses are built on the first call, whichever page it asks for, and kept. Going to
    // Windows-1252 and back is not lossless: byte 0xB0 of page 850 became '?' on the way in and
    // stays '?'.
    static const std::array<unsigned char, 128> inversa437 = inversaDos(DosCodePage::Cp437);
    static const std::array<unsigned char, 128> inversa850 = inversaDos(DosCodePage::Cp850);
    const auto &inversa = page == DosCodePage::Cp437 ? inversa437 : inversa850;
    for (qsizetype i = 0; i < size; ++i)
        if (const auto byte = static_cast<unsigned char>(text[i]); byte >= 0x80)
            text[i] = static_cast<char>(inversa[byte - 0x80]);
}

QByteArray fieldBytes(const char *field, std::size_t size)
{
    // The search is bounded by size, so a field filled to its last byte, with no terminator, is
    // returned whole.
    const void *nul = std::memchr(field, '\0', size);
    const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - field) : size;
    return QByteArray(field, static_cast<qsizetype>(length));
}

void setField(char *field, std::size_t size, QByteArrayView bytes)
{
    // Without this test size - 1 would wrap around to a huge count.
    if (size == 0)
        return;
    const std::size_t copied = std::min(static_cast<std::size_t>(bytes.size()), size - 1);
    // An empty view may hold a null pointer, which memcpy must not be given.
    if (copied > 0)
        std::memcpy(field, bytes.data(), copied);
    // At least one byte is left to clear, as copied is at most size - 1: ten bytes into a field of
    // 8 copy 7 and leave one zero.
    std::memset(field + copied, 0, size - copied);
}
