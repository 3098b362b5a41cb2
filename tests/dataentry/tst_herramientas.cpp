// The side tools docked beside the data pages and the preference summary page.

#include "LineaPrueba.h"
#include "MarcoDatosPrueba.h"

#include "dataentry/AsistenteEntrarDatos.h"
#include "dataentry/FormColorNomAsg.h"

#include "shell/FormPref.h"
#include "shell/MuestraColor.h"
#include "shell/TextosIdioma.h"

#include "core/Ajustes.h"
#include "core/Textos.h"

#include "platform/dbase/TableModel.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

#include <cstring>
#include <map>

namespace {

// Drives the data-entry frame through its own tabs, buttons and menu entries, and checks the tools
// docked beside the pages, the preference summary and the step-by-step guide. Tests that need data
// fill the global arrays with materia(), entidad() or LineaPrueba() before crear() builds the
// frame. They then open a page, move the cell or press a button, and read what the tool or the
// summary shows. GuiaTest adds the opening of the guide from the data menu to the same fixture.
class HerramientasTest : public MarcoDatosTest
{
protected:
    // Appends at the slot the global counter points to. The returned ID is also the array index,
    // so the first subject added gets 0. The array is not grown here and must already have room.
    static int materia(const char *abrev)
    {
        NomAsg &m = NomAsgs[std::size_t(NNomAsgs)];
        m.ID = NNomAsgs;
        setField(m.ABREV, abrev);
        return NNomAsgs++;
    }
    // The counter is taken by reference and picks the slot, so table and counter must be a
    // matching pair, such as Profes with NProfes. The vector is not resized, so a returned
    // reference stays good across later calls.
    static Entidad &entidad(std::vector<Entidad> &tabla, int &cuenta, const char *abrev)
    {
        Entidad &e = tabla[std::size_t(cuenta)];
        e.ID = cuenta;
        // N counts from one while ID is the index: the third room added gets ID 2 and N 3.
        e.N = cuenta + 1;
        setField(e.ABREV, abrev);
        // Every slot starts as '.', which the summary counts as permitted. Tests overwrite single
        // slots afterwards.
        std::memset(e.Cuad, '.', sizeof e.Cuad);
        ++cuenta;
        return e;
    }
    // The school of the tool tests: a line of MAT for 1A by ANA in A1, A2, A3.
    static void escuela()
    {
        materia("MAT");
        entidad(Profes, NProfes, "ANA");
        entidad(Grupos, NGrupos, "1A");
        for (const char *aula : {"A1", "A2", "A3"})
            entidad(Aulas, NAulas, aula);
    }

    // The page's enum value serves as the tab index. Pending events are run before returning, so
    // callers can check the page at once.
    void clicPestana(PaginaMarco pagina)
    {
        QTabBar *barra = marco().PageControl->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(int(pagina)).center());
        QCoreApplication::processEvents();
    }

    // Gives null while the tool does not exist. abrev() dereferences the result unchecked, so
    // tests assert on pref() first.
    static TFormPref *pref() { return qobject_cast<TFormPref *>(FormPref.data()); }
    static QByteArray abrev(PropietarioPref p) { return QByteArray(pref()->estado().Abrev[p]); }

    // Keeps the current row and changes only the column. Without a current cell the row is -1,
    // which max() turns into 0. A field the grid lacks leaves the cell where it was.
    static void celdaEn(QTableView *grid, const char *campo)
    {
        const auto &m = *qobject_cast<dbase::TableModel *>(grid->model());
        for (int c = 0; c < m.columnCount(); ++c)
            if (m.fieldAt(c).name() == campo)
                grid->setCurrentIndex(m.index(std::max(grid->currentIndex().row(), 0), c));
    }

    // Tag 3 presses the teachers' button and any other value the subjects' one. The pattern is
    // written before the click, because the click does the counting.
    void resumen(int tag, const char *prof = "*")
    {
        marco().wwDBLookupComboDlgProfes1->setText(QLatin1String(prof));
        marco().findChild<QPushButton *>(tag == 3 ? QStringLiteral("BPrefProf") : QStringLiteral("BPrefAsig"))->click();
    }
};

