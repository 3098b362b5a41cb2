#include "core/Tablas.h"

#include <gtest/gtest.h>

namespace {

TEST(Ocupacion, EveryLayerAndSlotIsItsOwnCell)
{
    Ocupacion aula(CapasAula);
    ASSERT_EQ(aula.capas(), CapasAula);
    for (int capa = 0; capa < CapasAula; ++capa)
        for (int slot = 0; slot < MaxSlots; ++slot)
            ASSERT_EQ(aula.celda(capa, slot), -1);

    for (int capa = 0; capa < CapasAula; ++capa)
        for (int slot = 0; slot < MaxSlots; ++slot)
            aula.celda(capa, slot) = capa * 1000 + slot;

    const Ocupacion &leida = aula;
    for (int capa = 0; capa < CapasAula; ++capa)
        for (int slot = 0; slot < MaxSlots; ++slot)
            ASSERT_EQ(leida.celda(capa, slot), capa * 1000 + slot);
}

} // namespace
