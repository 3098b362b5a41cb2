#include "core/Duraciones.h"

#include <algorithm>

namespace {

bool esDigito(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

int DuracionEnMedias(std::string_view entrada)
{
    // Only the first three bytes count, up to a terminator, without the
    // blanks they start with.
    std::string_view texto = entrada.substr(0, 3);
    texto = texto.substr(0, texto.find('\0'));
    texto.remove_prefix(std::min(texto.find_first_not_of(' '), texto.size()));

    std::size_t fin = 0;
    while (fin < texto.size() && (esDigito(texto[fin]) || texto[fin] == Medio))
        ++fin;
    texto = texto.substr(0, fin);
    // A half only ever ends the text: "\xBD" "1" reads as nothing.
    const std::size_t medio = texto.find(Medio);
    if (medio != std::string_view::npos && medio + 1 < texto.size())
        texto = texto.substr(0, medio);

    int medias = 0;
    if (!texto.empty() && texto.back() == Medio) {
        medias = 1;
        texto.remove_suffix(1);
    }
    int horas = 0;
    for (char c : texto)
        horas = horas * 10 + (c - '0');
    return medias + 2 * horas;
}

std::uint8_t ElementoSesiones(std::string_view texto, int n)
{
    std::size_t i = 0;
    for (int k = 0; i < texto.size(); ++k) {
        const char c = texto[i++];
        std::uint8_t elemento;
        if (c == '(' || c == ')' || c == '.') {
            elemento = std::uint8_t(c);
        } else if (esDigito(c) && i < texto.size() && texto[i] == Medio) {
            elemento = std::uint8_t(2 * (c - '0') + 1);
            ++i;
        } else {
            elemento = std::uint8_t(2 * (c - '0'));
        }
        if (k == n)
            return elemento;
    }
    return 0;
}
