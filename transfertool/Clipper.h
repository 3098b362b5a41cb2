#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The string functions both transfers use on values of the administration
// system's documents (Windows-1252 bytes). Blanks are the character 0x20
// only: tabs and line breaks stay.
QByteArray AllTrim(QByteArrayView text);
QByteArray LTrim(QByteArrayView text);
QByteArray RTrim(QByteArrayView text);
// The first or last n characters; the whole text when it has no more.
QByteArray Left(QByteArrayView text, int n);
QByteArray Right(QByteArrayView text, int n);
// The plain capitals A to Z of the text, in order (accented ones do not count).
QByteArray Mayusculas(QByteArrayView text);
// The character after each blank, in order.
QByteArray Iniciales(QByteArrayView text);
