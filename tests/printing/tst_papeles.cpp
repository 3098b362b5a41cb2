#include "printing/Papeles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace {

TEST(Papeles, RowsKeepTheirIndexAndTheListEndsAtWidthZero)
{
    EXPECT_EQ(std::string_view(TablaPapeles[0].Nombre), "Definido por el usuario");
    EXPECT_EQ(TablaPapeles[0].Ancho, 210.0f);
    EXPECT_EQ(TablaPapeles[0].Alto, 210.0f);

    EXPECT_EQ(std::string_view(TablaPapeles[7].Nombre), "A4 210 \xD7 297");
    EXPECT_EQ(TablaPapeles[7].Ancho, 210.0f);
    EXPECT_EQ(TablaPapeles[7].Alto, 297.0f);

    EXPECT_EQ(std::string_view(TablaPapeles[38].Nombre), "Cuartilla  160 \xD7 220");

    const auto fin = std::ranges::find(TablaPapeles, 0.0f, &Papel::Ancho);
    EXPECT_EQ(fin - TablaPapeles.begin(), 43);
}

} // namespace
