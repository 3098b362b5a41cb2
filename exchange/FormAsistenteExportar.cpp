/*
 * Runs the export wizard's two steps: page 1 shows the choice of system, and showing the next page
 * does the work at once. MostrarPagina either reports the end or has the chosen converter started
 * and waited for, then closes the dialog with accept(). Starting and waiting go through
 * ProcesoExportar, while the choice and its controls come from AsistenteGestion.
 */
#include "exchange/FormAsistenteExportar.h"

#include "shell/Config.h"
#include "shell/TextosIdioma.h"

#include "core/Idioma.h"

#include "platform/Mensaje.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

TFormAsistenteExportar *FormAsistenteExportar = nullptr;

TFormAsistenteExportar::TFormAsistenteExportar(QWidget *owner)
    : AsistenteGestion(owner, {"FormAsistenteExportar", QStringLiteral("Asistente para exportar"),
                               QStringLiteral("Asistente para exportar "),
                               QStringLiteral("Despu\u00E9s de efectuar este proceso, es necesario que importe desde "
                                              "su programa de gesti\u00F3n."),
                               QStringLiteral("&Cerrar"), 10050, QSize(654, 350), TitulosExportar()})
{
    // Called last, when the base has been constructed; inside a constructor the virtual call
    // reaches this class's own version.
    MostrarPagina();
}

void TFormAsistenteExportar::showEvent(QShowEvent *event)
{
    // Centred on the screen.
    if (const QScreen *pantalla = screen() ? screen() : QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TFormAsistenteExportar::MostrarPagina()
{
    MostrarControles(Pagina);
    if (Pagina == 1) {
        EscribirTransformado(0);
        return;
    }
    const int item = ItemElegido();
    // A null program name means no converter is needed. With no choice, item is negative and the
    // other branch is taken, where just the wait runs.
    if (item >= 0 && !ProgramaExportar(item)) {
        // The systems that read the written tables themselves.
        Mensaje(TextoTraducido("SProcesoFin", "Proceso terminado"), TituloInformacion, MB_OK | MB_ICONINFORMATION);
    } else {
        LanzarConvertidor(item);
    }
    accept();
}

void TFormAsistenteExportar::LanzarConvertidor(int item)
{
    // With nothing chosen nothing starts, and the wait lasts until Cerrar.
    const bool ies = item == ItemIes2000Exportar;
    if (const char *programa = item >= 0 ? ProgramaExportar(item) : nullptr)
        ProcesoExportar.Lanzar(QString::fromLatin1(programa), "importar", *this,
                               ies ? QString::fromLatin1(CarpetaIes2000) : QString());
    // ZentoIES.exe may only hand over to another program: its exit tells nothing.
    ProcesoExportar.Esperar(!ies);
}
