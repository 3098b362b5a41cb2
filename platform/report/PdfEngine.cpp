/*
 * Builds a PDF in memory and hands the finished bytes to SaveFile, so a painting failure leaves
 * the target untouched.
 */
#include "platform/report/PdfEngine.h"

#include "platform/SaveFile.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"

#include <QBuffer>
#include <QPdfWriter>

namespace report {

QString PdfEngine::outputPath() const
{
    if (m_fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return m_fileName;
    return m_fileName + QLatin1String(".pdf");
}

bool PdfEngine::write(const PreparedReport &prepared) const
{
    if (prepared.pages.empty() || m_fileName.isEmpty())
        return false;
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the writer before the buffer is read below.
        QPdfWriter writer(&pdf);
        writer.setCreator(QStringLiteral("Zentowin"));
        if (!paintPages(prepared, writer))
            return false;
    }
    const QString path = outputPath();
    if (!SaveFile(path).saveWhole(pdf.data()))
        return false;
    if (m_openAfterCreate)
        openDocument(path);
    return true;
}

bool exportReport(Report &report, PdfEngine &engine)
{
    // The destructor puts the caller's setting back on each way out, including an exception thrown
    // by prepare() or by one of the report's events.
    struct KeepOpenAfterCreate
    {
        PdfEngine &engine;
        const bool was = engine.openAfterCreate();
        ~KeepOpenAfterCreate() { engine.setOpenAfterCreate(was); }
    } keep{engine};
    engine.setOpenAfterCreate(false);
    return engine.write(report.prepare());
}

} // namespace report
