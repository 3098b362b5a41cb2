#include "shell/FormColor.h"

#include "shell/Componentes.h"
#include "shell/Fuentes.h"
#include "shell/MuestraColor.h"

#include "core/Idioma.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TFormColor *FormColor = nullptr;

namespace {

// White, black, then the default colours in their order.
std::vector<std::int32_t> paletaColores()
{
    std::vector<std::int32_t> colores{0xFFFFFF, 0x000000};
    colores.insert(colores.end(), ColoresDefecto.begin(), ColoresDefecto.end());
    return colores;
}

constexpr const char *Estilos[][2] = {
    {"SSolido", "S\xF3lido"},        {"SLimpio", "Limpio"},     {"SHorizontal", "Horizontal"},
    {"SVertical", "Vertical"},       {"SDiagonal", "Diagonal"}, {"SDiagonalInv", "Diagonal inversa"},
    {"SCruz", "Cruz"},               {"SCruzDiagonal", "Cruz diagonal"},
};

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
        borde.drawRect(0, 0, 11, 11);
        auto *item = new QListWidgetItem(QIcon(muestra), QString(), lista);
        item->setData(Qt::UserRole, color);
        item->setToolTip(QColorDe(std::uint32_t(color), lista->palette()).name());
    }
}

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
    LabelMuestra = componente<QLabel>(Panel2, "LabelMuestra", QStringLiteral("Texto"));
    LabelMuestraSolido = componente<QLabel>(Panel2, "LabelMuestraSolido", QStringLiteral("Texto"));
    ShapeMuestra = new MuestraColor(Panel2, "ShapeMuestra", LabelMuestra);
    ShapeMuestraSolido = new MuestraColor(Panel2, "ShapeMuestraSolido", LabelMuestraSolido);
    auto *muestras = new QHBoxLayout(Panel2);
    muestras->setContentsMargins(0, 0, 0, 0);
    muestras->setSpacing(0);
    muestras->addWidget(ShapeMuestra);
    muestras->addWidget(ShapeMuestraSolido);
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
    connect(ComboBoxEstilo, &QComboBox::activated, this, [this] { ComboBoxEstiloChange(); });
    connect(BOtrosColores, &QPushButton::clicked, this, [this] { BOtrosColoresClick(); });
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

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
    EstiloFondo = ComboBoxEstilo->currentIndex();
    ShapeMuestra->ponerEstilo(EstiloPincel(EstiloFondo));
}

void TFormColor::BOtrosColoresClick()
{
    // The letter colour is chosen from the list only.
    const QColor elegido = QColorDialog::getColor(qcolor(ColorFondo, this), this);
    if (elegido.isValid())
        PonerColorFondo(std::int32_t(ColorGuardado(elegido)));
}

void TFormColor::PonerColorFondo(std::int32_t color)
{
    ColorFondo = color;
    for (MuestraColor *muestra : {ShapeMuestra, ShapeMuestraSolido})
        muestra->ponerFondo(qcolor(ColorFondo, this));
}