TEST_F(HerramientasTest, EachPageDocksItsOwnToolAndHidesTheOthers)
{
    escuela();
    LineaPrueba("MAT", "1A", "ANA");
    TMarcoDatos &m = crear();
    struct Paso
    {
        PaginaMarco pagina;
        bool pref, color, conex;
    };
    // Pages with and without tools are mixed, so a tool left over from the step before shows up as
    // a failure: TabComent comes right after a page that shows FormPref.
    const Paso pasos[] = {
        {PaginaMarco::TabNomAsg, false, true, false}, {PaginaMarco::TabAsig, true, false, false},
        {PaginaMarco::TabConex, false, false, true},  {PaginaMarco::TabProfes, true, false, false},
        {PaginaMarco::TabComent, false, false, false}, {PaginaMarco::TabResPref, false, false, false},
    };
    for (const Paso &p : pasos) {
        SCOPED_TRACE(int(p.pagina));
        clicPestana(p.pagina);
        ASSERT_EQ(m.PaginaEnVista(), p.pagina);
        // A tool that was never created has a null pointer and counts as hidden.
        const auto visible = [](const QPointer<QWidget> &h) { return h && h->isVisible(); };
        EXPECT_EQ(visible(FormPref), p.pref);
        EXPECT_EQ(visible(FormColorNomAsg), p.color);
        EXPECT_EQ(visible(FormDistriConex), p.conex);
        for (const QPointer<QWidget> &h : {FormPref, FormColorNomAsg, FormDistriConex})
            if (visible(h)) {
                EXPECT_EQ(h->parentWidget(), principal().findChild<QWidget *>(QStringLiteral("PanelInfo")));
            }
    }
}

TEST_F(HerramientasTest, ALineShowsItsOwnersAndTheRoomOfTheCurrentRoomColumn)
{
    escuela();
    Asig &conAulas = LineaPrueba("MAT", "1A", "ANA");
    setField(conAulas.AULA[0], "A1");
    setField(conAulas.AULA[1], "A2");
    setField(conAulas.AULA[2], "A3");
    AulasAlter = 1;
    TMarcoDatos &m = crear();
    clicPestana(PaginaMarco::TabAsig);
    ASSERT_NE(pref(), nullptr);
    struct Caso
    {
        const char *columna;
        QByteArray aula;
    };
    // The column's number is the index into AULA: AULA2 reads AULA[2], which is A3, and AULA1
    // reads A2. ASIG is no room column and falls back to AULA[0]. It comes last, so the room must
    // also change back.
    for (const Caso &c : {Caso{"AULA2", "A3"}, Caso{"AULA1", "A2"}, Caso{"ASIG", "A1"}}) {
        SCOPED_TRACE(c.columna);
        celdaEn(m.DBGridAsig, c.columna);
        m.ActualizarPref();
        EXPECT_EQ(abrev(PrefAsig), "MAT");
        EXPECT_EQ(abrev(PrefProf), "ANA");
        EXPECT_EQ(abrev(PrefGrup), "1A");
        EXPECT_EQ(abrev(PrefAula), c.aula);
    }
    AulasAlter = 0;
}

TEST_F(HerramientasTest, AStarTeacherLineShowsLineGroupAndRoomButNoTeacher)
{
    escuela();
    // The star takes the place of a teacher's abbreviation. It must leave the teacher's entry
    // empty without hiding the tool or clearing the other three.
    setField(LineaPrueba("MAT", "1A", "*").AULA[0], "A2");
    TMarcoDatos &m = crear();
    clicPestana(PaginaMarco::TabAsig);
    ASSERT_NE(pref(), nullptr);
    celdaEn(m.DBGridAsig, "ASIG");
    m.ActualizarPref();
    EXPECT_TRUE(pref()->isVisible());
    EXPECT_EQ(abrev(PrefAsig), "MAT");
    EXPECT_EQ(abrev(PrefGrup), "1A");
    EXPECT_EQ(abrev(PrefAula), "A2");
    EXPECT_EQ(abrev(PrefProf), "");
}

