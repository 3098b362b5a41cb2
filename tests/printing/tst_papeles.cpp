/*
 * Pins the table of paper sizes and the lookup that reads it by index. The first test fixes the
 * place of some rows, and the second gets sizes through MedidaDePapel in both orientations; a row
 * put in the middle of the table would shift those after it and fail here.
 */
#include "printing/Papeles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

TEST(Papeles, RowsKeepTheirIndexAndTheListEndsAtWidthZero)
{
    EXPECT_EQ(std::string_view(TablaPapeles[0].Nombre), "Definido por el usuario");
    EXPECT_EQ(TablaPapeles[0].Ancho, 210.0f);
    EXPECT_EQ(TablaPapeles[0].Alto, 210.0f);

    // \xD7 is the multiplication sign in Windows-1252, so the names hold single-byte text.
    EXPECT_EQ(std::string_view(TablaPapeles[7].Nombre), "A4 210 \xD7 297");
    EXPECT_EQ(TablaPapeles[7].Ancho, 210.0f);
    EXPECT_EQ(TablaPapeles[7].Alto, 297.0f);

    EXPECT_EQ(std::string_view(TablaPapeles[38].Nombre), "Cuartilla  160 \xD7 220");

    // The first row of width 0 is number 43, so usable indices run from 0 to 42; the cases of the
    // next test get a size for 42 and none for 43.
    const auto fin = std::ranges::find(TablaPapeles, 0.0f, &Papel::Ancho);
    EXPECT_EQ(fin - TablaPapeles.begin(), 43);
}

// Portrait gives a row as stored, landscape swaps it; an index outside the
// table, as a damaged settings file may hold, reads no row.
TEST(Papeles, SizeOfARowInEachOrientation)
{
    struct Case
    {
        int papel;
        int orientacion;
        std::optional<MedidaPapel> medida;
    };
    const Case cases[] = {
        {40, 0, MedidaPapel{279, 216}},
        {40, 1, MedidaPapel{216, 279}},
        {35, 0, MedidaPapel{28, 40}},
        {0, 0, MedidaPapel{210, 210}},
        {0, 1, MedidaPapel{210, 210}},
        {7, 1, MedidaPapel{297, 210}},
        {7, 2, MedidaPapel{210, 297}},  // read as portrait
        {7, -1, MedidaPapel{210, 297}}, // read as portrait
        {42, 1, MedidaPapel{279, 432}},
        {43, 0, std::nullopt},
        {57, 1, std::nullopt},
        {-1, 0, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "papel " << c.papel << " orientacion " << c.orientacion);
        const std::optional<MedidaPapel> medida = MedidaDePapel(c.papel, c.orientacion);
        // ASSERT leaves the test on a mismatch, so c.medida surely holds a value when it is
        // dereferenced below.
        ASSERT_EQ(medida.has_value(), c.medida.has_value());
        if (medida) {
            EXPECT_EQ(medida->Ancho, c.medida->Ancho);
            EXPECT_EQ(medida->Alto, c.medida->Alto);
        }
    }
}

} // namespace
