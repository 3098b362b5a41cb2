// The data grids' titles, sorting, selection, colours and optional columns,
// and the sort buttons of the entity panels.

#include "LineaPrueba.h"
#include "MarcoDatosPrueba.h"

#include "solution/MarcoSoluc.h"

#include "shell/Documento.h"
#include "shell/TextosIdioma.h"

#include "core/Idioma.h"
#include "core/Preparacion.h"
#include "core/Registros.h"

#include "platform/IniFile.h"
#include "platform/dbase/TableModel.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include <cstring>

namespace {

template <std::size_t N>
void poner(char (&campo)[N], QByteArrayView texto)
{
    setField(campo, texto);
}

class OrdenGridTest : public MarcoDatosTest
{
protected:
    // These variables are global and would carry over into the next test. FicheroIdioma is cleared
    // first because it points at the IniFile that the fixture owns.
    void TearDown() override
    {
        FicheroIdioma = nullptr;
        MarcoDatosTest::TearDown();
        UsarConcierto = ConexFlex = NoNuevosNomasgProfGrupAula = 0;
    }

    // Here the caller chooses N, so that the order by number can differ from the order by
    // abbreviation. ID takes the counter's value before it goes up, which is the entity's index.
    static void entidad(std::vector<Entidad> &tabla, int &cuenta, const char *abrev, int n)
    {
        Entidad &e = tabla[std::size_t(cuenta)];
        e.ID = cuenta++;
        e.N = n;
        poner(e.ABREV, abrev);
    }
    static void materia(const char *abrev)
    {
        NomAsg &m = NomAsgs[std::size_t(NNomAsgs)];
        m.ID = NNomAsgs++;
        m.POND = 1;
        m.ACTIV = 1;
        poner(m.ABREV, abrev);
    }
    static Asig &linea(const char *asig, const char *grup, const char *prof)
    {
        return LineaPrueba(asig, grup, prof, "1", "1");
    }

    // Three teachers whose abbreviations and numbers sort the other way round,
    // one line each.
    void tresProfesores()
    {
        // By abbreviation the order is ANA, BEA, CAR and by number CAR, BEA, ANA. The lines are
        // entered as BEA, CAR, ANA, which is neither, so either sort has to move something.
        entidad(Profes, NProfes, "CAR", 1);
        entidad(Profes, NProfes, "ANA", 3);
        entidad(Profes, NProfes, "BEA", 2);
        entidad(Grupos, NGrupos, "1A", 1);
        materia("MAT");
        for (const char *p : {"BEA", "CAR", "ANA"})
            linea("MAT", "1A", p);
    }

    dbase::Table &asig() { return datos().TablaAsig; }
    QTableView *grid() { return marco().GridActual; }
    dbase::TableModel &modelo() { return *qobject_cast<dbase::TableModel *>(grid()->model()); }

    int columna(const char *campo)
    {
        // An unknown field is recorded as a failure and column 0 is returned, so the test runs on
        // with a valid index.
        for (int c = 0; c < modelo().columnCount(); ++c)
            if (modelo().fieldAt(c).name() == campo)
                return c;
        ADD_FAILURE() << campo;
        return 0;
    }
    // Shows a line break in the title as ~, so that expected titles fit on one line.
    QString titulo(const char *campo)
    {
        return modelo().headerData(columna(campo), Qt::Horizontal).toString().replace(u'\n', u'~');
    }
    void clicTitulo(const char *campo)
    {
        QHeaderView *cabecera = grid()->horizontalHeader();
        const int c = columna(campo);
        // Aims 4 pixels inside the section's left edge at half height, in the coordinates of the
        // header's viewport, so a scrolled header is still hit in the right column.
        QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {},
                          QPoint(cabecera->sectionViewportPosition(c) + 4, cabecera->height() / 2));
    }
    QRect celda(int fila, const char *campo) { return grid()->visualRect(modelo().index(fila, columna(campo))); }
    void clic(int fila, const char *campo, Qt::KeyboardModifiers teclas = {}, Qt::MouseButton boton = Qt::LeftButton)
    {
        QTest::mouseClick(grid()->viewport(), boton, teclas, celda(fila, campo).center());
    }
    // The column of the lines table, top to bottom.
    QByteArrayList columnaTabla(const char *campo)
    {
        // Reads in the table's present order, so the list shows the effect of a sort as well as
        // the values.
        QByteArrayList valores;
        dbase::Table &t = *marco().TablaActual;
        for (int fila = 0; fila < t.recordCount(); ++fila)
            valores << t.atPosition(fila, [&] { return t.fieldByName(campo).asBytes().trimmed(); });
        return valores;
    }

