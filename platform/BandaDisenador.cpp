/*
 * Supplies the drawing and font handling of a designer band. The band paints its frame and then
 * whatever its owner's callback adds, such as the grid of dots. The font functions work in both
 * directions: one shows a font in the two boxes, the others apply a box's choice to a label.
 */
#include "platform/BandaDisenador.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>

void BandaDisenador::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    // Calling an empty std::function would throw, so a band without a callback shows just its
    // frame.
    if (pintar) {
        QPainter painter(this);
        pintar(painter);
    }
}

void PintarPuntosRejilla(QPainter &painter, const QWidget &banda, int paso)
{
    painter.setPen(QColor(128, 128, 128));
    // paso must be above 0, or the loops would not advance.
    for (int x = 0; x < banda.width(); x += paso)
        for (int y = 0; y < banda.height(); y += paso)
            painter.drawPoint(x, y);
}

void RepintarElementos(QWidget &banda, std::span<QLabel *const> elementos)
{
    banda.update();
    for (QLabel *e : elementos) {
        if (e->isHidden())
            continue;
        e->setFrameStyle(QFrame::NoFrame);
        e->setFrameStyle(QFrame::Box | QFrame::Plain);
        e->update();
    }
}

void PonerTamanosFuente(QComboBox &tamano)
{
    tamano.setEditable(true);
    for (const int puntos : {8, 9, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        tamano.addItem(QString::number(puntos));
}

void MostrarFuente(QFontComboBox &nombre, QComboBox &tamano, const QFont &fuente)
{
    const QSignalBlocker sinNombre(nombre);
    const QSignalBlocker sinTamano(tamano);
    nombre.setCurrentFont(fuente);
    tamano.setEditText(QString::number(fuente.pointSize()));
}

void PonerNombreFuente(QLabel &elemento, const QFontComboBox &nombre)
{
    // Changed on a copy, so size and style stay as they were.
    QFont fuente = elemento.font();
    fuente.setFamily(nombre.currentFont().family());
    elemento.setFont(fuente);
}

void PonerTamanoFuente(QLabel &elemento, const QString &texto)
{
    constexpr int Tope = 10000;
    int valor = 0;
    for (const QChar c : texto) {
        if (c < u'0' || c > u'9')
            break;
        // Capping at each digit keeps a long number from overflowing. "14.5" stops at the point
        // and gives 14.
        valor = std::min(Tope, valor * 10 + (c.unicode() - u'0'));
    }
    // A font takes no size 0.
    if (valor == 0)
        return;
    QFont fuente = elemento.font();
    fuente.setPointSize(valor);
    elemento.setFont(fuente);
}
