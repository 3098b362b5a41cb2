/*
 * Cuts blanks and characters out of byte strings; the functions return new arrays and leave their
 * input as it was.
 */
#include "transfertool/Clipper.h"

#include <algorithm>

QByteArray LTrim(QByteArrayView text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == ' ')
        ++start;
    return text.sliced(start).toByteArray();
}

QByteArray RTrim(QByteArrayView text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    return text.first(end).toByteArray();
}

QByteArray AllTrim(QByteArrayView text)
{
    return LTrim(RTrim(text));
}

// A negative n counts as 0 and gives an empty result.
QByteArray Left(QByteArrayView text, int n)
{
    return text.first(std::clamp<qsizetype>(n, 0, text.size())).toByteArray();
}

QByteArray Right(QByteArrayView text, int n)
{
    return text.last(std::clamp<qsizetype>(n, 0, text.size())).toByteArray();
}

QByteArray Mayusculas(QByteArrayView text)
{
    QByteArray capitals;
    for (char c : text)
        if (c >= 'A' && c <= 'Z')
            capitals += c;
    return capitals;
}

// "de la Torre" gives "lT": the first character has no blank before it, and a blank at the very
// end adds nothing.
QByteArray Iniciales(QByteArrayView text)
{
    QByteArray initials;
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i] == ' ')
            initials += text[i + 1];
    return initials;
}
