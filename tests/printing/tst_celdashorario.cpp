/*
 * Prints timetables into a TFormHorario and checks the cells it fills: which boxes are visible,
 * how high they are and what their entries say. A test sets up the model of the current view,
 * places sessions in slots, prints one teacher, group or room, and reads the result through small
 * helpers. Model, view and sessions are shared data that the form reads while printing, so they
 * have to be set before the call, and a change calls for another print. The later tests add a
 * second time frame with its own cells.
 */
#include "printing/FormHorario.h"

#include "solution/EscuelaHorario.h"

#include "core/Anillos.h"
#include "platform/report/TextMeasure.h"
#include "shell/MarcosTrabajo.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A null component counts as not visible, so callers can pass an optional element without checking
// it.
bool Visible(const report::Component *c)
{
    return c && c->isEnabled() && c->isVisible();
}

class CeldasTest : public EscuelaHorario
{
protected:
    void SetUp() override
    {
        // The base prepares the shared timetable data first, since the rest of this method writes
        // into it. The text measure is replaced by a fixed one so that results do not depend on
        // installed fonts.
        EscuelaHorario::SetUp();
        // "O" is 8 by 14 in every font.
        anterior = report::setTextMeasure([](const QFont &, const QString &t) { return QSizeF(8.0 * t.size(), 14); });
        mat = 0;
        setField(NomAsgs[0].NOMBRE, "Matematicas");
        // Colours keep red in the lowest byte, then green, then blue: 0x00FFFF is red and green,
        // and 0x000080 is red at 128.
        NomAsgs[0].COLORFONDO = 0x00FFFF; // yellow
        NomAsgs[0].ESTILOFOND = 4;
        NomAsgs[0].COLORFUENT = 0x000080; // maroon
        g1 = grupo("1A");
        setField(Grupos[std::size_t(g1)].DatosGrupo.GRUPO, "A");
        g2 = grupo("1B");
        setField(Grupos[std::size_t(g2)].DatosGrupo.GRUPO, "B");
        p1 = prof("P1");
        p2 = prof("P2");
        p3 = prof("P3");
        a1 = aula("A1");
        a2 = aula("A2");
        std::memset(Aulas[std::size_t(a1)].Cuad, '3', sizeof Aulas[0].Cuad); // three classes at once
        // The same three elements go into the model of views 1, 2 and 3, and view 1, the
        // teachers', is left current for the tests that do not choose another.
        for (int v = 1; v <= 3; ++v) {
            setVista(v);
            modeloCon({{"As4", {0, 0, 30, 14}}, {"Pr4", {32, 0, 62, 14}}, {"Gr", {64, 0, 90, 14}}});
        }
        setVista(1);
    }
    void TearDown() override
    {
        // The form goes first, while the replaced text measure and the base's data are still in
        // place.
        form.reset();
        report::setTextMeasure(anterior);
        EscuelaHorario::TearDown();
    }

    // Prints the timetable of entity entidad of the current view's kind.
    TFormHorario &imprimir(int entidad, bool color = false)
    {
        // A new form replaces the one before, so references and pointers into its cells do not
        // survive another print. The cells must be built before they are filled, and the entity is
        // set in between because filling works on the current one.
        form = std::make_unique<TFormHorario>(modelo(), FuentesModelos[vista.Vista - 1][0], vista.Vista, color);
        form->ConstruirInforme();
        form->EntidadActual = entidad;
        form->LlenarCeldas();
        return *form;
    }

    // Rows advance by two from one hour to the next: 0, 2 and 4 are the first three hours of a
    // day.
    TFormHorario::Celda &celda(int dia, int fila, int marco = 0)
    {
        TFormHorario::Celda *c = form->celda(marco, dia, fila);
        EXPECT_NE(c, nullptr);
        return *c;
    }

    // The shown texts of an entry's elements, in slot order.
    QStringList textos(int dia, int fila, int entrada, int marco = 0)
    {
        // Hidden and empty elements are skipped, so a position in this list is not the element's
        // slot in the model.
        QStringList t;
        for (report::Label *e : celda(dia, fila, marco).Entradas[std::size_t(entrada)].Elementos)
            if (Visible(e) && !e->caption().isEmpty())
                t << e->caption();
        return t;
    }
    QString superpuesta(int dia, int fila, int entrada)
    {
        // A hidden label and a visible one without text both give an empty string, so a check for
        // empty accepts either.
        report::Label *l = celda(dia, fila).Entradas[std::size_t(entrada)].Superpuesta;
        return Visible(l) ? l->caption() : QString();
    }

