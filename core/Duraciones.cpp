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

std::uint8_t LectorSesiones::siguiente()
{
    const char c = m_texto[m_i++];
    if (c == '(' || c == ')' || c == '.')
        return std::uint8_t(c);
    if (esDigito(c) && m_i < m_texto.size() && m_texto[m_i] == Medio) {
        ++m_i;
        return std::uint8_t(2 * (c - '0') + 1);
    }
    return std::uint8_t(2 * (c - '0'));
}

std::uint8_t ElementoSesiones(std::string_view texto, int n)
{
    LectorSesiones lector(texto);
    for (int k = 0; !lector.fin(); ++k) {
        const std::uint8_t elemento = lector.siguiente();
        if (k == n)
            return elemento;
    }
    return 0;
}

int SumaSesiones(std::string_view texto)
{
    int suma = 0;
    for (LectorSesiones lector(texto); !lector.fin();) {
        const std::uint8_t e = lector.siguiente();
        if (e == 0)
            break;
        if (EsLongitudSesion(e))
            suma += e;
    }
    return suma;
}
