#pragma once

// A data grid's current cell and its table's cursor go together: the user's
// moves to another row move the table (an untouched new row left behind is
// dropped, a changed one written), and once the rows are read again the cell
// returns to the table's row, in the column it was in.

#include <QObject>

#include <functional>

class QModelIndex;
class QTableView;

class CursorDeGrid : public QObject
{
    Q_OBJECT

public:
    explicit CursorDeGrid(QTableView &grid);

    // What the page does after each move of the user's to another cell.
    void alCambiarCelda(std::function<void()> reaccion);
    // What the page does to a row the user is about to leave.
    void alDejarFila(std::function<void()> reaccion);
    // The table is about to leave its row for another.
    void dejarFila();
    // Places the cell where the page wants it, as CeldaSinDesplazar; no move of the user's.
    void situar(const QModelIndex &celda);

private:
    void celdaCambiada(const QModelIndex &actual);
    void volverAFilaDeTabla();

    QTableView &m_grid;
    std::function<void()> m_reaccion;
    std::function<void()> m_alDejarFila;
    int m_columna = 0;
    bool m_posicionando = false;
};

// The current cell of grid placed by a page: the view keeps its sideways
// position, since a cell beyond the right edge would scroll away the first
// columns, where the user reads a row.
void CeldaSinDesplazar(QTableView &grid, const QModelIndex &celda);

// The EDIFICIO column of a lines grid made current on the table's row, as
// the lines pages keep it.
void CursorEnEdificio(QTableView *grid);
