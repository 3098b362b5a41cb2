#pragma once

// The arrangements of a level the search has shown, so that it does not show
// one again: the last 1000, the oldest overwritten first, looked up by
// content rather than walked.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class HistorialConex
{
public:
    static constexpr int Capacidad = 1000;

    // Empties the history and records disposicion as its first entry.
    void Sembrar(const std::vector<std::int16_t> &disposicion);
    // Records disposicion in the next entry, over the oldest once full.
    void Anotar(const std::vector<std::int16_t> &disposicion);
    bool Contiene(const std::vector<std::int16_t> &disposicion) const;
    int Entradas() const { return int(m_entradas.size()); }
    // The entry the next one is written to.
    int Posicion() const { return m_posicion; }

private:
    static std::string clave(const std::vector<std::int16_t> &disposicion);

    std::vector<std::string> m_entradas;
    std::unordered_map<std::string, int> m_veces;
    int m_posicion = 0;
};
