#include "printing/ColorImpresion.h"

#include <gtest/gtest.h>

namespace {

// Bit 0 is the screen colour the cell-layout designer sets, bit 1 the print
// colour; a draft clears both.
TEST(ColorImpresion, PrintSettingsKeepTheScreenBitUnlessDraft)
{
    struct Case
    {
        int color;
        bool enColor;
        bool borrador;
        int resultado;
    };
    const Case cases[] = {
        {1, true, false, 3},
        {3, false, false, 1},
        {2, false, false, 0},
        {0, true, false, 2},
        {3, true, true, 0},
        {1, false, true, 0},
        {0xFF, true, false, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "color " << c.color << " en color " << c.enColor << " borrador "
                                        << c.borrador);
        EXPECT_EQ(ColorTrasImpresion(std::uint8_t(c.color), c.enColor, c.borrador), c.resultado);
    }
}

} // namespace
