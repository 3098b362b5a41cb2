/*
 * Keeps a grid's current cell and the record position of its dbase table in step, in both
 * directions. When the current cell moves, celdaCambiada runs the leaving reaction if the row
 * changes, positions the table, and then runs the page's own reaction. A model reset goes the
 * other way and puts the cell back on the table's row, in the column remembered in m_columna. The
 * flag m_posicionando marks cells placed by code, so that those do not move the table.
 */
#include "dataentry/CursorDeGrid.h"

#include "database/Protegido.h"

#include "platform/dbase/Table.h"
#include "platform/dbase/TableModel.h"

#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableView>

CursorDeGrid::CursorDeGrid(QTableView &grid) : QObject(&grid), m_grid(grid)
{
    // The grid must have its model by now: setting another later brings a new selection model,
    // which nothing here listens to.
    connect(grid.model(), &QAbstractItemModel::modelReset, this, &CursorDeGrid::volverAFilaDeTabla);
    connect(grid.selectionModel(), &QItemSelectionModel::currentChanged, this, &CursorDeGrid::celdaCambiada);
}

void CursorDeGrid::alCambiarCelda(std::function<void()> reaccion)
{
    m_reaccion = std::move(reaccion);
}

void CursorDeGrid::alDejarFila(std::function<void()> reaccion)
{
    m_alDejarFila = std::move(reaccion);
}

void CursorDeGrid::dejarFila()
{
    if (m_alDejarFila)
        m_alDejarFila();
}

void CursorDeGrid::celdaCambiada(const QModelIndex &actual)
{
    auto *modelo = qobject_cast<dbase::TableModel *>(m_grid.model());
    if (!modelo || !actual.isValid() || m_posicionando)
        return;
    m_columna = actual.column();
    dbase::Table &tabla = modelo->table();
    const int fila = modelo->insertRow() >= 0 ? modelo->insertRow() : tabla.position();
    if (actual.row() != fila)
        dejarFila();
    // The row being inserted stays open while the cell moves within it.
    if (actual.row() != modelo->insertRow())
        protegido([&] {
            // Skipped only when the table already browses that row; in another state it is
            // positioned even on its own row.
            if (tabla.position() != actual.row() || tabla.state() != dbase::Table::State::Browse)
                tabla.setPosition(actual.row());
        });
    if (m_reaccion)
        m_reaccion();
}

void CursorDeGrid::volverAFilaDeTabla()
{
    auto *modelo = qobject_cast<dbase::TableModel *>(m_grid.model());
    if (!modelo)
        return;
    const dbase::Table &tabla = modelo->table();
    const int fila = modelo->insertRow() >= 0 ? modelo->insertRow() : tabla.position();
    if (fila < 0 || fila >= modelo->rowCount() || m_columna >= modelo->columnCount())
        return;
    situar(modelo->index(fila, m_columna));
}

void CursorDeGrid::situar(const QModelIndex &celda)
{
    // setCurrentIndex emits currentChanged at once, and the raised flag makes celdaCambiada ignore
    // it.
    m_posicionando = true;
    CeldaSinDesplazar(m_grid, celda);
    m_posicionando = false;
}

void CeldaSinDesplazar(QTableView &grid, const QModelIndex &celda)
{
    QScrollBar *lado = grid.horizontalScrollBar();
    const int desde = lado->value();
    grid.setCurrentIndex(celda);
    lado->setValue(desde);
}

void CursorEnEdificio(QTableView *grid)
{
    auto *modelo = grid ? qobject_cast<dbase::TableModel *>(grid->model()) : nullptr;
    if (!modelo || !modelo->table().isActive())
        return;
    dbase::Table &t = modelo->table();
    // A negative position becomes row 0, and the test against rowCount below then leaves an empty
    // grid alone.
    const int fila = modelo->insertRow() >= 0 ? modelo->insertRow() : std::max(t.position(), 0);
    for (int c = 0; c < modelo->columnCount(); ++c)
        if (modelo->fieldAt(c).name() == "EDIFICIO" && fila < modelo->rowCount()) {
            if (auto *cursor = grid->findChild<CursorDeGrid *>())
                cursor->situar(modelo->index(fila, c));
            return;
        }
}
