#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstddef>

// Stored text is Windows-1252 bytes. These functions are the only place where
// it turns into a QString and back.

// Every byte decodes; the five bytes Windows-1252 leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) become the control character of the same value, so
// that any byte string survives a decode and encode unchanged.
QString fromCp1252(QByteArrayView bytes);

// A character with no Windows-1252 byte becomes one '?', also when it takes a
// surrogate pair.
QByteArray toCp1252(QStringView text);

// Between UTF-8 and Windows-1252 bytes directly, for texts of files in the
// one or the other. Invalid UTF-8 sequences and characters the code page
// lacks become one '?' each.
QByteArray utf8ToCp1252(QByteArrayView utf8);
QByteArray cp1252ToUtf8(QByteArrayView bytes);

// Converts text written in the DOS code page 850, as the oldest documents
// stored it, into Windows-1252 in place, up to the first zero or size bytes;
// a character Windows-1252 lacks becomes '?'. The length never changes.
void oem850ToCp1252(char *text, std::size_t size);

template <std::size_t N>
void oem850ToCp1252(char (&field)[N])
{
    oem850ToCp1252(field, N);
}

// The DOS code pages that older dBase tables are written in. A character
// the other side lacks becomes '?'; the length never changes.
enum class DosCodePage
{
    Cp437,
    Cp850,
};
void dosToCp1252(DosCodePage page, char *text, qsizetype size);
void cp1252ToDos(DosCodePage page, char *text, qsizetype size);

// Fixed-size text fields of stored records: zero-terminated unless the text
// fills the whole field.
QByteArray fieldBytes(const char *field, std::size_t size);
// Copies at most size - 1 bytes, so the field always keeps a terminator, and
// zero-fills the rest so that no stale bytes reach the file.
void setField(char *field, std::size_t size, QByteArrayView bytes);

template <std::size_t N>
QByteArray fieldBytes(const char (&field)[N])
{
    return fieldBytes(field, N);
}

template <std::size_t N>
void setField(char (&field)[N], QByteArrayView bytes)
{
    setField(field, N, bytes);
}

template <std::size_t N>
QString fieldText(const char (&field)[N])
{
    return fromCp1252(fieldBytes(field, N));
}

template <std::size_t N>
void setFieldText(char (&field)[N], QStringView text)
{
    setField(field, N, toCp1252(text));
}
