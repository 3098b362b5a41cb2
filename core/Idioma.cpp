/*
 * Looks up the texts shown to the user in the open language file, by section and key, with the
 * caller's default to fall back on, and also uses them as printf formats. TextoIdiomaSeccion does
 * the lookup and the other calls reach it with the section "Otros". It leaves the buffer untouched
 * while FicheroIdioma is null, so FormatoIdioma and TextoTraducido put the default in theirs
 * before they ask.
 */
#include "core/Idioma.h"

#include "platform/IniFile.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>

const IniFile *FicheroIdioma = nullptr;

namespace {

void ponerEnBuffer(std::span<char> buf, QByteArrayView texto)
{
    if (buf.empty())
        return;
    const std::size_t n = std::min({std::size_t(texto.size()), buf.size() - 1, TamTextoIdioma - 1});
    std::memcpy(buf.data(), texto.data(), n);
    buf[n] = '\0';
    // Two bytes replace two, so the text keeps its length and is changed in place; a backslash
    // whose 'n' was cut off stays as it is.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (buf[i] == '\\' && buf[i + 1] == 'n') {
            buf[i] = ' ';
            buf[i + 1] = '\n';
        }
    }
}

// The conversions of a printf format in order, each as its '*'s, length
// modifier and conversion letter; nothing when the format holds a conversion
// we do not pass on (%n, positional arguments, a stray '%').
std::optional<QByteArray> conversiones(const char *f)
{
    // strchr also finds the terminator, so without the test for '\0' the loops below would run
    // past the end of the format.
    const auto esUno = [](char c, const char *de) { return c != '\0' && std::strchr(de, c) != nullptr; };
    const auto esDigito = [](char c) { return c >= '0' && c <= '9'; };
    QByteArray todas;
    for (; *f; ++f) {
        if (*f != '%')
            continue;
        ++f;
        if (*f == '%')
            continue;
        // Flags, width and precision digits are left out of the result: "%5.1f" and "%.2f" both
        // give "f ", so a translation may change them.
        while (esUno(*f, "-+ #0"))
            ++f;
        if (*f == '*')
            todas += *f++;
        while (esDigito(*f))
            ++f;
        if (*f == '.') {
            ++f;
            if (*f == '*')
                todas += *f++;
            while (esDigito(*f))
                ++f;
        }
        while (esUno(*f, "hlLjzt"))
            todas += *f++;
        if (!esUno(*f, "diouxXeEfFgGaAcsp"))
            return std::nullopt;
        todas += *f;
        todas += ' ';
    }
    return todas;
}

} // namespace

QByteArray TextoIdiomaSeccion(QByteArrayView seccion, QByteArrayView clave, QByteArrayView defecto,
                              std::span<char> buf)
{
    if (!FicheroIdioma)
        return defecto.toByteArray();
    QByteArray texto = FicheroIdioma->readString(seccion, clave, "");
    if (texto.isEmpty())
        texto = defecto.toByteArray();
    ponerEnBuffer(buf, texto);
    return texto;
}

QByteArray TextoIdioma(QByteArrayView clave, QByteArrayView defecto, std::span<char> buf)
{
    return TextoIdiomaSeccion("Otros", clave, defecto, buf);
}

char *FormatoIdioma(std::span<char> salida, const char *clave, const char *defecto, ...)
{
    char original[TamTextoIdioma];
    ponerEnBuffer(original, defecto);
    char traducido[TamTextoIdioma];
    ponerEnBuffer(traducido, defecto);
    TextoIdioma(clave, defecto, traducido);

    const std::optional<QByteArray> esperadas = conversiones(original);
    // Testing esperadas first matters: two formats that both hold a refused conversion would
    // compare equal, and the translation would be taken.
    const char *formato = esperadas && conversiones(traducido) == esperadas ? traducido : original;
    va_list argumentos;
    va_start(argumentos, defecto);
    std::vsnprintf(salida.data(), salida.size(), formato, argumentos);
    va_end(argumentos);
    return salida.data();
}

QByteArray TextoTraducido(const char *clave, const char *defecto)
{
    char texto[TamTextoIdioma];
    ponerEnBuffer(texto, defecto);
    TextoIdioma(clave, defecto, texto);
    return QByteArray(texto);
}