    // Writes a language file with just the given lines in its Otros section and makes it current.
    // Call it before crear(). A second call destroys the previous IniFile, so windows that used it
    // should be gone by then.
    void idioma(const QByteArray &otros)
    {
        const QString ruta = carpeta + QStringLiteral("/Prueba.IDI");
        QFile archivo(ruta);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write("[Otros]\r\n" + otros);
        archivo.close();
        m_idioma = std::make_unique<IniFile>(ruta);
        FicheroIdioma = m_idioma.get();
    }

    // Owns the file that the global FicheroIdioma points at, so it has to outlast the windows that
    // take their titles from it.
    std::unique_ptr<IniFile> m_idioma;
};

// Repeated clicks on one title switch between two orders, and each sort numbers the lines again
// from 1. The core is checked through the ID of each row, because its records do not follow the
// order of the rows.
TEST_F(OrdenGridTest, ThreeClicksOnTheTeacherTitleSortByAbbreviationNumberAndAbbreviationAndRenumber)
{
    tresProfesores();
    AulasAlter = 1;
    crear();
    marco().MostrarPagina(PaginaMarco::TabAsig);
    struct Paso
    {
        const char *titulo;
        QByteArrayList profes;
    };
    const Paso pasos[] = {
        {"Prof.~(abr)", {"ANA", "BEA", "CAR"}},
        {"Prof.~(num)", {"CAR", "BEA", "ANA"}},
        {"Prof.~(abr)", {"ANA", "BEA", "CAR"}},
    };
    for (const Paso &p : pasos) {
        SCOPED_TRACE(p.titulo);
        clicTitulo("PROF");
        EXPECT_EQ(titulo("PROF"), QString::fromLatin1(p.titulo));
        EXPECT_EQ(titulo("AULA0"), QStringLiteral("Aula1")) << "no mark on the other titles";
        EXPECT_EQ(columnaTabla("PROF"), p.profes);
        EXPECT_EQ(columnaTabla("N"), (QByteArrayList{"1", "2", "3"}));
        for (int fila = 0; fila < 3; ++fila) {
            const int id = asig().atPosition(fila, [&] { return asig().fieldByName("ID").asInt(); });
            EXPECT_EQ(QByteArray(Asigs[std::size_t(id)].PROF), p.profes[fila]);
            EXPECT_EQ(ObtenerAuxAsig(id)->Linea, fila + 1) << "the core carries the line's new number";
        }
        // Only the title that the page is sorted by is red.
        EXPECT_EQ(marco().DBGridCalcTitleAttributes("PROF"), QColor(Qt::red));
        EXPECT_EQ(marco().DBGridCalcTitleAttributes("GRUP"), QColor(Qt::black));
    }
    std::vector<Asig> antes(Asigs.begin(), Asigs.begin() + 3);
    clicTitulo("N");
    // A click on N does not become the page's order: PROF stays in CamposOrden, and both the rows
    // and the three core records are left as they were.
    EXPECT_EQ(CamposOrden[std::size_t(OrdenPagina::Asig)], QStringLiteral("PROF"));
    EXPECT_EQ(columnaTabla("PROF"), (QByteArrayList{"ANA", "BEA", "CAR"}));
    EXPECT_EQ(std::memcmp(antes.data(), Asigs.data(), 3 * sizeof(Asig)), 0);
}

