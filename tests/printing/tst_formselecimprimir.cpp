/*
 * Drives the print selection dialog from code: the tests fill its edits and boxes, press its
 * buttons, pass it the events of the sizing component and then look at the global models and
 * fonts. The dialog works on the current model of a view kind, so the model and ModeloActual are
 * prepared before it is created. Moved or placed elements and paper sizes stay in the dialog until
 * OK writes them, whereas a font size reaches the stored font at once. Messages are answered by a
 * script, and each test ends by expecting no problems from it.
 */
#include "printing/FormSelecImprimir.h"
#include "platform/SizeCtrl.h"

#include "core/Estructura.h"
#include "core/ModeloCelda.h"
#include "platform/Cp1252.h"
#include "platform/Mensaje.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A model of view kind vista from the defaults, current for its kind, and
// the dialog over it, in Spanish number format.
class Dialogo : public testing::Test
{
protected:
    // Edits read and write a decimal comma in this locale, as in 7,5, so it is set before a dialog
    // exists.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void TearDown() override
    {
        dialogo.reset();
        QLocale::setDefault(QLocale::c());
        UsarBandas = 0;
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join(QLatin1Char('\n')).toStdString();
    }

    // Starts from default values each time, so a loop can open one case after another without
    // leftovers in the model.
    TFormSelecImprimir &abrir(int vista, int modelo = 1)
    {
        ModeloCeldaDefecto(vista, modelo, ParteTodo);
        ModeloActual[vista - 1] = modelo;
        m = &ModelosCelda[vista - 1][modelo];
        return nuevoDialogo(vista);
    }
    // Takes the model as it stands, which lets a test damage it first. The old dialog is destroyed
    // before the new one is built, so a reference returned earlier must not be used again.
    TFormSelecImprimir &nuevoDialogo(int vista)
    {
        dialogo.reset();
        dialogo = std::make_unique<TFormSelecImprimir>(nullptr, vista);
        return *dialogo;
    }
    // m points into the global table, so its distance from the start gives both indices: model 1
    // of view 4 lies at 3 * ModelosPorVista + 1, which divides into 3 and 1. It needs m to be set
    // already.
    FuenteGuardada &fuente(int slot)
    {
        const std::ptrdiff_t i = m - &ModelosCelda[0][0];
        return FuentesModelos[i / ModelosPorVista][i % ModelosPorVista][std::size_t(slot)];
    }
    // A press on the header area at punto, as the sizing component reports it.
    void pulsarPanel(QPoint punto) { dialogo->SizeCtrl1MouseDown(dialogo->PanelCelda, punto); }
    void seleccionar(int slot)
    {
        dialogo->SizeCtrl1MouseDown(dialogo->elemento(slot), {1, 1});
        dialogo->SizeCtrl1TargetChange();
    }

    ScriptedMessages mensajes;
    std::unique_ptr<TFormSelecImprimir> dialogo;
    ModeloCelda *m = nullptr;
};

std::vector<std::string> usados(const ModeloCelda &m)
{
    std::vector<std::string> codigos;
    for (int i = 0; i < NumElementosPagina; ++i)
        if (std::strcmp(m.ElementoPagina[i], ".") != 0)
            codigos.push_back(std::to_string(i) + ":" + m.ElementoPagina[i]);
    return codigos;
}

TEST_F(Dialogo, DefaultsResetTheHeaderWhileOkWritesThePaperAsShown)
{
    struct Case
    {
        int vista;
        std::vector<std::string> codigos;
        int alto;
    };
    const Case cases[] = {
        {3, {"0:ZWM", "1:Cen", "2:Tit", "3:Pag", "4:Num", "5:Abr", "6:Nom", "10:Log1"}, 60},
        {4, {"0:ZWM", "1:Cen", "2:Tit", "3:Pag", "10:Log1"}, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "vista " << c.vista);
        TFormSelecImprimir &d = abrir(c.vista);
        // An extra title and a header of 500 by 90 are there for the defaults to undo; the margin
        // and paper width typed before them must survive and reach the model through OK.
        seleccionar(0);
        d.BTitulo->click();
        pulsarPanel({300, 10});
        d.PanelCelda->resize(500, 90);
        d.EditMargenIzq->setText(QStringLiteral("7,5"));
        d.EditAncho->setText(QStringLiteral("200"));
        d.BDefecto->click();
        d.BOK->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(usados(*m), c.codigos);
        EXPECT_EQ(m->AnchoCabecera, 700);
        EXPECT_EQ(m->AltoCabecera, c.alto);
        EXPECT_EQ(m->MargenIzquierdo, 7.5f);
        EXPECT_EQ(m->AnchoPapel, 200.0f);
    }
}