    report::TextMeasure anterior;
    std::unique_ptr<TFormHorario> form;
    int mat = 0, g1 = 0, g2 = 0, p1 = 0, p2 = 0, p3 = 0, a1 = 0, a2 = 0;
};

TEST_F(CeldasTest, ATwoHourSessionIsOneCellOverBothRowsUnlessEveryCellIsWritten)
{
    sesion(lineaDe(mat, g1, p1, a1), IndiceSlot(1, 2), 2);

    imprimir(p1);
    const report::Shape *arriba = celda(1, 2).Recuadro;
    EXPECT_TRUE(Visible(arriba));
    // The box runs from the top of row 2 to the bottom of row 4, less one pixel. Row 4 keeps its
    // own cell, which is hidden and has no text.
    EXPECT_EQ(arriba->height(), form->Filas.Tope[0][4] + form->Filas.Alto[0][4] - form->Filas.Tope[0][2] - 1);
    EXPECT_FALSE(Visible(celda(1, 4).Recuadro));
    EXPECT_EQ(textos(1, 2, 0), QStringList({"MAT", "P1", "1A"}));
    EXPECT_TRUE(textos(1, 4, 0).isEmpty());

    // With this set the session is written out in both rows, and each box is just as high as its
    // own row.
    modelo().EscribirTodas = 1;
    imprimir(p1);
    for (int fila : {2, 4}) {
        SCOPED_TRACE(fila);
        EXPECT_TRUE(Visible(celda(1, fila).Recuadro));
        EXPECT_EQ(celda(1, fila).Recuadro->height(), form->Filas.Alto[0][fila] - 1);
        EXPECT_EQ(textos(1, fila, 0), QStringList({"MAT", "P1", "1A"}));
    }
}

TEST_F(CeldasTest, ASplitGroupFillsOneEntryPerSessionUpToTheModelsEntries)
{
    setVista(2);
    modeloCon({{"Pr4", {0, 0, 30, 14}}});
    // Three sessions share the slot and the model has two entries, so P1 and P2 are printed and P3
    // is left out.
    modelo().NumLineas = 2;
    juntas({lineaDe(mat, g1, p1, a1), lineaDe(mat, g1, p2, a2), lineaDe(mat, g1, p3, a2)}, IndiceSlot(0, 2));

    imprimir(g1);
    EXPECT_EQ(textos(0, 2, 0), QStringList({"P1"}));
    EXPECT_EQ(textos(0, 2, 1), QStringList({"P2"}));
    EXPECT_EQ(celda(0, 2).Entradas.size(), 2u) << "the third has no entry to go to";
}

TEST_F(CeldasTest, GroupsTaughtTogetherShareOneLineWhenAccumulated)
{
    modeloCon({{"Gru", {0, 0, 40, 14}}, {"NAI", {42, 0, 70, 14}}});
    modelo().AcumularGrupos = 1;
    const int s = juntas({lineaDe(mat, g1, p1, a1, 20), lineaDe(mat, g2, p1, a2, 12)}, IndiceSlot(0, 2));

    imprimir(p1);
    // The two group letters are joined by a comma and the pupils added up, 20 and 12 making 32.
    // The second entry stays empty because both sessions went into the first.
    EXPECT_EQ(textos(0, 2, 0), QStringList({"A,B", "32"}));
    EXPECT_TRUE(textos(0, 2, 1).isEmpty());
    EXPECT_EQ(form->LlenarEntrada(s, 0, 1, 2), -2);
}

TEST_F(CeldasTest, FreeTextLinesFollowTheSessionsAndAnEmptyLineLeavesItsEntryEmpty)
{
    // One entry for the session and three for the lines of free text. The empty second line still
    // uses up entry 2, which is why "tres" lands in entry 3.
    modelo().NumLineas = 4;
    sesion(lineaDe(mat, g1, p1, a1), IndiceSlot(0, 2));
    textoLibre(p1, IndiceSlot(0, 2), {"uno", "", "tres"});

    imprimir(p1);
    EXPECT_EQ(textos(0, 2, 0), QStringList({"MAT", "P1", "1A"}));
    EXPECT_EQ(superpuesta(0, 2, 0), QString());
    EXPECT_EQ(superpuesta(0, 2, 1), "uno");
    EXPECT_EQ(superpuesta(0, 2, 2), QString());
    EXPECT_EQ(superpuesta(0, 2, 3), "tres");
}

