/*
 * Shows report previews in Qt's print preview dialog and opens finished documents through the
 * desktop. showReportsOnScreen installs both behaviours as the presenter; from then on each
 * preview gets its own printer and dialog, loses the page controls, gains a save button and runs
 * until the user closes it. Painting, printing and saving all work on the ReportPreview handed in.
 */
#include "platform/report/ReportPreviewOnScreen.h"

#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

namespace report {

namespace {

// The page is the report's: the preview offers no way to change it.
void hidePageActions(QPrintPreviewDialog &dialog)
{
    // The texts go through Qt's own translation context, so they match the dialog's actions in the
    // language loaded; the source strings must equal Qt's.
    const QStringList pageActions = {
        QCoreApplication::translate("QPrintPreviewDialog", "Page setup"),
        QCoreApplication::translate("QPrintPreviewDialog", "Portrait"),
        QCoreApplication::translate("QPrintPreviewDialog", "Landscape"),
    };
    for (QAction *action : dialog.findChildren<QAction *>())
        if (pageActions.contains(action->text()))
            action->setVisible(false);
}

void previewOnScreen(ReportPreview &preview)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Vista previa"));
    bool pagesShown = false;
    // The first request paints the pages prepared; any later one is a print.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *target) {
        if (!std::exchange(pagesShown, true))
            paintPages(preview.prepared(), *target);
        else
            preview.print(*target);
    });
    hidePageActions(dialog);
    // Without a tool bar in the dialog there is no save button; the rest works the same.
    if (auto *toolBar = dialog.findChild<QToolBar *>()) {
        QAction *save = toolBar->addAction(dialog.style()->standardIcon(QStyle::SP_DialogSaveButton),
                                           QStringLiteral("Guardar como PDF"));
        save->setObjectName(QStringLiteral("GuardarPDF"));
        QObject::connect(save, &QAction::triggered, &dialog, [&] { preview.saveAs(); });
    }
    if (auto *view = dialog.findChild<QPrintPreviewWidget *>())
        view->setZoomMode(QPrintPreviewWidget::FitInView);
    if (const QScreen *screen = dialog.screen())
        dialog.setGeometry(screen->availableGeometry()); // where no window manager maximises
    dialog.setWindowState(Qt::WindowMaximized);
    // exec() blocks until the dialog closes, which keeps alive the locals that the handlers
    // capture by reference.
    dialog.exec();
}

} // namespace

void showReportsOnScreen()
{
    setReportPresenter({
        previewOnScreen,
        [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); },
    });
}

} // namespace report
