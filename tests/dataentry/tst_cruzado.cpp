// The cross table of teachers, groups and subject names: its cells, colours
// and edits over the core lines, and the page that shows it.

#include "LineaPrueba.h"
#include "MarcoDatosPrueba.h"

#include "dataentry/CuadroCruzado.h"
#include "dataentry/ModeloCruzado.h"

#include "shell/FormPref.h"
#include "shell/TextosIdioma.h"

#include "core/AsignaClav.h"
#include "core/Estructura.h"
#include "core/Programa.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTableView>

#include <cstring>
#include <functional>
#include <utility>

namespace {

// The colours keep red in the lowest byte, so 0x00FFFF is yellow here and 0x0000FF is red. Gray
// with yellow letters, and black with white ones, are the two pairs expected for the current cell.
constexpr std::uint32_t Gris = 0x808080, Amarillo = 0x00FFFF, Negro = 0, Blanco = 0xFFFFFF;

// Appends a subject at index NNomAsgs with its ID equal to that index, and returns the index.
// There is no bounds check, so callers must stay within MaxNomAsgs subjects. The default colours
// differ from every highlight colour, so a cell that falls back to its subject can be told apart.
int materia(const char *abrev, std::uint32_t fondo = 0x112233, std::uint32_t letra = 0x445566)
{
    NomAsg &m = NomAsgs[std::size_t(NNomAsgs)];
    m.ID = NNomAsgs;
    setField(m.ABREV, abrev);
    m.COLORFONDO = std::int32_t(fondo);
    m.COLORFUENT = std::int32_t(letra);
    return NNomAsgs++;
}

// Appends a teacher, group or room to the table given, together with that table's own count. ID is
// the zero-based index and N the one-based number, so the first record gets ID 0 and N 1. The
// table must have room for one more.
void entidad(std::vector<Entidad> &tabla, int &cuenta, const char *abrev)
{
    Entidad &e = tabla[std::size_t(cuenta)];
    e.ID = cuenta;
    e.N = cuenta + 1;
    setField(e.ABREV, abrev);
    // Fills the whole grid of the record with dots, with no terminating zero, so it must be read
    // by its size.
    std::memset(e.Cuad, '.', sizeof e.Cuad);
    ++cuenta;
}

// Teachers ANA, BEA; groups 1A, 1B; subjects MAT, LEN; lines
// 0 MAT 1A ANA, 1 LEN 1A ANA, 2 MAT 1B BEA, 3 LEN 1B with its teacher to choose.
void escuela()
{
    materia("MAT");
    materia("LEN", 0x0000FF, 0xFFFFFF);
    entidad(Profes, NProfes, "ANA");
    entidad(Profes, NProfes, "BEA");
    entidad(Grupos, NGrupos, "1A");
    entidad(Grupos, NGrupos, "1B");
    entidad(Aulas, NAulas, "A1");
    // The order of these four calls fixes the record numbers 0 to 3, which the tests use directly
    // as line numbers.
    LineaPrueba("MAT", "1A", "ANA");
    LineaPrueba("LEN", "1A", "ANA");
    LineaPrueba("MAT", "1B", "BEA");
    LineaPrueba("LEN", "1B", "*");
}

// The lists of the cross table: the core records in use, in index order.
void listas(CuadroCruzado &cuadro)
{
    // Generic over the table, because subjects and entities are different record types. Freed
    // records are skipped, so a row number is a position in this list and not a record index: with
    // group 0 freed, group 1 would be row 1.
    const auto de = [](const auto &tabla, int n) {
        std::vector<CuadroCruzado::Entrada> entradas;
        for (int i = 0; i < n; ++i)
            if (tabla[std::size_t(i)].ID != Ninguno)
                entradas.push_back({tabla[std::size_t(i)].ID, fieldText(tabla[std::size_t(i)].ABREV)});
        return entradas;
    };
    // The letters name the kinds: P for teachers, G for groups and A for subjects. Whichever of
    // the three is neither rows nor columns supplies the text of the cells.
    cuadro.PonerLista('P', de(Profes, NProfes));
    cuadro.PonerLista('G', de(Grupos, NGrupos));
    cuadro.PonerLista('A', de(NomAsgs, NNomAsgs));
}

// The table laid out for rows x columns over the core, keys resolved.
void montar(CuadroCruzado &cuadro, char filas, char columnas)
{
    // Runs before the matrix is filled, because the lines made by the tests name their teacher,
    // group and subject by text.
    AsignaClav();
    listas(cuadro);
    cuadro.TiposIniciales();
    // Through a column kind that lets the rows change, as the buttons would.
    cuadro.PonerColumnas(filas == 'A' || columnas == 'G' ? 'G' : 'A');
    // Rows and columns may not be of the same kind, so the rows can change only while the columns
    // hold another one. For G by A the columns go to A first, which frees G for the rows; for A by
    // G they go to G first.
    cuadro.PonerFilas(filas);
    cuadro.PonerColumnas(columnas);
    // Comes last, because the cells depend on both the lists and the two kinds chosen above.
    cuadro.LlenarMatrizPGA();
}

// Takes a byte copy of each line record in use, with the count as a last element. Two snapshots
// are equal only if no byte of any line changed and no line was added, so tests can show that an
// operation wrote nothing.
std::vector<QByteArray> nucleo()
{
    std::vector<QByteArray> lineas;
    for (int i = 0; i < NAsigs; ++i)
        lineas.emplace_back(reinterpret_cast<const char *>(&Asigs[std::size_t(i)]), int(sizeof(Asig)));
    lineas.push_back(QByteArray::number(NAsigs));
    return lineas;
}

// Fixture for the table without its page. The core tables are globals, reserved before and
// released after each test, while the table object is a member and so starts new each time.
class CuadroTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ReservarTablas());
        // The helpers append at the current counts, so the fixed record numbers in the tests hold
        // only if the tables start empty.
        VaciarTablas();
    }
    void TearDown() override { LiberarTablas(); }

    CuadroCruzado cuadro;
};

