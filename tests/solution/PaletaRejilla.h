#pragma once

#include <QColor>
#include <QPalette>

// The colours the timetable painters take from the grid's palette, fixed so
// the drawing tests do not depend on the platform's style.
inline const QColor CaraBoton(212, 208, 200);
inline const QColor TextoGris(128, 128, 128);
inline const QColor Blanco(Qt::white);

inline QPalette paleta()
{
    QPalette p;
    p.setColor(QPalette::Button, CaraBoton);
    p.setColor(QPalette::Disabled, QPalette::Text, TextoGris);
    return p;
}
