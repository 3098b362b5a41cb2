/*
 * Lets the user choose a background colour, a letter colour and a brush style, and shows the
 * choice at once on two samples, one with the style and one solid. The dialog's three public
 * values hold the state: they are set before it is shown, FormActivate paints from them, and each
 * handler writes its value and repaints. ElegirColoresFila wraps that cycle around a table row,
 * which it reads first and writes only after OK. PonerMuestras and MuestrasDeFila paint the same
 * pair of samples without the dialog.
 */
#include "shell/FormColor.h"

#include "shell/Componentes.h"
#include "shell/Fuentes.h"
#include "shell/Main.h"
#include "shell/MuestraColor.h"

#include "database/Protegido.h"

#include "core/Idioma.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/EjecutorDialogo.h"
#include "platform/dbase/Table.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QVBoxLayout>

TFormColor *FormColor = nullptr;

namespace {

// White, black, then the default colours in their order.
std::vector<std::int32_t> paletaColores()
{
    // The list size set in the constructor holds two rows of 13 and has no scroll bars, so a
    // longer palette needs a larger list or its last colours stay out of sight.
    std::vector<std::int32_t> colores{0xFFFFFF, 0x000000};
    colores.insert(colores.end(), ColoresDefecto.begin(), ColoresDefecto.end());
    return colores;
}

// The position of a row is the style number itself: FormActivate selects EstiloFondo as an index
// and ComboBoxEstiloChange stores the index back, so Diagonal is 3. Changing the order would
// change the meaning of styles already stored in tables.
constexpr const char *Estilos[][2] = {
    {"SSolido", "S\xF3lido"},        {"SLimpio", "Limpio"},     {"SHorizontal", "Horizontal"},
    {"SVertical", "Vertical"},       {"SDiagonal", "Diagonal"}, {"SDiagonalInv", "Diagonal inversa"},
    {"SCruz", "Cruz"},               {"SCruzDiagonal", "Cruz diagonal"},
};

// Stored colours have red in the low byte, so 0x0000FF is red; handed to QColor as a plain RGB
// number it would turn blue. The conversion therefore goes through QColorDe.
QColor qcolor(std::int32_t color, const QWidget *w)
{
    return QColorDe(std::uint32_t(color), w->palette());
}

void llenarLista(QListWidget *lista)
{
    for (const std::int32_t color : paletaColores()) {
        QPixmap muestra(12, 12);
        muestra.fill(QColorDe(std::uint32_t(color), lista->palette()));
        // White is to be seen on a white list too.
        QPainter borde(&muestra);
        borde.setPen(Qt::gray);
        // With a one pixel pen drawRect reaches one pixel past the given size, so 11 by 11 frames
        // the whole 12 by 12 sample.
        borde.drawRect(0, 0, 11, 11);
        auto *item = new QListWidgetItem(QIcon(muestra), QString(), lista);
        // The stored number travels with the item; seleccionar compares it and the double click
        // handlers read it, so no colour is ever read back from the icon.
        item->setData(Qt::UserRole, color);
        item->setToolTip(QColorDe(std::uint32_t(color), lista->palette()).name());
    }
}

// A colour that is not in the palette, such as one from Qt's dialog, leaves the list with nothing
// selected. If the palette holds a colour twice, the last one becomes current.
void seleccionar(QListWidget *lista, std::int32_t color)
{
    lista->clearSelection();
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->data(Qt::UserRole).toInt() == color)
            lista->setCurrentRow(i);
}

} // namespace

