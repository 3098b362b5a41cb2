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
    // blanks they start with: then digits, and a half only where it ends
    // them ("\xBD" "1" reads as nothing).
    const std::string_view texto = entrada.substr(0, 3);
    std::size_t i = 0;
    while (i < texto.size() && texto[i] == ' ')
        ++i;
    int horas = 0;
    for (; i < texto.size() && esDigito(texto[i]); ++i)
        horas = horas * 10 + (texto[i] - '0');
    const bool medio = i < texto.size() && texto[i] == Medio
        && !(i + 1 < texto.size() && (esDigito(texto[i + 1]) || texto[i + 1] == Medio));
    return 2 * horas + (medio ? 1 : 0);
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
