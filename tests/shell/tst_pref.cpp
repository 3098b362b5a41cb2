/*
 * Tests the preferences window and the state logic behind it on a small school held in global
 * arrays. Each owner, be it a class line, group, teacher or room, has a weekly pattern of
 * half-hour codes in Cuad and coded conditions in Pref. Some tests call the state functions
 * directly; others build TFormPref, fill its state with ActualizarPref, call MostrarFila to bring
 * it to the widgets and then send keys or text. Results are read back from the global arrays, with
 * ArchivoModificado telling whether something counted as a change.
 */
#include "shell/EstadoPref.h"
#include "shell/FormPref.h"

#include "support/EscuelaPref.h"

#include "core/Idioma.h"

#include "platform/Cp1252.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>

namespace {

// Adds one teacher, one group and one room to the base school. A pattern has 12 half-hours a day,
// for 6 periods, so Monday starts at 0, Tuesday at 12 and Friday at 48.
class PrefVentana : public EscuelaPref
{
protected:
    void SetUp() override
    {
        EscuelaPref::SetUp();
        t = prof("P1");
        setField(Profes[std::size_t(t)].NOMBRE, "Ana Ruiz");
        g = grupo("G1");
        a = aula("A1");
    }

    // Every grid of the form, in the order of the owners.
    static std::vector<RejillaPref *> rejillas(TFormPref &form)
    {
        return {form.gridPref, form.gridPrefGrup, form.gridPrefProf, form.gridPrefAula};
    }

    // Indices into Profes, Grupos and Aulas, set anew by every SetUp.
    int t = 0, g = 0, a = 0;
};

// The model has two columns per day in both modes; with whole hours the second of each pair is
// hidden. Five headings are then visible, and ten in half-hour mode, where the second half carries
// the day's second letter.
TEST_F(PrefVentana, GridsShowOneColumnPerDayOrPerHalfHour)
{
    const struct
    {
        int medias;
        QStringList cabeceras;
    } casos[] = {
        {0, {"L", "M", "X", "J", "V"}},
        {1, {"L", "u", "M", "a", "X", "i", "J", "u", "V", "i"}},
    };
    // Indexed by MediasHoras: 0 for whole hours, 1 for half-hours.
    int anchoPorDia[2] = {};
    int columnaProf = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.medias);
        MediasHoras = caso.medias;
        TFormPref form(nullptr);
        for (RejillaPref *r : rejillas(form)) {
            SCOPED_TRACE(r->objectName().toStdString());
            QStringList cabeceras;
            // Expected width of the grid: the row header, 5 pixels more and the visible columns,
            // so that no column is cut off and no gap is left.
            int ancho = r->verticalHeader()->width() + 5;
            for (int c = 0; c < r->model()->columnCount(); ++c) {
                if (!r->isColumnHidden(c)) {
                    cabeceras << r->model()->headerData(c, Qt::Horizontal).toString();
                    ancho += r->columnWidth(c);
                }
            }
            EXPECT_EQ(cabeceras, caso.cabeceras);
            ASSERT_EQ(r->model()->rowCount(), 6);
            EXPECT_EQ(r->model()->headerData(0, Qt::Vertical).toInt(), 1);
            EXPECT_EQ(r->model()->headerData(5, Qt::Vertical).toInt(), 6);
            EXPECT_EQ(r->width(), ancho);
        }
        anchoPorDia[caso.medias] = form.gridPrefProf->width();
        // Column 1 is hidden in the first round, where Qt reports its width as 0; the value that
        // remains after the loop is that of the half-hour round.
        columnaProf = form.gridPrefProf->columnWidth(1);
    }
    // Half-hour mode shows one more column for each of the five days.
    EXPECT_EQ(anchoPorDia[1] - anchoPorDia[0], 5 * columnaProf);
}

// With MacrosPref at 0 the condition edits and the wizard button are hidden, while the cut button
// stays in both modes. isHidden() is used because the form itself is never shown, which would make
// isVisible() false throughout.
TEST_F(PrefVentana, ConditionEditsAndWizardOnlyWhileConditionsAreText)
{
    for (int macros : {0, 1}) {
        SCOPED_TRACE(macros);
        MacrosPref = macros;
        TFormPref form(nullptr);
        for (QPlainTextEdit *e : {form.EditPref, form.EditPrefGrup, form.EditPrefProf, form.EditPrefAula})
            EXPECT_EQ(e->isHidden(), macros == 0) << e->objectName().toStdString();
        EXPECT_EQ(form.BAsistente->isHidden(), macros == 0);
        EXPECT_FALSE(form.BCortar->isHidden());
    }
}

