/*
 * Builds a TFormHorario from a cell model and a set of fonts and checks the row positions, widths,
 * header controls and captions it arrives at. Each test adjusts the model the fixture prepared,
 * constructs the form, calls ConstruirInforme and then reads the results. The timetable comes from
 * globals such as MarcosHorarios and NumHoras, which SetUp fills again for each test.
 */
#include "printing/FormHorario.h"

#include "core/Ajustes.h"
#include "core/Estructura.h"
#include "core/Preparacion.h"
#include "platform/report/TextMeasure.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

// "O" is 8 by 14 in every font; a text is 8 per letter.
struct MedidasFijas
{
    // setTextMeasure hands back the measure it replaces, which the destructor installs again, so
    // the fixed one lasts as long as the fixture that holds it.
    report::TextMeasure anterior = report::setTextMeasure(
        [](const QFont &, const QString &texto) { return QSizeF(8.0 * texto.size(), 14); });
    ~MedidasFijas() { report::setTextMeasure(anterior); }
};

// Periods sit on even rows, period p on row 2 * (p - 1); the odd rows belong to half-hours, unused
// while MediasHoras is 0.
void Fila(int r, int inicio, int duracion)
{
    FilaMarco &fila = MarcosHorarios[0][r];
    fila = {};
    fila.InicioMin = inicio;
    fila.DuracionMin = duracion;
    std::snprintf(fila.HORA, sizeof fila.HORA, "%u:%02u", unsigned(inicio / 60) % 100u, unsigned(inicio % 60));
}

// Five periods: 08:00 and 09:00 of an hour, a 10-minute break at 10:00,
// 10:10 for an hour, then a break of 2 h 20 min up to 13:30.
void DiaConRecreoYComida()
{
    NumDias = 5;
    NumHoras = 5;
    MediasHoras = 0;
    UsarBandas = 0;
    MarcoEnUso[0] = 1;
    MarcoEnUso[1] = 0;
    Fila(0, 8 * 60, 60);
    Fila(2, 9 * 60, 60);
    Fila(4, 10 * 60, 10);
    Fila(6, 10 * 60 + 10, 60);
    Fila(8, 13 * 60 + 30, 60);
}

class FormHorarioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DiaConRecreoYComida();
        modelo.NumLineas = 2;
        modelo.AltoCelda = 28;
        modelo.AnchoCelda = 96;
        modelo.AltoCabecera = 80;
        modelo.HoraDesde = 1;
        modelo.HoraHasta = 5;
        modelo.AnchoPapel = 210;
        modelo.AltoPapel = 297;
        modelo.Columnas = 1;
        modelo.MargenSuperior = modelo.MargenIzquierdo = modelo.MargenInferior = modelo.MargenDerecho = 10;
        for (auto &slot : modelo.ElementoCelda)
            std::strcpy(slot, ".");
        for (auto &slot : modelo.ElementoPagina)
            std::strcpy(slot, ".");
        fuentes.fill(FuenteModeloDefecto);
    }

    MedidasFijas medidas;
    ModeloCelda modelo{};
    FuentesModelo fuentes{};
};

TEST_F(FormHorarioTest, RowsFollowTheClockWithShortRowsStretchedAndWholeHoursOfABreakRemoved)
{
    TFormHorario form(modelo, fuentes, 1, false);
    form.ConstruirInforme();

    // One pixel a minute, counted from midnight: the 10-minute row at 600 is stretched to 28, so
    // the next begins at 628. That hour ends at 688, the break of 140 minutes loses its two whole
    // hours and keeps 20, and the last period starts at 708.
    const int topes[] = {480, 540, 600, 628, 708};
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(form.Filas.Tope[0][2 * p], topes[p]) << "period " << p + 1;
    EXPECT_EQ(form.Filas.Alto[0][4], 28);
    EXPECT_EQ(form.Filas.Tope[1][0], -1);
    EXPECT_EQ(form.AltoRejilla, 308);
    EXPECT_EQ(form.DetailBand.height(), 80 + 16 + 308);
    ASSERT_NE(form.etiquetaHora(0, 8), nullptr);
    EXPECT_EQ(form.etiquetaHora(0, 8)->top(), 329);
    EXPECT_EQ(form.etiquetaHora(0, 8)->caption(), QStringLiteral("13:30-14:30"));
}