TEST_F(HerramientasTest, TheTeacherOfTheCurrentRowShowsAtOnceAndTheDepartmentsPageLoadsNothing)
{
    escuela();
    entidad(Profes, NProfes, "LUIS");
    TMarcoDatos &m = crear();
    clicPestana(PaginaMarco::TabProfes);
    ASSERT_NE(pref(), nullptr);
    dbase::Table &profes = datos().TablaProf;
    profes.first();
    // The names are read from the table instead of being fixed as ANA and LUIS, so the test does
    // not depend on the row order.
    const QByteArray primero = profes.fieldByName("ABREV").asBytes().trimmed();
    EXPECT_EQ(abrev(PrefProf), primero);
    profes.next();
    const QByteArray segundo = profes.fieldByName("ABREV").asBytes().trimmed();
    // With equal names the next check would pass even if the tool had not followed the row.
    ASSERT_NE(segundo, primero);
    EXPECT_EQ(abrev(PrefProf), segundo) << "the row event reaches the tool";

    // A copy by value, compared byte by byte below, so a change to any part of the state is
    // noticed, not only to the abbreviations.
    const EstadoPref antes = pref()->estado();
    m.MostrarPagina(PaginaMarco::TabDepart);
    m.CargarPrefFila();
    EXPECT_EQ(std::memcmp(&antes, &pref()->estado(), sizeof antes), 0);
}

TEST_F(HerramientasTest, AColourTextThatIsNoNumberStopsTheSamplesWithTheConversionMessage)
{
    materia("MAT");
    NomAsgs[0].COLORFONDO = 255;
    TMarcoDatos &m = crear();
    m.MostrarColorNomAsg();
    auto *color = dynamic_cast<TFormColorNomAsg *>(FormColorNomAsg.data());
    ASSERT_NE(color, nullptr);
    const QColor antes = color->ShapeMuestra->fondo();
    dbase::Table &nombres = datos().TablaNomAsg;
    nombres.first();
    nombres.edit();
    // The row's change redraws the samples.
    mensajes.answer(IDOK);
    // Puts raw text into a field that is read as a number, so the redraw meets "abc" when it
    // converts the colour.
    nombres.fieldByName("COLORFONDO").setBytes("abc");
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("'abc' no es un valor entero v\u00E1lido."));
    EXPECT_EQ(color->ShapeMuestra->fondo(), antes);
    // Drops the edit, so the bad text is not posted to the table.
    nombres.cancel();
}

// --- the preference summary

TEST_F(HerramientasTest, TheSummaryCountsPermittedAndForbiddenHalvesHourByHour)
{
    MediasHoras = 1;
    Entidad &ana = entidad(Profes, NProfes, "ANA");
    entidad(Profes, NProfes, "LUIS");
    // ANA forbids the first half of hour 3 of the first day and permits its second half.
    ana.Cuad[2 * 2] = 'x';
    // Each hour takes two slots. Hour 3 has index 2, so its halves lie at 2 * 2 = 4 and 2 * 2 + 1
    // = 5.
    ana.Cuad[2 * 2 + 1] = 'p';
    TMarcoDatos &m = crear();
    m.MostrarPagina(PaginaMarco::TabResPref);
    for (QLineEdit *selector : {m.wwDBLookupComboDlgNomAsg1, m.wwDBLookupComboDlgProfes1, m.wwDBLookupComboDlgGrupos1,
                                m.wwDBLookupComboDlgAulas1})
        EXPECT_EQ(selector->text(), QStringLiteral("*"));
    resumen(3);
    // One column of hour labels, then two for each day.
    ASSERT_EQ(m.ColumnasResPref(), NumDias * 2 + 1);
    // Three heading rows come before the hours, so hour 3 is on row 5.
    ASSERT_EQ(m.FilasResPref(), NumHoras + 3);
    EXPECT_EQ(m.CeldaResPref(0, 1), QStringLiteral("Hora"));
    EXPECT_EQ(m.CeldaResPref(1, 0), fieldText(NombresDias[0]));
    EXPECT_EQ(m.CeldaResPref(1, 1), QStringLiteral("1\u00AA/2"));
    EXPECT_EQ(m.CeldaResPref(2, 1), QStringLiteral("2\u00AA/2"));
    EXPECT_EQ(m.CeldaResPref(2, 2), QStringLiteral(".p/xz"));
    EXPECT_EQ(m.CeldaResPref(0, 5), QStringLiteral(" 3"));
    for (int columna = 1; columna < m.ColumnasResPref(); ++columna)
        for (int fila = 3; fila < m.FilasResPref(); ++fila) {
            // Here LUIS's '.' is permitted and ANA's 'x' forbidden, giving 1/1. The second half,
            // in column 2, stays 2/0 because ANA's 'p' counts as permitted too.
            const bool primeraMitad = columna == 1 && fila == 5;
            EXPECT_EQ(m.CeldaResPref(columna, fila), primeraMitad ? QStringLiteral("1/1") : QStringLiteral("2/0"))
                << columna << ' ' << fila;
            EXPECT_GT(m.AnchoColumnaResPref(columna), 0);
        }
    MediasHoras = 0;
}