TEST_F(PrefVentana, SpaceStepsTheCellThroughItsCycleInPlace)
{
    const struct
    {
        PaginaPref pagina;
        PropietarioPref propietario;
        // The codes expected from successive presses, starting at an empty cell '.'. The last
        // press but one for a teacher returns to '.', and the final 'p' shows that the cycle
        // starts over; a room goes through the capacities 1 to 9 as well.
        std::string_view ciclo;
    } casos[] = {
        {PaginaPref::Prof, PrefProf, "pxzado.p"},
        {PaginaPref::Aula, PrefAula, "pxzado123456789."},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.ciclo);
        mostrar(caso.pagina, caso.propietario == PrefProf ? t : a);
        const Entidad &e = (caso.propietario == PrefProf ? Profes : Aulas)[std::size_t(caso.propietario == PrefProf ? t : a)];
        // The arguments are the period and the half-hour column, two columns per day: period 2 in
        // column 3 is Tuesday, at 12 + 2 = 14.
        const int pos = PosicionCelda(2, 3); // Tuesday, period 2
        for (char esperado : caso.ciclo) {
            const TeclaCelda r = TeclaPref(estado, caso.propietario, pos, ' ');
            EXPECT_TRUE(r.escribe);
            EXPECT_FALSE(r.avanza);
            EXPECT_EQ(r.codigo, esperado);
            // The code has to reach both the copy on display and the owner's stored pattern.
            EXPECT_EQ(estado.Celdas[caso.propietario][pos], esperado);
            // With whole hours one press writes both halves, 14 and 15, and the rest of the week
            // stays empty.
            EXPECT_EQ(cuad(e.Cuad), cuadCon({{pos, esperado}, {pos + 1, esperado}}));
        }
        EXPECT_EQ(ArchivoModificado, 1);
    }
}

