// A data grid over its table: the cursor follows the cell, the keyboard
// opens new rows, and a grid out of view is laid out when it is shown.

#include "dataentry/CursorDeGrid.h"
#include "dataentry/FilaNuevaDesdeTeclado.h"

#include "platform/dbase/DbaseTestSupport.h"
#include "platform/dbase/TableModel.h"
#include "shell/GridDatos.h"

#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <functional>
#include <ostream>

namespace {

class GridDatosTest : public DbaseTest
{
protected:
    void SetUp() override
    {
        create(QStringLiteral("nombres"), {dbase::FieldDef::numeric("N", 4), dbase::FieldDef::text("ABREV", 10)});
        tabla.open();
    }

    // The grid over the table as the data pages show it: N is the table's own.
    QTableView &grid()
    {
        modelo = std::make_unique<dbase::TableModel>(tabla);
        vista = std::make_unique<QTableView>();
        vista->setModel(modelo.get());
        vista->setColumnHidden(0, true);
        new CursorDeGrid(*vista);
        new FilaNuevaDesdeTeclado(*vista);
        vista->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(vista.get()));
        return *vista;
    }

    dbase::Table tabla{QStringLiteral("Escuela"), QStringLiteral("nombres")};
    std::unique_ptr<dbase::TableModel> modelo;
    std::unique_ptr<QTableView> vista;
};

TEST_F(GridDatosTest, LaFlechaAbajoAbreFilaSoloDesdeLaUltima)
{
    struct Caso
    {
        const char *que;
        int desde;                          // the current row before the key
        Qt::KeyboardModifiers modificadores;
        int filas;                          // rows shown after the key
        int filaNueva;                      // the row being inserted, -1 none
        int actual;                         // the current row after the key
    };
    const Caso casos[] = {
        {"from the last row", 1, {}, 3, 2, 2},
        {"from the first row it only moves", 0, {}, 2, -1, 1},
        {"with Ctrl it is the grid's own key", 1, Qt::ControlModifier, 2, -1, 1},
    };
    addRows(tabla, "ABREV", {{"MAT"}, {"LEN"}});
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        tabla.cancel();
        QTableView &g = grid();
        g.setCurrentIndex(modelo->index(c.desde, 1));
        QTest::keyClick(&g, Qt::Key_Down, c.modificadores);
        EXPECT_EQ(modelo->rowCount(), c.filas);
        EXPECT_EQ(modelo->insertRow(), c.filaNueva);
        EXPECT_EQ(g.currentIndex().row(), c.actual);
        EXPECT_EQ(g.currentIndex().column(), 1);
    }
}

TEST_F(GridDatosTest, LoQueSeEscribeEnLaUltimaFilaSeGuardaAntesDeAbrirLaSiguiente)
{
    addRows(tabla, "ABREV", {{"MAT"}});
    QTableView &g = grid();
    g.setCurrentIndex(modelo->index(0, 1));
    QTest::keyClicks(&g, QStringLiteral("L"));
    QWidget *editor = g.indexWidget(g.currentIndex());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("EN"));
    QTest::keyClick(editor, Qt::Key_Down); // the editor leaves the arrow to the grid
    EXPECT_EQ(modelo->insertRow(), 1);
    EXPECT_EQ(g.currentIndex().row(), 1);
    ASSERT_EQ(tabla.recordCount(), 1);
    EXPECT_EQ(modelo->data(modelo->index(0, 1)).toString(), QStringLiteral("LEN"));
}

TEST_F(GridDatosTest, UnaFilaNuevaSinLlenarNoAbreOtra)
{
    addRows(tabla, "ABREV", {{"MAT"}});
    QTableView &g = grid();
    g.setCurrentIndex(modelo->index(0, 1));
    QTest::keyClick(&g, Qt::Key_Down);
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(modelo->rowCount(), 2);
    EXPECT_EQ(tabla.recordCount(), 1);
}