TEST_F(CuadroTest, EachCellShowsTheHighestLineOfItsPairByTheThirdKind)
{
    escuela();
    struct Caso
    {
        char filas, columnas;
        int fila, columna;
        int linea;
        const char *texto;
    };
    const Caso casos[] = {
        {'P', 'G', 1, 1, 1, "LEN"},     {'P', 'G', 2, 2, 2, "MAT"},     {'P', 'G', 2, 1, Ninguno, ""},
        {'G', 'A', 1, 1, 0, "ANA"},     {'G', 'A', 2, 2, 3, ""},        {'A', 'P', 2, 1, 1, "1A"},
        {'P', 'A', 2, 2, Ninguno, ""},  {'P', 'G', 3, 1, Ninguno, ""},  {'P', 'G', 1, 3, Ninguno, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((std::string{c.filas, c.columnas, ' '} + std::to_string(c.fila) + "," + std::to_string(c.columna)));
        montar(cuadro, c.filas, c.columnas);
        ModeloCruzado modelo(cuadro, nullptr);
        // Checks the model's own consistency as it is used; in Fatal mode a violation ends the
        // program instead of being counted as a failed expectation.
        QAbstractItemModelTester probador(&modelo, QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(cuadro.AsigEnCeldaPGA(c.fila, c.columna), c.linea);
        EXPECT_EQ(cuadro.Texto(c.fila, c.columna), QLatin1String(c.texto));
        // Cells outside the table have no model index, so for those only the table itself is
        // asked.
        if (c.fila <= modelo.rowCount() && c.columna <= modelo.columnCount()) {
            // The table counts rows and columns from 1 and the model from 0, hence the
            // subtraction.
            EXPECT_EQ(modelo.index(c.fila - 1, c.columna - 1).data().toString(), QLatin1String(c.texto));
        }
    }
    montar(cuadro, 'P', 'G');
    ModeloCruzado modelo(cuadro, nullptr);
    EXPECT_EQ(modelo.headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("BEA"));
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("1B"));
}

// A table with columns but no rows. The line names a teacher who is not in the core, so it has no
// cell, and row 0 stands for having no current row.
TEST_F(CuadroTest, WithoutTeachersTheRowsOfTeachersAreNone)
{
    entidad(Grupos, NGrupos, "1A");
    materia("MAT");
    LineaPrueba("MAT", "1A", "ANA");
    montar(cuadro, 'P', 'G');
    ModeloCruzado modelo(cuadro, nullptr);
    QAbstractItemModelTester probador(&modelo, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(modelo.rowCount(), 0);
    EXPECT_EQ(modelo.columnCount(), 1);
    EXPECT_EQ(cuadro.FilaPGA, 0);
    EXPECT_EQ(cuadro.AsigEnCeldaPGA(1, 1), Ninguno);
    // A write aimed at a table without rows must leave no trace, so the same read is repeated
    // after it.
    cuadro.PonerAsigEnCeldaPGA(0, 1, 1);
    EXPECT_EQ(cuadro.AsigEnCeldaPGA(1, 1), Ninguno);
}

TEST_F(CuadroTest, TheCurrentCellIsGrayWhenItHoldsMoreLinesThanItShows)
{
    escuela();
    montar(cuadro, 'P', 'G');
    // Packs both colours in a pair, so that one comparison covers background and letters.
    const auto colores = [this](int f, int c) {
        const CuadroCruzado::Colores k = cuadro.ColoresCelda(f, c);
        return std::pair(k.fondo, k.letra);
    };
    cuadro.FilaPGA = cuadro.ColumnaPGA = 2;
    // The colours of the current cell depend on how many lines it holds, so the count is taken
    // again each time the current row or column is set by hand.
    cuadro.ContarCeldaActual();
    EXPECT_EQ(colores(2, 2), std::pair(Negro, Blanco)) << "one line, shown: the selected line";
    cuadro.FilaPGA = cuadro.ColumnaPGA = 1;
    cuadro.ContarCeldaActual();
    EXPECT_EQ(colores(1, 1), std::pair(Gris, Amarillo));
    EXPECT_EQ(colores(2, 2), std::pair(0x112233u, 0x445566u)) << "another cell keeps its subject's colours";

    // "Otra Asig." alternates between the two lines of the cell.
    for (int linea : {0, 1, 0}) {
        cuadro.OtraAsigEnCeldaPGA(1, 1);
        EXPECT_EQ(cuadro.AsigEnCeldaPGA(1, 1), linea);
    }
    // With one line it alternates between the line and an empty cell, gray.
    cuadro.FilaPGA = cuadro.ColumnaPGA = 2;
    cuadro.ContarCeldaActual();
    cuadro.OtraAsigEnCeldaPGA(2, 2);
    EXPECT_EQ(cuadro.AsigEnCeldaPGA(2, 2), Ninguno);
    // The cell still holds one line but now shows none, so the same rule gives gray.
    EXPECT_EQ(colores(2, 2), std::pair(Gris, Amarillo));
    cuadro.OtraAsigEnCeldaPGA(2, 2);
    EXPECT_EQ(cuadro.AsigEnCeldaPGA(2, 2), 2);
}

// Five teachers with one line each, all of 1A, so that each row shows a different connection while
// the line of row 1 is the selected one.
TEST_F(CuadroTest, TheSelectedLinesConnectionLightsUpAndOthersTakeTheirColours)
{
    for (const char *p : {"P0", "P1", "P2", "P3", "P4"})
        entidad(Profes, NProfes, p);
    entidad(Grupos, NGrupos, "1A");
    materia("MAT", 0x0000FF, 0x00FF00);
    // A connection's colours are found by its number, so record 5 gives the colours for the line
    // whose NCON is 5.
    Conexiones[5].COLORFONDO = 0x00AA00;
    Conexiones[5].COLORFUENT = 0x0000AA;
    // Row 2 shares connection 7 with the selected line and lights up with it. Row 3 takes the
    // colours of connection 5. Both 0 and Ninguno mean no connection, so rows 4 and 5 keep the
    // colours of their subject.
    const std::int16_t conexiones[] = {7, 7, 5, 0, std::int16_t(Ninguno)};
    for (int i = 0; i < 5; ++i)
        LineaPrueba("MAT", "1A", fieldBytes(Profes[std::size_t(i)].ABREV).constData()).NCON = conexiones[i];
    montar(cuadro, 'P', 'G');
    cuadro.FilaPGA = 1;
    cuadro.ColumnaPGA = 1;
    cuadro.ContarCeldaActual();
    const std::pair<std::uint32_t, std::uint32_t> esperados[] = {
        {Negro, Blanco}, {Negro, Blanco}, {0x00AA00, 0x0000AA}, {0x0000FF, 0x00FF00}, {0x0000FF, 0x00FF00}};
    for (int f = 1; f <= 5; ++f) {
        SCOPED_TRACE(f);
        const CuadroCruzado::Colores k = cuadro.ColoresCelda(f, 1);
        EXPECT_EQ(std::pair(k.fondo, k.letra), esperados[f - 1]);
    }
}

// The largest table of subjects, by 120 groups: 480,000 cells, more than a 16-bit cell number
// could count. The only line is put in the last row and column, where an overflow or a short
// matrix would lose it.
TEST_F(CuadroTest, EveryOfFourThousandSubjectsHasItsRow)
{
    for (int g = 0; g < 120; ++g)
        entidad(Grupos, NGrupos, ("G" + std::to_string(g)).c_str());
    for (int m = 0; m < MaxNomAsgs; ++m)
        materia(("S" + std::to_string(m)).c_str());
    LineaPrueba("S3999", "G119", "*");
    montar(cuadro, 'A', 'G');
    ModeloCruzado modelo(cuadro, nullptr);
    QAbstractItemModelTester probador(&modelo, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(modelo.rowCount(), MaxNomAsgs);
    ASSERT_EQ(modelo.columnCount(), 120);
    EXPECT_EQ(cuadro.AsigEnCeldaPGA(MaxNomAsgs, 120), 0);
    EXPECT_EQ(modelo.headerData(MaxNomAsgs - 1, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("S3999"));
    // One step past either edge must read as empty, not as a neighbouring cell.
    EXPECT_EQ(cuadro.AsigEnCeldaPGA(MaxNomAsgs + 1, 120), Ninguno);
    EXPECT_EQ(cuadro.AsigEnCeldaPGA(MaxNomAsgs, 121), Ninguno);
}

// Each case prepares the core, takes a snapshot, adjusts it to the change allowed, performs the
// write and compares. The cases share one core and run in order, so later ones start from what
// earlier ones left.
TEST_F(CuadroTest, BadInputWritesNothingBeyondItsRule)
{
    escuela();
    montar(cuadro, 'P', 'G');
    struct Caso
    {
        const char *nombre;
        std::function<void()> preparar;
        std::function<int()> escribir;
        std::function<void(std::vector<QByteArray> &)> esperado;
    };
    const PanelLinea comoLaLinea{{}, {}, QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("111")};
    // Returns the write as a function to be called later, once the case has been prepared. The
    // panel is captured by value, so each case keeps its own.
    const auto enCelda = [this](int f, int c, PanelLinea panel) {
        return [this, f, c, panel] { return cuadro.EscribirCelda(f, c, panel); };
    };
    const auto sin = [](std::vector<QByteArray> &) {};
    PanelLinea sesiones = comoLaLinea;
    sesiones.sesi = QStringLiteral("abc");
    PanelLinea conexion = comoLaLinea;
    conexion.ncon = QStringLiteral("x");
    const Caso casos[] = {
        {"unknown subject on an empty cell", [this] { cuadro.PonerTercero("ZZZ"); }, enCelda(2, 1, comoLaLinea), sin},
        {"sessions the mask refuses", [] {}, enCelda(2, 2, sesiones), sin},
        {"connection that is no number",
         [] { Asigs[2].NCON = 7; },
         enCelda(2, 2, conexion),
         [](std::vector<QByteArray> &lineas) {
             // The record is copied out of the byte array, changed and copied back, since the
             // bytes may not be aligned for an Asig. Only NCON changes: text that is no number
             // clears the old 7.
             Asig a;
             std::memcpy(&a, lineas[2].constData(), sizeof a);
             a.NCON = std::int16_t(Ninguno);
             lineas[2] = QByteArray(reinterpret_cast<const char *>(&a), sizeof a);
         }},
        {"every line record in use",
         [] {
             // Fills the remaining records with lines of ANA and 1A, so that the cell of BEA and
             // 1A stays empty while no record is left for it.
             for (int i = NAsigs; i < MaxAsigs; ++i)
                 LineaPrueba("MAT", "1A", "ANA");
         },
         [this, &comoLaLinea] {
             cuadro.PonerTercero("MAT");
             return cuadro.EscribirCelda(2, 1, comoLaLinea);
         },
         sin},
        {"a line of a freed group",
         [this] {
             // Stays last, because it frees group 1B and lays the table out as groups by teachers,
             // which the cell numbers of the other cases do not expect.
             Grupos[1].ID = Ninguno;
             montar(cuadro, 'G', 'P');
         },
         // Its group's row is gone: BEA's line of 1B has no cell in 1A's row.
         [this] {
             cuadro.OtraAsigEnCeldaPGA(1, 2);
             return cuadro.AsigEnCeldaPGA(1, 2);
         },
         sin},
    };
    // A write returns the line of the cell even if a field was refused, hence the two 2s; Ninguno
    // means that no line was made, and -1 that no record was free.
    const int resultados[] = {Ninguno, 2, 2, -1, Ninguno};
    for (std::size_t k = 0; k < std::size(casos); ++k) {
        const Caso &c = casos[k];
        SCOPED_TRACE(c.nombre);
        c.preparar();
        // Taken after the preparation, so changes made by the preparation itself do not count as
        // writes.
        std::vector<QByteArray> esperado = nucleo();
        c.esperado(esperado);
        EXPECT_EQ(c.escribir(), resultados[k]);
        EXPECT_EQ(nucleo(), esperado);
    }
}

// The page on the data-entry window.
class PaginaPGATest : public MarcoDatosTest
{
protected:
    // Opens the window with this page in view. The core has to be filled before the call, because
    // the page takes its rows, columns and cells from it.
    TMarcoDatos &pagina()
    {
        VistaPrGrAs = 1;
        TMarcoDatos &m = crear();
        m.MostrarPagina(PaginaMarco::TabPGA);
        QCoreApplication::processEvents();
        // The first release after the page shows only ends the skipped click.
        m.OvcTablePGAMouseUp({});
        return m;
    }
    // Turns a one-based cell into the middle of its rectangle. The point is in viewport
    // coordinates, so mouse events must be sent to the viewport and not to the table.
    static QPoint centro(TMarcoDatos &m, int fila, int columna)
    {
        return m.OvcTablePGA->visualRect(m.OvcTablePGA->model()->index(fila - 1, columna - 1)).center();
    }
    static void clic(TMarcoDatos &m, int fila, int columna)
    {
        QTest::mouseClick(m.OvcTablePGA->viewport(), Qt::LeftButton, {}, centro(m, fila, columna));
    }
    // Reads the text through the view's model, so a test sees what the page displays and not just
    // what the table holds.
    static QString texto(TMarcoDatos &m, int fila, int columna)
    {
        return m.OvcTablePGA->model()->index(fila - 1, columna - 1).data().toString();
    }
};

// Most schools never show the page, so it is built when first shown, in the
// language the rest of the window was translated into.
TEST_F(PaginaPGATest, ThePageIsBuiltWhenFirstShownInTheWindowsLanguage)
{
    // The language file is looked up under the program folder, so the global is pointed at the
    // test's own folder. The guard puts it back even when an ASSERT leaves the test early.
    const QString programa = std::exchange(CarpetaPrograma, carpeta);
    const auto restaurar = qScopeGuard([&programa] { CarpetaPrograma = programa; });
    QFile idioma(RutaArchivoIdioma());
    ASSERT_TRUE(idioma.open(QIODevice::WriteOnly));
    idioma.write("[Datos]\r\nTabAsig=Lines\r\nBOtraAsig=&Another\r\nMCortar0=Cu&t\r\n");
    idioma.close();
    VistaPrGrAs = 1;
    TMarcoDatos &m = crear();
    // The file has been read by now, although the page it also translates does not exist yet.
    ASSERT_EQ(m.PageControl->tabText(int(PaginaMarco::TabAsig)), QStringLiteral("Lines"));
    EXPECT_EQ(m.findChild<QWidget *>(QStringLiteral("Panel5")), nullptr);
    EXPECT_EQ(m.OvcTablePGA, nullptr);

    m.MostrarPagina(PaginaMarco::TabPGA);
    ASSERT_NE(m.OvcTablePGA, nullptr);
    EXPECT_TRUE(m.OvcTablePGA->isVisible());
    auto *otra = m.findChild<QPushButton *>(QStringLiteral("BOtraAsig"));
    ASSERT_NE(otra, nullptr);
    EXPECT_EQ(otra->text(), QStringLiteral("&Another"));
    auto *cortar = m.findChild<QAction *>(QStringLiteral("MCortar0"));
    ASSERT_NE(cortar, nullptr);
    EXPECT_EQ(cortar->text(), QStringLiteral("Cu&t"));
}

TEST_F(PaginaPGATest, ChoosingASubjectOnAnEmptyCellMakesALineInTheLowestFreeRecord)
{
    escuela();
    // Leaves a hole at record 1 while 0, 2 and 3 stay in use, so the lowest free record is 1 and
    // not the next one at the end, 4.
    Asigs[1] = AsigVacia();
    TMarcoDatos &m = pagina();
    clic(m, 2, 1);
    ASSERT_EQ(m.PGA.FilaPGA, 2);
    EXPECT_EQ(m.wwDBLookupComboDlgProf2->text(), QStringLiteral("BEA"));
    EXPECT_EQ(m.wwDBLookupComboDlgGrup2->text(), QStringLiteral("1A"));
    // The cell itself decides the teacher and the group, so only the remaining kind can be chosen.
    EXPECT_FALSE(m.wwDBLookupComboDlgProf2->isEnabled());
    EXPECT_TRUE(m.wwDBLookupComboDlgAsig2->isEnabled());

    // A number field left first creates nothing.
    m.EdNCon->setText(QStringLiteral("4"));
    m.EditValoresPGAExit(true);
    EXPECT_EQ(Asigs[1].ID, Ninguno);

    m.wwDBLookupComboDlgAsig2->setText(QStringLiteral("LEN"));
    m.wwDBLookupComboDlgPGAExit(true);
    const Asig &nueva = Asigs[1];
    EXPECT_EQ(nueva.ID, 1);
    EXPECT_EQ(fieldBytes(nueva.PROF), "BEA");
    EXPECT_EQ(fieldBytes(nueva.GRUP), "1A");
    EXPECT_EQ(fieldBytes(nueva.ASIG), "LEN");
    EXPECT_EQ(nueva.NCON, 4) << "the panel is written into the new line";
    EXPECT_EQ(m.PGA.AsigEnCeldaPGA(2, 1), 1);
    EXPECT_EQ(texto(m, 2, 1), QStringLiteral("LEN"));
    EXPECT_TRUE(m.OrdenHabilitada(OrdenEdicion::Cortar));
}

TEST_F(PaginaPGATest, ThePanelBoundsTypingButShowsLongTextsWhole)
{
    escuela();
    // Subject and line are renamed together, because the line refers to its subject by this text.
    setField(NomAsgs[1].ABREV, "LENGUAJE10");
    setField(Asigs[1].ASIG, "LENGUAJE10");
    TMarcoDatos &m = pagina();
    clic(m, 1, 1);
    EXPECT_EQ(m.wwDBLookupComboDlgAsig2->text(), QStringLiteral("LENGUAJE10"));
    struct Caso
    {
        QLineEdit *campo;
        const char *tecleado;
        QString queda;
    };
    // The subject takes 4 characters and the sessions 14, the connection three digits and the
    // building one character. In the sessions a double quote turns into the half sign and the x is
    // dropped.
    const Caso casos[] = {
        {m.wwDBLookupComboDlgAsig2, "ABCDEF", QStringLiteral("ABCD")},
        {m.EdSesion, "1111111111111111", QStringLiteral("11111111111111")},
        {m.EdSesion, "2\"x.", QStringLiteral("2\u00BD.")},
        {m.EdNCon, "12a34", QStringLiteral("123")},
        {m.EdEdificio, "AB", QStringLiteral("A")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tecleado);
        c.campo->clear();
        QTest::keyClicks(c.campo, QLatin1String(c.tecleado));
        EXPECT_EQ(c.campo->text(), c.queda);
    }
}

TEST_F(PaginaPGATest, NewAndOtherStepThroughTheLinesOfACell)
{
    escuela();
    TMarcoDatos &m = pagina();
    clic(m, 2, 2);
    auto *nueva = m.findChild<QPushButton *>(QStringLiteral("BNuevaAsig"));
    auto *otra = m.findChild<QPushButton *>(QStringLiteral("BOtraAsig"));
    // New only empties what the cell shows; the line stays in its record, which is why Other can
    // bring it back.
    nueva->click();
    EXPECT_EQ(m.PGA.AsigEnCeldaPGA(2, 2), Ninguno);
    EXPECT_TRUE(m.wwDBLookupComboDlgAsig2->text().isEmpty());
    EXPECT_TRUE(m.EdSesion->text().isEmpty());
    EXPECT_EQ(Asigs[2].ID, 2) << "the line stays in the core";
    otra->click();
    EXPECT_EQ(m.PGA.AsigEnCeldaPGA(2, 2), 2);
    EXPECT_EQ(m.wwDBLookupComboDlgAsig2->text(), QStringLiteral("MAT"));
    EXPECT_EQ(m.EdSesion->text(), QStringLiteral("111"));
}

TEST_F(PaginaPGATest, DraggingALineMovesItAndShowsTheNextOneAtTheOrigin)
{
    escuela();
    TMarcoDatos &m = pagina();
    // A drag is a press on one cell and a release on another; no move event in between is needed.
    const auto arrastrar = [&m](int f0, int c0, int f1, int c1) {
        QTest::mousePress(m.OvcTablePGA->viewport(), Qt::LeftButton, {}, centro(m, f0, c0));
        QTest::mouseRelease(m.OvcTablePGA->viewport(), Qt::LeftButton, {}, centro(m, f1, c1));
    };
    arrastrar(1, 1, 2, 1);
    // The record of the moved line is read from the target cell, so the test does not depend on
    // which record the move uses.
    const int movida = m.PGA.AsigEnCeldaPGA(2, 1);
    ASSERT_NE(movida, Ninguno);
    EXPECT_EQ(fieldBytes(Asigs[std::size_t(movida)].PROF), "BEA");
    EXPECT_EQ(fieldBytes(Asigs[std::size_t(movida)].GRUP), "1A");
    EXPECT_EQ(fieldBytes(Asigs[std::size_t(movida)].ASIG), "LEN");
    EXPECT_EQ(m.PGA.AsigEnCeldaPGA(1, 1), 0) << "the other line of the origin";
    EXPECT_EQ(texto(m, 1, 1), QStringLiteral("MAT"));
    EXPECT_EQ(m.PGA.FilaPGA, 2);
    EXPECT_EQ(ArchivoModificado, 1);

    // On its own cell, or off the cells: only the current cell changes.
    const std::vector<QByteArray> antes = nucleo();
    arrastrar(2, 2, 2, 2);
    // The release falls near the lower right corner of the viewport, past the 2 by 2 cells, so
    // there is no target.
    QTest::mousePress(m.OvcTablePGA->viewport(), Qt::LeftButton, {}, centro(m, 1, 1));
    QTest::mouseRelease(m.OvcTablePGA->viewport(), Qt::LeftButton, {}, QPoint(m.OvcTablePGA->viewport()->width() - 2, 
                                                                               m.OvcTablePGA->viewport()->height() - 2));
    EXPECT_EQ(nucleo(), antes);
    EXPECT_EQ(m.PGA.AsigEnCeldaPGA(1, 1), 0);
}

TEST_F(PaginaPGATest, KindsNeverRepeatAndTheFirstClickAfterTypingIsSkipped)
{
    escuela();
    TMarcoDatos &m = pagina();
    m.findChild<QPushButton *>(QStringLiteral("BGrupFilas"))->click();
    // The columns already show groups, so the request is refused, and the button of the old kind
    // must be checked again.
    EXPECT_EQ(m.PGA.FilasPGA(), 'P');
    EXPECT_TRUE(m.findChild<QPushButton *>(QStringLiteral("BProfFilas"))->isChecked());
    EXPECT_EQ(m.OvcTablePGA->model()->rowCount(), 2);

    // Stands for the focus entering a panel field, after which the next click on the table is
    // swallowed.
    m.EditValoresPGAEnter(m.EdNHoras);
    clic(m, 2, 2);
    EXPECT_EQ(m.PGA.FilaPGA, 1) << "the click that leaves a panel field selects nothing";
    clic(m, 2, 2);
    EXPECT_EQ(m.PGA.FilaPGA, 2);

    // The keyboard does not move the current cell.
    m.OvcTablePGA->setFocus();
    QTest::keyClick(m.OvcTablePGA, Qt::Key_Up);
    EXPECT_EQ(m.OvcTablePGA->currentIndex().row(), 1);

    m.findChild<QPushButton *>(QStringLiteral("BAsigColum"))->click();
    EXPECT_EQ(m.PGA.ColumnasPGA(), 'A');
    // Leaving the page and coming back restores teachers by groups, whatever kinds were chosen
    // before.
    m.MostrarPagina(PaginaMarco::TabAsig);
    m.MostrarPagina(PaginaMarco::TabPGA);
    EXPECT_EQ(m.PGA.FilasPGA(), 'P');
    EXPECT_EQ(m.PGA.ColumnasPGA(), 'G');
}

TEST_F(PaginaPGATest, CutAndPasteCarryALineToAnotherCellThroughTheClipboard)
{
    escuela();
    TMarcoDatos &m = pagina();
    clic(m, 1, 1);
    // The main window's Ctrl+X is the table's cut here.
    QAction *cortar = principal().findChild<QMenuBar *>(QStringLiteral("MenuDatos"))->findChild<QAction *>(QStringLiteral("MCortar"));
    ASSERT_NE(cortar, nullptr);
    ASSERT_TRUE(cortar->isEnabled());
    cortar->trigger();
    EXPECT_EQ(Asigs[1].ID, Ninguno);
    EXPECT_EQ(m.PGA.AsigEnCeldaPGA(1, 1), 0) << "the cell's next line";
    clic(m, 2, 1);
    m.PopupMenu2->findChild<QAction *>(QStringLiteral("MPegar0"))->trigger();
    // The cut freed record 1, which makes it the lowest free one again. The pasted line keeps its
    // subject and takes teacher and group from the cell.
    const Asig &pegada = Asigs[1];
    EXPECT_EQ(pegada.ID, 1);
    EXPECT_EQ(fieldBytes(pegada.PROF), "BEA");
    EXPECT_EQ(fieldBytes(pegada.GRUP), "1A");
    EXPECT_EQ(fieldBytes(pegada.ASIG), "LEN");
    EXPECT_EQ(texto(m, 2, 1), QStringLiteral("LEN"));

    // A cut on an empty cell empties the clipboard: a paste adds nothing.
    m.findChild<QPushButton *>(QStringLiteral("BNuevaAsig"))->click();
    m.PopupMenu2->findChild<QAction *>(QStringLiteral("MCortar0"))->trigger();
    const int lineas = NAsigs;
    clic(m, 1, 2);
    ArchivoModificado = 0;
    m.PopupMenu2->findChild<QAction *>(QStringLiteral("MPegar0"))->trigger();
    EXPECT_EQ(NAsigs, lineas);
    // Records 0 to 3 are in use, so an added line would have gone to 4. The document is still
    // marked as changed.
    EXPECT_EQ(Asigs[4].ID, Ninguno);
    EXPECT_EQ(ArchivoModificado, 1);
}

TEST_F(PaginaPGATest, DeleteFreesTheShownLineAndEmptiesTheClipboard)
{
    escuela();
    TMarcoDatos &m = pagina();
    clic(m, 1, 1);
    QAction *copiar = m.PopupMenu2->findChild<QAction *>(QStringLiteral("MCopiar0"));
    QAction *borrar = m.PopupMenu2->findChild<QAction *>(QStringLiteral("MBorrar0"));
    copiar->trigger();
    ASSERT_TRUE(m.PGA.HayCopia());
    ArchivoModificado = 0;
    borrar->trigger();
    EXPECT_EQ(Asigs[1].ID, Ninguno);
    EXPECT_EQ(Asigs[1].NomAsgActiv, Ninguno);
    EXPECT_EQ(Asigs[0].ID, 0);
    EXPECT_EQ(m.PGA.AsigEnCeldaPGA(1, 1), Ninguno) << "the cell stays empty";
    EXPECT_FALSE(m.PGA.HayCopia());
    EXPECT_EQ(ArchivoModificado, 1);

    m.PGA.OtraAsigEnCeldaPGA(1, 1);
    copiar->trigger();
    ASSERT_TRUE(m.PGA.HayCopia());
    clic(m, 2, 1);
    ArchivoModificado = 0;
    const std::vector<QByteArray> antes = nucleo();
    borrar->trigger();
    EXPECT_EQ(nucleo(), antes);
    EXPECT_FALSE(m.PGA.HayCopia());
    EXPECT_EQ(ArchivoModificado, 1);
}

TEST_F(PaginaPGATest, ThePreferenceToolShowsTheLineOfTheCurrentCell)
{
    escuela();
    setField(Asigs[2].AULA[0], "A1");
    TMarcoDatos &m = pagina();
    // The tool docks when the user turns to the page.
    m.MostrarPagina(PaginaMarco::TabAsig);
    QTabBar *barra = m.PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(int(PaginaMarco::TabPGA)).center());
    m.OvcTablePGAMouseUp({});
    auto *pref = qobject_cast<TFormPref *>(FormPref.data());
    ASSERT_NE(pref, nullptr);
    ASSERT_TRUE(pref->isVisible());
    clic(m, 2, 2);
    const auto abrev = [pref](PropietarioPref p) { return QByteArray(pref->estado().Abrev[p]); };
    EXPECT_EQ(pref->estado().AsigMostrada, 2);
    EXPECT_EQ(abrev(PrefGrup), "1B");
    EXPECT_EQ(abrev(PrefProf), "BEA");
    EXPECT_EQ(abrev(PrefAula), "A1");
    // No line of BEA is in 1A, so the tool must drop the previous line and its abbreviations.
    clic(m, 2, 1);
    EXPECT_EQ(pref->estado().AsigMostrada, -1);
    EXPECT_EQ(abrev(PrefGrup), "");
}

TEST_F(PaginaPGATest, WithEveryLineRecordInUseThePanelSaysSoAndMakesNothing)
{
    escuela();
    // The added lines all fall in the cell of ANA and 1A, so the cell clicked below stays empty.
    while (NAsigs < MaxAsigs)
        LineaPrueba("MAT", "1A", "ANA");
    TMarcoDatos &m = pagina();
    clic(m, 2, 1);
    const std::vector<QByteArray> antes = nucleo();
    // The answer is queued before the panel is left, because the message appears during that call.
    mensajes.answer(IDOK);
    m.wwDBLookupComboDlgAsig2->setText(QStringLiteral("LEN"));
    m.wwDBLookupComboDlgPGAExit(true);
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("No hay registros libres para 1 filas. No se ha a\u00F1adido ninguna."));
    EXPECT_EQ(nucleo(), antes);
    EXPECT_EQ(m.PGA.AsigEnCeldaPGA(2, 1), Ninguno);
}

} // namespace
