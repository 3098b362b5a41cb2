/*
 * Builds a frameless two-page dialog from an AspectoAsistente and drives it through Pagina.
 * Siguiente and Anterior change Pagina first and then call MostrarPagina, which the derived class
 * supplies together with Proceso, the converter that Anterior and Cerrar end. Escape arrives
 * through reject and takes the same path as Cerrar. Because page 2 may wait in an event loop of
 * its own, the button handlers can run while an earlier BSiguienteClick has not yet returned.
 */
#include "exchange/AsistenteGestion.h"

#include "shell/Componentes.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLabel *etiqueta(QWidget *padre, const char *nombre, const QString &texto, const QColor &color)
{
    auto *l = componente<QLabel>(padre, nombre, texto);
    QFont negrita = l->font();
    negrita.setBold(true);
    l->setFont(negrita);
    QPalette paleta = l->palette();
    paleta.setColor(QPalette::WindowText, color);
    l->setPalette(paleta);
    l->setWordWrap(true);
    return l;
}

} // namespace

AsistenteGestion::AsistenteGestion(QWidget *owner, const AspectoAsistente &aspecto)
    : QDialog(owner)
{
    setObjectName(QLatin1String(aspecto.nombre));
    setWindowTitle(aspecto.titulo);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setProperty("HelpContext", aspecto.ayuda);
    setFixedSize(aspecto.tamano);
    // The colour 16121855 of the program's wizards.
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, QColor(255, 255, 245));
    setPalette(fondo);
    setAutoFillBackground(true);

    auto *marco = new QVBoxLayout(this);
    marco->setContentsMargins(0, 0, 0, 0);
    Panel1 = componente<QFrame>(this, "Panel1");
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setLineWidth(4);
    marco->addWidget(Panel1);

    LTitulo = etiqueta(Panel1, "LTitulo", aspecto.cabecera, QColor(0, 0, 128)); // navy
    LTitulo->setAlignment(Qt::AlignCenter);
    LTexto11 = etiqueta(Panel1, "LTexto11", aspecto.aviso, QColor(128, 0, 0)); // maroon

    RadioGroup1 = componente<QGroupBox>(Panel1, "RadioGroup1");
    RadioGroup1->setTitle(QStringLiteral("Seleccione su programa de gesti\u00F3n de centros"));
    auto *rejilla = new QGridLayout(RadioGroup1);
    rejilla->setVerticalSpacing(0);
    m_items = new QButtonGroup(this);
    // Rounded up, so the left column takes the odd item: 27 items give 14 rows, items 0 to 13 go
    // left and item 14 starts the right column at row 0.
    const qsizetype porColumna = (aspecto.items.size() + 1) / 2;
    for (qsizetype i = 0; i < aspecto.items.size(); ++i) {
        auto *item = new QRadioButton(aspecto.items[i], RadioGroup1);
        // The button id is the position in the list, and ItemElegido hands it back as the item
        // number.
        m_items->addButton(item, int(i));
        rejilla->addWidget(item, int(i % porColumna), int(i / porColumna));
    }

    BAnterior = componente<QPushButton>(Panel1, "BAnterior", QStringLiteral("&Anterior"));
    BSiguiente = componente<QPushButton>(Panel1, "BSiguiente", QStringLiteral("&Siguiente"));
    BAyuda = componente<QPushButton>(Panel1, "BAyuda", QStringLiteral("A&yuda"));
    BAyuda->setProperty("HelpContext", aspecto.ayuda);
    BCerrar = componente<QPushButton>(Panel1, "BCerrar", aspecto.cerrar);
    for (QPushButton *b : {BAnterior, BSiguiente, BAyuda, BCerrar})
        b->setAutoDefault(false);

    auto *columna = new QVBoxLayout(Panel1);
    columna->setContentsMargins(12, 8, 12, 8);
    columna->addWidget(LTitulo);
    columna->addWidget(LTexto11);
    columna->addWidget(RadioGroup1, 1);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    for (QPushButton *b : {BAnterior, BSiguiente, BAyuda, BCerrar})
        botones->addWidget(b);
    columna->addLayout(botones);

    connect(BSiguiente, &QPushButton::clicked, this, &AsistenteGestion::BSiguienteClick);
    connect(BAnterior, &QPushButton::clicked, this, &AsistenteGestion::BAnteriorClick);
    connect(BCerrar, &QPushButton::clicked, this, &AsistenteGestion::BCerrarClick);
}

void AsistenteGestion::BSiguienteClick()
{
    if (Pagina >= 2)
        return;
    // Set before the call, since MostrarPagina may not return until the wait is over and Anterior
    // has to find page 2 meanwhile.
    Pagina = 2;
    MostrarPagina();
}

void AsistenteGestion::BAnteriorClick()
{
    if (Pagina <= 1)
        return;
    Proceso().Terminar();
    Pagina = 1;
    MostrarPagina();
}

int AsistenteGestion::ItemElegido() const
{
    return m_items->checkedId();
}

void AsistenteGestion::ElegirItem(int item)
{
    // An id the group does not hold, such as -1, gives no button and leaves the selection as it
    // was.
    if (QAbstractButton *b = m_items->button(item))
        b->setChecked(true);
}

void AsistenteGestion::MostrarControles(int pagina)
{
    RadioGroup1->setVisible(pagina == 1);
    LTexto11->setVisible(pagina == 1);
    BAnterior->setVisible(pagina != 1);
    BSiguiente->setVisible(pagina != 2);
}

void AsistenteGestion::BCerrarClick()
{
    // The converter is ended first in both cases. During a wait the dialog is not closed here,
    // because the code that called Esperar is still on the stack and goes on when its loop ends.
    Proceso().Terminar();
    if (Proceso().Esperando())
        Proceso().Parar();
    else
        QDialog::reject();
}

void AsistenteGestion::reject()
{
    // BCerrarClick closes through QDialog::reject by its full name; a plain reject() there would
    // come back here without end. The call is virtual, so a derived Cerrar also serves Escape.
    BCerrarClick();
}
