#pragma once

// The keyboard opens new rows on a data grid as it does on any table grid:
// the arrow down from the last row appends one, and on an empty table the
// first key does (a typed character then goes on into the new row's cell).

#include <QObject>

class QTableView;

class FilaNuevaDesdeTeclado : public QObject
{
    Q_OBJECT

public:
    explicit FilaNuevaDesdeTeclado(QTableView &grid);

    // A grid whose rows are fixed opens none.
    void setAbreFilas(bool abre) { m_abreFilas = abre; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void abrirFila(int columna);

    QTableView &m_grid;
    bool m_abreFilas = true;
};
