/*
 * Checks that a standard icon taken through IconoEstandar equals the one the widget's style would
 * give at that moment, even after something it depends on has changed. A proxy style paints one
 * icon as a flat square whose colour carries the style, the layout direction and the icon theme,
 * so a stale icon shows up as a different image. The test runs through a table of changes in
 * order, each one starting from the state the one before it left.
 */
#include "shell/IconosEstandar.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QProxyStyle>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A style whose icons are plain squares: their colour tells which style
// made them, for which layout direction and under which icon theme.
class EstiloDeColor : public QProxyStyle
{
public:
    explicit EstiloDeColor(QColor color) : QProxyStyle(QStringLiteral("Fusion")), m_color(color) {}

    QIcon standardIcon(StandardPixmap icono, const QStyleOption *opcion, const QWidget *widget) const override
    {
        if (icono != SP_MediaSkipForward)
            return QProxyStyle::standardIcon(icono, opcion, widget);
        QColor color = m_color;
        if (QGuiApplication::layoutDirection() == Qt::RightToLeft)
            color = color.darker();
        // Darkening and half transparency can be told apart even together, so the four mixes of
        // direction and theme give four different squares.
        if (!QIcon::themeName().isEmpty())
            color.setAlpha(128);
        QPixmap cuadro(16, 16);
        cuadro.fill(color);
        return QIcon(cuadro);
    }

private:
    QColor m_color;
};

QImage imagen(const QIcon &icono)
{
    // QIcon has no equality operator, so icons are compared by their pixels.
    return icono.pixmap(16, 16).toImage();
}

// Each step changes what the style would answer; the kept icon must follow.
TEST(IconoEstandar, FollowsTheStyleThemeDirectionAndStyleSheets)
{
    // setStyle deletes the style it replaces, so its name is kept and not a pointer to it.
    const QString estiloPrevio = QApplication::style()->name();
    const QString temaPrevio = QIcon::themeName();
    QApplication::setStyle(new EstiloDeColor(Qt::red));
    QWidget padre;
    // The child has no sheet of its own and gets the parent's, so a sheet set on padre also
    // changes the style that hijo answers with.
    QWidget *hijo = new QWidget(&padre);

    const struct
    {
        const char *paso;
        std::function<void()> cambio;
        const QWidget *widget;
    } pasos[] = {
        {"the application's style", [] {}, hijo},
        {"asked again", [] {}, hijo},
        {"right to left", [] { QGuiApplication::setLayoutDirection(Qt::RightToLeft); }, hijo},
        {"left to right again", [] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }, hijo},
        {"an icon theme", [] { QIcon::setThemeName(QStringLiteral("otro")); }, hijo},
        {"no icon theme again", [] { QIcon::setThemeName({}); }, hijo},
        {"another style", [] { QApplication::setStyle(new EstiloDeColor(Qt::blue)); }, hijo},
        {"a style sheet on the parent", [&] { padre.setStyleSheet(QStringLiteral("QWidget { color: green }")); }, hijo},
        {"the parent's sheet gone", [&] { padre.setStyleSheet({}); }, hijo},
        {"a third style, perhaps where the deleted one was", [] { QApplication::setStyle(new EstiloDeColor(Qt::yellow)); }, hijo},
        {"an application style sheet", [] { qApp->setStyleSheet(QStringLiteral("QWidget { color: green }")); }, hijo},
        {"the application sheet gone", [] { qApp->setStyleSheet({}); }, hijo},
        {"another widget", [] {}, &padre},
    };
    for (const auto &p : pasos) {
        SCOPED_TRACE(p.paso);
        p.cambio();
        for (QStyle::StandardPixmap icono : {QStyle::SP_MediaSkipForward, QStyle::SP_ArrowDown})
            EXPECT_EQ(imagen(IconoEstandar(*p.widget, icono)), imagen(p.widget->style()->standardIcon(icono)));
    }

    QIcon::setThemeName(temaPrevio);
    QApplication::setStyle(estiloPrevio);
}

} // namespace
