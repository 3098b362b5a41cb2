/*
 * Checks the shape of the school week: the default days and hours, the half-hour slots they make,
 * and the stretches into which cuts divide a day. The settings are globals that the functions read
 * and write directly, so a test sets them, calls the function and afterwards puts back what later
 * tests rely on.
 */
#include "core/Estructura.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

TEST(Estructura, DefaultWeekHasSixtySlotsAndTuesdayStartsAtTwelve)
{
    // Starts from values unlike the defaults, so that a setting left alone is noticed. The result
    // is 5 days of 6 hours with 2 slots each, 60 in all; day 1 starts at 12, and slot 11 of day 4
    // is 4 * 12 + 11 = 59.
    NumDias = 7;
    NumHoras = 20;
    MaxHorasDia = 0;
    MinHorasDia = 0;
    std::ranges::fill(Cortes, 3);

    EstructuraPorDefecto();

    EXPECT_EQ(NumDias, 5);
    EXPECT_EQ(NumHoras, 6);
    EXPECT_EQ(MaxHorasDia, 5);
    EXPECT_EQ(MinHorasDia, 2);
    EXPECT_TRUE(std::ranges::all_of(Cortes, [](std::int32_t c) { return c == 0; }));
    EXPECT_EQ(SlotsSemana(), 60);
    EXPECT_EQ(IndiceSlot(1, 0), 12);
    EXPECT_EQ(IndiceSlot(4, 11), 59);
}

// Cuts are in hours and limits in slots: cut 2 becomes limit 4, and the end of a 6-hour day is 12.
// Limits not in use are -1.
struct BloquesCase
{
    const char *name;
    int numHoras;
    std::array<std::int32_t, NumCortes> cortes;
    std::int32_t num;
    std::array<std::int32_t, 10> limites;
};

// Run in this order without a reset in between, so that a rebuild with
// fewer cuts must also clear what the one before left.
const BloquesCase BloquesCases[] = {
    {"six cuts use every boundary", 7, {1, 2, 3, 4, 5, 6}, 7, {0, 2, 4, 6, 8, 10, 12, 14, -1, -1}},
    {"cuts 2 and 4: slots 0-3, 4-7, 8-11", 6, {2, 4, 0, 0, 0, 0}, 3, {0, 4, 8, 12, -1, -1, -1, -1, -1, -1}},
    {"only cut 1 at 3: slots 0-5, 6-11", 6, {3, 0, 0, 0, 0, 0}, 2, {0, 6, 12, -1, -1, -1, -1, -1, -1, -1}},
    {"no cut: one stretch that covers no slot", 6, {0, 0, 0, 0, 0, 0}, 1, {0, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
};

TEST(Estructura, ReconstruirBloquesSplitsTheDayAtTheCuts)
{
    for (const BloquesCase &c : BloquesCases) {
        SCOPED_TRACE(c.name);
        NumHoras = c.numHoras;
        std::ranges::copy(c.cortes, Cortes);

        ReconstruirBloques();

        EXPECT_EQ(Bloques.Num, c.num);
        EXPECT_TRUE(std::ranges::equal(Bloques.Limite, c.limites));
    }
    EstructuraPorDefecto();
}

TEST(Estructura, PieceStepIsAPeriodUnlessHalfHourMode)
{
    const struct
    {
        std::int32_t mediasHoras;
        int paso;
    } cases[] = {{0, 2}, {1, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mediasHoras);
        MediasHoras = c.mediasHoras;
        EXPECT_EQ(PasoSlots(), c.paso);
    }
    // Back to whole periods, since the setting would outlive the test.
    MediasHoras = 0;
}

} // namespace