TEST_F(CeldasTest, AnEmptyTeacherCellShowsTheAvailabilityMark)
{
    modeloCon({{"Pref", {0, 0, 12, 14}}});
    Entidad &e = Profes[std::size_t(p1)];
    e.Cuad[IndiceSlot(0, 4)] = 'x';
    // This mark is there to be overruled: the condition set further down forbids the same slot,
    // and the second print must show x instead of p.
    e.Cuad[IndiceSlot(1, 0)] = 'p';

    imprimir(p1);
    EXPECT_EQ(textos(0, 4, 0), QStringList({"x"}));
    EXPECT_TRUE(Visible(celda(0, 4).Recuadro));
    EXPECT_TRUE(Visible(celda(0, 4).Entradas[0].Recuadro));

    setField(e.Pref, "Bx02"); // Tuesday, the first hour forbidden
    imprimir(p1);
    EXPECT_EQ(textos(1, 0, 0), QStringList({"x"})) << "the condition over the pattern";
}

TEST_F(CeldasTest, TheLengthRunsOverEquivalentRowsAndStopsAtTheEndOfTheDay)
{
    modeloCon({{"Dura", {0, 0, 40, 14}}, {"Hora", {42, 0, 80, 14}}});
    struct Caso
    {
        const char *nombre;
        int horas;
        int fila;
        int unidades;
        const char *texto;
    } casos[] = {
        {"one period of 50", 6, 2, 1, "[50m]"},
        {"two rows of 55 and 50", 6, 0, 2, "[105m]"},
        {"two hours ending a day of 20", 20, 36, 2, "[105m]"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one solution, so the sessions of the case before are cleared and the
        // numbering starts again.
        VaciarSolucion(true);
        UltimaSesion = -1;
        NumHoras = c.horas;
        horario(0, 8 * 60, 60);
        // The starting row lasts 55 and the others 50, so two units give 55 + 50 = 105. In the
        // third case the day has rows 0 to 38, and a session at 36 takes the last two.
        for (int f = 0; f < 2 * NumHoras; f += 2)
            setField(MarcosHorarios[0][f].DURA, f == c.fila ? "55" : "50");
        if (c.unidades == 1)
            setField(MarcosHorarios[0][c.fila].DURA, "50");
        // The printed range is stretched to the whole day, or row 36 would depend on the range the
        // model had before.
        modelo().HoraHasta = NumHoras;
        sesion(lineaDe(mat, g1, p1, a1), IndiceSlot(0, c.fila), c.unidades);
        imprimir(p1);
        // value(0) gives an empty string when nothing was printed, so a miss fails the comparison
        // without reading past the list.
        EXPECT_EQ(textos(0, c.fila, 0).value(0), c.texto);
    }
}

TEST_F(CeldasTest, TheStartTimeIsWrittenIntoTheFirstEntryOnly)
{
    setVista(2);
    modeloCon({{"Hora", {0, 0, 40, 14}}, {"Pr4", {42, 0, 80, 14}}});
    juntas({lineaDe(mat, g1, p1, a1), lineaDe(mat, g1, p2, a2)}, IndiceSlot(0, 2));

    imprimir(g1);
    // Row 2 is the second hour, which starts at 09:00. The second session begins at the same time,
    // but its entry does not repeat it.
    EXPECT_EQ(textos(0, 2, 0), QStringList({"09:00", "P1"}));
    EXPECT_EQ(textos(0, 2, 1), QStringList({"P2"}));
}

TEST_F(CeldasTest, AnElementBelowTheCellStaysEmpty)
{
    modelo().NumLineas = 1;
    // The teacher element lies from 40 to 54, below a cell of one line. It is dropped although the
    // session has a teacher to show.
    modeloCon({{"As4", {0, 0, 30, 14}}, {"Pr4", {0, 40, 30, 54}}});
    sesion(lineaDe(mat, g1, p1, a1), IndiceSlot(0, 2));

    imprimir(p1);
    EXPECT_EQ(textos(0, 2, 0), QStringList({"MAT"}));
}

TEST_F(CeldasTest, FillerPiecesFillNothingAndTakeNoEntryWhenCellsFitTheirContents)
{
    modeloCon({{"As4", {0, 0, 30, 14}}, {"Con", {32, 0, 60, 14}}});
    modelo().NumLineas = 4;
    modelo().AltoCelda = 20;
    modelo().AjustarAltura = 1;
    const int s = juntas({lineaDe(mat, g1, p1, a1), lineaDe(mat, g2, p2, a2), lineaDe(mat, g2, p2, a2),
                          lineaDe(mat, g2, p2, a2)},
                         IndiceSlot(0, 2));
    // The three fillers of a connection block, all on P1's timetable.
    const int indices[] = {10000, 10003, Ninguno};
    // juntas numbers its sessions in a row from s, so s + 1 to s + 3 are the other three. They get
    // index values that stand for no class line and are moved to P1, where they would appear if
    // they were treated as classes.
    for (int k = 1; k <= 3; ++k) {
        Sesion &relleno = Sesiones[std::size_t(s + k)];
        relleno.Asig = indices[k - 1];
        relleno.Prof = p1;
    }

    imprimir(p1);
    EXPECT_EQ(textos(0, 2, 0), QStringList({"MAT"})) << "no connection: Con empty";
    EXPECT_TRUE(textos(0, 2, 1).isEmpty());
    // One entry of 20 plus 4, less the pixel of the box, is 23. If the three fillers counted, the
    // cell would be 83 high.
    EXPECT_EQ(celda(0, 2).Recuadro->height(), 1 * 20 + 4 - 1) << "one entry high";
}

TEST_F(CeldasTest, ClassLineFieldsWithTheirFallbacks)
{
    modeloCon({{"Con", {0, 0, 30, 14}}, {"Edif", {32, 0, 44, 14}}, {"NAI", {46, 0, 80, 14}}});
    setField(Aulas[std::size_t(a2)].EDIFICIO, "Norte");
    const int l = lineaDe(mat, g1, p1, a2, 0);
    Asigs[std::size_t(l)].NCON = 7;
    sesion(l, IndiceSlot(0, 2));

    imprimir(p1);
    // The connection number comes from the class line, and the building is the first letter of the
    // room's "Norte". A count of 0 pupils prints nothing, so there is no third text.
    EXPECT_EQ(textos(0, 2, 0), QStringList({"7", "N"})) << "building from the room, no pupils";
}

TEST_F(CeldasTest, CellsFitTheFullestDayOfTheirRowWithoutGaps)
{
    setVista(2);
    modeloCon({{"Pr4", {0, 0, 30, 14}}});
    modelo().NumLineas = 4;
    modelo().AltoCelda = 20;
    modelo().AjustarAltura = 1;
    juntas({lineaDe(mat, g1, p1, a1), lineaDe(mat, g1, p2, a2), lineaDe(mat, g1, p3, a2)}, IndiceSlot(3, 2));

    imprimir(g1);
    for (int dia : {0, 3}) {
        SCOPED_TRACE(dia);
        const report::Shape *primera = celda(dia, 0).Recuadro;
        const report::Shape *segunda = celda(dia, 2).Recuadro;
        const report::Shape *tercera = celda(dia, 4).Recuadro;
        // A row without sessions keeps the height of one entry, 20 + 4 = 24, while the three
        // sessions of day 3 need 3 * 20 + 4 = 64. Day 0 has nothing in that row but gets the same
        // height, and the rows below move down with it.
        EXPECT_EQ(primera->height(), 24 - 1);
        EXPECT_EQ(segunda->height(), 64 - 1);
        EXPECT_EQ(segunda->top(), primera->top() + 24);
        EXPECT_EQ(tercera->top(), segunda->top() + 64);
        // Entries start 2 below the top of the cell, so the second one is at 2 + 20.
        EXPECT_EQ(celda(dia, 2).Entradas[1].Recuadro->top(), segunda->top() + 2 + 20);
    }
    EXPECT_EQ(textos(3, 2, 2), QStringList({"P3"}));
}

TEST_F(CeldasTest, ColourPrintingTakesTheSubjectsColoursUnlessDraft)
{
    sesion(lineaDe(mat, g1, p1, a1), IndiceSlot(0, 2));
    struct Caso
    {
        const char *nombre;
        bool color;
        bool borrador;
        QColor fondo;
        report::Shape::BrushStyle estilo;
        QColor tinta;
    } casos[] = {
        {"colour", true, false, QColor(255, 255, 0), report::Shape::ForwardDiagonal, QColor(128, 0, 0)},
        {"draft", true, true, Qt::white, report::Shape::Solid, Qt::black},
        {"black and white", false, false, Qt::white, report::Shape::Solid, Qt::black},
    };
    // Draft wins over colour: the second case asks for a colour print and still gets black on
    // white. In the third, the form is created without colour.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        modelo().Borrador = c.borrador;
        imprimir(p1, c.color);
        const TFormHorario::Entrada &e = celda(0, 2).Entradas[0];
        EXPECT_EQ(e.Recuadro->brushColor(), c.fondo);
        EXPECT_EQ(e.Recuadro->style(), c.estilo);
        EXPECT_EQ(e.Elementos[0]->color(), c.tinta);
    }
}

