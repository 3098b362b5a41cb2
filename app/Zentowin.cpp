#include "shell/Main.h"

#include "dataentry/FabricaDatos.h"
#include "exchange/OrdenImportar.h"
#include "generationwindow/FormAsistenteGenerar.h"
#include "generationwindow/Lanzador.h"
#include "printing/FormSelecAsig.h"
#include "printing/ImprimirHorario.h"
#include "printing/ImprimirListas.h"
#include "solution/FabricaSoluc.h"
#include "solution/FormEditarSesion.h"
#include "solution/FormQuitadas.h"

#include "platform/DialogoArchivoOnScreen.h"
#include "platform/EventLoop.h"
#include "platform/MemoryReuse.h"
#include "platform/MessageBoxOnScreen.h"
#include "platform/TraduccionQt.h"
#include "platform/report/ReportPreviewOnScreen.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

namespace {

// The program's work windows: the data-entry window and the solution windows.
class FabricaPrograma : public FabricaDatos
{
public:
    QWidget *CrearMarcoSoluc(QWidget &principal) override { return NuevoMarcoSoluc(principal); }
};

} // namespace

int main(int argc, char *argv[])
{
    keepFreedMemoryForReuse();
    useQtEventLoop();
    QApplication app(argc, argv);
    InstalarTraduccionQt(app);
    showMessagesOnScreen();
    showFileDialogsOnScreen();
    report::showReportsOnScreen();

    InstalarVentanaDatos();
    FabricaPrograma fabrica;
    setFabricaMarcos(&fabrica);
    InstalarVentanasSoluc();
    InstalarEditorSesion();
    setLanzadorGeneracion(LanzarGeneracion);
    setAsistenteGeneracion(AbrirAsistenteGenerar);
    setOrdenImprimir(EjecutarInforme);
    setImpresionQuitadas(ImprimirSesionesQuitadas);
    VentanasPrograma ventanas;
    if (!ventanas.creadas())
        return 1;
    TMainForm &mainForm = ventanas.principal();
    ConectarOrdenesDatos(mainForm);
    ConectarOrdenesIntercambio(mainForm);
    ConectarOrdenesImpresion(mainForm);
    // Without a window manager a maximised window keeps its own size.
    mainForm.resize(mainForm.screen()->availableGeometry().size());
    mainForm.showMaximized();

    // Smoke-test hook: a start-up check closes the main window on its own
    // after the given number of milliseconds, as a user would.
    const int closeAfterMs = qEnvironmentVariableIntValue("ZENTOWIN_CLOSE_AFTER_MS");
    if (closeAfterMs > 0)
        QTimer::singleShot(closeAfterMs, &mainForm, &QWidget::close);

    return QApplication::exec();
}
