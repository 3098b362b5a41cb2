/*
 * Checks how the timetable grid is measured and how a point on it is turned into a cell. A test
 * arranges hours, frames, view or model, then calls preparar, which works out the slot positions
 * in PosFranja and TamFranja and returns the row and column sizes. The hit tests feed those sizes
 * to CeldaDelPunto, which answers 1 or 0 and leaves what it found in the model's MarcoSel, DiaSel,
 * SlotSel and SesionSel. Sizes, positions and DesplazamientoVista must belong to the same
 * preparation, so a change of hours or view needs a new preparar before any point is computed.
 */
#include "solution/EscuelaHorario.h"

#include "solution/RejillaHorario.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

// Slots count half hours, 12 to a day. With one-hour rows only the even ones are used: 0 to 10 are
// the six hours of day 0, 12 opens day 1 and 58 is the last hour of day 4.
class RejillaTest : public EscuelaHorario
{
protected:
    // The point in the middle of the pixel line p (in grid pixels below the
    // header) on day column dia, as the grid widget reports it.
    PuntoRejilla puntoEnDia(int dia, int fila = 1) const
    {
        // Reads tamanos, so preparar's result must have been stored there first; otherwise the
        // header sizes belong to an earlier layout.
        PuntoRejilla punto;
        // Column 0 holds the hour labels, so day 0 is column 1, and a dia of -1 gives the label
        // column itself.
        punto.Columna = dia + 1;
        punto.Fila = fila;
        punto.AltoFila0 = tamanos.AltoFila[0];
        punto.AnchoColumna0 = tamanos.AnchoColumna[0];
        return punto;
    }
    // The y of the grid showing that minute of the clock, on a day without
    // squeezed hours.
    int yDeMinuto(int minuto) const
    {
        // PosFranja counts pixels from midnight, so the scroll offset is taken off. At 0.8 pixels
        // a minute and a view starting at 08:00, 10:45 is 516 - 384 = 132 pixels below the header.
        return tamanos.AltoFila[0] + int(float(minuto) * PixelesMinuto) - DesplazamientoVista;
    }

    // Holds the sizes of the last preparar whose result was assigned; a bare preparar() call
    // leaves it as it was.
    TamanosRejilla tamanos;
};

TEST_F(RejillaTest, RowsTakeTheirClockTimeAtTheModelsCellHeight)
{
    struct Caso
    {
        int medias;
        int filas;
        int alto;
    } casos[] = {
        {0, 6, 48}, // one-hour rows
        {1, 12, 48}, // half-hour rows
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.medias);
        MediasHoras = c.medias;
        horario(0, 8 * 60, 60);
        tamanos = preparar();
        ASSERT_EQ(vista.NumFilas, c.filas + 1);
        EXPECT_EQ(vista.NumColumnas, 6);
        for (int r = 1; r <= c.filas; ++r)
            EXPECT_EQ(tamanos.AltoFila[std::size_t(r)], c.alto) << "row " << r;
        // With one-hour rows 08:00 lies at 480 * 48 / 60 = 384; with half-hour rows the scale
        // doubles and it lies at 480 * 48 / 30 = 768.
        EXPECT_EQ(PosFranja[0][0], 8 * 60 * c.alto / (60 / (c.medias + 1)));
        EXPECT_EQ(PosFranja[1][0], -1) << "one frame";
    }
}

TEST_F(RejillaTest, TheHoursColumnFitsTheWidestLabelInTheGridsFont)
{
    // Slot 4 is the third hour of day 0.
    setField(MarcosHorarios[0][4].TEXTO, "Tercera hora larga");
    tamanos = preparar();
    const QFontMetrics metricas(FuenteRejilla(vista), &dispositivo);
    const int ancho = metricas.horizontalAdvance(QStringLiteral("Tercera hora larga"));
    // Guards the checks below: were the text no wider than a clock label, the column width would
    // not show that the text was measured.
    ASSERT_GT(ancho, metricas.horizontalAdvance(QStringLiteral("00:00-00:00")));
    EXPECT_EQ(AnchoEtiquetas, ancho + 2);
    EXPECT_EQ(tamanos.AnchoColumna[0], ancho + 10);
    EXPECT_EQ(tamanos.AnchoColumna[1], modelo().AnchoCelda + 20 - 1);

    modelo().OcultarHoras = 1;
    EXPECT_EQ(preparar().AnchoColumna[0], 0);
}

