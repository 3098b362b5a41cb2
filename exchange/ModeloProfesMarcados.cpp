/*
 * Keeps its own copy of the teachers' rows for a view, so the table is needed only while leer
 * runs. The marks live apart from the rows, indexed by record number, which is also how marcado is
 * asked. marcarTodos and alternar change marks and tell the view; leer replaces rows and marks
 * together.
 */
#include "exchange/ModeloProfesMarcados.h"

#include "platform/Cp1252.h"

#include <algorithm>

ModeloProfesMarcados::ModeloProfesMarcados(QByteArrayList campos, QColor fondo, QObject *padre)
    : QAbstractTableModel(padre)
    , m_campos(std::move(campos))
    , m_fondo(fondo)
{
}

void ModeloProfesMarcados::leer(dbase::Table &profes)
{
    beginResetModel();
    m_filas.clear();
    int ultimo = 0;
    for (profes.first(); !profes.eof(); profes.next()) {
        Fila fila{profes.recNo(), {}};
        for (const QByteArray &campo : std::as_const(m_campos))
            fila.valores << fromCp1252(profes.fieldByName(campo).asBytes());
        ultimo = std::max(ultimo, fila.recNo);
        m_filas.push_back(std::move(fila));
    }
    // Sized by the highest record number, not by the row count: records 1, 2 and 5 give five
    // marks, so recNo - 1 is a valid index for each row read.
    m_marcas.assign(std::size_t(ultimo), 1);
    endResetModel();
}

void ModeloProfesMarcados::marcarTodos(int marca)
{
    std::fill(m_marcas.begin(), m_marcas.end(), marca);
    // With no rows there is no last cell to name.
    if (!m_filas.empty())
        emit dataChanged(index(0, ColCheck), index(rowCount() - 1, ColCheck));
}

void ModeloProfesMarcados::alternar(const QModelIndex &celda)
{
    if (!celda.isValid() || celda.column() != ColCheck)
        return;
    // The way goes from row to record number to mark: record 5 has its mark at index 4.
    int &marca = m_marcas[std::size_t(m_filas[std::size_t(celda.row())].recNo - 1)];
    marca = marca == 0 ? 1 : 0;
    emit dataChanged(celda, celda);
}

bool ModeloProfesMarcados::marcado(int recNo) const
{
    return recNo >= 1 && std::size_t(recNo) <= m_marcas.size() && m_marcas[std::size_t(recNo - 1)] != 0;
}

void ModeloProfesMarcados::setTitulos(QStringList titulos)
{
    m_titulos = std::move(titulos);
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int ModeloProfesMarcados::rowCount(const QModelIndex &padre) const
{
    // The model is flat: a valid parent is a cell, and cells have no children.
    return padre.isValid() ? 0 : int(m_filas.size());
}

int ModeloProfesMarcados::columnCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : ColPrimerCampo + int(m_campos.size());
}

Qt::ItemFlags ModeloProfesMarcados::flags(const QModelIndex &) const
{
    // Without ItemIsUserCheckable the standard views do not flip the box themselves; a mark
    // changes through alternar or marcarTodos.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant ModeloProfesMarcados::data(const QModelIndex &celda, int rol) const
{
    // The row is taken unchecked for any role, so celda must be valid.
    const Fila &f = m_filas[std::size_t(celda.row())];
    if (rol == Qt::ForegroundRole)
        return QColor(Qt::black);
    if (rol == Qt::BackgroundRole)
        return m_fondo.isValid() ? QVariant(m_fondo) : QVariant();
    if (celda.column() == ColCheck && rol == Qt::CheckStateRole)
        return marcado(f.recNo) ? Qt::Checked : Qt::Unchecked;
    if (rol != Qt::DisplayRole)
        return {};
    if (celda.column() == ColNum)
        return f.recNo;
    if (celda.column() >= ColPrimerCampo)
        return f.valores.value(celda.column() - ColPrimerCampo);
    return {};
}

QVariant ModeloProfesMarcados::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion != Qt::Horizontal || seccion < 0 || seccion >= columnCount())
        return {};
    // A column beyond the titles given gets an empty text.
    if (rol == Qt::DisplayRole)
        return m_titulos.value(seccion);
    if (rol == Qt::ForegroundRole)
        return QColor(Qt::black);
    return {};
}
