#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// What a file dialog is asked to show. Folder and name are paths as the
// program names them (the Windows way or native); the filter is the
// program's own "description|pattern" list, pairs joined by '|'. A Folder
// dialog answers a folder, one the user may make there, and takes no filter.
struct FileDialogRequest
{
    enum Kind { Open, Save, Folder };

    Kind kind = Open;
    QString caption; // empty: the dialog's own
    QString folder;  // where the dialog starts
    QString filter;  // "Archivos de datos de Zentos|*.dat"
    QString name;    // the name proposed, with or without its folder
    QString defaultExt; // without the dot; given to a name typed without one
};

// Shows a file dialog and answers the chosen path, empty when cancelled.
using FileDialogPresenter = std::function<QString(const FileDialogRequest &)>;

// Installs the presenter DialogoArchivo uses and returns the one it
// replaces. With none installed a dialog is only logged as a warning and
// answered as cancelled.
FileDialogPresenter setFileDialogPresenter(FileDialogPresenter presenter);

// The application's file dialog: the chosen path, empty when cancelled.
QString DialogoArchivo(const FileDialogRequest &request);

// For tests: while it lives, DialogoArchivo answers from a queue of answers
// given in advance (a path, or a cancel) and logs every dialog shown. A
// dialog with no answer left and an answer never used are problems.
class ScriptedFileDialogs
{
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs(); // restores the presenter it replaced
    ScriptedFileDialogs(const ScriptedFileDialogs &) = delete;
    ScriptedFileDialogs &operator=(const ScriptedFileDialogs &) = delete;

    void choose(const QString &path);
    void cancel();
    const std::vector<FileDialogRequest> &shown() const { return m_shown; }
    QStringList problems() const;

private:
    QString present(const FileDialogRequest &request);

    FileDialogPresenter m_replaced;
    std::deque<std::optional<QString>> m_answers; // nullopt: cancel
    std::vector<FileDialogRequest> m_shown;
    QStringList m_problems;
};
