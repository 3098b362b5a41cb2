#pragma once

// Components of the program's dialogs: every one carries its name as its
// objectName, by which the language files translate it.

#include <QString>
#include <QWidget>

template <class W>
W *componente(QWidget *padre, const char *nombre, const QString &texto = {})
{
    auto *w = new W(padre);
    w->setObjectName(QString::fromLatin1(nombre));
    if constexpr (requires { w->setText(texto); })
        w->setText(texto);
    return w;
}