// Sorting while a filter hides most rows must not lose the hidden lines. They are counted in the
// core right after the sort and once more after saving and loading.
TEST_F(OrdenGridTest, AFilteredPageSortedAndSavedKeepsEveryLine)
{
    entidad(Profes, NProfes, "P", 1);
    for (const char *g : {"1A", "1B", "1C", "1D", "1E", "1F", "1G", "1H"})
        entidad(Grupos, NGrupos, g, NGrupos + 1);
    materia("MAT");
    materia("LEN");
    for (int i = 0; i < 40; ++i)
        linea(i % 8 == 0 ? "LEN" : "MAT", Grupos[std::size_t(7 - i % 8)].ABREV, "P");
    crear();
    marco().MostrarPagina(PaginaMarco::TabAsig);
    marco().CBAsigFiltro->setEditText(QStringLiteral("LEN"));
    ASSERT_EQ(asig().recordCount(), 5);
    clicTitulo("GRUP");
    EXPECT_EQ(asig().recordCount(), 5);
    EXPECT_EQ(NAsigs, 40) << "the check counts the whole core again";
    const QString ruta = carpeta + QStringLiteral("/filtrado.dat");
    ASSERT_TRUE(SalvarArchivo(ruta));
    // Windows closed and core emptied, so the lines counted below can only have come from the
    // file.
    principal().CerrarVentanas();
    VaciarTablas();
    ASSERT_TRUE(LeerArchivo(ruta));
    EXPECT_EQ(NAsigs, 40);
    // NAsigs alone would not reveal freed records among the 40, so those in use are counted one by
    // one.
    int enUso = 0;
    for (int i = 0; i < NAsigs; ++i)
        enUso += Asigs[std::size_t(i)].ID != Ninguno;
    EXPECT_EQ(enUso, 40);
}

// The same click is answered first with Cancel, which must leave the marks, and then with OK,
// which clears them in the table and in the core. A mark reads T or F in the table and 1 or 0 in a
// record.
TEST_F(OrdenGridTest, TheMarkTitleAsksBeforeClearingEveryMarkAndARightPressSwitchesOne)
{
    tresProfesores();
    for (int i = 0; i < 3; ++i)
        Asigs[std::size_t(i)].MARCA = 1;
    crear();
    marco().MostrarPagina(PaginaMarco::TabAsig);
    mensajes.answer(IDCANCEL);
    clicTitulo("MARCA");
    EXPECT_EQ(columnaTabla("MARCA"), (QByteArrayList{"T", "T", "T"}));
    mensajes.answer(IDOK);
    clicTitulo("MARCA");
    EXPECT_EQ(columnaTabla("MARCA"), (QByteArrayList{"F", "F", "F"}));
    ASSERT_EQ(mensajes.shown().size(), 2u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("DesactivarTodo"));
    EXPECT_EQ(mensajes.shown()[0].caption, fromCp1252(TituloAdvertencia));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Asigs[std::size_t(i)].MARCA, 0);

    // The right press acts on row 1 alone and asks nothing; with the marks just cleared, it turns
    // that one on.
    clic(1, "MARCA", {}, Qt::RightButton);
    EXPECT_EQ(columnaTabla("MARCA"), (QByteArrayList{"F", "T", "F"})) << "one switch per press";
}

