/*
 * Runs the import wizard: page 1 offers the systems as radio buttons, and showing page 2 starts
 * the converter of the chosen one and waits for it. The result is left in Tag: the chosen item, or
 * -1 when nothing is to be imported. accept() also follows a wait that was stopped, so Tag and not
 * the dialog's result code tells the outcome. Clicks can arrive while MostrarPagina is still
 * waiting, which is why BCerrarClick then just stops the wait and leaves the closing to it.
 */
#include "exchange/FormAsistenteImportarDatos.h"

#include "shell/Componentes.h"
#include "shell/Config.h"

#include "platform/Paths.h"

#include <QButtonGroup>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The grid fills downwards: item 14 goes to row 14 % 13 = 1, column 14 / 13 = 1.
constexpr int ItemsPorColumna = 13;

QLabel *etiqueta(QWidget *padre, const char *nombre, const QString &texto, const QColor &color)
{
    auto *l = componente<QLabel>(padre, nombre, texto);
    QFont negrita = l->font();
    negrita.setBold(true);
    l->setFont(negrita);
    QPalette paleta = l->palette();
    paleta.setColor(QPalette::WindowText, color);
    l->setPalette(paleta);
    return l;
}

// The optional subject catalogue the data-entry window reads belongs to the
// system of the last import: another system's import drops it.
void BorrarCatalogoMaterias()
{
    for (const char *archivo : {"C:\\ZTEMP\\MATIB.DBF", "C:\\ZTEMP\\MATIB.MDX"})
        QFile::remove(nativePath(QString::fromLatin1(archivo)));
}

} // namespace