TEST_F(GridDatosTest, EnUnaTablaVaciaLoTecleadoEmpiezaLaPrimeraFila)
{
    QTableView &g = grid();
    g.setFocus();
    QTest::keyClicks(&g, QStringLiteral("M"));
    QWidget *editor = g.indexWidget(g.currentIndex());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(g.currentIndex().column(), 1) << "the first column shown";
    QTest::keyClicks(editor, QStringLiteral("AT"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor hands its text over queued
    ASSERT_EQ(tabla.recordCount(), 1);
    tabla.first();
    EXPECT_EQ(tabla.fieldByName("ABREV").asBytes(), "MAT");
}

TEST_F(GridDatosTest, LaTablaSigueALaCeldaYLaCeldaALaTabla)
{
    addRows(tabla, "ABREV", {{"MAT"}, {"LEN"}, {"HIS"}});
    QTableView &g = grid();
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(modelo->index(2, 1)).center());
    EXPECT_EQ(tabla.position(), 2);
    EXPECT_EQ(tabla.fieldByName("ABREV").asBytes(), "HIS");

    // Rows read again (a post elsewhere): the cell goes back to the table's row.
    tabla.first();
    addRows(tabla, "ABREV", {{"GEO"}});
    EXPECT_EQ(g.currentIndex().row(), tabla.position());
    EXPECT_EQ(g.currentIndex().column(), 1) << "in the column it was in";
}

TEST_F(GridDatosTest, UnaFilaNuevaSinTocarSeDejaAlSalirDeEllaYUnaEscritaSeGuarda)
{
    addRows(tabla, "ABREV", {{"MAT"}});
    QTableView &g = grid();
    g.setCurrentIndex(modelo->index(0, 1));
    QTest::keyClick(&g, Qt::Key_Down);
    ASSERT_EQ(modelo->insertRow(), 1);
    QTest::keyClick(&g, Qt::Key_Up);
    EXPECT_EQ(modelo->rowCount(), 1);
    EXPECT_EQ(tabla.state(), dbase::Table::State::Browse);

    QTest::keyClick(&g, Qt::Key_Down);
    tabla.fieldByName("ABREV").setBytes("LEN");
    QTest::keyClick(&g, Qt::Key_Up);
    EXPECT_EQ(tabla.recordCount(), 2);
    EXPECT_EQ(modelo->rowCount(), 2);
}

// Where a grid's layout puts its titles, row numbers and cells.
struct Medidas
{
    QRect titulos, numeros, celdas;
    int filasOcultas, columnasOcultas; // the scroll bars' ranges
    bool operator==(const Medidas &) const = default;
};

std::ostream &operator<<(std::ostream &os, const QRect &r)
{
    return os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

std::ostream &operator<<(std::ostream &os, const Medidas &m)
{
    return os << "titles " << m.titulos << ", row numbers " << m.numeros << ", cells " << m.celdas
              << ", scroll ranges " << m.filasOcultas << '/' << m.columnasOcultas;
}

Medidas medidas(const QTableView &g)
{
    return {g.horizontalHeader()->geometry(), g.verticalHeader()->geometry(), g.viewport()->geometry(),
            g.verticalScrollBar()->maximum(), g.horizontalScrollBar()->maximum()};
}

// A window whose second page holds a grid with the data pages' headers.
struct VentanaConRejilla
{
    VentanaConRejilla(QTableView *rejilla, dbase::Table &tabla, const QFont &celdas, const QFont &titulos)
        : grid(rejilla), modelo(tabla)
    {
        grid->setVerticalHeader(new CabeceraFilas(grid));
        grid->setHorizontalHeader(new CabeceraDatos(grid));
        grid->setModel(&modelo);
        grid->setFont(celdas);
        grid->horizontalHeader()->setFont(titulos);
        paginas.addTab(new QWidget, QStringLiteral("otra"));
        paginas.addTab(grid, QStringLiteral("rejilla"));
        paginas.setCurrentIndex(1);
        paginas.resize(500, 300);
        paginas.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&paginas));
    }

    QTabWidget paginas;
    QTableView *grid;
    dbase::TableModel modelo;
};

TEST_F(GridDatosTest, UnaRejillaFueraDeVistaSeMideAlMostrarseComoUnaRecienHecha)
{
    create(QStringLiteral("profesores"), {dbase::FieldDef::numeric("N", 4), dbase::FieldDef::text("NOMBRE", 30),
                                          dbase::FieldDef::text("DEPARTAMENTO", 20)});
    {
        dbase::Table profesores(QStringLiteral("Escuela"), QStringLiteral("profesores"));
        profesores.open();
        for (int i = 0; i < 120; ++i)
            addRows(profesores, "NOMBRE", {{"PROFESOR " + QByteArray::number(i)}});
    }
    addRows(tabla, "ABREV", {{"MAT"}, {"LEN"}});
    QFont celdas(QStringLiteral("Liberation Sans"), 9), titulos = celdas;
    VentanaConRejilla ventana(new RejillaDatos, tabla, celdas, titulos);
    // As the window gives its grids a font.
    const auto otraLetra = [&](int puntos) {
        celdas.setPointSize(puntos);
        titulos = celdas;
        ventana.grid->setFont(celdas);
        ventana.grid->horizontalHeader()->setFont(titulos);
    };
    const auto abrir = [&](const char *nombre) {
        tabla.setTableName(QString::fromLatin1(nombre));
        tabla.open();
    };
    const struct
    {
        const char *paso;
        bool fueraDeVista;
        std::function<void()> cambio;
    } pasos[] = {
        {"closed out of view", true, [&] { tabla.close(); }},
        {"opened out of view on other fields and more rows", true, [&] { abrir("profesores"); }},
        {"a larger font out of view", true, [&] { otraLetra(20); }},
        {"rows added out of view", true, [&] { addRows(tabla, "NOMBRE", {{"NUEVO"}}); }},
        {"closed in view", false, [&] { tabla.close(); }},
        {"opened in view on the first fields", false, [&] { abrir("nombres"); }},
        {"a smaller font in view", false, [&] { otraLetra(7); }},
        {"the titles alone in a larger font out of view", true, [&] {
             titulos.setPointSize(16);
             ventana.grid->horizontalHeader()->setFont(titulos);
         }},
        {"closed and opened again out of view", true, [&] {
             tabla.close();
             abrir("profesores");
         }},
    };
    for (const auto &p : pasos) {
        SCOPED_TRACE(p.paso);
        if (p.fueraDeVista)
            ventana.paginas.setCurrentIndex(0);
        p.cambio();
        // Out of view, the window goes on working: Qt's delayed layout of the
        // change runs while the grid is hidden.
        if (p.fueraDeVista)
            QCoreApplication::processEvents();
        ventana.paginas.setCurrentIndex(1);
        // Qt shows or hides the scroll bars through posted events. Its delayed
        // layout runs on a timer, which must not do what the grid owed on
        // being shown, so no timer runs before the grid is measured.
        QCoreApplication::sendPostedEvents();
        const Medidas vistas = medidas(*ventana.grid);
        VentanaConRejilla nueva(new QTableView, tabla, celdas, titulos);
        EXPECT_EQ(vistas, medidas(*nueva.grid));
    }
}

} // namespace
