/*
 * Checks the cell-layout designer of a timetable view by driving its real widgets. Each test
 * starts from default layout models, opens the designer on one view's current model, clicks, drags
 * or types, and then reads the widgets or the global model arrays. An edit stays in the dialog
 * until OK, or a switch of models, writes it into ModelosCelda and FuentesModelos, so the order is
 * open, edit, store, read. A callback stands in for the font dialog while a test runs.
 */
#include "solution/FormConfCelda.h"

#include "shell/Fuentes.h"
#include "shell/MarcosTrabajo.h"

#include "core/Estructura.h"
#include "core/ModeloCelda.h"

#include "platform/Cp1252.h"
#include "platform/SizeCtrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

// A solution window as the designer sees it: the page it shows, and how
// often it was refreshed.
class VentanaFalsa : public QWidget, public VentanaSoluc
{
public:
    explicit VentanaFalsa(const char *pagina) : m_pagina(QLatin1String(pagina)) {}
    void Refrescar() override { ++refrescos; }
    // Fixed at 1 even where a test opens another view: the designer gets its view kind as an
    // argument of its own, and the tests vary the page name alone.
    int Vista() const override { return 1; }
    QString Pagina() const override { return m_pagina; }

    int refrescos = 0;

private:
    QString m_pagina;
};

// strnlen stops at the size of the slot's array, so a code that fills it without a closing zero
// still gives a string and the read stays inside the array.
std::string codigo(const ModeloCelda &m, int slot)
{
    return std::string(m.ElementoCelda[slot], strnlen(m.ElementoCelda[slot], sizeof m.ElementoCelda[slot]));
}

class FormConfCeldaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The upper bound that the stored hours are held to: a last hour of 50 comes back as 6.
        NumHoras = 6;
        for (int v = 1; v <= NumVistas; ++v) {
            // Views count from 1 and the arrays from 0, hence the v - 1 below. The models are
            // global, so one test's edits would reach the next without this reset.
            for (int m = 0; m < ModelosPorVista; ++m)
                ModeloCeldaDefecto(v, m, ParteTodo);
            ModeloActual[v - 1] = 0;
        }
        // The setter hands back the presenter it replaces, which TearDown installs again. The new
        // one counts its calls and answers with fuenteElegida, or with the font offered while
        // fuenteElegida has no family.
        m_fuente = setPresentadorFuente([this](const QFont &inicial) {
            ++dialogosFuente;
            return fuenteElegida.family().isEmpty() ? inicial : fuenteElegida;
        });
    }
    void TearDown() override
    {
        // The lambda captured this fixture, so it has to be uninstalled before the fixture is
        // destroyed.
        setPresentadorFuente(m_fuente);
        EstructuraPorDefecto();
    }

    // The designer of view kind vista over owner, shown.
    std::unique_ptr<TFormConfCelda> abrir(int vista, QWidget *owner = nullptr)
    {
        // The designer opens on the model the view uses now; a test that needs another one sets
        // ModeloActual before calling.
        auto d = std::make_unique<TFormConfCelda>(owner, vista, ModeloActual[vista - 1]);
        d->show();
        // isVisible is true just for shown widgets, and the tests of options and of deleted
        // elements read visibility.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return d;
    }

    // The view counts from 1 as in the program, the model from 0: modelo(1, 0) is the first model
    // of the first view.
    static ModeloCelda &modelo(int vista, int indice) { return ModelosCelda[vista - 1][indice]; }

    // The element button of code, then a press on the band at punto.
    static void colocar(TFormConfCelda &d, int codigoBoton, QPoint punto)
    {
        // The click leaves the element pending; the press on the band that follows gives it its
        // place and a slot.
        d.botonElemento(codigoBoton)->click();
        pulsar(d.PanelCelda, punto);
    }

    // A mouse event at local of w, the left button held from press to release.
    static void raton(QWidget *w, QEvent::Type tipo, QPoint local)
    {
        // The event is built by hand and sent at once, so its effects are complete when the call
        // returns. On a release Qt reports the button as the cause but no longer among those held.
        const QPointF global = w->mapToGlobal(QPointF(local));
        QMouseEvent evento(tipo, QPointF(local), global, Qt::LeftButton,
                           tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &evento);
    }
    static void pulsar(QWidget *w, QPoint local)
    {
        raton(w, QEvent::MouseButtonPress, local);
        raton(w, QEvent::MouseButtonRelease, local);
    }

    // The slot shown whose label reads texto; -1 for none.
    static int slotCon(const TFormConfCelda &d, const QString &texto)
    {
        // Hidden labels are passed over: they stand for unused slots, so text left in one does not
        // count.
        for (int i = 0; i < NumElementosCelda; ++i)
            if (!d.elemento(i)->isHidden() && d.elemento(i)->text() == texto)
                return i;
        return -1;
    }

    int dialogosFuente = 0;
    QFont fuenteElegida;

