#pragma once

#include <QLocale>
#include <QString>

#include <stdexcept>

// The error of a text read as a whole number that holds none, with the
// fixed Spanish text the programs show for it.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const QString &text);
    // The same for a text that another conversion could not read.
    ConversionError(const QString &text, const QString &message);
    // "'<text>' no es un valor entero válido."
    const QString &message() const { return m_message; }
    const QString &text() const { return m_text; }

private:
    QString m_text;
    QString m_message;
};

// A 32-bit signed whole number written in decimal, with an optional sign, or
// in hexadecimal after '$'. Throws ConversionError naming text otherwise.
int StrToInt(const QString &text);

// A window handle written as 1 to 16 hexadecimal digits without prefix, read
// like the text "$" followed by the digits. Throws ConversionError naming
// that text for anything else (a sign, a blank, another letter, more digits).
quint64 HexToHandle(const QString &digits);

// A decimal number written with the locale's decimal separator, with an
// optional sign. Throws ConversionError ("'<text>' no es un valor de coma
// flotante válido.") otherwise, an empty text too.
double StrToFloat(const QString &text, const QLocale &locale);
