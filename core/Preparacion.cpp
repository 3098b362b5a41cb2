/*
 * Owns the derived working tables, with bounds-checked access, reset and release for the per-line
 * records.
 */
#include "core/Preparacion.h"

#include "core/Tablas.h"

#include <algorithm>

std::vector<AuxAsig> AuxAsigs;

std::int32_t MarcoEnUso[NumMarcos] = {};

std::uint8_t SolapeMarcos[NumMarcos][NumMarcos][FilasMarco][FilasMarco] = {};

AuxAsig *ObtenerAuxAsig(int indice)
{
    if (indice < 0 || indice >= MaxAsigs || std::size_t(indice) >= AuxAsigs.size())
        return nullptr;
    return &AuxAsigs[std::size_t(indice)];
}

void VaciarAuxAsigs()
{
    LlenarTabla(AuxAsigs, AuxAsig{});
}

void LiberarAuxAsigs()
{
    // Swapping frees the capacity, which clear() would keep; pointers from ObtenerAuxAsig dangle
    // afterwards.
    std::vector<AuxAsig>().swap(AuxAsigs);
}