TEST_F(FormHorarioTest, HoursOutsideTheDayAreBroughtWithinItAndStaySo)
{
    modelo.HoraDesde = 0;
    modelo.HoraHasta = 9;
    TFormHorario form(modelo, fuentes, 1, false);
    form.ConstruirInforme();

    // The limits are corrected in the caller's own model, not in a copy held by the form. Row 8 is
    // the fifth hour and the last one with a cell.
    EXPECT_EQ(modelo.HoraDesde, 1);
    EXPECT_EQ(modelo.HoraHasta, 5);
    EXPECT_NE(form.celda(0, 0, 8), nullptr);
    EXPECT_EQ(form.celda(0, 0, 10), nullptr);
}

// 210 mm less two margins of 10 is 190 mm, 718 pixels at 96 to the inch. Two columns get 349 each,
// less than the half of 718, 359.
TEST_F(FormHorarioTest, UsableWidthIsOnePageColumn)
{
    struct Caso
    {
        int columnas;
        int anchoUtil;
    };
    // A column count below 1 comes from a damaged settings file: one column.
    for (const Caso &caso : {Caso{1, 718}, Caso{2, 349}, Caso{0, 718}, Caso{-3, 718}}) {
        modelo.Columnas = caso.columnas;
        TFormHorario form(modelo, fuentes, 1, false);
        form.ConstruirInforme();
        EXPECT_EQ(form.AnchoUtil, caso.anchoUtil) << caso.columnas << " columns";
        EXPECT_EQ(form.QR.columns(), std::max(1, caso.columnas));
    }
}

TEST_F(FormHorarioTest, HeaderControlsGoWhereTheirCodesAreAndTheMarkStaysWithoutOne)
{
    std::strcpy(modelo.ElementoPagina[0], "Abr");
    modelo.RectPagina[0] = {10, 20, 60, 40};
    // The same code stands in slots 0 and 3, and the later slot decides: left is 200 plus 5, top
    // is 30 as given.
    std::strcpy(modelo.ElementoPagina[3], "Abr");
    modelo.RectPagina[3] = {200, 30, 260, 50};
    std::strcpy(modelo.ElementoPagina[4], "abr"); // case counts
    modelo.RectPagina[4] = {300, 60, 360, 80};
    TFormHorario form(modelo, fuentes, 1, false);
    form.ConstruirInforme();

    EXPECT_TRUE(form.ExprAbrev.isEnabled());
    EXPECT_EQ(form.ExprAbrev.left(), 205);
    EXPECT_EQ(form.ExprAbrev.top(), 30);
    EXPECT_FALSE(form.ExprNombre.isEnabled());
    EXPECT_TRUE(form.LabZentowin.isEnabled());
    EXPECT_EQ(form.LabZentowin.left(), 80);
    EXPECT_EQ(form.LabZentowin.top(), 1);
}

TEST_F(FormHorarioTest, ADayNameWiderThanItsColumnLosesItsLastLetters)
{
    std::strcpy(NombresDias[0], "Lunes");
    std::strcpy(NombresDias[1], "Miercolesmiercolesmiercoles");
    modelo.AnchoCelda = 60; // 64 wide: 61 for the text, 7 letters of 8
    TFormHorario form(modelo, fuentes, 1, false);
    form.ConstruirInforme();

    EXPECT_EQ(form.etiquetasDia()[0]->caption(), QStringLiteral(" Lunes"));
    // The leading space counts as one of the seven characters, 56 pixels wide; an eighth would
    // make 64 and pass the 61 available.
    EXPECT_EQ(form.etiquetasDia()[1]->caption(), QStringLiteral(" Mierco"));
}

} // namespace
