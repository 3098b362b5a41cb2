#pragma once

#include <QString>

// An entry a field cannot hold is refused with a word: the message names the
// field and says what it takes, "<campo> solo admite <admite>."
void AvisarNoAdmite(const QString &campo, const QString &admite);

// What a number field of that many characters, decimals among them, takes,
// as the message above says it.
QString NumerosAdmitidos(int caracteres, int decimales);
