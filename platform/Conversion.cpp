/*
 * Reads numbers from text strictly: a text is accepted whole or a ConversionError carrying it and
 * a Spanish message is thrown. The checks around Qt's parsers refuse forms those would let
 * through, such as surrounding blanks or a sign among hexadecimal digits.
 */
#include "platform/Conversion.h"

#include <limits>

ConversionError::ConversionError(const QString &text)
    : std::runtime_error(QStringLiteral("'%1' no es un valor entero v\u00e1lido.").arg(text).toStdString()), m_text(text),
      m_message(QStringLiteral("'%1' no es un valor entero v\u00e1lido.").arg(text))
{
}

ConversionError::ConversionError(const QString &text, const QString &message)
    : std::runtime_error(message.toStdString()), m_text(text), m_message(message)
{
}

namespace {

bool allHexDigits(QStringView digits)
{
    // isDigit also accepts digits of other scripts, hence the limit to ASCII.
    for (QChar c : digits)
        if (!(c.isDigit() && c.unicode() < 0x80) && !(c.toLower() >= u'a' && c.toLower() <= u'f'))
            return false;
    return !digits.isEmpty();
}

} // namespace

int StrToInt(const QString &text)
{
    if (text.startsWith(u'$')) {
        const QStringView digits = QStringView(text).mid(1);
        bool ok = false;
        // Eight digits fill 32 bits, and the top bit becomes the sign: "$FFFFFFFF" gives -1. A "$"
        // alone leaves ok false.
        const quint64 value = allHexDigits(digits) && digits.size() <= 8 ? digits.toULongLong(&ok, 16) : 0;
        if (!ok)
            throw ConversionError(text);
        return int(quint32(value));
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    // toLongLong skips blanks at the ends, so they are refused here.
    const bool plain = !text.isEmpty() && !text.front().isSpace() && !text.back().isSpace();
    // Parsed in 64 bits so that 2147483648 is seen as out of range, not wrapped.
    if (!ok || !plain || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw ConversionError(text);
    return int(value);
}

quint64 HexToHandle(const QString &digits)
{
    bool ok = false;
    const quint64 value = allHexDigits(digits) && digits.size() <= 16 ? digits.toULongLong(&ok, 16) : 0;
    if (!ok)
        throw ConversionError(u'$' + digits);
    return value;
}

double StrToFloat(const QString &text, const QLocale &locale)
{
    bool ok = false;
    QLocale lectura = locale;
    // Thousands separators are not part of a number read from a field.
    lectura.setNumberOptions(QLocale::RejectGroupSeparator);
    const double value = lectura.toDouble(text, &ok);
    if (!ok)
        throw ConversionError(text, QStringLiteral("'%1' no es un valor de coma flotante v\u00e1lido.").arg(text));
    return value;
}