// Each case presses one key in a teacher's grid and checks the stored pattern and the cell the
// cursor moves to.
TEST_F(PrefVentana, KeysTypedIntoAGridAreStoredAndMoveOn)
{
    struct Caso
    {
        const char *nombre;
        int medias;
        int fila, columna; // in the view, from 0
        Qt::Key tecla;
        char texto;
        std::initializer_list<std::pair<int, char>> cuad; // over cells 0 and 1 holding 'p'
        int filaSiguiente, columnaSiguiente;
    };
    // A cell's slot is 12 for each day before it plus 2 for each row. Row 2, column 0 gives 4 and
    // 5; row 0, column 8 is Friday and gives 48 and 49; row 5, column 8 gives 58 and 59. Columns
    // advance by 2 with whole hours, as the odd ones are hidden, and by 1 with half-hours.
    const Caso casos[] = {
        {"X on Monday period 3: both halves, next day", 0, 2, 0, Qt::Key_X, 'X', {{0, 'p'}, {1, 'p'}, {4, 'x'}, {5, 'x'}}, 2, 2},
        {"X in half-hour mode: one half, next half", 1, 2, 0, Qt::Key_X, 'X', {{0, 'p'}, {1, 'p'}, {4, 'x'}}, 2, 1},
        {"q writes '.'", 0, 0, 0, Qt::Key_Q, 'q', {}, 0, 2},
        {"Friday goes on to Monday of the next period", 0, 0, 8, Qt::Key_O, 'o', {{0, 'p'}, {1, 'p'}, {48, 'o'}, {49, 'o'}}, 1, 0},
        {"the last cell stays", 0, 5, 8, Qt::Key_A, 'a', {{0, 'p'}, {1, 'p'}, {58, 'a'}, {59, 'a'}}, 5, 8},
        {"Enter only moves", 0, 0, 0, Qt::Key_Return, '\r', {{0, 'p'}, {1, 'p'}}, 0, 2},
        {"Space changes the cell in place", 0, 0, 0, Qt::Key_Space, ' ', {{0, 'x'}, {1, 'x'}}, 0, 0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        MediasHoras = caso.medias;
        // The first cell starts as 'p' so that clearing it with q and stepping it to 'x' with
        // Space can be told from doing nothing.
        Profes[std::size_t(t)].Cuad[0] = Profes[std::size_t(t)].Cuad[1] = 'p';
        // Reset for each case, so that the mark checked below comes from this one key.
        ArchivoModificado = 0;
        TFormPref form(nullptr);
        // The order is fixed: ActualizarPref works out the state for the teacher, and MostrarFila
        // carries it to the grid before a cell is selected.
        ASSERT_TRUE(ActualizarPref(form.estado(), PaginaPref::Prof, t));
        form.MostrarFila();
        RejillaPref *r = form.gridPrefProf;
        r->setCurrentIndex(r->model()->index(caso.fila, caso.columna));
        QTest::keyClick(r, caso.tecla, Qt::NoModifier);
        EXPECT_EQ(cuad(Profes[std::size_t(t)].Cuad), cuadCon(caso.cuad));
        EXPECT_EQ(r->currentIndex().row(), caso.filaSiguiente);
        EXPECT_EQ(r->currentIndex().column(), caso.columnaSiguiente);
        // Expected for Enter too, although that key changes no cell.
        EXPECT_EQ(ArchivoModificado, 1);
        // Empties the whole week, since the next case sets only cells 0 and 1 and expects every
        // other one to be '.'.
        std::fill(std::begin(Profes[std::size_t(t)].Cuad), std::end(Profes[std::size_t(t)].Cuad), '.');
    }
}

TEST_F(PrefVentana, UpperCaseCodesAreTypedAsLowerCase)
{
    mostrar(PaginaPref::Prof, t);
    const int pos = PosicionCelda(1, 1);
    // The '5' is a capacity, which a teacher's grid does not have: the cell gets '.' and the
    // cursor still moves on. The first entry is written out as a pair to give the braces after it
    // their type.
    for (auto [tecla, codigo] : {std::pair{'P', 'p'}, {'Z', 'z'}, {'A', 'a'}, {'D', 'd'}, {'O', 'o'}, {'5', '.'}}) {
        SCOPED_TRACE(tecla);
        const TeclaCelda r = TeclaPref(estado, PrefProf, pos, tecla);
        EXPECT_TRUE(r.avanza);
        EXPECT_EQ(Profes[std::size_t(t)].Cuad[pos], codigo);
    }
}

// The condition names no day, so it covers periods 3 and 4 of every day. A cell it fixes shows 'x'
// although the pattern below it is empty.
TEST_F(PrefVentana, ACellFixedByAConditionCannotBePainted)
{
    conCondiciones(Profes, t, "x(2,4)");
    TFormPref form(nullptr);
    ASSERT_TRUE(ActualizarPref(form.estado(), PaginaPref::Prof, t));
    form.MostrarFila();
    RejillaPref *r = form.gridPrefProf;
    const QModelIndex periodo3 = r->model()->index(2, 0);
    ASSERT_EQ(periodo3.data().toString(), "x");
    r->setCurrentIndex(periodo3);
    QTest::keyClick(r, Qt::Key_P);
    // The 'p' must not be stored out of sight either, where it would surface once the condition
    // was removed.
    EXPECT_EQ(cuad(Profes[std::size_t(t)].Cuad), cuadCon({}));
    EXPECT_EQ(periodo3.data().toString(), "x");
    // Fills the grid again from the state, to show that the 'x' is not just a cell that was not
    // redrawn.
    form.MostrarFila();
    EXPECT_EQ(periodo3.data().toString(), "x");
    // A free cell beside it takes the code.
    r->setCurrentIndex(r->model()->index(1, 0));
    QTest::keyClick(r, Qt::Key_P);
    // Row 1 is period 2, so Monday's half-hours 2 and 3. Nothing from the refused key may appear
    // beside them.
    EXPECT_EQ(cuad(Profes[std::size_t(t)].Cuad), cuadCon({{2, 'p'}, {3, 'p'}}));
}

// The editor is stricter than the keyboard: "X" and "q" are refused here, while as keys in a grid
// they are taken as 'x' and '.'.
TEST_F(PrefVentana, ACellEditorTakesOnlyACodeOfItsGrid)
{
    TFormPref form(nullptr);
    ASSERT_TRUE(ActualizarPref(form.estado(), PaginaPref::Aula, a));
    form.MostrarFila();
    ModeloPref *aulas = form.gridPrefAula->modelo();
    const struct
    {
        const char *texto;
        bool aceptado;
    } casos[] = {{"5", true}, {"x", true}, {"q", false}, {"xx", false}, {"", false}, {"X", false}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.texto);
        std::fill(std::begin(Aulas[std::size_t(a)].Cuad), std::end(Aulas[std::size_t(a)].Cuad), '.');
        EXPECT_EQ(aulas->setData(aulas->index(0, 0), QString::fromLatin1(caso.texto)), caso.aceptado);
        // A refused text has to leave the cell as it was, which is '.' after the fill above.
        EXPECT_EQ(Aulas[std::size_t(a)].Cuad[0], caso.aceptado ? caso.texto[0] : '.');
    }
    // A capacity is no code of a teacher's grid.
    EXPECT_FALSE(CeldaValida(PrefProf, "5"));
}