TEST_F(CeldasTest, ARoomShowsEveryUseOfTheSlot)
{
    setVista(3);
    // The two uses are placed by separate calls, so they share the room and the hour but are not
    // one joint class. Each still gets its own entry.
    sesion(lineaDe(mat, g1, p1, a1), IndiceSlot(0, 2));
    sesion(lineaDe(mat, g2, p2, a1), IndiceSlot(0, 2));

    imprimir(a1);
    EXPECT_EQ(textos(0, 2, 0), QStringList({"MAT", "P1", "1A"}));
    EXPECT_EQ(textos(0, 2, 1), QStringList({"MAT", "P2", "1B"}));
}

TEST_F(CeldasTest, TheSubjectListStopsAtTwoHundredLines)
{
    // The 205 sessions have different subjects and slot -1, so they lie outside the grid. The list
    // takes them in regardless and stops at 200.
    for (int k = 0; k < 205; ++k)
        sesion(lineaDe(materia(QByteArray::number(k).constData()), g1, p1, a1), -1);

    imprimir(p1);
    EXPECT_EQ(form->ListaAsignaturas(), 200);
}

// Two time frames ------------------------------------------------------------

// The solution window's frame boxes, as the print run reads them.
class VentanaConMarcos : public QWidget, public VentanaSoluc
{
public:
    bool verMarco1 = true;
    void Refrescar() override {}
    int Vista() const override { return 3; }
    // Frame 0 is shown in any case and the flag decides for frame 1. The first argument plays no
    // part.
    bool VerMarco(int, int marco) const override { return marco == 0 || verMarco1; }
};

