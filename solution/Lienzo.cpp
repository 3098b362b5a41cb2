/*
 * Draws fills, outlines, lines and clipped texts on a QPainter. Calls that change the pen, clip or
 * font save and restore the painter's state, so nothing carries over to the next call.
 */
#include "solution/Lienzo.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

QPen pluma(const QColor &color, int ancho)
{
    QPen pen(color, ancho);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

} // namespace

void LienzoPintor::rellenar(const QRect &rect, const QColor &color)
{
    m_pintor.fillRect(rect, color);
}

void LienzoPintor::contorno(const QRect &rect, const QColor &color, int ancho)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    m_pintor.save();
    m_pintor.setRenderHint(QPainter::Antialiasing, false);
    m_pintor.setPen(pluma(color, ancho));
    m_pintor.setBrush(Qt::NoBrush);
    // An outlined rectangle covers one pixel more each way than its size, so 10 x 5 is passed as 9
    // x 4 to keep a thin border inside.
    m_pintor.drawRect(rect.adjusted(0, 0, -1, -1));
    m_pintor.restore();
}

void LienzoPintor::linea(QPoint desde, QPoint hasta, const QColor &color, int ancho)
{
    m_pintor.save();
    m_pintor.setRenderHint(QPainter::Antialiasing, false);
    m_pintor.setPen(pluma(color, ancho));
    m_pintor.drawLine(desde, hasta);
    m_pintor.restore();
}

void LienzoPintor::texto(const QRect &recorte, QPoint origen, const QString &texto, const QFont &fuente,
                         const QColor &color)
{
    if (recorte.width() <= 0 || recorte.height() <= 0 || texto.isEmpty())
        return;
    m_pintor.save();
    m_pintor.setClipRect(recorte, Qt::IntersectClip);
    m_pintor.setFont(fuente);
    m_pintor.setPen(color);
    // The box reaches 1000 pixels past the clip, so only the clip cuts the text.
    const QRect caja(origen, QPoint(std::max(recorte.right(), origen.x()) + 1000, recorte.bottom() + 1000));
    m_pintor.drawText(caja, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, texto);
    m_pintor.restore();
}
