#pragma once

// A grid whose cells its owner draws, as small as the connection tool needs:
// fixed default cell sizes, some rows of their own height, grid lines of a
// fixed width, a current cell, and the hit test from a point to a cell that
// the press and the release share.

#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class RejillaDibujada : public QWidget
{
public:
    RejillaDibujada(QWidget *padre, const char *nombre);

    void setColumnas(int columnas);
    void setFilas(int filas);
    int columnas() const { return m_columnas; }
    int filas() const { return m_filas; }
    void setAlturaFila(int fila, int altura);
    int alturaFila(int fila) const;
    // Width of every column, height of rows without their own.
    static constexpr int AnchoColumna = 14;
    static constexpr int AlturaFila = 14;
    static constexpr int AnchoLinea = 2;

    QRect rectCelda(int columna, int fila) const;
    // The cell under punto: column and row; none outside the cells drawn.
    std::optional<QPoint> celdaEn(QPoint punto) const;

    QPoint celdaActual() const { return m_actual; }
    void setCeldaActual(QPoint celda);

    // painter, column, row, rectangle of the cell.
    std::function<void(QPainter &, int, int, const QRect &)> dibujarCelda;
    // The cell under the pointer, none outside the cells.
    std::function<void(std::optional<QPoint>)> alPulsar;
    std::function<void(std::optional<QPoint>)> alSoltar;
    // The current cell moved by the keyboard.
    std::function<void()> alMoverConTeclas;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_columnas = 0;
    int m_filas = 0;
    std::map<int, int> m_alturas;
    QPoint m_actual{1, 2};
};
