#pragma once

// A grid the window paints cell by cell: row 0 and column 0 stay fixed as
// headers while the rest scrolls by whole rows and columns; every row and
// column has its own size; the keyboard moves a current cell. The window
// sets the sizes and answers the paint of each cell.

#include <QAbstractScrollArea>
#include <QKeySequence>

#include <functional>
#include <vector>

class QAction;
class QKeyEvent;
class QPainter;

// The action among acciones whose shortcut is exactly the key pressed.
QAction *AccionDeTecla(const std::vector<QAction *> &acciones, const QKeyEvent &event);

class DrawGrid : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit DrawGrid(QWidget *parent = nullptr);

    // Sizes. A new count keeps the sizes of the rows or columns that stay
    // and gives the others the default; the current cell and the top row
    // are kept inside the grid.
    void setColCount(int n);
    void setRowCount(int n);
    int colCount() const { return int(m_anchos.size()); }
    int rowCount() const { return int(m_altos.size()); }
    void setColWidth(int col, int ancho);
    void setRowHeight(int row, int alto);
    int colWidth(int col) const;
    int rowHeight(int row) const;
    void setDefaultColWidth(int ancho) { m_anchoDefecto = ancho; }
    void setDefaultRowHeight(int alto) { m_altoDefecto = alto; }

    // The current cell, never in the fixed row or column while the grid has
    // others. Setting it scrolls it into view.
    int col() const { return m_col; }
    int row() const { return m_row; }
    void setCurrentCell(int col, int row);

    // The first scrolled row and column shown beside the fixed ones.
    int topRow() const { return m_filaSuperior; }
    int leftCol() const { return m_colIzquierda; }
    void setTopRow(int row);
    void setLeftCol(int col);
    // How many scrolled rows and columns fit wholly, at least 1.
    int visibleRowCount() const;
    int visibleColCount() const;

    // The rectangle of a cell in viewport coordinates; empty when it is
    // scrolled out of sight.
    QRect cellRect(int col, int row) const;
    // The cell under a viewport point; false off the cells.
    bool cellAt(const QPoint &punto, int &col, int &row) const;

    // Paints one cell into its rectangle; the painter is clipped to it.
    std::function<void(QPainter &, int col, int row, const QRect &)> onDrawCell;
    // When set, replaces the cell-by-cell paint of the whole viewport.
    std::function<void(QPainter &)> onPaint;

    // Paints the cells at once when the grid is on screen. A grid still
    // waiting for its first paint gets it with its window's: painting it now
    // would also paint everything else of that window that is still to come.
    void repaintCells();

    // Actions whose key sequences this grid takes before any window
    // shortcut while it has the focus; a disabled one swallows its key.
    void setKeyActions(const std::vector<QAction *> &acciones) { m_acciones = acciones; }

signals:
    void keyPressed(QKeyEvent *event);
    void keyReleased(QKeyEvent *event);
    void mousePressed(QMouseEvent *event);
    void mouseReleased(QMouseEvent *event);
    void mouseMoved(QMouseEvent *event);
    // Followed by mousePressed for the same event, the second click's press.
    void doubleClicked(QMouseEvent *event);
    // The top row or the left column changed.
    void topLeftChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void actualizarBarras();
    // The first scrolled row or column from which the last one still fits.
    int ultimaFilaSuperior() const;
    int ultimaColIzquierda() const;
    int primeraMovil(bool filas) const;

    std::vector<int> m_anchos, m_altos;
    int m_anchoDefecto = 64, m_altoDefecto = 24;
    int m_col = 0, m_row = 0;
    int m_filaSuperior = 1, m_colIzquierda = 1;
    std::vector<QAction *> m_acciones;
    bool m_pintada = false;
};