class DosMarcosTest : public CeldasTest
{
protected:
    void SetUp() override
    {
        CeldasTest::SetUp();
        // The second frame starts at 8:30, given in minutes, half an hour off the usual hours. The
        // group that follows is assigned to it by its last argument.
        dosMarcos(8 * 60 + 30, 60);
        g3 = grupo("2A", 1);
    }
    int g3 = 0;
};

TEST_F(DosMarcosTest, AFrameOneCellIsMaroonAndAGroupShowsOnlyItsOwnFrame)
{
    setVista(2);
    sesion(lineaDe(mat, g3, p1, a1), IndiceSlot(0, 2), 1, 1);

    imprimir(g3);
    EXPECT_TRUE(Visible(celda(0, 2, 1).Recuadro));
    EXPECT_EQ(celda(0, 2, 1).Recuadro->penColor(), QColor(128, 0, 0));
    EXPECT_EQ(textos(0, 2, 0, 1), QStringList({"MAT", "P1", "2A"}));
    EXPECT_TRUE(Visible(celda(0, 4, 1).Recuadro)) << "its empty cells";
    // Empty cells and hour labels appear for the frame of the group alone, so the two sets of rows
    // do not overprint each other.
    EXPECT_FALSE(Visible(celda(0, 4, 0).Recuadro)) << "not the other frame's";
    EXPECT_TRUE(Visible(form->etiquetaHora(1, 2)));
    EXPECT_FALSE(Visible(form->etiquetaHora(0, 2)));
}

TEST_F(DosMarcosTest, ARoomFullInFrameZeroStillShowsItsFrameOneUseUnlessThatFrameIsHidden)
{
    setVista(3);
    // The two sessions of frame 0 use up both entries of that cell. The third use has the same
    // slot but belongs to frame 1, whose cell has entries of its own.
    modelo().NumLineas = 2;
    sesion(lineaDe(mat, g1, p1, a1), IndiceSlot(0, 2));
    sesion(lineaDe(mat, g2, p2, a1), IndiceSlot(0, 2));
    sesion(lineaDe(mat, g3, p3, a1), IndiceSlot(0, 2), 1, 1);

    VentanaConMarcos ventana;
    MarcoSoluc = &ventana;

    imprimir(a1);
    EXPECT_EQ(textos(0, 2, 0), QStringList({"MAT", "P1", "1A"}));
    EXPECT_EQ(textos(0, 2, 1), QStringList({"MAT", "P2", "1B"}));
    EXPECT_EQ(textos(0, 2, 0, 1), QStringList({"MAT", "P3", "2A"}));

    // The flag is read while printing, so the form has to be printed again to show the change.
    ventana.verMarco1 = false;
    imprimir(a1);
    EXPECT_TRUE(textos(0, 2, 0, 1).isEmpty());
    EXPECT_FALSE(Visible(celda(0, 2, 1).Recuadro));
    // The global pointer refers to a local window and must be cleared before that goes out of
    // scope. The checks above do not end the test on failure, so this line is reached.
    MarcoSoluc = nullptr;
}

} // namespace