TEST_F(HerramientasTest, WithoutHalfHoursTheSecondColumnOfEachDayIsHiddenAndUnheaded)
{
    entidad(Profes, NProfes, "ANA");
    TMarcoDatos &m = crear();
    m.MostrarPagina(PaginaMarco::TabResPref);
    resumen(3);
    // Day 0 owns columns 1 and 2, day 1 columns 3 and 4. The second one is given no width but
    // keeps its place, so the numbering is the same with or without halves.
    for (int dia = 0; dia < NumDias; ++dia) {
        EXPECT_GT(m.AnchoColumnaResPref(2 * dia + 1), 0);
        EXPECT_EQ(m.AnchoColumnaResPref(2 * dia + 2), 0);
        EXPECT_EQ(m.CeldaResPref(2 * dia + 1, 1), QString());
    }
}

TEST_F(HerramientasTest, ThePickersPatternNamesTheTeachersCounted)
{
    entidad(Profes, NProfes, "PROFESOR10");
    entidad(Profes, NProfes, "PROFESOR1");
    entidad(Profes, NProfes, "LUIS");
    TMarcoDatos &m = crear();
    m.MostrarPagina(PaginaMarco::TabResPref);
    struct Caso
    {
        const char *patron;
        const char *cuenta;
    };
    // Ten characters are kept whole: the longest abbreviation.
    for (const Caso &c : {Caso{"PROFESOR10", "1/0"}, Caso{" PROFESOR1 ", "1/0"}, Caso{"PROF*", "2/0"},
                          Caso{"ZZZ", "0/0"}, Caso{"*", "3/0"}}) {
        SCOPED_TRACE(c.patron);
        resumen(3, c.patron);
        // No teacher forbids anything, so the first number is how many matched. PROFESOR1 with
        // spaces around it is trimmed and matches whole, without taking in PROFESOR10. A pattern
        // that matches nobody gives 0/0, not a blank.
        EXPECT_EQ(m.CeldaResPref(1, 3), QLatin1String(c.cuenta));
    }
}

// --- the data-entry guide

class GuiaTest : public HerramientasTest
{
protected:
    // Goes through the menu entry, so the test also covers that it is enabled and connected. The
    // frame must exist first, and the global guide pointer is read only after the entry has run.
    TFormAsistenteEntrarDatos &abrirGuia()
    {
        crear();
        auto *menu = principal().findChild<QMenuBar *>(QStringLiteral("MenuDatos"));
        QAction *orden = menu->findChild<QAction *>(QStringLiteral("MAsistenteEntrarDatos2"));
        EXPECT_TRUE(orden->isEnabled());
        orden->trigger();
        QCoreApplication::processEvents();
        return *FormAsistenteEntrarDatos;
    }
    // Pages come out in enum order, so the result can be compared directly with a list.
    std::vector<PaginaMarco> pestanasVisibles()
    {
        std::vector<PaginaMarco> visibles;
        for (int i = 0; i < NumPaginas; ++i)
            if (marco().PageControl->PestanaVisible(PaginaMarco(i)))
                visibles.push_back(PaginaMarco(i));
        return visibles;
    }
    bool visible(const char *nombre) { return principal().findChild<QWidget *>(QLatin1String(nombre))->isVisible(); }
};

