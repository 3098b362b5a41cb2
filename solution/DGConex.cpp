/*
 * Lays out, paints and hit-tests a grid whose cell contents and selection are handled by
 * RejillaConex. Preparar stores the size figures for one session, and sizeHint, painting and
 * clicks all derive their rectangles from them through cellRect, so the cell picked is the cell
 * drawn.
 */
#include "solution/DGConex.h"

#include "solution/Lienzo.h"

#include <QMouseEvent>
#include <QPainter>

DGConex::DGConex(VentanaSesion ventana, QWidget *parent)
    : QWidget(parent), m_rejilla(ventana)
{
    setObjectName(QStringLiteral("DGConex"));
    QFont fuente(QStringLiteral("Arial"));
    fuente.setPixelSize(9);
    setFont(fuente);
}

void DGConex::Preparar(int sesion)
{
    m_tamano = m_rejilla.Preparar(sesion);
    setFixedSize(sizeHint());
    // Without a parent the widget would be a window of its own, and showing it here would open it.
    if (parentWidget())
        setVisible(!m_tamano.Oculta);
    update();
}

int DGConex::altoFila(int row) const
{
    return row == 0 ? m_tamano.AltoFila0 : m_rejilla.TamCelda();
}

QRect DGConex::cellRect(int col, int row) const
{
    const int paso = m_rejilla.TamCelda() + RejillaConex::AnchoLinea;
    int top = 0;
    // Row 0 has its own height, so tops are added up: with row 0 at 30, cells of 18 and lines of
    // 2, row 2 starts at 52.
    for (int r = 0; r < row; ++r)
        top += altoFila(r) + RejillaConex::AnchoLinea;
    return QRect(col * paso, top, m_rejilla.TamCelda(), altoFila(row));
}

QSize DGConex::sizeHint() const
{
    // The max calls keep an empty grid from asking for cell -1.
    const QRect ultima = cellRect(std::max(colCount() - 1, 0), std::max(rowCount() - 1, 0));
    return {ultima.right() + 1 + RejillaConex::AnchoLinea, ultima.bottom() + 1 + RejillaConex::AnchoLinea};
}

void DGConex::paintEvent(QPaintEvent *)
{
    QPainter pintor(this);
    pintor.fillRect(rect(), palette().color(QPalette::Window));
    LienzoPintor lienzo(pintor);
    for (int row = 0; row < rowCount(); ++row)
        for (int col = 0; col < colCount(); ++col) {
            const QRect r = cellRect(col, row);
            pintor.save();
            // A joined cell reaches over the grid line to its right.
            pintor.setClipRect(r.adjusted(0, 0, RejillaConex::AnchoLinea, 0));
            m_rejilla.DibujarCelda(lienzo, col, row, r);
            pintor.restore();
        }
}

void DGConex::mousePressEvent(QMouseEvent *event)
{
    for (int row = 0; row < rowCount(); ++row)
        for (int col = 0; col < colCount(); ++col)
            if (cellRect(col, row).contains(event->position().toPoint())) {
                if (m_rejilla.SeleccionarCelda(col, row))
                    emit sesionElegida();
                return;
            }
}

void DGConex::mouseDoubleClickEvent(QMouseEvent *)
{
    emit dobleClic();
}
