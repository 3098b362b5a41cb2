#include "dataentry/FilaNuevaDesdeTeclado.h"
#include "dataentry/CursorDeGrid.h"

#include "database/Protegido.h"

#include "platform/dbase/Table.h"
#include "platform/dbase/TableModel.h"

#include <QAbstractItemDelegate>
#include <QKeyEvent>
#include <QTableView>

namespace {

// The first column shown that takes typing.
int primeraColumnaEditable(const QTableView &grid, const dbase::TableModel &modelo)
{
    for (int c = 0; c < modelo.columnCount(); ++c)
        if (!grid.isColumnHidden(c) && !modelo.fieldAt(c).isReadOnly())
            return c;
    return 0;
}

} // namespace

FilaNuevaDesdeTeclado::FilaNuevaDesdeTeclado(QTableView &grid) : QObject(&grid), m_grid(grid)
{
    grid.installEventFilter(this);
}

bool FilaNuevaDesdeTeclado::eventFilter(QObject *, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress || !m_abreFilas)
        return false;
    auto *modelo = qobject_cast<dbase::TableModel *>(m_grid.model());
    // A grid that let go of its table belongs to a window being destroyed; a
    // row already being inserted is the one to fill first.
    if (!modelo || !modelo->table().isActive() || modelo->insertRow() >= 0)
        return false;
    const auto *tecla = static_cast<QKeyEvent *>(evento);
    if (tecla->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    const QModelIndex actual = m_grid.currentIndex();
    if (tecla->key() == Qt::Key_Down) {
        if (modelo->rowCount() > 0 && (!actual.isValid() || actual.row() != modelo->rowCount() - 1))
            return false;
        // What is being typed in the cell is written first, as Return would:
        // written later it would move the table off the new row.
        if (QWidget *editor = actual.isValid() ? m_grid.indexWidget(actual) : nullptr) {
            emit m_grid.itemDelegate()->commitData(editor);
            emit m_grid.itemDelegate()->closeEditor(editor);
        }
        if (auto *cursor = m_grid.findChild<CursorDeGrid *>())
            cursor->dejarFila();
        abrirFila(actual.isValid() ? actual.column() : primeraColumnaEditable(m_grid, *modelo));
        return true;
    }
    // On an empty table the typed character starts the new row's first cell.
    if (modelo->rowCount() == 0 && !tecla->text().isEmpty() && tecla->text().front().isPrint())
        abrirFila(primeraColumnaEditable(m_grid, *modelo));
    return false;
}

void FilaNuevaDesdeTeclado::abrirFila(int columna)
{
    auto *modelo = static_cast<dbase::TableModel *>(m_grid.model());
    dbase::Table &tabla = modelo->table();
    protegido([&] { tabla.append(); });
    if (tabla.state() != dbase::Table::State::Insert)
        return;
    m_grid.setCurrentIndex(modelo->index(modelo->insertRow(), columna));
}
