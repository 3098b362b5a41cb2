/*
 * Shows a list of lines in a modal window and hands that window to an installed function for
 * printing. ventanaSesionesQuitadas gives one lasting object, whose Mostrar builds a new
 * TFormQuitadas for each call, so no window survives it. The print function has to be installed
 * before the window is built, since the constructor looks at it once to enable the button.
 */
#include "solution/FormQuitadas.h"

#include "shell/Main.h"

#include "platform/Cp1252.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TFormQuitadas> FormQuitadas;

namespace {

ImpresionQuitadas impresionInstalada;

class VentanaQuitadas : public ListaSesionesQuitadas
{
public:
    void Mostrar(const std::vector<QByteArray> &lineas) override
    {
        // The window lives on the stack, so it is destroyed when Mostrar returns, and FormQuitadas
        // then turns null by itself.
        TFormQuitadas ventana(MainForm);
        FormQuitadas = &ventana;
        for (const QByteArray &linea : lineas)
            ventana.ListBoxQuitadas->addItem(fromCp1252(linea));
        TMainForm::DialogoModal(ventana);
    }
};

} // namespace

// Installing an empty function takes the printing away again.
void setImpresionQuitadas(ImpresionQuitadas impresion)
{
    impresionInstalada = std::move(impresion);
}

TFormQuitadas::TFormQuitadas(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormQuitadas"));
    setWindowTitle(QStringLiteral("Sesiones quitadas"));
    setProperty("HelpContext", 6215);
    auto *columna = new QVBoxLayout(this);
    LabelTitulos = new QLabel(this);
    LabelTitulos->setObjectName(QStringLiteral("LabelTitulos"));
    columna->addWidget(LabelTitulos);
    ListBoxQuitadas = new QListWidget(this);
    ListBoxQuitadas->setObjectName(QStringLiteral("ListBoxQuitadas"));
    QFont letra = ListBoxQuitadas->font();
    letra.setPixelSize(13);
    ListBoxQuitadas->setFont(letra);
    columna->addWidget(ListBoxQuitadas, 1);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    BImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    BImprimir->setObjectName(QStringLiteral("BImprimir"));
    BImprimir->setAutoDefault(false);
    BImprimir->setEnabled(static_cast<bool>(impresionInstalada));
    connect(BImprimir, &QPushButton::clicked, this, &TFormQuitadas::BImprimirClick);
    botones->addWidget(BImprimir);
    BCancelar = new QPushButton(QStringLiteral("&Cerrar"), this);
    BCancelar->setObjectName(QStringLiteral("BCancelar"));
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
    botones->addWidget(BCancelar);
    columna->addLayout(botones);
    resize(560, 320);
    // Comes last because it writes to LabelTitulos, which has to exist by then.
    FormCreate();
}

void TFormQuitadas::FormCreate()
{
    LabelTitulos->setText(fromCp1252(TitulosSesionesQuitadas()));
}

void TFormQuitadas::BImprimirClick()
{
    // Tested again at the click, because calling an empty std::function throws.
    if (impresionInstalada)
        impresionInstalada(*this);
}

ListaSesionesQuitadas &ventanaSesionesQuitadas()
{
    // Built at the first call and kept until the program ends, so the reference returned stays
    // valid.
    static VentanaQuitadas ventana;
    return ventana;
}