TEST_F(RejillaTest, ABreakKeepsWhatIsLeftOverItsLastWholeHour)
{
    franja(0, 2, 10 * 60 + 30, 60); // 09:00 to 10:30 is a 90-minute break
    for (int s = 4; s < 12; s += 2)
        franja(0, s, 11 * 60 + 30 + (s - 4) * 30, 60);
    // The 90-minute break would take 72 pixels, but the full hour in it is dropped and only 30 *
    // 0.8 = 24 remain. They are added to the row above the break, so row 1 is 72 high and slot 2
    // begins right below it.
    tamanos = preparar();
    EXPECT_EQ(PosFranja[0][2] - (PosFranja[0][0] + TamFranja[0][0]), 24) << "30 minutes of 0.8 pixels";
    EXPECT_EQ(tamanos.AltoFila[1], 48 + 24);
    EXPECT_EQ(PosFranja[0][4], PosFranja[0][2] + 48);
}

TEST_F(RejillaTest, ARowShorterThanACellIsOneCellHighAndPushesTheRestDown)
{
    franja(0, 2, 9 * 60, 20);
    for (int s = 4; s < 12; s += 2)
        franja(0, s, 9 * 60 + 20 + (s - 4) * 30, 60);
    // Twenty minutes are only 16 pixels, so the row is raised to 24 and the 8 extra pixels move
    // every later slot: slot 4, at 09:20, goes from 448 to 456, which is 432 + 24.
    tamanos = preparar();
    EXPECT_EQ(TamFranja[0][2], 24);
    EXPECT_EQ(tamanos.AltoFila[2], 24);
    EXPECT_EQ(PosFranja[0][4], int((9 * 60 + 20) * 0.8f) + 8);
    EXPECT_EQ(PosFranja[0][4], PosFranja[0][2] + 24);
}

TEST_F(RejillaTest, TheAllTeachersViewLaysTheDaysEndToEndTenMinutesApart)
{
    for (int i = 0; i < 3; ++i)
        listadas[std::size_t(i)] = prof("P");
    setVista(4);
    tamanos = preparar(3);
    // Five days of six hours and the name column make 31; the header and three teachers make 4
    // rows.
    EXPECT_EQ(vista.NumColumnas, 31);
    EXPECT_EQ(vista.NumFilas, 4);
    const int ancho = modelo().AnchoCelda + 20;
    EXPECT_FLOAT_EQ(PixelesMinutoTodos, float(ancho) / 60.0f);
    EXPECT_EQ(PosFranja[0][0], 0);
    const int finDia1 = PosFranja[0][10] + TamFranja[0][10];
    EXPECT_EQ(PosFranja[0][12], finDia1 + int(10 * PixelesMinutoTodos));
    // Column 6 is the last hour of day 0. It is measured up to the start of slot 12, so it takes
    // in the ten-minute gap, while column 30 has no day after it and is just its slot's width.
    EXPECT_EQ(tamanos.AnchoColumna[6], PosFranja[0][12] - PosFranja[0][10]);
    EXPECT_EQ(tamanos.AnchoColumna[30], TamFranja[0][58]);
    EXPECT_EQ(tamanos.AnchoColumna[0], 14 * 15);
    EXPECT_EQ(tamanos.AltoFila[0], 14 * 2);
    EXPECT_EQ(tamanos.AltoFila[1], 24 * 2 - 1);
}