TFormAsistenteImportarDatos::TFormAsistenteImportarDatos(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FormAsistenteImportarDatos"));
    setWindowTitle(QStringLiteral("Asistente para importar datos"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setProperty("HelpContext", 10048);
    setFixedSize(741, 380);
    // The colour 16121855 of the program's wizards.
    QPalette fondo = palette();
    // The value holds blue, green and red from the high byte down: 16121855 is 0xF5FFFF, so blue
    // 245, green 255, red 255.
    fondo.setColor(QPalette::Window, QColor(255, 255, 245));
    setPalette(fondo);
    setAutoFillBackground(true);

    auto *marco = new QVBoxLayout(this);
    marco->setContentsMargins(0, 0, 0, 0);
    Panel1 = componente<QFrame>(this, "Panel1");
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setLineWidth(4);
    marco->addWidget(Panel1);

    LTitulo = etiqueta(Panel1, "LTitulo", QStringLiteral("Asistente para importar datos"), QColor(0, 0, 128)); // navy
    LTitulo->setAlignment(Qt::AlignCenter);
    LTitulo->setWordWrap(true);
    LTexto11 = etiqueta(Panel1, "LTexto11",
                        QStringLiteral("Antes de efectuar este proceso, es necesario que exporte desde su programa "
                                       "de gesti\u00F3n."),
                        QColor(128, 0, 0)); // maroon
    LTexto11->setWordWrap(true);

    RadioGroup1 = componente<QGroupBox>(Panel1, "RadioGroup1");
    RadioGroup1->setTitle(QStringLiteral("Seleccione su programa de gesti\u00F3n de centros"));
    auto *rejilla = new QGridLayout(RadioGroup1);
    rejilla->setVerticalSpacing(0);
    m_items = new QButtonGroup(this);
    const QStringList titulos = TitulosImportar();
    for (int i = 0; i < titulos.size(); ++i) {
        auto *item = new QRadioButton(titulos[i], RadioGroup1);
        // The button id is the index in TitulosImportar, the number ItemElegido returns and
        // ProgramaImportar takes.
        m_items->addButton(item, i);
        rejilla->addWidget(item, i % ItemsPorColumna, i / ItemsPorColumna);
    }
    ElegirItem(0);

    BAnterior = componente<QPushButton>(Panel1, "BAnterior", QStringLiteral("&Anterior"));
    BSiguiente = componente<QPushButton>(Panel1, "BSiguiente", QStringLiteral("&Siguiente"));
    BAyuda = componente<QPushButton>(Panel1, "BAyuda", QStringLiteral("A&yuda"));
    BAyuda->setProperty("HelpContext", 10048);
    BCerrar = componente<QPushButton>(Panel1, "BCerrar", QStringLiteral("Cerrar"));
    // Push buttons in a QDialog are auto-default, so Enter could press one without this.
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

    connect(BSiguiente, &QPushButton::clicked, this, &TFormAsistenteImportarDatos::BSiguienteClick);
    connect(BAnterior, &QPushButton::clicked, this, &TFormAsistenteImportarDatos::BAnteriorClick);
    connect(BCerrar, &QPushButton::clicked, this, &TFormAsistenteImportarDatos::BCerrarClick);

    // Has to come last, because it shows and hides the controls made above.
    MostrarPagina();
}

void TFormAsistenteImportarDatos::showEvent(QShowEvent *event)
{
    // Centred over the main window.
    if (QWidget *principal = parentWidget())
        move(principal->mapToGlobal(principal->rect().center()) - rect().center());
    QDialog::showEvent(event);
}

int TFormAsistenteImportarDatos::ItemElegido() const
{
    // Gives -1 when no button is checked.
    return m_items->checkedId();
}

void TFormAsistenteImportarDatos::ElegirItem(int item)
{
    // A number without a button leaves the present choice as it is.
    if (QAbstractButton *b = m_items->button(item))
        b->setChecked(true);
}

void TFormAsistenteImportarDatos::MostrarPagina()
{
    RadioGroup1->hide();
    LTexto11->hide();
    BAnterior->setVisible(Pagina != 1);
    BSiguiente->setVisible(Pagina != 2);
    if (Pagina == 1) {
        RadioGroup1->show();
        LTexto11->show();
        EscribirTransformado(0);
        return;
    }
    // Stored before the converter starts, because BCerrarClick reads Tag during the wait and may
    // set it to -1.
    Tag = ItemElegido();
    if (Tag != 0)
        BorrarCatalogoMaterias();
    // A system without a program skips the wait and closes at once with its number in Tag.
    if (const char *programa = ProgramaImportar(Tag)) {
        const bool ies = Tag == ItemIes2000;
        ProcesoImportar.Lanzar(QString::fromLatin1(programa), "exportar", *this,
                               ies ? QString::fromLatin1(CarpetaIes2000) : QString());
        // ZentoIES.exe may only hand over to another program: its exit
        // tells nothing.
        if (ProcesoImportar.Esperar(!ies) == Convertidor::FinEspera::SinFin)
            Tag = -1;
    }
    accept();
}

void TFormAsistenteImportarDatos::BSiguienteClick()
{
    // A second click while page 2 is up must not start the converter again.
    if (Pagina >= 2)
        return;
    Pagina = 2;
    MostrarPagina();
}

void TFormAsistenteImportarDatos::BAnteriorClick()
{
    if (Pagina <= 1)
        return;
    // The converter is told to end before page 1 returns, so that a new choice does not run beside
    // the old one.
    ProcesoImportar.Terminar();
    Pagina = 1;
    MostrarPagina();
}

void TFormAsistenteImportarDatos::BCerrarClick()
{
    // Cerrar during the wait of "IES 2000" imports what it left.
    if (!(Pagina == 2 && Tag == ItemIes2000))
        Tag = -1;
    // The converter is ended first. If MostrarPagina is still waiting, Parar stops that wait and
    // the accept() there closes the dialog; otherwise it is closed here. The base reject() is
    // named explicitly because the one of this class calls back here and would recurse without
    // end.
    ProcesoImportar.Terminar();
    if (ProcesoImportar.Esperando())
        ProcesoImportar.Parar();
    else
        QDialog::reject();
}

// Escape and closing the window reach reject() in Qt, so they are handled like Cerrar, including
// the end of the converter.
void TFormAsistenteImportarDatos::reject()
{
    BCerrarClick();
}