TEST_F(OrdenGridTest, ShiftSelectsUpToTheClickedRowAndEntityPagesSelectNothing)
{
    tresProfesores();
    // Three more lines for ANA make six rows, so rows 0 and 5 can stay outside the range, and
    // ANA's own page gets four.
    for (int i = 0; i < 3; ++i)
        linea("MAT", "1A", "ANA");
    crear();
    marco().MostrarPagina(PaginaMarco::TabAsig);
    clic(3, "ASIG", Qt::ControlModifier);
    clic(4, "ASIG", Qt::ControlModifier);
    // Row 4 was selected last, so the range runs from 4 back to 1 and takes in row 2, which was
    // never clicked. Rows 0 and 5 stay out.
    clic(1, "ASIG", Qt::ShiftModifier);
    // A reference to the live list, so the check after the plain click below sees it emptied.
    const SeleccionFilas &s = marco().Seleccion(grid());
    std::vector<int> filas;
    for (int f = 0; f < asig().recordCount(); ++f)
        if (s.contiene(asig().bookmarkAt(f)))
            filas.push_back(f);
    EXPECT_EQ(filas, (std::vector<int>{1, 2, 3, 4})) << "from the last selected row up to the clicked one";
    for (OrdenEdicion o : {OrdenEdicion::Cortar, OrdenEdicion::Copiar, OrdenEdicion::Borrar, OrdenEdicion::EnviaraDepart})
        EXPECT_TRUE(marco().OrdenHabilitada(o));

    // Selected rows in blue, but N and the focused cell as they are.
    grid()->setCurrentIndex(modelo().index(2, columna("GRUP")));
    const auto fondo = [this](int fila, const char *campo) {
        QStyleOptionViewItem opcion;
        // The text starts out green, a colour no check expects, so a black result proves that the
        // function set it.
        opcion.palette.setColor(QPalette::Text, Qt::green);
        marco().DBGridCalcCellColors(*grid(), opcion, modelo().index(fila, columna(campo)));
        return std::pair(opcion.backgroundBrush.color(), opcion.palette.color(QPalette::Text));
    };
    EXPECT_EQ(fondo(3, "GRUP"), std::pair(QColor(0, 0, 255), QColor(Qt::white)));
    // A QBrush that was never set reports black, so this means that no background was painted.
    EXPECT_EQ(fondo(3, "N").first, QColor(Qt::black)) << "an empty brush";
    EXPECT_EQ(fondo(3, "N").second, QColor(Qt::black));
    EXPECT_EQ(fondo(2, "GRUP").second, QColor(Qt::black)) << "the focused cell";
    EXPECT_EQ(fondo(0, "GRUP").second, QColor(Qt::black));

    clic(0, "ASIG");
    EXPECT_TRUE(s.vacia()) << "a plain click";
    EXPECT_FALSE(marco().OrdenHabilitada(OrdenEdicion::Cortar));

    for (PaginaMarco p : {PaginaMarco::TabProfes, PaginaMarco::TabGrupos}) {
        SCOPED_TRACE(int(p));
        marco().MostrarPagina(p);
        datos().TablaProf.last(); // ANA, with four lines
        // With fewer than two rows the Ctrl and Shift clicks would prove nothing.
        ASSERT_GT(modelo().rowCount(), 1);
        clic(0, "ASIG", Qt::ControlModifier);
        clic(1, "ASIG", Qt::ShiftModifier);
        EXPECT_TRUE(marco().Seleccion(grid()).vacia());
        EXPECT_FALSE(marco().OrdenHabilitada(OrdenEdicion::Copiar));
    }
}

// The three lines all use subject 0, so row 0 shows these colours whatever the order of the page.
TEST_F(OrdenGridTest, ASubjectsColoursPaintItsCells)
{
    tresProfesores();
    NomAsgs[0].COLORFONDO = 0x0000FF; // red in 0x00BBGGRR
    NomAsgs[0].COLORFUENT = 0xFF0000; // blue
    crear();
    marco().MostrarPagina(PaginaMarco::TabAsig);
    QStyleOptionViewItem opcion;
    marco().DBGridCalcCellColors(*grid(), opcion, modelo().index(0, columna("ASIG")));
    EXPECT_EQ(opcion.backgroundBrush.color(), QColor(255, 0, 0));
    EXPECT_EQ(opcion.palette.color(QPalette::Text), QColor(0, 0, 255));
}

