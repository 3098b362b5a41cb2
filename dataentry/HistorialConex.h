#pragma once

// The arrangements of a level the search has shown, so that it does not show
// one again: the last 1000, the oldest overwritten first, looked up by
// content rather than walked.

#include <cstdint>
#include <unordered_map>
#include <vector>

// The line index of each used column of a level, with a fingerprint kept up
// to date cell by cell: an exchange of two blocks is looked up without
// reading the rest of the level again.
class DisposicionNivel
{
public:
    DisposicionNivel() = default;
    DisposicionNivel(std::vector<std::int16_t> valores);

    void Poner(int columna, std::int16_t valor);
    const std::vector<std::int16_t> &Valores() const { return m_valores; }
    std::uint64_t Huella() const { return m_huella; }

private:
    // What the value of one column adds to the fingerprint.
    static std::uint64_t aporte(int columna, std::int16_t valor);

    std::vector<std::int16_t> m_valores;
    std::uint64_t m_huella = 0;
};

class HistorialConex
{
public:
    static constexpr int Capacidad = 1000;

    // Empties the history and records disposicion as its first entry.
    void Sembrar(const DisposicionNivel &disposicion);
    // Records disposicion in the next entry, over the oldest once full.
    void Anotar(const DisposicionNivel &disposicion);
    bool Contiene(const DisposicionNivel &disposicion) const;
    int Entradas() const { return int(m_entradas.size()); }
    // The entry the next one is written to.
    int Posicion() const { return m_posicion; }

private:
    std::vector<DisposicionNivel> m_entradas;
    // The entries by fingerprint; those sharing one are told apart by content.
    std::unordered_multimap<std::uint64_t, int> m_porHuella;
    int m_posicion = 0;
};