TEST_F(Dialogo, PaperRowsFillTheEditsInTheChosenOrientation)
{
    TFormSelecImprimir &d = abrir(1, 0);
    EXPECT_EQ(d.CBTamPapel->count(), 43);
    EXPECT_EQ(d.CBTamPapel->currentIndex(), PapelA4);
    d.ItemsOrienta[1]->click();
    EXPECT_EQ(d.EditAncho->text(), QStringLiteral("297"));
    EXPECT_EQ(d.EditAlto->text(), QStringLiteral("210"));
    d.CBTamPapel->setCurrentIndex(40);
    EXPECT_EQ(d.EditAncho->text(), QStringLiteral("216"));
    EXPECT_EQ(d.EditAlto->text(), QStringLiteral("279"));

    // The list has 43 rows, so 57 selects none. Without a row there are no sizes to fill in, and
    // the edits keep the model's own values when the orientation changes.
    m->Papel = 57;
    m->AnchoPapel = 10.5f;
    TFormSelecImprimir &danado = nuevoDialogo(1);
    EXPECT_EQ(danado.CBTamPapel->currentIndex(), -1);
    EXPECT_EQ(danado.EditAncho->text(), QStringLiteral("10,5"));
    danado.ItemsOrienta[1]->click();
    EXPECT_EQ(danado.EditAncho->text(), QStringLiteral("10,5"));
}

TEST_F(Dialogo, AddButtonsFillTheFirstFreeSlotWherePressed)
{
    ModeloCeldaDefecto(1, 2, ParteTodo);
    // With these three filled on top of the defaults, the first free slot is 12. This is done
    // before the dialog is created, since it takes its elements from the model.
    for (int slot : {7, 9, 11})
        setField(ModelosCelda[0][2].ElementoPagina[slot], "Pag");
    ModeloActual[0] = 2;
    m = &ModelosCelda[0][2];
    TFormSelecImprimir &d = nuevoDialogo(1);
    // The button just reserves a slot, which pendiente reports; the element appears at the next
    // press on the panel, and pendiente returns to -1.
    d.BNombre->click();
    EXPECT_EQ(d.pendiente(), 12);
    d.BLogo[1]->click(); // another kind for the same slot
    EXPECT_EQ(d.pendiente(), 12);
    pulsarPanel({120, 20});
    EXPECT_EQ(d.pendiente(), -1);
    EXPECT_FALSE(d.elemento(12)->isHidden());
    EXPECT_EQ(d.elemento(12)->geometry(), QRect(120, 20, 65, 75));
    d.BOK->click();
    EXPECT_STREQ(m->ElementoPagina[12], "Log2");
    EXPECT_EQ(m->RectPagina[12].Izquierda, 120);
    EXPECT_EQ(m->RectPagina[12].Abajo, 95);

    for (int slot = 0; slot < NumElementosPagina; ++slot)
        setField(m->ElementoPagina[slot], "Tit");
    TFormSelecImprimir &lleno = nuevoDialogo(1);
    lleno.BPagina->click();
    // With no slot free nothing is reserved and the button springs back, so the press that follows
    // leaves 3, the kind of Tit, in each slot.
    EXPECT_EQ(lleno.pendiente(), -1);
    EXPECT_FALSE(lleno.BPagina->isChecked());
    pulsarPanel({5, 5});
    for (int slot = 0; slot < NumElementosPagina; ++slot)
        EXPECT_EQ(lleno.tipoElemento(slot), 3) << slot;
}

TEST_F(Dialogo, ProductMarkAndSchoolNameGoBackWhenDragged)
{
    TFormSelecImprimir &d = abrir(2);
    for (const int slot : {0, 1}) {
        seleccionar(slot);
        d.elemento(slot)->move(300, 30);
        d.SizeCtrl1EndSizeMove(TSizeCtrl::Moviendo);
        // The model still holds the old rectangle, since a drag is not written before OK, so it
        // serves as the expected place.
        const Rectangulo &r = m->RectPagina[slot];
        EXPECT_EQ(d.elemento(slot)->geometry(), QRect(r.Izquierda, r.Arriba, r.Derecha - r.Izquierda, r.Abajo - r.Arriba));
    }
}

