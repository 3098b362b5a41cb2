#pragma once

#include "platform/report/PreparedReport.h"

#include <QString>

#include <functional>
#include <vector>

class QPrinter;

namespace report {

class Report;

// What the modal preview works on: the pages of the pass that opened it, a
// new pass for a print, and a save of the pages shown.
class ReportPreview
{
public:
    ReportPreview(Report &report, const PreparedReport &prepared) : m_report(report), m_prepared(prepared) {}

    const PreparedReport &prepared() const { return m_prepared; }
    // A new pass into printer; false when nothing could be printed.
    bool print(QPrinter &printer);
    // The pages shown, as a PDF file named fileName (".pdf" added when it
    // lacks it); false when nothing was written.
    bool save(const QString &fileName);
    // The preview's save button: asks for the file through the file dialog
    // hook, PDF first, and tells the user when it could not be written.
    void saveAs();

private:
    Report &m_report;
    const PreparedReport &m_prepared;
};

// How previews are shown and finished documents opened: on screen by the
// program, from a script in tests.
struct ReportPresenter
{
    std::function<void(ReportPreview &)> preview; // modal
    std::function<void(const QString &path)> openDocument;
};

// Installs the presenter and returns the one it replaces. With none, a
// preview or an opening is only logged as a warning.
ReportPresenter setReportPresenter(ReportPresenter presenter);
void showPreview(ReportPreview &preview);
void openDocument(const QString &path);

// For tests: while it lives, every preview is logged with its pages and
// pass log, then does what was queued for it (print into a PDF file, save),
// and every document opened is logged instead of shown.
class ScriptedPreviews
{
public:
    ScriptedPreviews();
    ~ScriptedPreviews(); // restores the presenter it replaced
    ScriptedPreviews(const ScriptedPreviews &) = delete;
    ScriptedPreviews &operator=(const ScriptedPreviews &) = delete;

    // The next preview prints, through a printer writing the PDF file path.
    void printTo(const QString &path);
    // The next preview saves its pages under fileName.
    void saveAs(const QString &fileName);

    const std::vector<PreparedReport> &previews() const { return m_previews; }
    // What the preview's print or save answered, one per action.
    const std::vector<bool> &results() const { return m_results; }
    const QStringList &openedDocuments() const { return m_opened; }

private:
    struct Action
    {
        bool print;
        QString path;
    };

    ReportPresenter m_replaced;
    std::vector<Action> m_actions;
    std::vector<PreparedReport> m_previews;
    std::vector<bool> m_results;
    QStringList m_opened;
};

} // namespace report
