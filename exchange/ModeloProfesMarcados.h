#pragma once

// The rows of the working teachers table in record order, each with a mark,
// as the dialogs that send to chosen teachers show them: Num (the record
// number), Check (the mark) and then the named fields, all read-only. Every
// record number has a mark, also past the core's 1000 teachers.

#include "platform/dbase/Table.h"

#include <QAbstractTableModel>
#include <QByteArrayList>
#include <QColor>
#include <QStringList>

#include <vector>

class ModeloProfesMarcados : public QAbstractTableModel
{
public:
    enum { ColNum, ColCheck, ColPrimerCampo };

    ModeloProfesMarcados(QByteArrayList campos, QColor fondo, QObject *padre);

    // Reads every row; every teacher starts marked.
    void leer(dbase::Table &profes);
    void marcarTodos(int marca);
    // A cell of the Check column flips the mark of its row; any other, nothing.
    void alternar(const QModelIndex &celda);
    bool marcado(int recNo) const;
    void setTitulos(QStringList titulos);

    int rowCount(const QModelIndex &padre = {}) const override;
    int columnCount(const QModelIndex &padre = {}) const override;
    Qt::ItemFlags flags(const QModelIndex &) const override;
    QVariant data(const QModelIndex &celda, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;

private:
    struct Fila
    {
        int recNo;
        QStringList valores;
    };

    QByteArrayList m_campos;
    QColor m_fondo;
    std::vector<Fila> m_filas;
    // By record number less one: 1 marked, 0 not.
    std::vector<int> m_marcas;
    QStringList m_titulos;
};