// Grid 5: a move or resize ending between two lines goes to the line the
// last arrow key points at.
TEST_F(Dialogo, EndOfAMoveOrResizeSnapsTowardsTheLastArrow)
{
    struct Case
    {
        int estado;
        int tecla;
        int izquierda;
        int ancho;
        QRect resultado;
    };
    // A left edge at 12 goes to 15 or 10 with the arrow; one already at 10 stays. When resizing it
    // is the right edge that moves: 10 + 32 = 42 goes to 45 or 40, a width of 35 or 30. Without an
    // arrow nothing snaps. The last two rows also keep the element within the panel: -12 ends at
    // 0, and 690 + 40 passes the 700 wide header, so left becomes 660.
    const Case cases[] = {
        {TSizeCtrl::Moviendo, TeclaDerecha, 12, 40, {15, 20, 40, 18}},
        {TSizeCtrl::Moviendo, TeclaIzquierda, 12, 40, {10, 20, 40, 18}},
        {TSizeCtrl::Moviendo, TeclaDerecha, 10, 40, {10, 20, 40, 18}},
        {TSizeCtrl::Moviendo, 0, 12, 40, {12, 20, 40, 18}},
        {TSizeCtrl::Dimensionando, TeclaDerecha, 10, 32, {10, 20, 35, 18}},
        {TSizeCtrl::Dimensionando, TeclaIzquierda, 10, 32, {10, 20, 30, 18}},
        {TSizeCtrl::Dimensionando, TeclaIzquierda, 10, 30, {10, 20, 30, 18}},
        {TSizeCtrl::Moviendo, TeclaDerecha, -12, 40, {0, 20, 40, 18}},
        {TSizeCtrl::Moviendo, TeclaIzquierda, 690, 40, {660, 20, 40, 18}},
    };
    TFormSelecImprimir &d = abrir(1);
    ASSERT_EQ(d.EdTamRejilla->value(), 5);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "estado " << c.estado << " tecla " << c.tecla << " left " << c.izquierda);
        seleccionar(2);
        d.SizeCtrl1KeyDown(c.tecla);
        d.elemento(2)->setGeometry(c.izquierda, 20, c.ancho, 18);
        d.SizeCtrl1EndSizeMove(c.estado);
        EXPECT_EQ(d.elemento(2)->geometry(), c.resultado);
    }

    // With the grid off the panel's edge is not enforced either: 680 + 40 = 720 stays.
    d.CBAjustarRejilla->setChecked(false);
    d.elemento(2)->setGeometry(680, 20, 40, 18);
    d.SizeCtrl1EndSizeMove(TSizeCtrl::Moviendo);
    EXPECT_EQ(d.elemento(2)->geometry(), QRect(680, 20, 40, 18));
}

TEST_F(Dialogo, DeletedElementsLeaveAFreeSlotWithTheOtherTextsFont)
{
    TFormSelecImprimir &d = abrir(1);
    // The freed slot takes this font, so its size and name are looked for under FuentePagina + 2
    // after OK.
    fuente(FuenteOtrosTextos) = {0, "Courier New", 32, 0, {}};
    seleccionar(2);
    d.BBorrar->click();
    d.BOK->click();
    EXPECT_STREQ(m->ElementoPagina[2], ".");
    EXPECT_EQ(fuente(FuentePagina + 2).Tamano, 32);
    EXPECT_STREQ(fuente(FuentePagina + 2).Nombre, "Courier New");
}

// The header panel keeps its own kind after an element is placed, so a press
// on its background selects nothing to delete.
TEST_F(Dialogo, BackgroundPressAfterAPlacementSelectsNoElement)
{
    TFormSelecImprimir &d = abrir(1);
    seleccionar(0);
    d.BTitulo->click();
    pulsarPanel({400, 40});
    pulsarPanel({600, 5});
    d.SizeCtrl1TargetChange();
    EXPECT_EQ(d.tipoSeleccionado(), TFormSelecImprimir::MarcaPanel);
    // With the panel selected the button has no element to remove, so both the mark in slot 0 and
    // the title just placed in slot 7 remain.
    d.BBorrar->click();
    d.BOK->click();
    EXPECT_STREQ(m->ElementoPagina[0], "ZWM");
    EXPECT_STREQ(m->ElementoPagina[7], "Tit"); // the first free slot
}

