/*
 * Remembers the latest arrangements of a level and tells whether a given one is among them. Each
 * arrangement carries a fingerprint that is a sum over its columns; the history finds candidates
 * by it and compares their contents before it says yes. Entries fill a ring, with the fingerprint
 * index changed in step.
 */
#include "dataentry/HistorialConex.h"

#include "core/MezclaBits.h"

#include <utility>

DisposicionNivel::DisposicionNivel(std::vector<std::int16_t> valores)
    : m_valores(std::move(valores))
{
    for (int x = 0; x < int(m_valores.size()); ++x)
        m_huella += aporte(x, m_valores[std::size_t(x)]);
}

std::uint64_t DisposicionNivel::aporte(int columna, std::int16_t valor)
{
    // The finaliser of splitmix64 over column and value: a sum of these
    // changes with any value moved to another column.
    return MezclarBits((std::uint64_t(std::uint32_t(columna)) << 16 | std::uint16_t(valor)) + 0x9E3779B97F4A7C15ull);
}

void DisposicionNivel::Poner(int columna, std::int16_t valor)
{
    std::int16_t &v = m_valores[std::size_t(columna)];
    // The sum is unsigned and wraps, so taking the old share off and adding the new one equals a
    // full recount. The column must exist; it is not checked.
    m_huella += aporte(columna, valor) - aporte(columna, v);
    v = valor;
}

void HistorialConex::Sembrar(const DisposicionNivel &disposicion)
{
    m_entradas.clear();
    m_porHuella.clear();
    m_posicion = 0;
    Anotar(disposicion);
}

void HistorialConex::Anotar(const DisposicionNivel &disposicion)
{
    if (int(m_entradas.size()) < Capacidad) {
        m_entradas.push_back(disposicion);
    } else {
        DisposicionNivel &vieja = m_entradas[std::size_t(m_posicion)];
        // The old key goes before the entry is overwritten, while its fingerprint is still known.
        auto [desde, hasta] = m_porHuella.equal_range(vieja.Huella());
        for (auto it = desde; it != hasta; ++it)
            if (it->second == m_posicion) {
                m_porHuella.erase(it);
                break;
            }
        vieja = disposicion;
    }
    m_porHuella.emplace(disposicion.Huella(), m_posicion);
    // After 999 comes 0. Until then the position equals the number of entries.
    m_posicion = (m_posicion + 1) % Capacidad;
}

bool HistorialConex::Contiene(const DisposicionNivel &disposicion) const
{
    auto [desde, hasta] = m_porHuella.equal_range(disposicion.Huella());
    for (auto it = desde; it != hasta; ++it)
        if (m_entradas[std::size_t(it->second)].Valores() == disposicion.Valores())
            return true;
    return false;
}
