/*
 * Checks how findings are recorded as rows and flags, and what emptying that list leaves behind:
 * one blank row and a cleared flag.
 */
#include "EscuelaDatos.h"

namespace {

using Error = EscuelaDatos;

TEST_F(Error, AFindingWithARowStopsTheGenerationAndAClassLineFindingIsNoted)
{
    AnotarError("EN ASIGNATURAS", "ASIG", -1, -1);
    EXPECT_EQ(HayErrores, 0);
    EXPECT_EQ(ErroresAsig, 0);

    AnotarError("Nota", "MARCOSHORARIOS", -1, -1);
    // A text of 200 characters comes back as 150 in the row checked below.
    AnotarError(QByteArray(200, 'x').constData(), "ASIG", 4, 2);
    EXPECT_EQ(HayErrores, 1);
    EXPECT_EQ(ErroresAsig, 1);
    EXPECT_EQ(errores(), (std::vector<FilaError>{{"EN ASIGNATURAS", "ASIG", -1, -1},
                                                 {"Nota", "MARCOSHORARIOS", -1, -1},
                                                 {QByteArray(150, 'x'), "ASIG", 4, 2}}));
}

TEST_F(Error, EmptyingLeavesOneEmptyRowAndClearsTheFlag)
{
    AnotarError("Sin abreviatura", "NOMASG", 0, 0);
    // Closed first, to show that the emptying works on a closed table and leaves it closed.
    datos.TablaErrores.close();

    VaciarErrores();

    EXPECT_EQ(HayErrores, 0);
    EXPECT_FALSE(datos.TablaErrores.isActive());
    datos.TablaErrores.open();
    ASSERT_EQ(datos.TablaErrores.recordCount(), 1);
    EXPECT_TRUE(datos.TablaErrores.fieldByName("TEXTO").asBytes().isEmpty());
    EXPECT_TRUE(datos.TablaErrores.fieldByName("LINEA").isNull());
}

} // namespace