TEST_F(Dialogo, FontSizeTakesTheLeadingNumberAndNeverZero)
{
    struct Case
    {
        const char *texto;
        int tamano;
    };
    // Digits at the start count and the rest is ignored, so 14pt is 14; a text without them, or a
    // zero, ends at 10.
    const Case cases[] = {{"12", 12}, {"14pt", 14}, {"abc", 10}, {"0", 10}, {"", 10}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.texto);
        TFormSelecImprimir &d = abrir(1);
        seleccionar(2);
        // Unchecked before the size is typed, so DibujarLineas tells whether the size edit wrote
        // the model with no OK pressed.
        d.CBLineas->setChecked(false);
        d.FontSizeCombo->setEditText(QString::fromLatin1(c.texto));
        EXPECT_EQ(d.elemento(2)->font().pointSize(), c.tamano);
        EXPECT_EQ(fuente(FuentePagina + 2).Tamano, c.tamano);
        EXPECT_EQ(m->DibujarLineas, 0); // the model was written all the same
    }
}

TEST_F(Dialogo, ControlsShownByTheViewPrinted)
{
    struct Case
    {
        int vista;
        int bandas;
        bool ajustar;
        bool depart;
    };
    // CBAjustarCeldas shows for views 1 to 3 and disappears from view 1 once bands are in use;
    // EdDepart and its label go with views 1 and 4, and bands do not hide them in view 1.
    const Case cases[] = {
        {1, 0, true, true},  {2, 0, true, false},  {3, 0, true, false}, {1, 1, false, true},
        {4, 0, false, true}, {5, 0, false, false}, {6, 0, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "vista " << c.vista << " bandas " << c.bandas);
        UsarBandas = c.bandas;
        TFormSelecImprimir &d = abrir(c.vista);
        EXPECT_EQ(!d.CBAjustarCeldas->isHidden(), c.ajustar);
        EXPECT_EQ(!d.EdDepart->isHidden(), c.depart);
        EXPECT_EQ(!d.LDepart->isHidden(), c.depart);
        EXPECT_TRUE(d.EdDepart->currentText().isEmpty());
    }
}

// What is typed into the paper, column and margin edits is checked before
// OK writes anything: a bad field is named and the dialog stays open.
TEST_F(Dialogo, OkRefusesPaperFieldsThatAreNoPage)
{
    struct Case
    {
        QLineEdit *TFormSelecImprimir::*edit;
        const char *texto;
        const char *campo; // empty: accepted
    };
    // Besides texts that are no number, some numbers are refused: columns must be whole and at
    // least 1, so 2,5 and 0 fail, and 1e400 is beyond what a double holds.
    const Case cases[] = {
        {&TFormSelecImprimir::EditMargenIzq, "10,5", ""},
        {&TFormSelecImprimir::EditMargenIzq, "abc", "Izquierdo"},
        {&TFormSelecImprimir::EditAncho, "", "Ancho"},
        {&TFormSelecImprimir::EditColumnas, "0", "Columnas"},
        {&TFormSelecImprimir::EditColumnas, "-1", "Columnas"},
        {&TFormSelecImprimir::EditColumnas, "2,5", "Columnas"},
        {&TFormSelecImprimir::EditAncho, "20", "Ancho"},
        {&TFormSelecImprimir::EditAlto, "1e400", "Alto"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.texto);
        TFormSelecImprimir &d = abrir(1);
        d.EditMargenDer->setText(QStringLiteral("10"));
        seleccionar(2);
        // A moved element and a cleared box are waiting when OK is pressed, so a refusal that
        // wrote part of the form would show in the comparison of the whole model.
        d.elemento(2)->move(33, 44);
        const ModeloCelda antes = *m;
        (d.*c.edit)->setText(QString::fromLatin1(c.texto));
        d.CBLineas->setChecked(false);
        const std::size_t mostrados = mensajes.shown().size();
        if (*c.campo != 0)
            mensajes.answer(IDOK);
        d.BOK->click();
        if (*c.campo == 0) {
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_EQ(m->MargenIzquierdo, 10.5f);
            EXPECT_EQ(m->RectPagina[2].Izquierda, 33);
            EXPECT_EQ(m->DibujarLineas, 0);
            EXPECT_EQ(mensajes.shown().size(), mostrados);
            continue;
        }
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(std::memcmp(static_cast<const void *>(&antes), m, sizeof antes), 0);
        ASSERT_EQ(mensajes.shown().size(), mostrados + 1);
        EXPECT_TRUE(mensajes.shown().back().text.contains(QString::fromLatin1(c.campo)))
            << mensajes.shown().back().text.toStdString();
    }
}

} // namespace
