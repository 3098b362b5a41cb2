/*
 * Lays out, paints and hit-tests a grid whose cell contents come from a callback. The rectangle of
 * a cell and the search from a point to a cell add up the same widths, heights and line widths, so
 * they must change together. Mouse and arrow keys move the current cell first and then tell the
 * owner.
 */
#include "dataentry/RejillaDibujada.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

RejillaDibujada::RejillaDibujada(QWidget *padre, const char *nombre) : QWidget(padre)
{
    setObjectName(QString::fromLatin1(nombre));
    setFocusPolicy(Qt::StrongFocus);
}

void RejillaDibujada::setColumnas(int columnas)
{
    m_columnas = std::max(columnas, 0);
    updateGeometry();
    update();
}

void RejillaDibujada::setFilas(int filas)
{
    m_filas = std::max(filas, 0);
    updateGeometry();
    update();
}

void RejillaDibujada::setAlturaFila(int fila, int altura)
{
    // Kept apart from the row count: a height may be set before its row exists and outlasts a call
    // to setFilas.
    m_alturas[fila] = altura;
    updateGeometry();
    update();
}

int RejillaDibujada::alturaFila(int fila) const
{
    const auto it = m_alturas.find(fila);
    return it == m_alturas.end() ? AlturaFila : it->second;
}

QRect RejillaDibujada::rectCelda(int columna, int fila) const
{
    int y = 0;
    for (int r = 0; r < fila; ++r)
        y += alturaFila(r) + AnchoLinea;
    // With default sizes cell (3, 2) starts at x = 3 * 16 = 48 and y = 32; if row 0 is 20 high, y
    // becomes 38.
    return {columna * (AnchoColumna + AnchoLinea), y, AnchoColumna, alturaFila(fila)};
}

std::optional<QPoint> RejillaDibujada::celdaEn(QPoint punto) const
{
    if (punto.x() < 0 || punto.y() < 0)
        return std::nullopt;
    // A grid line belongs to the cell on its left: x = 14 and 15 still give column 0, 16 gives
    // column 1.
    const int columna = punto.x() / (AnchoColumna + AnchoLinea);
    int fila = 0;
    // y is the top of the row after fila. For a point at 33 it goes 16, 32, 48 and stops with fila
    // at 2. The walk may run past the last row, which the test below catches.
    for (int y = alturaFila(0) + AnchoLinea; y <= punto.y(); y += alturaFila(fila) + AnchoLinea)
        ++fila;
    if (columna >= m_columnas || fila >= m_filas)
        return std::nullopt;
    return QPoint(columna, fila);
}

void RejillaDibujada::setCeldaActual(QPoint celda)
{
    m_actual = celda;
    update();
}

QSize RejillaDibujada::sizeHint() const
{
    if (m_columnas == 0 || m_filas == 0)
        return {0, 0};
    const QRect ultima = rectCelda(m_columnas - 1, m_filas - 1);
    // QRect::right() and bottom() name the last pixel inside, hence the + 1.
    return {ultima.right() + 1 + AnchoLinea, ultima.bottom() + 1 + AnchoLinea};
}

void RejillaDibujada::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!dibujarCelda)
        return;
    const QSize tamano = sizeHint();
    // This grey remains visible between the cells as the grid lines.
    painter.fillRect(QRect(QPoint(0, 0), tamano), QColor(0xC0, 0xC0, 0xC0));
    for (int fila = 0; fila < m_filas; ++fila)
        for (int columna = 0; columna < m_columnas; ++columna)
            dibujarCelda(painter, columna, fila, rectCelda(columna, fila));
}

void RejillaDibujada::mousePressEvent(QMouseEvent *event)
{
    const std::optional<QPoint> celda = celdaEn(event->position().toPoint());
    // Set before the callback, so the owner already reads the new cell. A press outside keeps the
    // old one but is still reported.
    if (celda)
        setCeldaActual(*celda);
    if (alPulsar)
        alPulsar(celda);
}

void RejillaDibujada::mouseReleaseEvent(QMouseEvent *event)
{
    if (alSoltar)
        alSoltar(celdaEn(event->position().toPoint()));
}

void RejillaDibujada::keyPressEvent(QKeyEvent *event)
{
    QPoint celda = m_actual;
    switch (event->key()) {
    case Qt::Key_Left: celda.rx() -= 1; break;
    case Qt::Key_Right: celda.rx() += 1; break;
    case Qt::Key_Up: celda.ry() -= 1; break;
    case Qt::Key_Down: celda.ry() += 1; break;
    default: QWidget::keyPressEvent(event); return;
    }
    // At the edge the cell stays put and the owner is not called.
    if (celda.x() < 0 || celda.y() < 0 || celda.x() >= m_columnas || celda.y() >= m_filas)
        return;
    setCeldaActual(celda);
    if (alMoverConTeclas)
        alMoverConTeclas();
}
