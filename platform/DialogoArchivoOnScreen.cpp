/*
 * Turns a FileDialogRequest into a modal QFileDialog and returns the selected path, or an empty
 * string when it is dismissed. showFileDialogsOnScreen installs this as the presenter that
 * DialogoArchivo calls.
 */
#include "platform/DialogoArchivoOnScreen.h"

#include "platform/DialogoArchivo.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QFileDialog>

namespace {

// "Archivos de Zentos|*.dat|Todos|*.*" becomes Qt's
// "Archivos de Zentos (*.dat);;Todos (*.*)". A pattern list inside a pair
// keeps its ';' separators, which Qt reads as blanks.
QStringList qtFilters(const QString &filter)
{
    QStringList filters;
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        filters << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns);
    }
    return filters;
}

QString show(const FileDialogRequest &request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.caption);
    // The same dialog on every desktop, and one a test could find.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.kind == FileDialogRequest::Save ? QFileDialog::AcceptSave
                                                                 : QFileDialog::AcceptOpen);
    if (request.kind == FileDialogRequest::Folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        // Saving accepts a name that does not exist yet; opening requires an existing file.
        dialog.setFileMode(request.kind == FileDialogRequest::Save ? QFileDialog::AnyFile
                                                                   : QFileDialog::ExistingFile);
        dialog.setNameFilters(qtFilters(request.filter));
    }
    dialog.setDefaultSuffix(request.defaultExt);
    if (!request.folder.isEmpty())
        dialog.setDirectory(nativePath(request.folder));
    // A folder inside the proposed name wins over request.folder because it is set later. The file
    // is then selected by its bare name, once the directory is in place.
    if (!request.name.isEmpty()) {
        const PathParts parts = splitPath(request.name);
        if (!(parts.drive + parts.dir).isEmpty())
            dialog.setDirectory(nativePath(parts.drive + parts.dir));
        dialog.selectFile(parts.name + parts.ext);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

void showFileDialogsOnScreen()
{
    setFileDialogPresenter(show);
}