// A panel appears only for an owner that the row really has: an empty field, a teacher "*" or a
// room name that is not found leaves it hidden.
TEST_F(PrefVentana, PanelsShowTheOwnersOfTheRow)
{
    const int sinNada = linea({.asig = "MAT"});
    const int sinProfe = linea({.asig = "MAT", .grup = "G1", .prof = "*", .aula = "A1"});
    const int completa = linea({.asig = "MAT", .grup = "G1", .prof = "P1", .aula = "XX"});
    // This teacher exists by the time the cases run, so the hidden teacher panel of the line with
    // "*" is not the result of a failed search.
    const int estrella = prof("*");
    const struct
    {
        const char *nombre;
        PaginaPref pagina;
        int indice;
        bool mostrada;
        std::array<bool, NumPropietariosPref> paneles; // class line, group, teacher, room
    } casos[] = {
        {"class line alone", PaginaPref::Asig, sinNada, true, {true, false, false, false}},
        {"teacher to be chosen", PaginaPref::Asig, sinProfe, true, {true, true, false, true}},
        {"room not found", PaginaPref::Asig, completa, true, {true, true, true, false}},
        {"teacher page", PaginaPref::Prof, t, true, {false, false, true, false}},
        {"the teacher \"*\" hides the window", PaginaPref::Prof, estrella, false, {}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TFormPref form(nullptr);
        EXPECT_EQ(ActualizarPref(form.estado(), caso.pagina, caso.indice), caso.mostrada);
        // With false there is nothing to show, so the panels are not looked at.
        if (!caso.mostrada)
            continue;
        form.MostrarFila();
        const QFrame *paneles[] = {form.PanelAsig, form.PanelGrup, form.PanelProf, form.PanelAula};
        for (int p = 0; p < NumPropietariosPref; ++p)
            EXPECT_EQ(!paneles[p]->isHidden(), caso.paneles[std::size_t(p)]) << paneles[p]->objectName().toStdString();
    }
}

// Every owner gives a different stretch of the week, so each code in the merged grid can be traced
// to its source: 'x' to the teacher's pattern, 'o' to the group's condition, 'p' to the line
// itself and 'z' to the room's condition.
TEST_F(PrefVentana, TheClassLineGridShowsItsPatternMergedWithItsOwners)
{
    const int l = linea({.asig = "MAT", .grup = "G1", .prof = "P1", .aula = "A1"});
    asignar();
    Profes[std::size_t(t)].Cuad[0] = Profes[std::size_t(t)].Cuad[1] = 'x';
    // Monday from hour 1 to hour 2 is half-hours 2 and 3. The room's Vz(5,6) below is Friday's
    // last period, 48 + 10 = 58 and 59.
    conCondiciones(Grupos, g, "Lo(1,2)");
    Asigs[std::size_t(l)].Cuad[12] = Asigs[std::size_t(l)].Cuad[13] = 'p';
    conCondiciones(Aulas, a, "Vz(5,6)");
    mostrar(PaginaPref::Asig, l);
    // Only the slots of the current week are compared, so the expected pattern is cut to the same
    // length.
    const std::string semana(estado.Celdas[PrefAsig], std::size_t(SlotsSemana()));
    EXPECT_EQ(semana, cuadCon({{0, 'x'}, {1, 'x'}, {2, 'o'}, {3, 'o'}, {12, 'p'}, {13, 'p'}, {58, 'z'}, {59, 'z'}})
                          .substr(0, std::size_t(SlotsSemana())));
    // Typing into it changes only the class line's own pattern.
    TeclaPref(estado, PrefAsig, PosicionCelda(3, 3), 'x');
    // Period 3 in column 3 is Tuesday, at 12 + 4 = 16. The 'x' and 'o' merged from the owners must
    // not be copied into the line's own pattern.
    EXPECT_EQ(cuad(Asigs[std::size_t(l)].Cuad), cuadCon({{12, 'p'}, {13, 'p'}, {16, 'x'}, {17, 'x'}}));
    EXPECT_EQ(cuad(Profes[std::size_t(t)].Cuad), cuadCon({{0, 'x'}, {1, 'x'}}));
}

TEST_F(PrefVentana, EachCellIsDrawnInTheColoursOfItsCode)
{
    // Period 1 of the teacher's week, one half-hour per code.
    const std::string_view codigos = ".pxzadoq";
    // Half-hour mode with four days gives exactly eight columns, one for each code. In whole-hour
    // mode every second code would be hidden.
    MediasHoras = 1;
    NumDias = 4;
    for (std::size_t i = 0; i < codigos.size(); ++i)
        Profes[std::size_t(t)].Cuad[PosicionCelda(1, int(i) + 1)] = codigos[i];
    TFormPref form(nullptr);
    ASSERT_TRUE(ActualizarPref(form.estado(), PaginaPref::Prof, t));
    form.MostrarFila();
    RejillaPref *r = form.gridPrefProf;
    // No current cell, so that the highlight of a selection does not alter the colours read from
    // the image.
    r->setCurrentIndex({});
    const QImage imagen = r->viewport()->grab().toImage();
    for (std::size_t i = 0; i < codigos.size(); ++i) {
        SCOPED_TRACE(codigos[i]);
        const QRect celda = r->visualRect(r->model()->index(0, int(i)));
        // A corner of the cell, clear of its letter and its grid line.
        EXPECT_EQ(imagen.pixelColor(celda.topLeft() + QPoint(2, 2)), ColorFondoPref(codigos[i]));
        EXPECT_EQ(r->model()->index(0, int(i)).data().toString(), QString(QLatin1Char(codigos[i])));
    }
    EXPECT_EQ(ColorFondoPref('q'), QColor(0xC0, 0xC0, 0xC0));
    // Capacities have one look, white on black, unlike the letters with their own backgrounds.
    EXPECT_EQ(ColorFondoPref('7'), QColor(Qt::black));
    EXPECT_EQ(ColorLetraPref('7'), QColor(Qt::white));
    EXPECT_EQ(ColorLetraPref('a'), QColor(Qt::black));

    // The legend: the owners' codes in the first 82 pixels, the capacities after.
    const QImage leyenda = form.ImagePref->pixmap().toImage();
    ASSERT_EQ(leyenda.size(), QSize(AnchoLeyendaCompleta, 16));
    // Seven codes share the 82 pixels. Box 2 starts at 82 * 2 / 7 = 23 and is read at 25, and box
    // 6 starts at 70 and is read at 72; the 2 pixels keep clear of the border.
    EXPECT_EQ(leyenda.pixelColor(82 * 2 / 7 + 2, 2), ColorFondoPref('x'));
    EXPECT_EQ(leyenda.pixelColor(82 * 6 / 7 + 2, 2), ColorFondoPref('o'));
    EXPECT_EQ(leyenda.pixelColor(AnchoLeyendaCompleta - 3, 2), ColorFondoPref('9'));
}

// Adds a class line that ties the group, the teacher and the room together, with a condition of
// its own. All four owners can then be reached from the class-line page.
class PrefCondiciones : public PrefVentana
{
protected:
    void SetUp() override
    {
        PrefVentana::SetUp();
        l = linea({.asig = "MAT", .grup = "G1", .prof = "P1", .aula = "A1"});
        // Held in a std::string so that the call gets a writable buffer and not a literal.
        std::string propias = "Lp(0,1)";
        TextoAPref(Asigs[std::size_t(l)].Pref, propias.data());
    }

    // Returns a reference to the array itself, so that its size stays part of the type and writes
    // go to the stored owner. The default branch is the room.
    char (&prefDe(PropietarioPref p))[TamPref]
    {
        switch (p) {
        case PrefAsig:
            return Asigs[std::size_t(l)].Pref;
        case PrefGrup:
            return Grupos[std::size_t(g)].Pref;
        case PrefProf:
            return Profes[std::size_t(t)].Pref;
        default:
            return Aulas[std::size_t(a)].Pref;
        }
    }

    int l = 0;
};

// Each case enters one edit, leaves it with a text and checks that only that owner's codes
// changed.
TEST_F(PrefCondiciones, LeavingAnEditStoresItsTextInTheOwnerOfTheEdit)
{
    const struct
    {
        const char *nombre;
        PaginaPref pagina;
        PropietarioPref propietario;
        const char *texto;
        // Stored form, four characters per item: day, code, then start and end in half-hours.
        // "Vx(0,2)" becomes "Ex04", 'E' being the fifth day, and "x(2,4)" becomes "@x48", '@'
        // meaning no particular day. A half hour counts 1, so "Lp(0,½)" is "Ap01".
        const char *codigos;
        const char *mostrado;
    } casos[] = {
        {"teacher", PaginaPref::Prof, PrefProf, "Vx(0,2)", "Ex04", "Vx(0,2)"},
        {"a group has no alternation", PaginaPref::Grup, PrefGrup, "Alt", "", ""},
        {"a room's capacity item is dropped", PaginaPref::Aula, PrefAula, "Lx(0,2),L3(2,4)", "Ax04", "Lx(0,2)"},
        {"a room's capacity item at the start", PaginaPref::Aula, PrefAula, "3(2,4)", "", ""},
        {"the teacher's edit on the class-line page", PaginaPref::Asig, PrefProf, "x(2,4)", "@x48", "x(2,4)"},
        {"the class line keeps its alternation", PaginaPref::Asig, PrefAsig, "alt,mx(1,2)", "T@@@Bx24", "Alt,Mx(1,2)"},
        {"lines are joined and normalised", PaginaPref::Grup, PrefGrup, "x(1,2)\nLp(0,½)", "@x24Ap01", "x(1,2),Lp(0,½)"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Rebuilds the school by hand for each case, as gtest does so only between tests;
        // otherwise the texts of one case would still be there in the next.
        TearDown();
        SetUp();
        // Taken in the order of PropietarioPref, because the loop below uses the owner as index.
        const std::string antes[] = {condiciones(prefDe(PrefAsig)), condiciones(prefDe(PrefGrup)),
                                     condiciones(prefDe(PrefProf)), condiciones(prefDe(PrefAula))};
        mostrar(caso.pagina, caso.pagina == PaginaPref::Asig   ? l
                             : caso.pagina == PaginaPref::Prof ? t
                             : caso.pagina == PaginaPref::Grup ? g
                                                               : a);
        EntrarCondiciones(estado, caso.propietario);
        // Receives no owner: it stores into the one that EntrarCondiciones noted, so the two calls
        // belong together. On the class-line page this is what sends the teacher's edit to the
        // teacher.
        SalirCondiciones(estado, QString::fromUtf8(caso.texto));
        for (int p = 0; p < NumPropietariosPref; ++p) {
            const auto propietario = PropietarioPref(p);
            EXPECT_EQ(condiciones(prefDe(propietario)),
                      propietario == caso.propietario ? condiciones(caso.codigos) : antes[p])
                << TipoPropietario(propietario);
        }
        // The shown text is rewritten from what was kept: "alt,mx(1,2)" comes back as
        // "Alt,Mx(1,2)", and dropped items disappear from it.
        EXPECT_EQ(TextoEdicionPref(estado.Texto[caso.propietario]), QString::fromUtf8(caso.mostrado));
        EXPECT_EQ(ArchivoModificado, 1);
        EXPECT_FALSE(estado.Botones.Copiar);
    }
}

// In "Lx(0,2),L3(2,4)" the comma before the dropped item goes with it. Here the item comes first,
// and a step back for that comma would land in the memory before the text.
TEST_F(PrefCondiciones, ARoomItemAtTheStartTouchesNothingBeforeTheText)
{
    mostrar(PaginaPref::Asig, l);
    EntrarCondiciones(estado, PrefAula);
    // A full copy, taken after entering the edit, so that any difference comes from leaving it.
    const EstadoPref antes = estado;
    SalirCondiciones(estado, QStringLiteral("3(2,4)"));
    // The teacher's text lies right before the room's in the state.
    EXPECT_EQ(std::memcmp(antes.Texto[PrefProf], estado.Texto[PrefProf], TamTextoCondiciones), 0);
    EXPECT_EQ(std::memcmp(antes.Patron, estado.Patron, sizeof antes.Patron), 0);
    EXPECT_EQ(estado.Texto[PrefAula][0], '\0');
    EXPECT_EQ(condiciones(prefDe(PrefAula)), condiciones(""));
}

TEST_F(PrefCondiciones, AnEditLeftAsShownStoresNothing)
{
    // A stretch code on a count of days, as older files hold it: shown, but
    // not read back.
    std::memcpy(Profes[std::size_t(t)].Pref, "2B3@@x48", 8);
    const std::string guardado = condiciones(Profes[std::size_t(t)].Pref);
    mostrar(PaginaPref::Prof, t);
    EntrarCondiciones(estado, PrefProf);
    // Hands back exactly the text on display. Storing it would lose the item that cannot be read
    // back, so an unchanged text must not be written at all.
    SalirCondiciones(estado, TextoEdicionPref(estado.Texto[PrefProf]));
    EXPECT_EQ(condiciones(Profes[std::size_t(t)].Pref), guardado);
    EXPECT_EQ(ArchivoModificado, 0);
    EXPECT_FALSE(estado.Botones.Cortar);
}

// Follows one text from the keyboard to the stored codes. The enter and exit handlers are called
// directly, as the form is never shown and gets no focus of its own.
TEST_F(PrefCondiciones, TheWindowStoresWhatIsTypedIntoAConditionEdit)
{
    TFormPref form(nullptr);
    ASSERT_TRUE(ActualizarPref(form.estado(), PaginaPref::Asig, l));
    form.MostrarFila();
    EXPECT_EQ(form.EditPref->toPlainText(), "Lp(0,1)");
    form.EditPrefEnter(PrefProf);
    EXPECT_TRUE(form.BCopiar->isEnabled());
    form.EditPrefProf->setPlainText(QString());
    // The quote is turned into ½ while typing, and the comma at the end is left alone until the
    // edit is left.
    QTest::keyClicks(form.EditPrefProf, "Mx(1,2\"),");
    EXPECT_EQ(form.EditPrefProf->toPlainText(), QString::fromUtf8("Mx(1,2½),"));
    form.EditPrefExit();
    // 'B' is the second day, and 1 and 2½ hours are 2 and 5 half-hours.
    EXPECT_EQ(condiciones(prefDe(PrefProf)), condiciones("Bx25"));
    EXPECT_EQ(form.EditPrefProf->toPlainText(), QString::fromUtf8("Mx(1,2½)"));
    EXPECT_FALSE(form.BCopiar->isEnabled());
    // The edit keeps at most 80 characters, a line break counting two.
    form.EditPrefGrup->setPlainText(QString(79, u'x') + QStringLiteral("\nabc"));
    // 79 characters and a break counted as two make 81, so the break does not fit and everything
    // from it on is cut.
    EXPECT_EQ(form.EditPrefGrup->toPlainText(), QString(79, u'x'));
}

// Adds a language file to the fixture, for tests that replace the words in the counts.
class PrefRecuento : public PrefVentana
{
protected:
    void TearDown() override
    {
        // FicheroIdioma only points at the file object owned here, which dies with the fixture;
        // left set, it would dangle in the next test.
        FicheroIdioma = nullptr;
        PrefVentana::TearDown();
    }

    // Writes the given lines under [Otros] and makes the result the current language file. A word
    // without an entry keeps its built-in form.
    void idioma(const QByteArray &otros)
    {
        const QString ruta = m_dir.filePath(QStringLiteral("Prueba.IDI"));
        QFile archivo(ruta);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write("[Otros]\r\n" + otros);
        // Closed before IniFile opens the same path, so that the buffered text is on disk.
        archivo.close();
        m_fichero = std::make_unique<IniFile>(ruta);
        FicheroIdioma = m_fichero.get();
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<IniFile> m_fichero;
};

// Adds up hours by owner. With no conditions 6 periods on 5 days leave 30 hours available; the
// teacher's x(2,4) takes 2 hours from each day and leaves 20, also for the class line he teaches.
TEST_F(PrefRecuento, CountsSumTheOwnersHoursAndWhatTheirPatternsPermit)
{
    conCondiciones(Profes, t, "x(2,4)");
    setField(Grupos[std::size_t(g)].DatosGrupo.NIVEL, "ESO");
    setField(Grupos[std::size_t(g)].DatosGrupo.CURSO, "1");
    setField(Grupos[std::size_t(g)].DatosGrupo.TURNO, "M");
    setField(Grupos[std::size_t(g)].DatosGrupo.GRUPO, "A");
    setField(Aulas[std::size_t(a)].NOMBRE, "Laboratorio");
    setField(NomAsgs[0].NOMBRE, "Matem\xE1ticas");
    const int l = lineaHoras({.asig = "MAT", .grup = "G1", .prof = "P1", .aula = "A1"}, "3");
    // "\xBD" is ½ in code page 1252, so this line has 2½ hours.
    const int otra = lineaHoras({.asig = "MAT", .grup = "G1", .prof = "P1"}, "2\xBD");
    // Puts A1 in a later room field only: the room's total becomes 3 + 2½ = 5.5, while its real
    // count stays at the 3 hours of the first line.
    setField(Asigs[std::size_t(otra)].AULA[3], "A1");
    grupo("G2");
    prof("P2");
    aula("A2");
    // Shares no group, teacher or room with the rows checked, so its 4 hours must not turn up in
    // any count.
    lineaHoras({.asig = "MAT", .grup = "G2", .prof = "P2", .aula = "A2"}, "4");
    // Two groups of MAT of the level still to be given a teacher: P1 takes both.
    lineaHoras({.asig = "MAT", .grup = "G1", .prof = "*"}, "2");
    ASSERT_EQ(asignar(), 1);
    // Two groups of 2 hours give P1 another 4, so his total is 3 + 2½ + 4 = 9.5. The group counts
    // the unassigned line once: 3 + 2½ + 2 = 7.5.
    AsigProf &reparto = AsigProfs[0];
    reparto.ID = 0;
    setField(reparto.ASIG, "MAT");
    setField(reparto.NIVEL, "ESO");
    setField(reparto.CURSO, "1");
    setField(reparto.PR[0], "P1");
    reparto.NGR[0] = 2;
    // Set by hand along with the entry, as it tells how many entries of AsigProfs are in use.
    NAsigProfs = 1;

    const struct
    {
        const char *nombre;
        PaginaPref pagina;
        int indice;
        PropietarioPref propietario;
        const char *titulo;
        const char *recuento;
        int leyenda;
    } casos[] = {
        {"teacher", PaginaPref::Prof, t, PrefProf, "Profesor:\nP1 >> Ana Ruiz", "Tot:9.5 Real:9.5 Disp:20.0 ",
         AnchoLeyendaCodigos},
        {"group", PaginaPref::Grup, g, PrefGrup, "Grupo:\nG1 >> M ESO 1 A", "Tot:7.5 Real:7.5 Disp:30.0 ",
         AnchoLeyendaCodigos},
        {"room, in any of the five room fields", PaginaPref::Aula, a, PrefAula, "Aula:\nA1 >> Laboratorio",
         "Tot:5.5 Real:3.0 Disp:30.0 ", AnchoLeyendaCompleta},
        {"class line", PaginaPref::Asig, l, PrefAsig, "Asignatura:\nMAT >> Matem\xE1ticas", "Tot:3.0 Real:5.5 Disp:20.0 ",
         AnchoLeyendaCodigos},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        mostrar(caso.pagina, caso.indice);
        const RecuentoPref r = MostrarRecuento(estado);
        for (int p = 0; p < NumPropietariosPref; ++p) {
            // The class-line page also fills the panels of the line's owners, so only the other
            // pages must leave the rest empty.
            if (p == caso.propietario || caso.pagina == PaginaPref::Asig)
                continue;
            EXPECT_TRUE(r.Titulo[std::size_t(p)].isEmpty());
            EXPECT_TRUE(r.Recuento[std::size_t(p)].isEmpty());
        }
        EXPECT_EQ(r.Titulo[caso.propietario], QByteArray(caso.titulo));
        EXPECT_EQ(r.Recuento[caso.propietario], QByteArray(caso.recuento));
        // Only the room page needs the wide legend, because capacities occur in rooms alone.
        EXPECT_EQ(estado.AnchoLeyenda, caso.leyenda);
    }
}

TEST_F(PrefRecuento, AConnectedClassLineCountsTheConnectionsColumns)
{
    // "2.1" splits the 3 hours into a session of 2 and one of 1. The line below has the same ncon,
    // which puts both in one connection.
    const int l = lineaHoras({.asig = "MAT", .grup = "G1", .prof = "P1", .sesi = "2.1", .sesicon = "2.1", .ncon = 7},
                             "3");
    grupo("G2");
    prof("P2");
    lineaHoras({.asig = "MAT", .grup = "G2", .prof = "P2", .sesi = "2.1", .sesicon = "2.1", .ncon = 7}, "3");
    ASSERT_EQ(asignar(), 1);
    mostrar(PaginaPref::Asig, l);
    // Columns 0 and 1 hold the session of 2, column 3 that of 1: four
    // columns up to the last one taken, counted as they are.
    EXPECT_EQ(MostrarRecuento(estado).Recuento[PrefAsig], "Tot:3.0 Real:4.0 Disp:30.0 ");
}

TEST_F(PrefRecuento, TheWordsOfTheLanguageAreShownAsTheyAre)
{
    conCondiciones(Profes, t, "x(2,4)");
    // The percent signs are deliberate: the words must be joined as plain text, since using them
    // as a format would garble the line or read missing arguments. SReal is not given, so "Real"
    // stays.
    idioma("STot=Tot%\r\nSDisp=Libre %s\r\n");
    mostrar(PaginaPref::Prof, t);
    EXPECT_EQ(MostrarRecuento(estado).Recuento[PrefProf], "Tot%:0.0 Real:0.0 Libre %s:20.0 ");
}

TEST_F(PrefVentana, TheWindowShowsHeadingsCountsAndTheLegend)
{
    TFormPref form(nullptr);
    EXPECT_EQ(form.windowTitle(), "Preferencias");
    // Nothing has been cut or copied yet, so there is nothing to paste.
    EXPECT_FALSE(form.BPegar->isEnabled());
    EXPECT_FALSE(form.BPegarEn->isEnabled());
    ASSERT_TRUE(ActualizarPref(form.estado(), PaginaPref::Aula, a));
    form.MostrarFila();
    EXPECT_EQ(form.windowTitle(), "Preferencias: ");
    // The room was created without a name, hence nothing after the arrows.
    EXPECT_EQ(form.LAula->text(), "Aula:\nA1 >> ");
    EXPECT_EQ(form.stRecuentoAula->text(), "Tot:0.0 Real:0.0 Disp:30.0 ");
    // The legend image always has its full width; limiting the label's width is what hides the
    // capacities on other pages.
    EXPECT_EQ(form.ImagePref->maximumWidth(), AnchoLeyendaCompleta);
    // Stands for the focus entering the grid, which enables the buttons that act on it; paste
    // still waits for something to paste.
    form.gridPrefEnter(PrefAula);
    EXPECT_TRUE(form.BCortar->isEnabled());
    EXPECT_TRUE(form.BAsistente->isEnabled());
    EXPECT_FALSE(form.BPegarEn->isEnabled());
    form.gridPrefExit();
    EXPECT_FALSE(form.BCortar->isEnabled());
}

} // namespace