// Unlike a click on a grid title, this button changes just the order. It reaches the teachers'
// tables of the data window and of the solution window, and neither N nor the solution window's
// current teacher may change.
TEST_F(OrdenGridTest, TheTeachersAbbreviationButtonOrdersEveryTeachersTableAndRenumbersNothing)
{
    tresProfesores();
    crear();
    principal().CrearMarcoSoluc();
    QCoreApplication::processEvents();
    auto *soluc = dynamic_cast<TMarcoSoluc *>(principal().MarcoSolucActual());
    ASSERT_NE(soluc, nullptr);
    marco().MostrarPagina(PaginaMarco::TabProfes);
    // ANA, last by number and first by abbreviation, on both windows.
    datos().TablaProf.last();
    // By number ANA, with N 3, is the last record. The abbreviation order moves her to the front,
    // so staying on her means the record was kept and not the position.
    soluc->TablaProf.setIndexName(QStringLiteral("N"));
    soluc->TablaProf.last();
    const QByteArray enSoluc = soluc->TablaProf.fieldByName("ABREV").asBytes();
    ASSERT_EQ(enSoluc, "ANA");
    TDataMod &d = datos();
    // Opened here so that the button finds this table active along with the others.
    d.TablaProfTemp.open();
    auto *boton = marco().findChild<QPushButton *>(QStringLiteral("BAbrevProf"));
    ASSERT_NE(boton, nullptr);
    boton->click();
    EXPECT_EQ(soluc->TablaProf.fieldByName("ABREV").asBytes(), enSoluc) << "the solution window stays on its teacher";
    for (dbase::Table *t : {&d.TablaProf, &d.TablaProfList, &d.TablaProfTemp, &soluc->TablaProf})
        EXPECT_EQ(t->indexName(), QStringLiteral("ABREV")) << t->tableName().toStdString();
    QByteArrayList ns;
    // Walks the table in its new order: ANA, BEA, CAR still hold 3, 2, 1, where a renumbering
    // would have given 1, 2, 3.
    for (d.TablaProf.first(); !d.TablaProf.eof(); d.TablaProf.next())
        ns << d.TablaProf.fieldByName("N").asBytes().trimmed();
    EXPECT_EQ(ns, (QByteArrayList{"3", "2", "1"})) << "ANA, BEA, CAR keep their numbers";
}

// Covers a title that cannot be sorted by and a row that points at no core record. Neither may
// disturb the records of other lines.
TEST_F(OrdenGridTest, BadInputChangesNothing)
{
    tresProfesores();
    crear();
    marco().MostrarPagina(PaginaMarco::TabAsig);
    // A title without an index of its own.
    const std::vector<Asig> antes(Asigs.begin(), Asigs.begin() + 3);
    const QString tituloAntes = titulo("PROF");
    mensajes.answer(IDOK);
    clicTitulo("NHORAS");
    ASSERT_EQ(mensajes.shown().size(), 1u);
    // The refused click leaves the order at ASIG, which was in force before it.
    EXPECT_EQ(CamposOrden[std::size_t(OrdenPagina::Asig)], QStringLiteral("ASIG"));
    EXPECT_EQ(titulo("PROF"), tituloAntes);
    EXPECT_EQ(std::memcmp(antes.data(), Asigs.data(), 3 * sizeof(Asig)), 0);

    // A row whose ID lies past the lines' limit.
    ++datos().CargandoTablas;
    asig().append();
    // Valid indexes end at MaxAsigs - 1, so this ID is one past the last record.
    asig().fieldByName("ID").setInt(MaxAsigs);
    asig().fieldByName("ASIG").setBytes("MAT");
    asig().post();
    --datos().CargandoTablas;
    const std::vector<Asig> todas(Asigs.begin(), Asigs.end());
    clicTitulo("GRUP");
    EXPECT_EQ(asig().recordCount(), 4);
    // Records 0 to 2 belong to the real lines and are left out of the comparison. From record 3 on
    // nothing may have been written, while the stray row itself stays in the table.
    EXPECT_EQ(std::memcmp(todas.data() + 3, Asigs.data() + 3, (Asigs.size() - 3) * sizeof(Asig)), 0);
}

