#include "shell/Main.h"

#include "dataentry/FabricaDatos.h"
#include "generationwindow/Lanzador.h"

#include "platform/DialogoArchivoOnScreen.h"
#include "platform/MessageBoxOnScreen.h"
#include "platform/report/ReportPreviewOnScreen.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    showMessagesOnScreen();
    showFileDialogsOnScreen();
    report::showReportsOnScreen();

    InstalarVentanaDatos();
    setLanzadorGeneracion(LanzarGeneracion);
    VentanasPrograma ventanas;
    if (!ventanas.creadas())
        return 1;
    TMainForm &mainForm = ventanas.principal();
    ConectarOrdenesDatos(mainForm);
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
