#pragma once

// Texts of the current language, looked up by key with the Spanish default.

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <span>

class IniFile;

// The reader of the current language file; null while none is open. The main
// window owns it.
extern const IniFile *FicheroIdioma;

// A text put into a buffer keeps at most this many bytes, the terminator
// included.
inline constexpr std::size_t TamTextoIdioma = 500;

// The text of clave in section "Otros" of the language file, or defecto when
// the file lacks it or holds it empty. buf receives the text ready to be
// shown, each backslash-'n' turned into a blank and a line feed, cut to fit;
// with no language file open buf is left as it was. The result keeps the
// backslash-'n' as it is.
QByteArray TextoIdioma(QByteArrayView clave, QByteArrayView defecto, std::span<char> buf);
QByteArray TextoIdiomaSeccion(QByteArrayView seccion, QByteArrayView clave, QByteArrayView defecto,
                              std::span<char> buf);

// The text of clave as the user reads it; defecto when the language lacks it.
QByteArray TextoTraducido(const char *clave, const char *defecto);

// printf into salida with the text of clave as the format. The language file
// can be edited by the user, so its text is taken only when its conversions
// (%d, %s, %5.1f, ... in order; %% aside) are those of defecto; otherwise
// defecto is the format. Returns salida.
[[gnu::format(printf, 3, 4)]] char *FormatoIdioma(std::span<char> salida, const char *clave,
                                                   const char *defecto, ...);