TEST_F(RejillaTest, AModelShowingHoursPastTheDayIsCorrectedInPlace)
{
    modelo().HoraDesde = 2;
    modelo().HoraHasta = 9;
    tamanos = preparar();
    // Hours count from 1, so hours 2 to 6 remain: five rows plus the header. The correction is
    // written to the model itself, not to a copy.
    EXPECT_EQ(modelo().HoraHasta, 6);
    EXPECT_EQ(vista.HorasVistas, 5);
    EXPECT_EQ(vista.NumFilas, 6);
    EXPECT_EQ(tamanos.AltoFila[1], 48) << "row 1 shows the second hour";
}

TEST_F(RejillaTest, TheLineHeightFollowsTheFontsPointsAtTheDevicesResolution)
{
    struct Caso
    {
        int puntos;
        int ppi;
        // The height does not follow from the pixel size alone: 10 points at 96 and 8 points at
        // 120 are both 13.3 pixels, yet give 17 and 21.
        int alto;
    } casos[] = {{8, 96, 14}, {10, 96, 17}, {8, 120, 21}, {12, 72, 12}};
    for (const Caso &c : casos) {
        QFont font;
        font.setPointSize(c.puntos);
        EXPECT_EQ(AltoLetraDe(font, c.ppi), c.alto) << c.puntos << " points at " << c.ppi;
    }
    preparar();
    EXPECT_EQ(vista.AltoLetra, 14);
}

TEST_F(RejillaTest, TheLastRowGrowsByWhatTheSecondFrameRunsPastTheFirst)
{
    dosMarcos(8 * 60 + 30, 60);
    // Frame 0 ends at 14:00 and frame 1 at 14:30, so the last row gains 30 * 0.8 = 24 pixels.
    tamanos = preparar();
    EXPECT_EQ(TamFranja[1][10], 48);
    EXPECT_EQ(tamanos.AltoFila[6], 48 + 24);
    EXPECT_GT(tamanos.AnchoColumna[0], AnchoEtiquetas + 10) << "room for both frames' labels";
}

// Hit test ------------------------------------------------------------------

TEST_F(RejillaTest, BothFramesShownARoomCellWithOnlyAFrameOneSessionSelectsFrameOne)
{
    dosMarcos(8 * 60 + 30, 60);
    const int a = aula("A1");
    const int l = lineaDe(0, grupo("1B", 1), prof("P1"), a);
    const int s = sesion(l, IndiceSlot(2, 4), 1, 1);
    setVista(3);
    vista.IndiceEntidad = a;
    tamanos = preparar();
    // Scrolls the first hour to just below the header; without it yDeMinuto would count from
    // midnight.
    DesplazamientoVista = PosFranja[0][0];

    // 10:45 lies in frame 0's third hour and in frame 1's 10:30 hour.
    ASSERT_EQ(CeldaDelPunto(vista, -1, puntoEnDia(2), 0, yDeMinuto(10 * 60 + 45)), 1);
    EXPECT_EQ(modelo().MarcoSel, 1);
    // Both frames have slot 4 at 10:45, so the slot number alone cannot tell them apart; MarcoSel
    // does.
    EXPECT_EQ(modelo().SlotSel, 4);
    EXPECT_EQ(modelo().DiaSel, 2);
    EXPECT_EQ(modelo().SesionSel, s);
    EXPECT_EQ(modelo().EntidadSel, a);

    // Elsewhere nothing is there: the room's own frame 0.
    ASSERT_EQ(CeldaDelPunto(vista, -1, puntoEnDia(1), 0, yDeMinuto(10 * 60 + 45)), 1);
    EXPECT_EQ(modelo().MarcoSel, 0);
    EXPECT_EQ(modelo().SlotSel, 4);
    EXPECT_EQ(modelo().SesionSel, -1);
}

