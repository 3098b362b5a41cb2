/*
 * Drives a TSizeCtrl with synthetic mouse and key events and checks the resulting geometry
 * together with the callbacks it makes. The fixture puts two 40 by 20 controls on a parent area,
 * registers the three widgets and lets the callbacks append to one string, so the comparisons also
 * fix the order of the reports. Two of the tests select controls first and then clear that string,
 * to compare just what follows.
 */
#include "platform/SizeCtrl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

// The event goes straight to w through sendEvent, so its handlers have run when this returns. The
// global position is worked out from where w stands at that moment, which matters once a drag has
// moved it.
void raton(QWidget *w, QEvent::Type tipo, QPoint local, Qt::KeyboardModifiers teclas = Qt::NoModifier)
{
    const QPointF global = w->mapToGlobal(QPointF(local));
    QMouseEvent evento(tipo, QPointF(local), global, Qt::LeftButton,
                       tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, teclas);
    QApplication::sendEvent(w, &evento);
}

void tecla(QWidget *w, int codigo, Qt::KeyboardModifiers teclas = Qt::NoModifier)
{
    QKeyEvent evento(QEvent::KeyPress, codigo, teclas);
    QApplication::sendEvent(w, &evento);
}

// An area with two registered controls, the events the component reports
// written down in order.
struct Area : testing::Test
{
    Area()
    {
        area.resize(400, 200);
        a.setGeometry(20, 20, 40, 20);
        b.setGeometry(100, 20, 40, 20);
        ctrl.RegisterControl(&area);
        ctrl.RegisterControl(&a);
        ctrl.RegisterControl(&b);
        ctrl.setEnabled(true);
        ctrl.setGridSize(5);
        ctrl.MouseDown = [this](QWidget *w, QPoint p) {
            eventos += "down " + w->objectName().toStdString() + " " + std::to_string(p.x()) + ","
                + std::to_string(p.y()) + "; ";
        };
        ctrl.TargetChange = [this] { eventos += "target; "; };
        ctrl.KeyDown = [this](int k) { eventos += "key " + std::to_string(k) + "; "; };
        ctrl.EndSizeMove = [this](int e) { eventos += "end " + std::to_string(e) + "; "; };
        a.setObjectName(QStringLiteral("a"));
        b.setObjectName(QStringLiteral("b"));
        area.show();
    }
    // The handle at the bottom right corner of control w.
    QWidget *asaInferiorDerecha(const QWidget *w)
    {
        // QRect::bottomRight() is the last pixel inside the rectangle, hence the extra (1, 1): for
        // b at (100, 20), 40 by 20, it gives (139, 39) and the corner looked for is (140, 40).
        for (QWidget *asa : area.findChildren<QWidget *>(QStringLiteral("AsaSizeCtrl")))
            if (asa->geometry().contains(w->geometry().bottomRight() + QPoint(1, 1)))
                return asa;
        return nullptr;
    }

    // Members are destroyed in reverse order: ctrl goes before the widgets it was given, and a and
    // b go before their parent, which therefore does not delete them itself.
    QWidget area;
    QWidget a{&area};
    QWidget b{&area};
    TSizeCtrl ctrl{nullptr};
    std::string eventos;
};

TEST_F(Area, DraggingMovesOnTheGridAndReportsTheMove)
{
    raton(&a, QEvent::MouseButtonPress, {3, 4});
    raton(&a, QEvent::MouseMove, {3 + 17, 4 + 9});
    raton(&a, QEvent::MouseButtonRelease, {3 + 17, 4 + 9});
    // The pointer travels (17, 9), which the grid of 5 rounds to (15, 10), so (20, 20) becomes
    // (35, 30) and the size stays.
    EXPECT_EQ(a.geometry(), QRect(35, 30, 40, 20));
    EXPECT_EQ(eventos, "down a 3,4; target; end 1; ");
    ASSERT_EQ(ctrl.targets().size(), 1u);
    EXPECT_EQ(ctrl.targets()[0], &a);
}

TEST_F(Area, HandlesResizeAndShiftSelectsSeveral)
{
    raton(&a, QEvent::MouseButtonPress, {1, 1});
    raton(&a, QEvent::MouseButtonRelease, {1, 1});
    raton(&b, QEvent::MouseButtonPress, {1, 1}, Qt::ShiftModifier);
    raton(&b, QEvent::MouseButtonRelease, {1, 1}, Qt::ShiftModifier);
    ASSERT_EQ(ctrl.targets().size(), 2u);
    QWidget *asa = asaInferiorDerecha(&b);
    ASSERT_NE(asa, nullptr);
    EXPECT_EQ(asa->palette().color(QPalette::Window), QColor(0, 0, 128));
    eventos.clear();
    raton(asa, QEvent::MouseButtonPress, {2, 2});
    raton(asa, QEvent::MouseMove, {2 + 11, 2 + 6});
    raton(asa, QEvent::MouseButtonRelease, {2 + 11, 2 + 6});
    // Dragging the handle of b by (11, 6) counts as (10, 5) on the grid, and both selected
    // controls grow by it, from 40 by 20 to 50 by 25. The log shows a single end with code 2,
    // where a move gives 1.
    EXPECT_EQ(a.geometry(), QRect(20, 20, 50, 25));
    EXPECT_EQ(b.geometry(), QRect(100, 20, 50, 25));
    EXPECT_EQ(eventos, "end 2; ");

    ctrl.setEnabled(false);
    EXPECT_EQ(asaInferiorDerecha(&b)->palette().color(QPalette::Window), QColor(128, 128, 128));
    raton(&a, QEvent::MouseButtonPress, {1, 1});
    EXPECT_EQ(eventos, "end 2; ");
}

// Keys reach the area, which holds the focus. Arrow keys are reported with
// their Windows codes and move the selection one pixel, or resize it with
// Shift; other keys move nothing.
TEST_F(Area, ArrowKeysMoveOnePixelAndReportTheirCodes)
{
    raton(&a, QEvent::MouseButtonPress, {1, 1});
    raton(&a, QEvent::MouseButtonRelease, {1, 1});
    eventos.clear();
    tecla(&area, Qt::Key_Right);
    tecla(&area, Qt::Key_Down);
    tecla(&area, Qt::Key_Left, Qt::ShiftModifier);
    // Qt::Key_Percent has the value 37, the same number as the Windows code of the left arrow. It
    // must come out as 0 and leave the control alone, so Qt codes cannot be passed through as they
    // are.
    tecla(&area, Qt::Key_Percent);
    EXPECT_EQ(a.geometry(), QRect(21, 21, 39, 20));
    EXPECT_EQ(eventos, "key 39; end 1; key 40; end 1; key 37; end 2; key 0; ");
}

} // namespace