TEST_F(GuiaTest, EachStepShowsItsPageAloneAndTheEndsChangeNothing)
{
    TFormAsistenteEntrarDatos &g = abrirGuia();
    EXPECT_TRUE(g.isVisible());
    EXPECT_FALSE(visible("MenuDatos"));
    EXPECT_FALSE(visible("MenuInicio"));
    EXPECT_FALSE(visible("SpeedBarInicio"));
    EXPECT_EQ(g.Paso, 1);
    EXPECT_EQ(pestanasVisibles(), std::vector<PaginaMarco>{PaginaMarco::TabNomAsg});
    const QString primero = g.LTexto->text();
    g.BAnterior->click();
    EXPECT_EQ(g.Paso, 1);
    EXPECT_EQ(g.LTexto->text(), primero);

    std::map<int, QString> textos;
    for (int paso = 2; paso <= 10; ++paso) {
        g.BSiguiente->click();
        ASSERT_EQ(g.Paso, paso);
        textos[paso] = g.LTexto->text();
        EXPECT_EQ(pestanasVisibles().size(), 1u) << paso;
        EXPECT_EQ(marco().PaginaEnVista(), pestanasVisibles().front()) << paso;
    }
    g.BSiguiente->click();
    EXPECT_EQ(g.Paso, 10);
    EXPECT_EQ(g.LTexto->text(), textos[10]);

    // Back to step 2, so that six clicks forward land on step 8.
    while (g.Paso > 2)
        g.BAnterior->click();
    EXPECT_EQ(marco().PaginaEnVista(), PaginaMarco::TabProfes);
    for (int i = 0; i < 6; ++i)
        g.BSiguiente->click();
    EXPECT_EQ(g.Paso, 8);
    EXPECT_EQ(marco().PaginaEnVista(), PaginaMarco::TabProfes);
    // Steps 2 and 8 show the same page, so the text has to follow the step and not the page.
    EXPECT_NE(textos[2], textos[8]);
    EXPECT_EQ(textos[5], QString::fromUtf8("Escriba asignaturas de los departamentos. Consulte la ayuda para elegir entre las "
                                           "distintas vías posibles"));
    EXPECT_EQ(textos[8], QStringLiteral("Revise las horas de todos los profesores, comprobando las sumas."));
}

TEST_F(GuiaTest, ADragPastTheScreenEdgeStopsAtIt)
{
    TFormAsistenteEntrarDatos &g = abrirGuia();
    const QRect pantalla = g.screen()->geometry();
    struct Caso
    {
        QPoint viaje;
        QPoint esperado;
    };
    // The far corner is the screen's size less the guide's: on a screen 1000 wide, a guide 300
    // wide stops at 700.
    for (const Caso &c : {Caso{{5000, 5000}, {pantalla.width() - g.width(), pantalla.height() - g.height()}},
                          Caso{{-9000, -9000}, {0, 0}}}) {
        g.Draw3D1MouseDown({10, 5});
        g.Draw3D1MouseUp(QPoint(10, 5) + c.viaje);
        EXPECT_EQ(g.pos(), c.esperado);
    }
    g.move(100, 100);
    g.Draw3D1MouseDown({10, 5});
    // The window moves by the release point less the press point: (30, 45) - (10, 5) = (20, 40),
    // added to (100, 100).
    g.Draw3D1MouseUp({30, 45});
    EXPECT_EQ(g.pos(), QPoint(120, 140));
}

TEST_F(GuiaTest, ClosingGivesBackEveryTabTheDataMenuAndTheToolBar)
{
    VistaPrGrAs = 0; // the cross table's tab hidden by the options
    TFormAsistenteEntrarDatos &g = abrirGuia();
    // Closes from the second step, when the guide has already swapped one lone tab for another.
    g.BSiguiente->click();
    g.BCerrar->click();
    EXPECT_FALSE(g.isVisible());
    for (PaginaMarco p : {PaginaMarco::TabNomAsg, PaginaMarco::TabProfes, PaginaMarco::TabGrupos,
                          PaginaMarco::TabAulas, PaginaMarco::TabDepart, PaginaMarco::TabPGA, PaginaMarco::TabAsig,
                          PaginaMarco::TabAsigProf, PaginaMarco::TabConex, PaginaMarco::TabResPref,
                          PaginaMarco::TabComent})
        EXPECT_TRUE(marco().PageControl->PestanaVisible(p)) << int(p);
    EXPECT_TRUE(visible("MenuDatos"));
    // Hidden during the guide and still hidden after it: closing does not simply show everything.
    EXPECT_FALSE(visible("MenuInicio"));
    EXPECT_TRUE(visible("SpeedBarInicio"));
}

} // namespace