TEST_F(RejillaTest, APressSearchesTheOnlyFrameShownElseBoth)
{
    struct Caso
    {
        int vista;
        std::array<bool, NumMarcos> ver;
        int marco;
    } casos[] = {
        {1, {true, true}, -1}, {1, {true, false}, 0}, {3, {false, true}, 1},
        {3, {false, false}, -1}, {2, {true, false}, -1},
    };
    for (const Caso &c : casos) {
        setVista(c.vista);
        vista.VerMarco = c.ver;
        EXPECT_EQ(MarcoElegido(vista), c.marco) << c.vista << " " << c.ver[0] << c.ver[1];
    }
    // The fonts are found by the model's place in ModelosCelda, so a model outside that table has
    // none and yields null.
    EXPECT_EQ(FuentesDe(ModelosCelda[2][3]), &FuentesModelos[2][3]);
    ModeloCelda suelto{};
    EXPECT_EQ(FuentesDe(suelto), nullptr);
}

TEST_F(RejillaTest, HeaderCellsSelectTheFirstDayOrTheFirstShownSlot)
{
    vista.IndiceEntidad = prof("P1");
    modelo().HoraDesde = 2;
    tamanos = preparar();
    DesplazamientoVista = PosFranja[0][2];

    PuntoRejilla columnaHoras = puntoEnDia(-1);
    // The point says row 1, yet slot 6 is expected: the slot comes from the pixel height, 11:10,
    // and not from the row.
    ASSERT_EQ(CeldaDelPunto(vista, -1, columnaHoras, 5, yDeMinuto(11 * 60 + 10)), 1);
    EXPECT_EQ(modelo().DiaSel, 0);
    EXPECT_EQ(modelo().SlotSel, 6);

    PuntoRejilla cabecera = puntoEnDia(3, 0);
    ASSERT_EQ(CeldaDelPunto(vista, -1, cabecera, 0, 3), 1);
    EXPECT_EQ(modelo().DiaSel, 3);
    // With HoraDesde 2 the first slot shown is (2 - 1) * 2 = 2.
    EXPECT_EQ(modelo().SlotSel, 2);
}

TEST_F(RejillaTest, PointsOffTheCellsOfAUsedOwnerNameNoCell)
{
    dosMarcos(8 * 60 + 30, 60);
    const int p = prof("P1");
    vista.IndiceEntidad = p;
    tamanos = preparar();
    DesplazamientoVista = PosFranja[0][0];

    // 08:10 lies before frame 1's first period: no slot of frame 1 holds it.
    const int y = yDeMinuto(8 * 60 + 10);
    EXPECT_EQ(CeldaDelPunto(vista, 1, puntoEnDia(0), 0, y), 0);
    EXPECT_EQ(CeldaDelPunto(vista, 0, puntoEnDia(0), 0, y), 1);
    EXPECT_EQ(modelo().SlotSel, 0);

    PuntoRejilla fuera = puntoEnDia(0);
    fuera.Fila = -1;
    EXPECT_EQ(CeldaDelPunto(vista, 0, fuera, 0, y), 0) << "off the visible cells";

    // NProfes is the first index past the teachers in use.
    vista.IndiceEntidad = NProfes;
    EXPECT_EQ(CeldaDelPunto(vista, 0, puntoEnDia(0), 0, y), 0) << "owner past the table";
}