private:
    PresentadorFuente m_fuente;
};

TEST_F(FormConfCeldaTest, AnElementPlacedWithAClickIsStoredWithItsRectangleDividedByTheZoom)
{
    // The one-teacher model uses slots 0 and 2: slot 1 is the first free.
    for (const int zoom : {1, 2}) {
        SCOPED_TRACE(zoom);
        // The pass before stored a third element in this model, so it goes back to its two
        // defaults before the next zoom.
        ModeloCeldaDefecto(1, 0, ParteTodo);
        auto d = abrir(1);
        if (zoom == 2)
            d->BitBtn1->click();
        ASSERT_EQ(d->zoom(), float(zoom));
        // At zoom 2 the press at (30, 4) is in magnified pixels: it must be stored as (15, 2), and
        // the width of 40 as 20.
        colocar(*d, 15, {30, 4});
        const int slot = slotCon(*d, QStringLiteral("EDIFICIO"));
        ASSERT_EQ(slot, 1);
        QLabel *e = d->elemento(slot);
        EXPECT_EQ(e->pos(), QPoint(30, 4));
        // Placing ends the wait and gives the drag cursor back, while the new element remains the
        // selected one.
        EXPECT_EQ(d->pendiente(), -1);
        EXPECT_EQ(d->codigoSeleccionado(), 15);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The label made 40 wide in the designer.
        e->resize(40, e->height());
        const int alto = e->height();
        d->BOK->click();
        const ModeloCelda &m = modelo(1, 0);
        EXPECT_EQ(codigo(m, slot), "Edif");
        const Rectangulo r = m.RectCelda[slot];
        EXPECT_EQ(r.Izquierda, 30 / zoom);
        EXPECT_EQ(r.Arriba, 4 / zoom);
        EXPECT_EQ(r.Derecha - r.Izquierda, 40 / zoom);
        // The bottom edge is divided as a whole, (4 + alto) / zoom, so an odd height is rounded
        // once, on the sum.
        EXPECT_EQ(r.Abajo, (4 + alto) / zoom);
    }
}

TEST_F(FormConfCeldaTest, WithAllTenSlotsUsedAnElementButtonOnlyReturnsToIdle)
{
    auto d = abrir(1);
    // The default model fills two of the ten slots, so eight more elements, codes 2 to 9, use up
    // the rest. They stand 5 pixels apart, from 0 to 35.
    for (int i = 0; i < 8; ++i)
        colocar(*d, 2 + i, {5 * i, 2});
    for (int i = 0; i < NumElementosCelda; ++i)
        ASSERT_FALSE(d->elemento(i)->isHidden()) << i;
    QStringList antes;
    for (int i = 0; i < NumElementosCelda; ++i)
        antes << d->elemento(i)->text();

    // With no free slot the button must neither wait for a place nor take over a slot in use; the
    // texts are compared to show the latter.
    d->botonElemento(15)->click();
    EXPECT_EQ(d->pendiente(), -1);
    EXPECT_EQ(d->codigoSeleccionado(), 0);
    EXPECT_FALSE(d->botonElemento(15)->isChecked());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QStringList despues;
    for (int i = 0; i < NumElementosCelda; ++i)
        despues << d->elemento(i)->text();
    EXPECT_EQ(despues, antes);
}

