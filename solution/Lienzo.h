#pragma once

// The few drawing calls the timetable painters make. Rectangles take the
// grid's pixel rows and columns [left, right) x [top, bottom), as QRect's
// x, y, width and height give them; a text starts at a top-left corner and
// is clipped to its box. LienzoPintor draws on a QPainter; tests put a
// recorder in its place.

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

class Lienzo
{
public:
    virtual ~Lienzo() = default;
    virtual void rellenar(const QRect &rect, const QColor &color) = 0;
    // An outline along the rectangle's border; wider pens grow to both sides.
    virtual void contorno(const QRect &rect, const QColor &color, int ancho) = 0;
    virtual void linea(QPoint desde, QPoint hasta, const QColor &color, int ancho) = 0;
    virtual void texto(const QRect &recorte, QPoint origen, const QString &texto, const QFont &fuente,
                       const QColor &color) = 0;
};

class LienzoPintor : public Lienzo
{
public:
    explicit LienzoPintor(QPainter &pintor) : m_pintor(pintor) {}

    void rellenar(const QRect &rect, const QColor &color) override;
    void contorno(const QRect &rect, const QColor &color, int ancho) override;
    void linea(QPoint desde, QPoint hasta, const QColor &color, int ancho) override;
    void texto(const QRect &recorte, QPoint origen, const QString &texto, const QFont &fuente,
               const QColor &color) override;

private:
    QPainter &m_pintor;
};
