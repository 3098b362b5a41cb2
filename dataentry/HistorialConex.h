#pragma once

// The arrangements of a level the search has shown, so that it does not show
// one again: the last 1000, the oldest overwritten first, looked up by
// content rather than walked.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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
    static std::string_view clave(const std::vector<std::int16_t> &disposicion);

    // Looked up by the bytes of an arrangement, without copying them.
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view v) const { return std::hash<std::string_view>()(v); }
    };

    std::vector<std::string> m_entradas;
    // How many entries hold each arrangement.
    std::unordered_map<std::string, int, Hash, std::equal_to<>> m_veces;
    int m_posicion = 0;
};
