/*
 * Presents a CuadroCruzado to Qt views as a read-only table model. Nothing is cached: every call
 * reads the referenced table, which must outlive the model. Whoever changes that table has to call
 * reiniciar or refrescar for the views to notice.
 */
#include "dataentry/ModeloCruzado.h"

#include "dataentry/CuadroCruzado.h"

#include "shell/Fuentes.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

constexpr std::uint32_t FondoCabecera = 0xF5FFFF;

QColor color(std::uint32_t valor)
{
    return QColorDe(valor, QGuiApplication::palette());
}

} // namespace

ModeloCruzado::ModeloCruzado(const CuadroCruzado &cuadro, QObject *parent)
    : QAbstractTableModel(parent), m_cuadro(cuadro)
{
}

int ModeloCruzado::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : m_cuadro.Alto();
}

int ModeloCruzado::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cuadro.Ancho();
}

QVariant ModeloCruzado::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // Row and column 0 of the table hold the headings, so model cell (0, 0) is table cell (1, 1).
    const int fila = index.row() + 1, columna = index.column() + 1;
    switch (role) {
    case Qt::DisplayRole: return m_cuadro.Texto(fila, columna);
    case Qt::BackgroundRole: return color(m_cuadro.ColoresCelda(fila, columna).fondo);
    case Qt::ForegroundRole: return color(m_cuadro.ColoresCelda(fila, columna).letra);
    default: return {};
    }
}

QVariant ModeloCruzado::headerData(int section, Qt::Orientation orientation, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        // Column headings come from the column list by zero-based section; row headings come from
        // column 0 of the table.
        return orientation == Qt::Horizontal ? m_cuadro.AbrevEn(m_cuadro.ColumnasPGA(), section)
                                             : m_cuadro.Texto(section + 1, 0);
    case Qt::BackgroundRole: return color(FondoCabecera);
    case Qt::ForegroundRole: return QColor(Qt::black);
    default: return {};
    }
}

Qt::ItemFlags ModeloCruzado::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ModeloCruzado::reiniciar()
{
    beginResetModel();
    endResetModel();
}

void ModeloCruzado::refrescar()
{
    // An empty model has no corner cells to name in the signal.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}
