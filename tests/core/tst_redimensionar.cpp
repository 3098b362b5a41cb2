/*
 * Checks how Redimensionar re-lays a timetable when the week's days or hours change. The fixture
 * fills one group, one teacher and one room with values that tell each cell's index, and the tests
 * work out from day and slot which old cell a new one must show. An hour takes two slots, so the
 * 6-hour day the tests start from has 12.
 */
#include "core/Redimensionar.h"

#include "core/Estructura.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RedimensionarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ReservarTablas());
        NGrupos = NProfes = NAulas = 1;
        // Every cell tells where it was: its Cuad code and both layers.
        for (int c = 0; c < MaxSlots; ++c)
            for (auto [entidad, ocupacion] : {std::pair{&Grupos[0], &OcupacionGrupos[0]},
                                              std::pair{&Profes[0], &OcupacionProfes[0]},
                                              std::pair{&Aulas[0], &OcupacionAulas[0]}}) {
                // Codes run from '!' to 'z' and repeat every 90 cells, so cells 0 and 90 look
                // alike; the occupancy values below do not repeat.
                entidad->Cuad[c] = char('!' + c % 90);
                ocupacion->poner(0, c, c);
                ocupacion->poner(1, c, 1000 + c);
            }
        OcupacionAulas[0].poner(2, 0, 77); // a third use of the room is not re-laid
    }
    void TearDown() override
    {
        LiberarTablas();
        // Puts back the default week, from which the tests count 12 slots a day.
        EstructuraPorDefecto();
    }

    static TextoLibre &texto(int i, int slot)
    {
        TextosLibres[std::size_t(i)].Slot = std::int16_t(slot);
        return TextosLibres[std::size_t(i)];
    }
};

TEST_F(RedimensionarTest, OneHourMoreMovesEveryCellToItsDayAndSlot)
{
    texto(0, 2 * 12 + 3);
    texto(1, 4 * 12 + 11);
    Redimensionar(5, 7);

    EXPECT_EQ(TextosLibres[0].Slot, 2 * 14 + 3);
    EXPECT_EQ(TextosLibres[1].Slot, 4 * 14 + 11);
    for (auto [entidad, ocupacion] : {std::pair{&Grupos[0], &OcupacionGrupos[0]},
                                      std::pair{&Profes[0], &OcupacionProfes[0]},
                                      std::pair{&Aulas[0], &OcupacionAulas[0]}}) {
        for (int c = 0; c < MaxSlots; ++c) {
            SCOPED_TRACE(c);
            const int d = c / 14, s = c % 14;
            // Where the cell was: new cell 31 is day 2, slot 3, which the 12-slot day kept at 27.
            const int antes = d * 12 + s;
            if (c >= 5 * 14) { // past the new week: as it was
                EXPECT_EQ(entidad->Cuad[c], char('!' + c % 90));
                EXPECT_EQ(ocupacion->celda(0, c), c);
                EXPECT_EQ(ocupacion->celda(1, c), 1000 + c);
            } else if (s >= 12) { // the new hour
                EXPECT_EQ(entidad->Cuad[c], '.');
                EXPECT_EQ(ocupacion->celda(0, c), -1);
                EXPECT_EQ(ocupacion->celda(1, c), -1);
            } else {
                EXPECT_EQ(entidad->Cuad[c], char('!' + antes % 90));
                EXPECT_EQ(ocupacion->celda(0, c), antes);
                EXPECT_EQ(ocupacion->celda(1, c), 1000 + antes);
            }
        }
    }
    EXPECT_EQ(OcupacionAulas[0].celda(2, 0), 77);
}

TEST_F(RedimensionarTest, ADayLessDropsTheFreeTextsOfTheLastDay)
{
    // Slot 41 lies in the fourth day and stays; 48 and 59, the first and last of the fifth, have
    // no day left.
    texto(0, 3 * 12 + 5);
    texto(1, 4 * 12);
    setField(texto(2, 4 * 12 + 11).Lineas[0], "Recreo");
    Redimensionar(4, 6);

    EXPECT_EQ(TextosLibres[0].Slot, 3 * 12 + 5);
    EXPECT_EQ(TextosLibres[1].Slot, -1);
    EXPECT_EQ(TextosLibres[2].Slot, -1);
    EXPECT_EQ(TextosLibres[2].Lineas[0][0], '\0');
    EXPECT_EQ(Grupos[0].Cuad[4 * 12 - 1], char('!' + (4 * 12 - 1) % 90));
}

TEST_F(RedimensionarTest, ValuesOutsideTheWeeksLimitsChangeNothing)
{
    texto(0, 27);
    // Nothing is set up again between the pairs, since each must leave the tables as they were.
    for (auto [dias, horas] : {std::pair{0, 6}, {8, 6}, {5, 0}, {5, 21}}) {
        Redimensionar(dias, horas);
        EXPECT_EQ(TextosLibres[0].Slot, 27);
        EXPECT_EQ(OcupacionGrupos[0].celda(0, 20), 20);
        EXPECT_EQ(Profes[0].Cuad[13], char('!' + 13));
    }
}

} // namespace
