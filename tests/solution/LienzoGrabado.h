#pragma once

// A drawing surface that keeps the calls made on it, for tests that compare
// what a painter drew rather than its pixels.

#include "solution/Lienzo.h"

#include <QList>

#include <algorithm>

struct Trazo
{
    enum Tipo { Relleno, Contorno, Linea, Texto } tipo;
    QRect rect; // the filled or outlined rectangle, the text's clip box, a line's ends
    QColor color;
    int ancho = 0;
    QString texto;
    QPoint origen;
};

class LienzoGrabado : public Lienzo
{
public:
    void rellenar(const QRect &rect, const QColor &color) override { trazos.append({Trazo::Relleno, rect, color}); }
    void contorno(const QRect &rect, const QColor &color, int ancho) override
    {
        trazos.append({Trazo::Contorno, rect, color, ancho});
    }
    void linea(QPoint desde, QPoint hasta, const QColor &color, int ancho) override
    {
        trazos.append({Trazo::Linea, QRect(desde, hasta), color, ancho});
    }
    void texto(const QRect &recorte, QPoint origen, const QString &texto, const QFont &, const QColor &color) override
    {
        trazos.append({Trazo::Texto, recorte, color, 0, texto, origen});
    }

    // The texts drawn, empty ones left out, in drawing order.
    QStringList textos() const
    {
        QStringList t;
        for (const Trazo &x : trazos)
            if (x.tipo == Trazo::Texto && !x.texto.isEmpty())
                t << x.texto;
        return t;
    }
    QList<Trazo> de(Trazo::Tipo tipo) const
    {
        QList<Trazo> t;
        std::copy_if(trazos.begin(), trazos.end(), std::back_inserter(t), [&](const Trazo &x) { return x.tipo == tipo; });
        return t;
    }
    // The text drawn in the clip box at that top-left corner, or "-" when none.
    QString textoEn(QPoint esquina) const
    {
        for (const Trazo &x : trazos)
            if (x.tipo == Trazo::Texto && x.rect.topLeft() == esquina)
                return x.texto;
        return QStringLiteral("-");
    }

    QList<Trazo> trazos;
};
