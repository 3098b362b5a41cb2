/*
 * Runs the actions of a report preview and hands previews and finished documents to whichever
 * presenter is installed. The presenter sits in one process-wide slot that showPreview and
 * openDocument read on every call, so a replacement takes effect at once. ScriptedPreviews puts
 * its own callbacks in that slot for as long as it lives and plays its queued actions on the next
 * preview shown.
 */
#include "platform/report/ReportPreview.h"

#include "platform/Cp1252.h"
#include "platform/DialogoArchivo.h"
#include "platform/Mensaje.h"
#include "platform/report/PdfEngine.h"
#include "platform/report/Report.h"

#include <QDebug>
#include <QPrinter>

#include <utility>

namespace report {

bool ReportPreview::print(QPrinter &printer)
{
    return m_report.print(printer);
}

bool ReportPreview::save(const QString &fileName)
{
    PdfEngine engine;
    engine.setFileName(fileName);
    return engine.write(m_prepared);
}

void ReportPreview::saveAs()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.filter = QStringLiteral("Archivos PDF|*.pdf|Todos los archivos|*.*");
    request.defaultExt = QStringLiteral("pdf");
    const QString fileName = DialogoArchivo(request);
    // An empty name ends here without a message; only a save that was tried and failed is
    // reported.
    if (!fileName.isEmpty() && !save(fileName))
        Mensaje(toCp1252(QStringLiteral("No se ha podido guardar el archivo %1.").arg(fileName)), "Zentowin",
                MB_OK | MB_ICONSTOP);
}

namespace {

ReportPresenter &presenter()
{
    static ReportPresenter installed;
    return installed;
}

} // namespace

ReportPresenter setReportPresenter(ReportPresenter replacement)
{
    return std::exchange(presenter(), std::move(replacement));
}

void showPreview(ReportPreview &preview)
{
    if (presenter().preview)
        presenter().preview(preview);
    else
        qWarning() << "Report preview with no presenter:" << preview.prepared().pages.size() << "pages";
}

void openDocument(const QString &path)
{
    if (presenter().openDocument)
        presenter().openDocument(path);
    else
        qWarning() << "Document to open with no presenter:" << path;
}

// m_replaced is declared first and so initialised before the other members; the callbacks touch
// those members only when a preview or a document arrives.
ScriptedPreviews::ScriptedPreviews()
    : m_replaced(setReportPresenter({
          [this](ReportPreview &preview) {
              m_previews.push_back(preview.prepared());
              // Emptying the queue first gives all queued actions to this preview and leaves none
              // for the next one.
              for (const Action &action : std::exchange(m_actions, {})) {
                  if (action.print) {
                      QPrinter printer(QPrinter::HighResolution);
                      printer.setOutputFormat(QPrinter::PdfFormat);
                      printer.setOutputFileName(action.path);
                      m_results.push_back(preview.print(printer));
                  } else {
                      m_results.push_back(preview.save(action.path));
                  }
              }
          },
          [this](const QString &path) { m_opened << path; },
      }))
{
}

ScriptedPreviews::~ScriptedPreviews()
{
    // Instances that overlap have to end in reverse order, or the callbacks of an ended one go
    // back into the slot.
    setReportPresenter(std::move(m_replaced));
}

void ScriptedPreviews::printTo(const QString &path)
{
    m_actions.push_back({true, path});
}

void ScriptedPreviews::saveAs(const QString &fileName)
{
    m_actions.push_back({false, fileName});
}

} // namespace report