TEST_F(RejillaTest, ARowBelowTheListedOwnersNamesNoCell)
{
    listadas[0] = prof("P1");
    listadas[1] = prof("P2");
    setVista(4);
    tamanos = preparar(2);
    DesplazamientoVista = 0;
    PuntoRejilla punto;
    punto.Columna = 3;
    punto.AltoFila0 = tamanos.AltoFila[0];
    punto.AnchoColumna0 = tamanos.AnchoColumna[0];
    punto.PrimeraColumna = 1;
    punto.UltimaColumna = 30;
    // In this view time runs across: x falls 3 pixels into slot 4, and the owner comes from the
    // row, where row 2 is the second listed.
    const int x = tamanos.AnchoColumna[0] + PosFranja[0][4] + 3;

    punto.Fila = 2;
    ASSERT_EQ(CeldaDelPunto(vista, -1, punto, x, 0), 1);
    EXPECT_EQ(vista.IndiceEntidad, 1);
    EXPECT_EQ(modelo().SlotSel, 4);
    EXPECT_EQ(modelo().DiaSel, 0);

    punto.Fila = 3;
    EXPECT_EQ(CeldaDelPunto(vista, -1, punto, x, 0), 0);
    EXPECT_EQ(vista.IndiceEntidad, 1) << "unchanged";
}

TEST_F(RejillaTest, AHitAfterScrollingFindsTheSlotItFoundBefore)
{
    vista.IndiceEntidad = prof("P1");
    tamanos = preparar();
    DesplazamientoVista = PosFranja[0][0];
    // Five pixels into slot 6, 149 below the header; once two rows of 48 are scrolled away the
    // same spot is at 53.
    const int antes = tamanos.AltoFila[0] + PosFranja[0][6] - DesplazamientoVista + 5;
    ASSERT_EQ(CeldaDelPunto(vista, -1, puntoEnDia(1), 0, antes), 1);
    EXPECT_EQ(modelo().SlotSel, 6);

    // Two rows scrolled away: the same slot is now two rows higher up.
    DesplazamientoVista = PosFranja[0][4];
    const int despues = antes - (PosFranja[0][4] - PosFranja[0][0]);
    ASSERT_EQ(CeldaDelPunto(vista, -1, puntoEnDia(1), 0, despues), 1);
    EXPECT_EQ(modelo().SlotSel, 6);
}

TEST_F(RejillaTest, TheCurrentCellIsOneOfAUsedOwnerInsideTheShownWeek)
{
    const int p1 = prof("P1");
    const int p2 = prof("P2");
    Profes[std::size_t(p2)].ID = Ninguno;
    listadas[0] = p1;

    struct Caso
    {
        const char *nombre;
        int vista;
        bool enHorario;
        int indice;
        int columna;
        int fila;
        // An odd slot falls back to its whole hour, so 5 gives slot 4. The all-teachers view takes
        // the slot from the column instead: column 9 is the ninth hour of the week, day 1 (8 / 6)
        // and slot 4 (8 % 6 * 2).
        int hora;
        bool celda;
        // Left out, and so zero, in the cases that expect no cell.
        int dia;
        int slot;
    } casos[] = {
        {"a teacher's cell", 1, true, p1, 3, 2, 5, true, 2, 4},
        {"a report tab", 1, false, p1, 3, 2, 4, false},
        {"an emptied record", 1, true, p2, 3, 2, 4, false},
        {"past the days", 1, true, p1, 6, 2, 4, false},
        {"the all-teachers view", 4, true, p1, 9, 1, 0, true, 1, 4},
        // Another window listed more owners: the row's entry is -1 here.
        {"a row past the owners", 4, true, p1, 9, 2, 0, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        setVista(c.vista);
        vista.IndiceEntidad = c.indice;
        preparar(1);
        CeldaElegida celda;
        ASSERT_EQ(CeldaActual(vista, c.enHorario, c.columna, c.fila, c.hora, celda), c.celda);
        if (c.celda) {
            EXPECT_EQ(celda.Dia, c.dia);
            EXPECT_EQ(celda.Slot, c.slot);
            EXPECT_EQ(celda.Entidad, p1);
        }
    }

    setVista(1);
    vista.IndiceEntidad = p1;
    // Hour 3 is slot 4, so slot 2 lies above the first row shown.
    modelo().HoraDesde = 3;
    preparar();
    CeldaElegida celda;
    EXPECT_FALSE(CeldaActual(vista, true, 1, 1, 2, celda)) << "a slot above the shown hours";
}

} // namespace