TEST_F(FormConfCeldaTest, APendingElementShowsTheDragCursorUntilAClickOnTheWindow)
{
    auto d = abrir(1);
    d->botonElemento(10)->click();
    ASSERT_GE(d->pendiente(), 0);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(d->botonElemento(10)->isChecked());
    // A click outside the cell's band drops the pending element without placing it.
    QTest::mouseClick(d->Panel2, Qt::LeftButton, {}, QPoint(2, 410));
    EXPECT_EQ(d->pendiente(), -1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(d->botonElemento(10)->isChecked());
    EXPECT_EQ(slotCon(*d, QStringLiteral("NIV")), -1);

    // Closed while an element waits: the cursor goes back all the same.
    d->botonElemento(10)->click();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    // The override cursor belongs to the application, so a designer destroyed while an element
    // waits would leave it behind for the other windows.
    d.reset();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FormConfCeldaTest, ADeletionSurvivesASwitchOfModels)
{
    auto d = abrir(1);
    // A press on the group's element selects it.
    const int slot = slotCon(*d, QStringLiteral("GRUPO"));
    ASSERT_EQ(slot, 2);
    pulsar(d->elemento(slot), QPoint(2, 2));
    ASSERT_EQ(d->slotSeleccionado(), slot);
    d->BBorrar->click();
    EXPECT_TRUE(d->elemento(slot)->isHidden());
    // The switch itself writes the model being left, without OK. The deleted slot is stored as
    // ".", the mark of an unused one.
    d->RBModeloCelda[1]->click();
    EXPECT_EQ(codigo(modelo(1, 0), slot), ".");
    EXPECT_EQ(codigo(modelo(1, 0), 0), "As4");
}

TEST_F(FormConfCeldaTest, ASwitchOfModelsLeavesNothingSelectedForTheDeleteCommand)
{
    // The selection is a slot number. Slot 2 is used in both models, so a selection kept across
    // the switch would let the delete command remove the second model's element.
    auto d = abrir(1);
    pulsar(d->elemento(2), QPoint(2, 2));
    ASSERT_EQ(d->slotSeleccionado(), 2);
    // Model 2 shows the group's element in slot 2 as well.
    d->RBModeloCelda[1]->click();
    ASSERT_FALSE(d->elemento(2)->isHidden());
    d->BBorrar->click();
    EXPECT_FALSE(d->elemento(2)->isHidden());
    EXPECT_EQ(codigo(modelo(1, 1), 2), "Gr");
}

TEST_F(FormConfCeldaTest, ASwitchOfModelsIsKeptWithoutOkAndStoresTheModelLeft)
{
    VentanaFalsa ventana("TabProfe");
    {
        auto d = abrir(1, &ventana);
        // The 7 belongs to model 0 and is stored by the switch; the 9 typed after it belongs to
        // model 2 and is dropped by the reject.
        d->SpinNLin->setValue(7);
        d->RBModeloCelda[2]->click();
        EXPECT_EQ(d->modelo(), 2);
        EXPECT_EQ(d->SpinNLin->value(), modelo(1, 2).NumLineas);
        d->SpinNLin->setValue(9);
        d->reject();
    }
    EXPECT_EQ(ModeloActual[0], 2);
    EXPECT_EQ(modelo(1, 0).NumLineas, 7);
    EXPECT_NE(modelo(1, 2).NumLineas, 9) << "model 3's edits go only with OK";
    EXPECT_EQ(ventana.refrescos, 0);
}

TEST_F(FormConfCeldaTest, ArrowKeysTakeAnElementToTheGridLineTheyHeadFor)
{
    // Grid 5; one key moves (with Shift: sizes) by one pixel, then the edge
    // moved goes on to the next grid line that way.
    struct Caso
    {
        QRect antes;
        Qt::Key tecla;
        Qt::KeyboardModifiers teclas;
        QRect despues;
    };
    // The first case: 11 moves to 12 and goes on to 15. Leftwards 13 becomes 12 and goes on to 10.
    // With Shift the left edge stays and the right one goes from 31 to 32 to 35.
    for (const Caso &c : {Caso{{11, 0, 30, 10}, Qt::Key_Right, {}, {15, 0, 30, 10}},
                          Caso{{13, 0, 30, 10}, Qt::Key_Left, {}, {10, 0, 30, 10}},
                          Caso{{0, 6, 30, 10}, Qt::Key_Down, {}, {0, 10, 30, 10}},
                          Caso{{0, 0, 31, 10}, Qt::Key_Right, Qt::ShiftModifier, {0, 0, 35, 10}}}) {
        SCOPED_TRACE(c.antes.x() * 100 + c.antes.y());
        auto d = abrir(1);
        QLabel *e = d->elemento(0);
        e->setGeometry(c.antes);
        pulsar(e, QPoint(2, 2));
        ASSERT_EQ(d->SizeCtrl1->gridSize(), 5);
        QTest::keyClick(d->PanelCelda, c.tecla, c.teclas);
        EXPECT_EQ(e->geometry(), c.despues);
    }
}

TEST_F(FormConfCeldaTest, AnElementDraggedPastTheBandsRightEdgeComesBackFlushOnlyWhenSnapping)
{
    // Dragged by the band's full width, the element starts beyond the right edge. Snapping brings
    // it back to banda - ancho, so that it ends at the edge; otherwise it stays at x = banda.
    for (const bool ajustar : {true, false}) {
        SCOPED_TRACE(ajustar);
        auto d = abrir(1);
        d->CBAjustarRejilla->setChecked(ajustar);
        d->PanelCelda->repaint();
        QLabel *e = d->elemento(0);
        e->move(0, 0);
        const int ancho = e->width();
        const int banda = d->PanelCelda->width();
        raton(e, QEvent::MouseButtonPress, {2, 2});
        raton(e, QEvent::MouseMove, {2 + banda, 2});
        raton(e, QEvent::MouseButtonRelease, {2 + banda, 2});
        if (ajustar)
            EXPECT_EQ(e->x(), banda - ancho);
        else
            EXPECT_EQ(e->x(), banda);
    }
}

TEST_F(FormConfCeldaTest, TheOptionsOfferedFollowTheViewAndItsPage)
{
    struct Caso
    {
        int vista;
        const char *pagina;
        bool horas, acumular;
    };
    // The hours column is offered on the pages of one teacher and one group, the accumulated
    // groups on the two teacher pages. The list of teachers is offered on none of the four.
    for (const Caso &c : {Caso{4, "TabProfes", false, true}, Caso{1, "TabProfe", true, true},
                          Caso{2, "TabGrupo", true, false}, Caso{6, "TabAulas", false, false}}) {
        SCOPED_TRACE(c.pagina);
        VentanaFalsa ventana(c.pagina);
        auto d = abrir(c.vista, &ventana);
        EXPECT_EQ(d->CBOcultarColumnaHoras->isVisible(), c.horas);
        EXPECT_EQ(d->CBAcumularGrupos->isVisible(), c.acumular);
        EXPECT_FALSE(d->CBListaProf->isVisible());
    }
}

TEST_F(FormConfCeldaTest, TheCaptionNamesTheViewOnceHoweverOftenTheWindowIsActivated)
{
    auto d = abrir(5);
    // A second activation must not add the view's name to the caption again.
    d->FormActivate();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Configuraci\u00f3n de celda de Grupos"));
}

TEST_F(FormConfCeldaTest, DefaultsResetTheCheckedModelOfTheViewAtZoomOne)
{
    ModeloCeldaDefecto(3, 1, ParteCelda);
    // A copy, taken before the model is changed; m below refers to the global array itself and so
    // shows what OK writes.
    const ModeloCelda defecto = modelo(3, 1);
    ModeloCelda &m = modelo(3, 1);
    m.NumLineas = 9;
    m.AnchoCelda = 300;
    // Four bytes, so that the closing zero is copied with the three letters.
    std::memcpy(m.ElementoCelda[5], "Con", 4);
    m.RectCelda[5] = {10, 2, 60, 20};
    ModeloActual[2] = 1;
    auto d = abrir(3);
    d->BitBtn1->click();
    // Zoom 2 shows the width of 300 as 600, so the reset has both a zoom and a width to bring
    // back.
    ASSERT_EQ(d->PanelCelda->width(), 600);

    d->BDefecto->click();
    EXPECT_EQ(d->zoom(), 1.0f);
    EXPECT_EQ(d->SpinNLin->value(), defecto.NumLineas);
    EXPECT_EQ(d->PanelCelda->width(), defecto.AnchoCelda);
    EXPECT_EQ(slotCon(*d, QStringLiteral("CONEXION")), -1);
    d->BOK->click();
    EXPECT_EQ(m.NumLineas, defecto.NumLineas);
    EXPECT_EQ(m.AnchoCelda, defecto.AnchoCelda);
    EXPECT_EQ(m.AltoCelda, defecto.AltoCelda);
    for (int i = 0; i < NumElementosCelda; ++i) {
        EXPECT_EQ(codigo(m, i), codigo(defecto, i)) << i;
        // The rectangle of an unused slot has no meaning and may differ, so it is compared just
        // where the default has a code.
        if (codigo(defecto, i) != ".") {
            EXPECT_EQ(std::memcmp(&m.RectCelda[i], &defecto.RectCelda[i], sizeof(Rectangulo)), 0) << i;
        }
    }
}

TEST_F(FormConfCeldaTest, AModelNoSpinBoxCouldHoldOpensAndIsStoredWithinBounds)
{
    struct Caso
    {
        const char *nombre;
        std::function<void(ModeloCelda &, FuentesModelo &)> estropear;
        std::function<void(const ModeloCelda &)> comprobar;
    };
    const Caso casos[] = {
        {"lines 0", [](ModeloCelda &m, FuentesModelo &) { m.NumLineas = 0; },
         [](const ModeloCelda &m) { EXPECT_EQ(m.NumLineas, 1); }},
        {"lines 99", [](ModeloCelda &m, FuentesModelo &) { m.NumLineas = 99; },
         [](const ModeloCelda &m) { EXPECT_EQ(m.NumLineas, 10); }},
        {"hours 0 and 50", [](ModeloCelda &m, FuentesModelo &) { m.HoraDesde = 0, m.HoraHasta = 50; },
         [](const ModeloCelda &m) {
             EXPECT_EQ(m.HoraDesde, 1);
             EXPECT_EQ(m.HoraHasta, 6);
         }},
        {"right below left", [](ModeloCelda &m, FuentesModelo &) { m.RectCelda[0] = {40, 2, 10, 20}; },
         [](const ModeloCelda &m) {
             // A right edge of 10 left of a left edge of 40 is raised to 40, which leaves a
             // rectangle of no width.
             EXPECT_EQ(m.RectCelda[0].Izquierda, 40);
             EXPECT_EQ(m.RectCelda[0].Derecha, 40);
         }},
        {"code above 127", [](ModeloCelda &m, FuentesModelo &) { std::memset(m.ElementoCelda[0], 0xE9, 5); },
         [](const ModeloCelda &m) { EXPECT_EQ(codigo(m, 0), "."); }},
        {"font size 0", [](ModeloCelda &, FuentesModelo &f) { f[0].Tamano = 0; },
         [](const ModeloCelda &m) { EXPECT_EQ(codigo(m, 0), "As4"); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ModeloCeldaDefecto(1, 0, ParteTodo);
        // The damage is done before the designer opens, as a stored model would bring it in.
        c.estropear(modelo(1, 0), FuentesModelos[0][0]);
        auto d = abrir(1);
        // Stored at zoom 2, so the bounds must hold after the values were magnified and divided
        // back.
        d->BitBtn1->click();
        d->BOK->click();
        c.comprobar(modelo(1, 0));
    }
}

TEST_F(FormConfCeldaTest, TheFontButtonsGiveTheDialogsFontToTheSelectedElementOrTheOtherTexts)
{
    fuenteElegida = QFont(QStringLiteral("Courier New"), 14);
    auto d = abrir(1);
    // With no element selected the button must not even ask for a font.
    d->BFuente->click();
    EXPECT_EQ(dialogosFuente, 0) << "no element selected";
    pulsar(d->elemento(2), QPoint(2, 2));
    d->BFuente->click();
    EXPECT_EQ(dialogosFuente, 1);
    EXPECT_EQ(d->elemento(2)->font().pointSize(), 14);
    // Typing a size acts on the selected element at once; the 20 replaces the 14 the dialog gave.
    d->FontSizeCombo->setEditText(QStringLiteral("20"));
    EXPECT_EQ(d->elemento(2)->font().pointSize(), 20);
    // A font takes no size 0: a text that is no size leaves it.
    for (const char *texto : {"0", "abc", ""})
        d->FontSizeCombo->setEditText(QLatin1String(texto));
    EXPECT_EQ(d->elemento(2)->font().pointSize(), 20);
    fuenteElegida = QFont(QStringLiteral("Courier New"), 11);
    d->BFuenteTextos->click();
    d->BOK->click();
    const FuentesModelo &f = FuentesModelos[0][0];
    // Slot 2 keeps the size typed for it, although the font of the other texts was chosen later.
    EXPECT_EQ(f[2].Tamano, 20);
    EXPECT_STREQ(f[2].Nombre, "Courier New");
    EXPECT_EQ(f[FuenteOtrosTextos].Tamano, 11);
    EXPECT_EQ(f[5].Tamano, 11) << "an unused slot takes the other texts' font";
}

} // namespace
