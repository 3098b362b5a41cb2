/*
 * Lays out a timetable with a printed row for each teacher, group or room and the week's slots
 * running left to right. ConstruirEje turns the frames' times into a position and width per slot,
 * and OrigenDeParte finds where a part starts when the week is wider than the page. After
 * ConstruirInforme, ColocarCabecera places the headings of the current part and LlenarFila fills
 * one entity's cells. The tests either call these two by hand and read the cells, or run a whole
 * pass through QR.prepare and collect the rows it prints. Models, frames and sessions are globals.
 */
#include "printing/FormHorarios.h"

#include "solution/EscuelaHorario.h"

#include "core/Anillos.h"
#include "printing/SeleccionImpresion.h"
#include "platform/report/TextMeasure.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

bool Visible(const report::Component *c)
{
    return c && c->isEnabled() && c->isVisible();
}

// Every text is 8 pixels a character and 14 high, in every font.
class FormHorariosTest : public EscuelaHorario
{
protected:
    void SetUp() override
    {
        EscuelaHorario::SetUp();
        anterior = report::setTextMeasure([](const QFont &, const QString &t) { return QSizeF(8.0 * t.size(), 14); });
        mat = materia("MAT");
        setField(NomAsgs[std::size_t(mat)].NOMBRE, "Matematicas");
        for (int v = 4; v <= 6; ++v) {
            setVista(v);
            modeloCon({{"As4", {0, 0, 30, 14}}, {"Gr", {32, 0, 56, 14}}});
            ModeloActual[v - 1] = 0;
        }
        setVista(4);
        pagina(2000);
        SeleccionDe(TipoImpresion::VariosPorPagina) = {};
    }
    void TearDown() override
    {
        // The form goes before the measure and the school it was built on are taken away.
        form.reset();
        report::setTextMeasure(anterior);
        EscuelaHorario::TearDown();
    }

    // A page whose band is ancho report pixels wide, and tall.
    void pagina(double ancho)
    {
        // Paper width is stored in millimetres, at 96 pixels to 25.4 mm, so 2000 pixels become
        // about 529 mm. Only the models of the current view change, and HoraHasta takes NumHoras
        // as it is now; a test that switches view or changes the day's length has to call this
        // again or set the model itself.
        for (ModeloCelda &m : ModelosCelda[std::size_t(vista.Vista - 1)]) {
            m.AnchoPapel = float(ancho * 25.4 / 96);
            m.AltoPapel = 400;
            m.MargenIzquierdo = m.MargenDerecho = m.MargenSuperior = m.MargenInferior = 0;
            m.Columnas = 1;
            m.AnchoCelda = 56; // 60 with its border: a standard slot 60 wide
            m.HoraDesde = 1;
            m.HoraHasta = NumHoras;
        }
    }

    // The report of the current view over entidades, built.
    TFormHorarios &construir(std::vector<int> entidades, bool color = false)
    {
        form = std::make_unique<TFormHorarios>(modelo(), FuentesModelos[vista.Vista - 1][0], vista.Vista, color);
        form->Entidades = std::move(entidades);
        form->ConstruirInforme();
        return *form;
    }
    // The row of entidad filled for part 0.
    TFormHorarios &fila(int entidad)
    {
        construir({entidad});
        form->ColocarCabecera();
        form->LlenarFila(entidad);
        return *form;
    }

    // The rows a pass prints, as "name part/first axis index of the part".
    QStringList impresas()
    {
        // The handler is wrapped, not replaced: the original runs first, because it decides print,
        // and the name and part are read after it. The wrapper holds references to locals of this
        // function, so the original has to be back in place before returning.
        const auto original = form->DetailBand.beforePrint;
        QStringList filas;
        form->DetailBand.beforePrint = [&](report::Band &band, bool &print) {
            original(band, print);
            if (print)
                filas << QStringLiteral("%1 %2/%3").arg(form->LabNombreST.caption()).arg(form->ParteActual).arg(form->Origen.Indice);
        };
        paginas = int(form->QR.prepare().pages.size());
        form->DetailBand.beforePrint = original;
        return filas;
    }

