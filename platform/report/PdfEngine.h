#pragma once

#include <QString>

namespace report {

class Report;
struct PreparedReport;

// Writes prepared reports as PDF files. The file is whole or not there: it
// is written beside its target under another name and takes the target's
// place only once complete, so a failed write leaves an older file as it was.
class PdfEngine
{
public:
    // ".pdf" is added on writing unless the name ends with it already.
    const QString &fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    QString outputPath() const;

    // Whether a written file is then opened for the user (the preview hook's
    // openDocument).
    bool openAfterCreate() const { return m_openAfterCreate; }
    void setOpenAfterCreate(bool open) { m_openAfterCreate = open; }

    // False when no file was written: no pages, or the folder or the disk
    // refused it.
    bool write(const PreparedReport &prepared) const;

private:
    QString m_fileName;
    bool m_openAfterCreate = false;
};

// Prepares report without a preview and writes it through engine, never
// opening it. Errors of the pass reach the caller; false when nothing was
// written.
bool exportReport(Report &report, PdfEngine &engine);

} // namespace report
