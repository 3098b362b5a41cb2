#pragma once

#include <QIcon>
#include <QStyle>

class QWidget;

// The standard icon of the widget's style, asked with no option and no
// widget. Building one reads the style's image files again every time, and
// the data window's record navigators and pickers ask for the same few icons
// dozens of times, so the icons are kept while the style, the icon theme and
// the application's layout direction stay as they are.
QIcon IconoEstandar(const QWidget &widget, QStyle::StandardPixmap icono);