TFormColor::TFormColor(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormColor"));
    setWindowTitle(QStringLiteral("Color de la asignatura en el horario"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    LFondo = componente<QLabel>(this, "LFondo", QStringLiteral("Fondo"));
    fcColorListFondo = componente<QListWidget>(this, "fcColorListFondo");
    LLetra = componente<QLabel>(this, "LLetra", QStringLiteral("Letra"));
    fcColorListLetra = componente<QListWidget>(this, "fcColorListLetra");
    for (QListWidget *lista : {fcColorListFondo, fcColorListLetra}) {
        lista->setViewMode(QListView::IconMode);
        lista->setIconSize(QSize(12, 12));
        lista->setGridSize(QSize(18, 18));
        lista->setFlow(QListView::LeftToRight);
        lista->setWrapping(true);
        lista->setMovement(QListView::Static);
        lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The 26 colours in two rows of 13.
        lista->setFixedSize(18 * 13 + 2 * lista->frameWidth() + 6, 18 * 2 + 2 * lista->frameWidth() + 4);
        llenarLista(lista);
    }
    LEstilo = componente<QLabel>(this, "LEstilo", fromCp1252("Estilo (S\xF3lo al imprimir)"));
    ComboBoxEstilo = componente<QComboBox>(this, "ComboBoxEstilo");
    Label4 = componente<QLabel>(this, "Label4", QStringLiteral("Muestra"));
    Panel2 = componente<QWidget>(this, "Panel2");
    // Gives the four sample pointers their widgets; FormActivate dereferences two of them, so this
    // must come before the first show.
    CrearMuestras(*Panel2, LabelMuestra, LabelMuestraSolido, ShapeMuestra, ShapeMuestraSolido);
    Panel2->setFixedHeight(40);
    BOK = componente<QPushButton>(this, "BOK", QStringLiteral("OK"));
    BOK->setDefault(true);
    BCancelar = componente<QPushButton>(this, "BCancelar", QStringLiteral("Cancelar"));
    BOtrosColores = componente<QPushButton>(this, "BOtrosColores", QStringLiteral("Otros Colores"));

    auto *columna = new QVBoxLayout(this);
    for (QWidget *w : std::initializer_list<QWidget *>{LFondo, fcColorListFondo, LLetra, fcColorListLetra, LEstilo,
                                                        ComboBoxEstilo, Label4, Panel2})
        columna->addWidget(w);
    auto *botones = new QHBoxLayout;
    botones->addWidget(BOtrosColores);
    botones->addStretch();
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    columna->addLayout(botones);

    connect(fcColorListFondo, &QListWidget::itemDoubleClicked, this, [this] { fcColorListFondoDblClick(); });
    connect(fcColorListLetra, &QListWidget::itemDoubleClicked, this, [this] { fcColorListLetraDblClick(); });
    // The activated signal comes only from a choice by the user. With currentIndexChanged,
    // refilling the box in FormActivate would call the handler too: the first addItem makes index
    // 0 current, and a stored style 5 would be overwritten with 0.
    connect(ComboBoxEstilo, &QComboBox::activated, this, [this] { ComboBoxEstiloChange(); });
    connect(BOtrosColores, &QPushButton::clicked, this, [this] { BOtrosColoresClick(); });
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Spontaneous show events come from the window system, for instance when a minimised window
// returns; only a show asked for by the program reloads the controls.
void TFormColor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TFormColor::FormActivate()
{
    for (MuestraColor *muestra : {ShapeMuestra, ShapeMuestraSolido}) {
        muestra->ponerFondo(qcolor(ColorFondo, this));
        muestra->ponerLetra(qcolor(ColorFuente, this));
    }
    ShapeMuestra->ponerEstilo(EstiloPincel(EstiloFondo));
    ShapeMuestraSolido->ponerEstilo(Qt::SolidPattern);
    seleccionar(fcColorListFondo, ColorFondo);
    seleccionar(fcColorListLetra, ColorFuente);
    // The entries are made again at every show, so without this a second show would list each
    // style twice.
    ComboBoxEstilo->clear();
    for (const auto &[clave, defecto] : Estilos)
        ComboBoxEstilo->addItem(fromCp1252(TextoTraducido(clave, defecto)));
    ComboBoxEstilo->setCurrentIndex(EstiloFondo);
}

void TFormColor::fcColorListFondoDblClick()
{
    if (const QListWidgetItem *item = fcColorListFondo->currentItem())
        PonerColorFondo(item->data(Qt::UserRole).toInt());
}

void TFormColor::fcColorListLetraDblClick()
{
    const QListWidgetItem *item = fcColorListLetra->currentItem();
    if (!item)
        return;
    ColorFuente = item->data(Qt::UserRole).toInt();
    for (MuestraColor *muestra : {ShapeMuestra, ShapeMuestraSolido})
        muestra->ponerLetra(qcolor(ColorFuente, this));
}

void TFormColor::ComboBoxEstiloChange()
{
    // The handler runs after a choice, so the index is one of the rows of Estilos. Only the styled
    // sample follows; the other stays solid.
    EstiloFondo = ComboBoxEstilo->currentIndex();
    ShapeMuestra->ponerEstilo(EstiloPincel(EstiloFondo));
}

void TFormColor::BOtrosColoresClick()
{
    // The letter colour is chosen from the list only. Qt's own dialog, as
    // every dialog of the program: the same on every desktop.
    const QColor elegido =
        QColorDialog::getColor(qcolor(ColorFondo, this), this, QString(), QColorDialog::DontUseNativeDialog);
    // Cancel in Qt's dialog gives an invalid colour, and the background then stays as it was.
    if (elegido.isValid())
        PonerColorFondo(std::int32_t(ColorGuardado(elegido)));
}

// Shared by the list and Qt's dialog, so that the value and both samples change together.
void TFormColor::PonerColorFondo(std::int32_t color)
{
    ColorFondo = color;
    for (MuestraColor *muestra : {ShapeMuestra, ShapeMuestraSolido})
        muestra->ponerFondo(qcolor(ColorFondo, this));
}

namespace {

// A stored colour text as a number; nothing when it is empty or none.
std::optional<std::int32_t> colorDeTexto(const QByteArray &texto)
{
    // Blanks around the number are dropped, so " 255 " gives 255. An empty text, letters or a
    // number too large for an int clear ok and give no value.
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    return ok ? std::optional<std::int32_t>(valor) : std::nullopt;
}

} // namespace

std::optional<ColoresFila> ElegirColoresFila(QWidget *owner, dbase::Table &tabla, const char *clave, const char *titulo)
{
    TFormColor color(owner);
    FormColor = &color;
    // Clears the global pointer on every way out, Cancel and exceptions included. Being declared
    // after the dialog, the guard runs before the dialog is destroyed, so FormColor does not point
    // at a dead object.
    const auto fin = qScopeGuard([] { FormColor = nullptr; });
    TMainForm::TraducirForm(color);
    // Set after TraducirForm, so that the caption of this call is the one that stands.
    color.setWindowTitle(fromCp1252(TextoTraducido(clave, titulo)));
    // A text that is no number falls back to the dialog's initial 0, which is black.
    color.ColorFondo = colorDeTexto(tabla.fieldByName("COLORFONDO").asBytes()).value_or(color.ColorFondo);
    color.EstiloFondo = tabla.fieldByName("ESTILOFOND").asInt();
    color.ColorFuente = colorDeTexto(tabla.fieldByName("COLORFUENT").asBytes()).value_or(color.ColorFuente);
    if (EjecutarDialogo(color) != QDialog::Accepted)
        return std::nullopt;
    const ColoresFila elegidos{color.ColorFondo, color.EstiloFondo, color.ColorFuente};
    // The row is put in edit mode, filled and posted in that order. Colours go back as decimal
    // text, the form colorDeTexto reads: 0x0000FF becomes "255".
    protegido([&] {
        tabla.edit();
        tabla.fieldByName("COLORFONDO").setBytes(QByteArray::number(elegidos.fondo));
        tabla.fieldByName("COLORFUENT").setBytes(QByteArray::number(elegidos.letra));
        tabla.fieldByName("ESTILOFOND").setInt(elegidos.estilo);
        tabla.post();
    });
    return elegidos;
}

void PonerMuestras(MuestraColor &conEstilo, MuestraColor &solida, const ColoresFila &colores)
{
    for (MuestraColor *muestra : {&conEstilo, &solida}) {
        muestra->ponerFondo(qcolor(colores.fondo, muestra));
        muestra->ponerLetra(qcolor(colores.letra, muestra));
    }
    conEstilo.ponerEstilo(EstiloPincel(colores.estilo));
    solida.ponerEstilo(Qt::SolidPattern);
}

// Each colour is decided on its own, but the style is applied in any case: a row with an empty
// COLORFONDO and style 3 keeps the samples' background and still gets the brush of style 3.
void MuestrasDeFila(MuestraColor &conEstilo, MuestraColor &solida, dbase::Table &tabla)
{
    if (const auto fondo = colorDeTexto(tabla.fieldByName("COLORFONDO").asBytes()))
        for (MuestraColor *muestra : {&conEstilo, &solida})
            muestra->ponerFondo(qcolor(*fondo, muestra));
    conEstilo.ponerEstilo(EstiloPincel(tabla.fieldByName("ESTILOFOND").asInt()));
    solida.ponerEstilo(Qt::SolidPattern);
    if (const auto letra = colorDeTexto(tabla.fieldByName("COLORFUENT").asBytes()))
        for (MuestraColor *muestra : {&conEstilo, &solida})
            muestra->ponerLetra(qcolor(*letra, muestra));
}
