/*
 * Hands out standard icons from one static store shared by all callers, which holds the icons of a
 * single style, theme and direction at a time. Widgets with different styles asking in turn would
 * empty it at each change.
 */
#include "shell/IconosEstandar.h"

#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

struct IconosGuardados
{
    QPointer<QStyle> estilo;
    QString tema;
    Qt::LayoutDirection direccion = Qt::LeftToRight;
    QHash<int, QIcon> iconos;
};

} // namespace

QIcon IconoEstandar(const QWidget &widget, QStyle::StandardPixmap icono)
{
    QStyle *estilo = widget.style();
    static IconosGuardados guardados;
    // A style deleted and another made at its address leaves the pointer null.
    if (guardados.estilo != estilo || guardados.tema != QIcon::themeName()
        || guardados.direccion != QGuiApplication::layoutDirection()) {
        guardados.estilo = estilo;
        guardados.tema = QIcon::themeName();
        guardados.direccion = QGuiApplication::layoutDirection();
        guardados.iconos.clear();
    }
    // The enum value alone is the key, since the style is fixed by the check above.
    const auto hecho = guardados.iconos.constFind(icono);
    if (hecho != guardados.iconos.cend())
        return *hecho;
    return guardados.iconos.insert(icono, estilo->standardIcon(icono)).value();
}