    TFormHorarios::Celda &celda(int dia, int slot, int marco = 0)
    {
        TFormHorarios::Celda *c = form->celda(marco, dia, slot);
        EXPECT_NE(c, nullptr);
        return *c;
    }
    // The shown texts of a line's elements, in slot order.
    QStringList textos(int dia, int slot, int linea, int marco = 0)
    {
        // Hidden and empty elements are both left out, so a cell that a widened neighbour covers
        // gives an empty list.
        QStringList t;
        for (report::Label *e : celda(dia, slot, marco).Lineas[std::size_t(linea)].Elementos)
            if (Visible(e) && !e->caption().isEmpty())
                t << e->caption();
        return t;
    }
    QString lineaTexto(int dia, int slot, int linea)
    {
        report::Label *l = celda(dia, slot).Lineas[std::size_t(linea)].Texto;
        return Visible(l) ? l->caption() : QString();
    }

    report::TextMeasure anterior;
    std::unique_ptr<TFormHorarios> form;
    int paginas = 0;
    int mat = 0;
};

// The axis of one frame in hour mode: 1 pixel a minute.
TEST_F(FormHorariosTest, SlotsLieOnTheAxisByTheirTimesWithLongBreaksShortened)
{
    // Positions run at one pixel a minute, and a break loses its whole hours. From 600 to 960 is
    // six hours, so nothing remains and the third slot follows at 120; from 600 to 690 keeps 30
    // minutes and puts it at 150. Another 10 pixels separate the days, so Tuesday starts at 120 +
    // 60 + 10 = 190 or 150 + 60 + 10 = 220. With periods of 55 minutes it is 110 + 55 + 10 = 175.
    struct Caso
    {
        const char *nombre;
        std::vector<std::pair<int, int>> lunes; // start and minutes of each period
        std::vector<int> posiciones;            // Monday's, then Tuesday's first
        std::vector<int> anchos;
    } casos[] = {
        {"six hours before the afternoon left out", {{480, 60}, {540, 60}, {960, 60}}, {0, 60, 120, 190}, {60, 60, 60}},
        {"a break of 90 minutes keeps 30", {{480, 60}, {540, 60}, {690, 60}}, {0, 60, 150, 220}, {60, 60, 60}},
        {"periods of 55 minutes", {{480, 55}, {535, 55}, {590, 55}}, {0, 55, 110, 175}, {55, 55, 55}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        NumDias = 2;
        NumHoras = 3;
        for (std::size_t h = 0; h < c.lunes.size(); ++h)
            franja(0, int(2 * h), c.lunes[h].first, c.lunes[h].second);
        const EjeHorarios eje = ConstruirEje(MarcosDelHorario(), 1, 3, 60);
        EXPECT_EQ(eje.PosColumna[0][eje.Indice(0, 0)], c.posiciones[0]);
        EXPECT_EQ(eje.PosColumna[0][eje.Indice(0, 2)], c.posiciones[1]);
        EXPECT_EQ(eje.PosColumna[0][eje.Indice(0, 4)], c.posiciones[2]);
        EXPECT_EQ(eje.PosColumna[0][eje.Indice(1, 0)], c.posiciones[3]);
        for (std::size_t h = 0; h < 3; ++h)
            EXPECT_EQ(eje.AnchoColumna[0][eje.Indice(0, int(2 * h))], c.anchos[h]);
        EXPECT_EQ(eje.AnchoColumna[0][1], -1) << "no slot at a half-hour in hour mode";
    }
}

TEST_F(FormHorariosTest, AHeadingWithoutTextIsTheSlotsStartAndEnd)
{
    franja(0, 0, 480, 55);
    NumHoras = 1;
    construir({0});
    form->ColocarCabecera();
    ASSERT_NE(form->etiquetaHora(0, 0), nullptr);
    EXPECT_EQ(form->etiquetaHora(0, 0)->caption(), "08:00-08:55");
    EXPECT_EQ(form->etiquetaHora(0, 0)->width(), 54);
    setField(MarcosHorarios[0][0].TEXTO, "Primera");
    // The heading is read from the frame again at each placement, so no rebuild is needed.
    form->ColocarCabecera();
    EXPECT_EQ(form->etiquetaHora(0, 0)->caption(), "Primera");
}

TEST_F(FormHorariosTest, TwoFramesShareTheAxisAndAPartStartsOnTheFrameFurtherLeft)
{
    dosMarcos(8 * 60 + 30, 60);
    const EjeHorarios eje = ConstruirEje(MarcosDelHorario(), 1, NumHoras, 60);
    // In hour mode only even indices hold slots. Frame 1 starts at 08:30, half an hour after frame
    // 0, hence 30 pixels further right throughout.
    for (int i = 0; i < eje.NumIndices(); i += 2)
        EXPECT_EQ(eje.PosColumna[1][i], eje.PosColumna[0][i] + 30) << i;

    // inicio0 and inicio1 are the last slots placed in each frame, and a later part starts at
    // whichever following slot lies further left. From 4 and 4 both go on to 6, where frame 0 is
    // 30 pixels ahead. From 4 and 2 the candidates are frame 0's 6 and frame 1's 4, which lies
    // just 30 past frame 0's 4. Part 0 starts at index 0 itself, not at the slot after it. When no
    // frame has a slot left, the result is NumIndices with position -1.
    struct Caso
    {
        const char *nombre;
        int parte;
        int inicio0, inicio1;
        int indice, posicion;
    } casos[] = {
        {"the first part at frame 0's index 0", 0, 0, 0, 0, 0},
        {"both frames at the same index: frame 0", 1, 4, 4, 6, eje.PosColumna[0][6]},
        {"frame 1 two slots behind lies further left", 1, 4, 2, 4, eje.PosColumna[1][4]},
        {"nothing left after the week", 1, eje.NumIndices() - 2, eje.NumIndices() - 2, eje.NumIndices(), -1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const int inicio[NumMarcos] = {c.inicio0, c.inicio1};
        const OrigenParte o = OrigenDeParte(eje, c.parte, inicio);
        EXPECT_EQ(o.Indice, c.indice);
        EXPECT_EQ(o.Posicion, c.posicion);
    }

    // Frame 1 an hour behind: its slot 4 starts with frame 0's slot 6, and
    // frame 0 takes the tie.
    horario(1, 9 * 60, 60);
    const EjeHorarios tarde = ConstruirEje(MarcosDelHorario(), 1, NumHoras, 60);
    const int inicio[NumMarcos] = {4, 2};
    ASSERT_EQ(tarde.PosColumna[0][6], tarde.PosColumna[1][4]);
    EXPECT_EQ(OrigenDeParte(tarde, 1, inicio).Indice, 6);
    EXPECT_EQ(OrigenDeParte(tarde, 1, inicio).Posicion, tarde.PosColumna[0][6]);
}

// Two days of two hours: Monday 0-120, Tuesday 130-250; names 34 wide.
class PartesTest : public FormHorariosTest
{
protected:
    void SetUp() override
    {
        FormHorariosTest::SetUp();
        NumDias = 2;
        NumHoras = 2;
        // Three letters make 24 pixels and the column adds 10, giving the 34. The names are
        // created in this order, and the tests refer to them as entities 0 to 5.
        for (const char *nombre : {"Ana", "Eva", "Pia", "Ras", "Sol", "Tom"})
            conNombre(Profes, prof(nombre), nombre);
    }
};

TEST_F(PartesTest, AWeekWiderThanThePagePrintsEveryRowOncePerPart)
{
    // The half pixel leaves room for rounding on the way to millimetres and back. Here the week's
    // 250 pixels fit; at 130 only Monday does, since Tuesday's first hour would need 190.
    pagina(34 + 250.5);
    construir({0, 1});
    EXPECT_EQ(form->AnchoNombres, 34);
    EXPECT_EQ(form->NumPartes, 1);
    EXPECT_EQ(impresas(), QStringList({"Ana 0/0", "Eva 0/0"}));
    EXPECT_EQ(paginas, 1) << "the pass over a part with no slot left adds no page";

    pagina(34 + 130.5);
    construir({0, 1});
    EXPECT_EQ(form->NumPartes, 2);
    EXPECT_EQ(impresas(), QStringList({"Ana 0/0", "Eva 0/0", "Ana 1/4", "Eva 1/4"}))
        << "the second part begins at Tuesday, the slot after the last heading placed";
    EXPECT_EQ(paginas, 2);
    EXPECT_EQ(form->UltimaColocada[0], 6);
    ASSERT_NE(form->etiquetaHora(0, 0), nullptr);
    EXPECT_EQ(form->etiquetaHora(0, 0)->left(), 34) << "Tuesday's first hour heads the part";
    EXPECT_EQ(impresas().size(), 4) << "a second pass starts from the first part again";
}

TEST_F(PartesTest, ARangePrintsTheSameRowsInEveryPart)
{
    pagina(34 + 130.5);
    construir({0, 1, 2, 3, 4, 5});
    // Positions count from 1 and both ends are included, so 3 to 5 are Pia, Ras and Sol.
    SeleccionDe(TipoImpresion::VariosPorPagina).Desde = 3;
    SeleccionDe(TipoImpresion::VariosPorPagina).Hasta = 5;
    EXPECT_EQ(impresas(), QStringList({"Pia 0/0", "Ras 0/0", "Sol 0/0", "Pia 1/4", "Ras 1/4", "Sol 1/4"}));
}

TEST_F(PartesTest, AnEmptyListOrNoSlotToShowPrintsNoPage)
{
    construir({});
    EXPECT_TRUE(impresas().isEmpty());
    EXPECT_EQ(paginas, 0);

    // A first hour after the last one, both within the day, is not swapped or corrected; it means
    // there is no slot to show.
    modelo().HoraDesde = 2;
    modelo().HoraHasta = 1;
    construir({0, 1});
    EXPECT_TRUE(impresas().isEmpty());
    EXPECT_EQ(paginas, 0);
}

TEST_F(PartesTest, AnAbbreviationListPrintsExactlyTheRowsItNames)
{
    setVista(5);
    pagina(34 + 250.5);
    const int a1 = grupo("A1");
    const int a = grupo("A");
    const int b2 = grupo("B2");
    // Whole names are matched between the commas, so group A is not printed on account of A1; C9
    // names no entity in the list and adds no row.
    SeleccionDe(TipoImpresion::VariosPorPagina).ListaAbrev = ",A1,B2,C9,";
    construir({a1, a, b2});
    EXPECT_EQ(impresas(), QStringList({"A1 0/0", "B2 0/0"}));
}

TEST_F(PartesTest, DamagedHoursAreBroughtIntoTheDayAndKept)
{
    modelo().HoraDesde = 0;
    modelo().HoraHasta = 9;
    construir({0});
    EXPECT_EQ(modelo().HoraDesde, 1);
    EXPECT_EQ(modelo().HoraHasta, NumHoras);
    EXPECT_EQ(impresas(), QStringList({"Ana 0/0"}));
}

TEST_F(PartesTest, ThePageHeaderShowsOnlyTheElementsTheModelPlaces)
{
    for (int j = 0; j < NumElementosPagina; ++j)
        setField(modelo().ElementoPagina[j], ".");
    construir({0});
    EXPECT_FALSE(form->LabTitulo.isEnabled());
    EXPECT_FALSE(form->QRSysData1.isEnabled());
    EXPECT_TRUE(form->LabZentowin.isEnabled());
    EXPECT_EQ(form->LabZentowin.left(), 80) << "the mark keeps its design place";

    setField(modelo().ElementoPagina[0], "Tit");
    // The labels go 5 pixels right of their rectangle's left edge, while the top is taken as it
    // is: 100 gives 105 and 7 stays 7.
    modelo().RectPagina[0] = {100, 7, 300, 20};
    setField(modelo().ElementoPagina[1], "ZWM");
    modelo().RectPagina[1] = {400, 3, 500, 20};
    setField(modelo().ElementoPagina[2], "Nom");
    construir({0});
    EXPECT_TRUE(form->LabTitulo.isEnabled());
    EXPECT_EQ(form->LabTitulo.left(), 105);
    EXPECT_EQ(form->LabTitulo.top(), 7);
    EXPECT_EQ(form->LabZentowin.left(), 405);
    EXPECT_EQ(form->HeaderBand.height(), modelo().AltoCabecera + 3 * form->AltoFila0);
}

class CeldasHorariosTest : public FormHorariosTest
{
protected:
    void SetUp() override
    {
        FormHorariosTest::SetUp();
        g1 = grupo("1A");
        // GRUPO holds only the letter, while the abbreviation is 1A, so a printed text shows which
        // of the two a cell code uses.
        setField(Grupos[std::size_t(g1)].DatosGrupo.GRUPO, "A");
        g2 = grupo("1B");
        setField(Grupos[std::size_t(g2)].DatosGrupo.GRUPO, "B");
        g3 = grupo("1C");
        setField(Grupos[std::size_t(g3)].DatosGrupo.GRUPO, "C");
        p1 = prof("P1");
        a1 = aula("A1");
        std::memset(Aulas[std::size_t(a1)].Cuad, '3', sizeof Aulas[0].Cuad);
    }
    int g1 = 0, g2 = 0, g3 = 0, p1 = 0, a1 = 0;
};

TEST_F(CeldasHorariosTest, ATwoHourSessionIsOneWidenedCellUnlessEveryCellIsWritten)
{
    // Two hours from slot 2 cover slots 2 and 4, an hour being two indices. The first cell's
    // border is 59 wide, one less than its slot, and grows by the 60 of the second, whose own cell
    // is hidden.
    sesion(lineaDe(mat, g1, p1, a1), IndiceSlot(1, 2), 2);

    fila(p1);
    EXPECT_TRUE(Visible(celda(1, 2).Marco));
    EXPECT_EQ(celda(1, 2).Marco->width(), 59 + 60);
    EXPECT_FALSE(Visible(celda(1, 4).Marco));
    EXPECT_EQ(textos(1, 2, 0), QStringList({"MAT", "1A"}));
    EXPECT_TRUE(textos(1, 4, 0).isEmpty());

    modelo().EscribirTodas = 1;
    fila(p1);
    for (int slot : {2, 4}) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(Visible(celda(1, slot).Marco));
        EXPECT_EQ(celda(1, slot).Marco->width(), 59);
        EXPECT_EQ(textos(1, slot, 0), QStringList({"MAT", "1A"}));
    }
}

TEST_F(CeldasHorariosTest, AContinuationAtTheStartOfAPartHasACellOfItsOwn)
{
    NumDias = 1;
    NumHoras = 3;
    pagina(10 + 24 + 130.5); // parts: hours 1 and 2, then hour 3
    conNombre(Profes, p1, "Ana");
    sesion(lineaDe(mat, g1, p1, a1), IndiceSlot(0, 2), 2);
    construir({p1});
    ASSERT_EQ(form->NumPartes, 2);
    form->ColocarCabecera();
    form->LlenarFila(p1);
    EXPECT_EQ(celda(0, 2).Marco->width(), 59) << "not widened past the band";
    EXPECT_EQ(textos(0, 2, 0), QStringList({"MAT", "1A"}));

    form->ParteActual = 1;
    // Moves on to the second part by hand. The last slots placed become the start of the next
    // part, and they have to be copied before ColocarCabecera places new ones; the last was 2, so
    // the part begins at 4.
    std::copy(std::begin(form->UltimaColocada), std::end(form->UltimaColocada), std::begin(form->InicioParte));
    form->ColocarCabecera();
    form->LlenarFila(p1);
    EXPECT_EQ(form->Origen.Indice, 4);
    EXPECT_TRUE(Visible(celda(0, 4).Marco));
    EXPECT_EQ(celda(0, 4).Marco->left(), form->AnchoNombres);
    EXPECT_EQ(textos(0, 4, 0), QStringList({"MAT", "1A"}));
}

TEST_F(CeldasHorariosTest, InHalfHourModeASessionIsNotWidenedIntoTheLastHalfHourShown)
{
    // With half-hours each index is a slot of 60 pixels, and two hours give indices 0 to 3.
    // horario runs after both settings so that the rows follow them, and HoraHasta is set by hand
    // because pagina ran before NumHoras was set here.
    MediasHoras = 1;
    NumHoras = 2;
    horario(0, 8 * 60, 60);
    modelo().HoraHasta = 2;
    sesion(lineaDe(mat, g1, p1, a1), IndiceSlot(0, 1), 2);
    sesion(lineaDe(mat, g2, p1, a1), IndiceSlot(1, 2), 2);

    fila(p1);
    EXPECT_EQ(celda(0, 1).Marco->width(), 59 + 60) << "half-hours 1 and 2 of Monday";
    EXPECT_EQ(celda(1, 2).Marco->width(), 59) << "half-hour 3 is the last of the last hour";
}

TEST_F(CeldasHorariosTest, ATeachersCellTakesAsManyPiecesAsItHasLines)
{
    modelo().NumLineas = 2;
    juntas({lineaDe(mat, g1, p1, a1), lineaDe(mat, g2, p1, a1), lineaDe(mat, g3, p1, a1)}, IndiceSlot(0, 2));

    fila(p1);
    EXPECT_EQ(textos(0, 2, 0), QStringList({"MAT", "1A"}));
    EXPECT_EQ(textos(0, 2, 1), QStringList({"MAT", "1B"}));
    EXPECT_EQ(celda(0, 2).Lineas.size(), 2u);
}

TEST_F(CeldasHorariosTest, ARingUsingARoomTwicePrintsItsPiecesOnce)
{
    setVista(6);
    pagina(2000);
    // Two sessions need two lines; the other two stay free, so a second printing of the ring would
    // show there.
    modelo().NumLineas = 4;
    juntas({lineaDe(mat, g1, p1, a1), lineaDe(mat, g2, p1, a1)}, IndiceSlot(0, 2));

    fila(a1);
    EXPECT_EQ(textos(0, 2, 0), QStringList({"MAT", "1A"}));
    EXPECT_EQ(textos(0, 2, 1), QStringList({"MAT", "1B"}));
    EXPECT_TRUE(textos(0, 2, 2).isEmpty()) << "the room's second use is the same ring";
}

TEST_F(CeldasHorariosTest, GroupsTaughtTogetherShareOneLineWhenAccumulated)
{
    modeloCon({{"Gru", {0, 0, 40, 14}}, {"NAI", {42, 0, 56, 14}}});
    modelo().NumLineas = 2;
    modelo().AcumularGrupos = 1;
    // The numbers given to the three lines are added into one, 20 + 12 + 3 = 35, and the GRUPO
    // letters are joined with commas, which leaves the second line empty.
    const int s = juntas({lineaDe(mat, g1, p1, a1, 20), lineaDe(mat, g2, p1, a1, 12), lineaDe(mat, g3, p1, a1, 3)},
                         IndiceSlot(0, 2));

    fila(p1);
    EXPECT_EQ(textos(0, 2, 0), QStringList({"A,B,C", "35"}));
    EXPECT_TRUE(textos(0, 2, 1).isEmpty());
    EXPECT_EQ(form->RellenarCelda(s, 0, 1, 2), -2);
}

TEST_F(CeldasHorariosTest, AnEmptyRoomCellShowsItsPatternUnlessFrameOneIsBusyThen)
{
    setVista(6);
    modeloCon({{"Pref", {0, 0, 12, 14}}});
    pagina(2000);
    Aulas[std::size_t(a1)].Cuad[IndiceSlot(0, 2)] = 'x';

    fila(a1);
    EXPECT_TRUE(Visible(celda(0, 2).Marco));
    EXPECT_EQ(textos(0, 2, 0), QStringList({"x"}));

    dosMarcos(8 * 60 + 30, 60);
    fila(a1);
    EXPECT_EQ(textos(0, 2, 0), QStringList({"x"})) << "nothing of frame 1 at that time";

    const int l = lineaDe(mat, grupo("2A", 1), p1, a1);
    // Frame 1's slot 2 runs from 09:30 to 10:30 and frame 0's from 09:00 to 10:00. Half an hour in
    // common is enough to leave the pattern out, while an idle frame 1 does not affect it.
    sesion(l, IndiceSlot(0, 2), 1, 1);
    fila(a1);
    EXPECT_TRUE(textos(0, 2, 0).isEmpty()) << "frame 1's session overlaps";
    EXPECT_TRUE(Visible(celda(0, 2, 1).Marco));
}

TEST_F(CeldasHorariosTest, AFreeTextFollowsTheSessionLines)
{
    modelo().NumLineas = 4;
    sesion(lineaDe(mat, g1, p1, a1), IndiceSlot(0, 2));
    textoLibre(p1, IndiceSlot(0, 2), {"uno", "dos", "tres"});

    fila(p1);
    EXPECT_EQ(textos(0, 2, 0), QStringList({"MAT", "1A"}));
    EXPECT_EQ(lineaTexto(0, 2, 0), QString());
    EXPECT_EQ(lineaTexto(0, 2, 1), "uno");
    EXPECT_EQ(lineaTexto(0, 2, 2), "dos");
    EXPECT_EQ(lineaTexto(0, 2, 3), "tres");
}

TEST_F(CeldasHorariosTest, TheLengthInHalfHourModeAddsTheNextRowAndTheDayNameStaysEmpty)
{
    modeloCon({{"Dura", {0, 0, 40, 14}}, {"HorD", {42, 0, 56, 14}}});
    // HorD prints nothing even with this text set: textos drops empty captions, so a list with the
    // length alone shows it.
    setField(DiasHoras[0][0][2], "Recreo");
    sesion(lineaDe(mat, g1, p1, a1), IndiceSlot(0, 2));
    fila(p1);
    EXPECT_EQ(textos(0, 2, 0), QStringList({"[60m]"})) << "the hour's 60 alone";

    MediasHoras = 1;
    horario(0, 8 * 60, 60);
    sesion(lineaDe(mat, g1, p1, a1), IndiceSlot(1, 2));
    fila(p1);
    EXPECT_EQ(textos(1, 2, 0), QStringList({"[60m]"})) << "30 and the next row's 30";
}

} // namespace
