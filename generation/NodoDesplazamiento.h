#pragma once

// One node of the displacement tree of a search attempt: the rings placed
// together at one level, each with the node of the rings it displaced.

#include <array>
#include <cstdint>

struct NodoDesplazamiento;

struct EntradaDesplazamiento
{
    std::int32_t Sesion = -1;         // first piece of a ring; -1 empty
    std::int32_t InicioAnterior = -1; // where the attempt took it from; -1 not placed
    std::int32_t InicioNuevo = -1;    // where the attempt placed it; -1 not placed
    NodoDesplazamiento *Hijo = nullptr;  // the rings this placement displaced
    NodoDesplazamiento *Padre = nullptr; // the node holding this entry's node
};

inline constexpr int EntradasNodo = 10;

struct NodoDesplazamiento
{
    std::array<EntradaDesplazamiento, EntradasNodo> Entradas{};
};

// Added to MemoriaBusqueda for every node in use.
inline constexpr int MemoriaNodo = 200;

