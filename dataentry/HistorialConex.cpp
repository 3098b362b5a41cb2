#include "dataentry/HistorialConex.h"

std::string_view HistorialConex::clave(const std::vector<std::int16_t> &disposicion)
{
    return {reinterpret_cast<const char *>(disposicion.data()), disposicion.size() * sizeof(std::int16_t)};
}

void HistorialConex::Sembrar(const std::vector<std::int16_t> &disposicion)
{
    m_entradas.clear();
    m_veces.clear();
    m_posicion = 0;
    Anotar(disposicion);
}

void HistorialConex::Anotar(const std::vector<std::int16_t> &disposicion)
{
    std::string nueva(clave(disposicion));
    ++m_veces[nueva];
    if (int(m_entradas.size()) < Capacidad) {
        m_entradas.push_back(std::move(nueva));
    } else {
        std::string &vieja = m_entradas[std::size_t(m_posicion)];
        if (const auto it = m_veces.find(vieja); it != m_veces.end() && --it->second == 0)
            m_veces.erase(it);
        vieja = std::move(nueva);
    }
    m_posicion = (m_posicion + 1) % Capacidad;
}

bool HistorialConex::Contiene(const std::vector<std::int16_t> &disposicion) const
{
    return m_veces.find(clave(disposicion)) != m_veces.end();
}
