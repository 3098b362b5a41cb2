#pragma once

// The keyboard opens new rows on a data grid as it does on any table grid:
// the arrow down from the last row appends one, and on an empty table the
// first key does (a typed character then goes on into the new row's cell).

#include <QObject>

class QTableView;

class FilaNuevaDesdeTeclado : public QObject
{
public:
    explicit FilaNuevaDesdeTeclado(QTableView &grid);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void abrirFila(int columna);

    QTableView &m_grid;
};
