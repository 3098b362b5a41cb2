#pragma once

// What the teachers' hours test reads of each teacher's week (ClasesDelDia),
// as the advanced search judges every combination by it, kept day by day: a
// day is counted again only once a cell of its first layer changed since it
// was last counted. The counts name pieces by index and read their kind and
// length: they hold until the sessions are rebuilt.

#include "generation/PruebasColocacion.h"

#include "core/Estructura.h"
#include "core/Tablas.h"

#include <array>
#include <cstdint>
#include <vector>

class ClasesPorDia
{
public:
    // ClasesDelDia(ocupacion, d) for every day of teacher t's week.
    const ClasesSemana &semana(int t, const Ocupacion &ocupacion);
    // Every kept day is dropped: the pieces or the week may have changed.
    void olvidar() { m_semanas.clear(); }

private:
    struct Semana
    {
        bool contada = false;
        std::array<std::int32_t, MaxSlots> celdas; // the first layer counted
        ClasesSemana dias{};
    };
    std::vector<Semana> m_semanas; // by teacher
};
