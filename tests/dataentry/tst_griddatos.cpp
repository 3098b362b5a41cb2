// A data grid over its table: the cursor follows the cell, and the keyboard
// opens new rows.

#include "dataentry/CursorDeGrid.h"
#include "dataentry/FilaNuevaDesdeTeclado.h"

#include "platform/dbase/DbaseTestSupport.h"
#include "platform/dbase/TableModel.h"

#include <QTableView>
#include <QTest>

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

} // namespace