TEST_F(OrdenGridTest, TitlesComeFromTheLanguageOrItsDefaults)
{
    struct Caso
    {
        const char *archivo;
        const char *prof;
    };
    // A missing entry and an empty one both fall back to the default, while a percent sign from
    // the file is shown as it stands.
    const Caso casos[] = {
        {"SGrupo=Group\r\n", "Prof."},
        {"SProf=\r\n", "Prof."},
        {"SProf=Prof%\r\n", "Prof%"},
        {"SProf=Te~a\r\n", "Te~a"},
    };
    tresProfesores();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.archivo);
        idioma(c.archivo);
        crear();
        marco().MostrarPagina(PaginaMarco::TabAsig);
        EXPECT_EQ(titulo("PROF"), QString::fromLatin1(c.prof));
        principal().CerrarVentanas();
        // Windows closed with a deferred delete normally wait for the event loop. Sending those
        // events now destroys them before idioma() replaces the file they read from.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// No language file is set here, so the titles must be the built-in ones.
TEST_F(OrdenGridTest, WithoutALanguageTheSubjectNamesHaveTheirDefaultTitles)
{
    crear();
    marco().MostrarPagina(PaginaMarco::TabNomAsg);
    QStringList titulos;
    for (const char *campo : {"N", "ABREV", "ABREV8", "NOMBRE", "POND", "ACTIV", "DENIVEL", "DECURSO"})
        titulos << titulo(campo);
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("N\u00BA"), "Abrev", "Abrev.larga", "Nombre", "Pond.", "Activ.",
                                    "de Nivel", "de Curso"}));
}

// With the options off, their columns must stay hidden through page changes and after a row is
// written. With new names barred, neither the Down key on the last row nor the navigators' insert
// buttons may offer a new row.
TEST_F(OrdenGridTest, OptionalColumnsStayHiddenAndFixedNamesOpenNoRow)
{
    materia("MAT");
    entidad(Profes, NProfes, "ANA", 1);
    linea("MAT", "", "ANA");
    UsarConcierto = 0;
    ConexFlex = 0;
    NoNuevosNomasgProfGrupAula = 1;
    crear();
    EXPECT_FALSE(marco().PageControl->PestanaVisible(PaginaMarco::TabConcierto));
    const auto oculta = [this](const char *campo) { return grid()->isColumnHidden(columna(campo)); };
    // The lines page is shown twice, so that coming back to it is tested as well as the first
    // view.
    for (PaginaMarco p : {PaginaMarco::TabAsig, PaginaMarco::TabProfes, PaginaMarco::TabAsig}) {
        marco().MostrarPagina(p);
        EXPECT_TRUE(oculta("CCONCIERTO")) << int(p);
    }
    marco().MostrarPagina(PaginaMarco::TabAsig);
    dbase::TableModel &m = modelo();
    ASSERT_TRUE(m.setData(m.index(0, columna("NALUM")), QStringLiteral("20")));
    for (const char *campo : {"NCONFLEX", "NIVELCON", "CCONCIERTO"})
        EXPECT_TRUE(oculta(campo)) << campo << " after a row is written";

    marco().MostrarPagina(PaginaMarco::TabNomAsg);
    const int filas = modelo().rowCount();
    grid()->setFocus();
    // Down on the last row is where a grid could open a new one, so the row count is compared
    // afterwards.
    grid()->setCurrentIndex(modelo().index(filas - 1, 1));
    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(modelo().rowCount(), filas);
    // isVisibleTo() looks at the hidden state between the button and the window, so the answer
    // does not depend on the window itself being on screen.
    for (const char *nombre : {"wwDBNavigator1Insert", "wwDBNavigator2Insert", "wwDBNavigator3Insert"})
        EXPECT_FALSE(marco().findChild<QWidget *>(QLatin1String(nombre))->isVisibleTo(&marco())) << nombre;
}

} // namespace
