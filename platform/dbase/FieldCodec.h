#pragma once

#include "platform/dbase/FieldDef.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <variant>

namespace dbase {

// The value of one field as stored: character fields without their trailing
// blanks, the others as their kind reads them. Empty (all blank) reads as null.
QByteArrayView storedText(QByteArrayView raw);
// A stored number, date, logical or pointer without the blanks around it;
// several writers pad with NUL bytes, which count as blanks.
QByteArrayView storedValue(QByteArrayView raw);
// A stored number; an explicit plus sign and a decimal comma in a number
// without a point read as other readers read them. Nothing for a blank field
// and for text that is no number.
std::optional<double> storedNumber(QByteArrayView raw);
std::optional<bool> storedLogical(QByteArrayView raw);
QDate storedDate(QByteArrayView raw);

// Writers fill the whole field. A text longer than the field is cut to it; a
// number that does not fit throws DatabaseError, as dBase would print stars.
inline void putText(char *raw, int length, QByteArrayView text)
{
    const int n = int(std::min<qsizetype>(text.size(), length));
    // An empty text may have no bytes at all to copy from.
    if (n > 0)
        std::memcpy(raw, text.data(), std::size_t(n));
    std::memset(raw + n, ' ', std::size_t(length - n));
}
void putNumber(char *raw, const FieldDef &def, double value);
// What putNumber writes for value, without the way through double.
void putInteger(char *raw, const FieldDef &def, int value);
void putLogical(char *raw, bool value);
void putDate(char *raw, QDate value);
void putBlank(char *raw, int length);

// A value to search or filter by: text (cp1252 bytes) or a number. Dates are
// given as their YYYYMMDD text, the way the file holds them.
class KeyValue
{
public:
    KeyValue(const char *text) : m_value(QByteArray(text)) {}
    KeyValue(QByteArray text) : m_value(std::move(text)) {}
    KeyValue(QByteArrayView text) : m_value(text.toByteArray()) {}
    KeyValue(int number) : m_value(double(number)) {}
    KeyValue(double number) : m_value(number) {}
    KeyValue(QDate date) : m_value(date.toString(u"yyyyMMdd").toLatin1()) {}

    bool isNumber() const { return std::holds_alternative<double>(m_value); }
    double number() const;
    QByteArray text() const;

private:
    std::variant<QByteArray, double> m_value;
};

// Order of two stored values of one field. Text follows the Windows-1252
// letters: accents and case are ignored at first (so "Árbol" sorts with "A"
// and "Ñ" between "N" and "O"), then the bytes break the tie, so that only
// equal bytes compare equal. Numbers compare by value with null first.
int compareField(const FieldDef &def, QByteArrayView a, QByteArrayView b);
int compareFieldToValue(const FieldDef &def, QByteArrayView raw, const KeyValue &value);
int compareText(QByteArrayView a, QByteArrayView b);
// The weights compareText gives the first four bytes of a text, packed so
// that two texts whose leads differ order as their leads do; equal leads
// leave the order to compareText. For sorting many texts cheaply.
std::uint64_t textLead(QByteArrayView text);
// Stored numbers as a key orders them: blank first.
int compareNumbers(std::optional<double> a, std::optional<double> b);

} // namespace dbase
