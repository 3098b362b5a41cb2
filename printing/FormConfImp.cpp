/*
 * Builds the paper and orientation dialog in code and keeps the choice in its radio buttons, with
 * no separate variables. setPapel and setOrientacion preset it, papel and orientacion read it
 * back. Cancel leaves the buttons as they stand, so the dialog's result has to be checked before
 * they are read. FormConfImp points to the dialog from the end of the constructor until the
 * destructor.
 */
#include "printing/FormConfImp.h"

#include "shell/Componentes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormConfImp *FormConfImp = nullptr;

namespace {

// A sheet of the given size in a 40-pixel square, with a few lines of text on it.
QPixmap Hoja(int ancho, int alto)
{
    QPixmap dibujo(40, 40);
    // A new QPixmap holds undefined pixels, so the area around the sheet has to be cleared.
    dibujo.fill(Qt::transparent);
    QPainter p(&dibujo);
    const QRect hoja((40 - ancho) / 2, (40 - alto) / 2, ancho, alto);
    p.fillRect(hoja, Qt::white);
    p.setPen(Qt::darkGray);
    // drawRect paints one pixel past the given width and height, hence the -1 that keeps the
    // border on the sheet.
    p.drawRect(hoja.adjusted(0, 0, -1, -1));
    // A sheet of 26 by 36 has top 2 and bottom 37, so lines fall at 7, 11 and so on to 31, seven
    // in all.
    for (int y = hoja.top() + 5; y < hoja.bottom() - 3; y += 4)
        p.drawLine(hoja.left() + 4, y, hoja.right() - 4, y);
    return dibujo;
}

int Marcado(const std::array<QRadioButton *, 2> &items)
{
    return items[1]->isChecked() ? 1 : 0;
}

} // namespace

TFormConfImp::TFormConfImp(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormConfImp"));
    setWindowTitle(QStringLiteral("Imprimir en "));
    setWindowFlag(Qt::WindowStaysOnTopHint);

    RGPapel = componente<QGroupBox>(this, "RGPapel");
    RGPapel->setTitle(QStringLiteral("Tama\u00f1o de hoja"));
    auto *papeles = new QHBoxLayout(RGPapel);
    const char *nombresPapel[] = {"A4", "A3"};
    for (int i = 0; i < 2; ++i) {
        // Radio buttons exclude each other within one parent, so the separate group boxes keep
        // paper and orientation independent.
        ItemsPapel[std::size_t(i)] = new QRadioButton(QLatin1String(nombresPapel[i]), RGPapel);
        papeles->addWidget(ItemsPapel[std::size_t(i)]);
    }

    RGOrienta = componente<QGroupBox>(this, "RGOrienta");
    RGOrienta->setTitle(QStringLiteral("Orientaci\u00f3n"));
    auto *orientaciones = new QHBoxLayout(RGOrienta);
    const QPixmap hojas[] = {Hoja(26, 36), Hoja(36, 26)};
    for (int i = 0; i < 2; ++i) {
        ItemsOrienta[std::size_t(i)] = new QRadioButton(RGOrienta);
        DibujosOrienta[std::size_t(i)] = new QLabel(RGOrienta);
        DibujosOrienta[std::size_t(i)]->setPixmap(hojas[i]);
        orientaciones->addWidget(ItemsOrienta[std::size_t(i)]);
        orientaciones->addWidget(DibujosOrienta[std::size_t(i)]);
        orientaciones->addSpacing(12);
    }

    BOK = componente<QPushButton>(this, "BOK", QStringLiteral("OK"));
    BOK->setDefault(true);
    BitBtn1 = componente<QPushButton>(this, "BitBtn1", QStringLiteral("Cancelar"));
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    // Has no parent until columna takes it over in addLayout.
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BOK);
    botones->addWidget(BitBtn1);
    auto *columna = new QVBoxLayout(this);
    columna->addWidget(RGPapel);
    columna->addWidget(RGOrienta);
    columna->addLayout(botones);
    columna->setSizeConstraint(QLayout::SetFixedSize);

    setPapel(0);
    setOrientacion(0);
    FormConfImp = this;
}

TFormConfImp::~TFormConfImp()
{
    FormConfImp = nullptr;
}

int TFormConfImp::papel() const
{
    return Marcado(ItemsPapel);
}

void TFormConfImp::setPapel(int item)
{
    // Any value but 1 selects item 0; checking one button clears the other.
    ItemsPapel[item == 1 ? 1 : 0]->setChecked(true);
}

int TFormConfImp::orientacion() const
{
    return Marcado(ItemsOrienta);
}

void TFormConfImp::setOrientacion(int item)
{
    ItemsOrienta[item == 1 ? 1 : 0]->setChecked(true);
}
