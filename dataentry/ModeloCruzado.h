#pragma once

// The cross table's cells for a view: texts and colours read from the
// table's store, never from the class lines. Model row r and column c are
// the cell (r + 1, c + 1); the headers are the heading row and column.

#include <QAbstractTableModel>

class CuadroCruzado;

class ModeloCruzado : public QAbstractTableModel
{
    Q_OBJECT

public:
    ModeloCruzado(const CuadroCruzado &cuadro, QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The table was laid out for other kinds or lists.
    void reiniciar();
    // Cells changed their lines or colours.
    void refrescar();

private:
    const CuadroCruzado &m_cuadro;
};
