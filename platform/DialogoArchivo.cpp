/*
 * Routes file dialog requests to one replaceable callback. ScriptedFileDialogs installs itself as
 * that callback for its lifetime, taking answers from the front of a queue, and its destructor
 * puts back the one it found, so nested instances must end in reverse order.
 */
#include "platform/DialogoArchivo.h"

#include <QDebug>

#include <utility>

namespace {

FileDialogPresenter &presenter()
{
    // Created at first use, so a presenter can be installed even during static initialisation.
    static FileDialogPresenter installed;
    return installed;
}

} // namespace

FileDialogPresenter setFileDialogPresenter(FileDialogPresenter replacement)
{
    return std::exchange(presenter(), std::move(replacement));
}

QString DialogoArchivo(const FileDialogRequest &request)
{
    if (!presenter()) {
        qWarning().noquote() << "File dialog with no presenter:" << request.folder << request.filter << request.name;
        return {};
    }
    return presenter()(request);
}

ScriptedFileDialogs::ScriptedFileDialogs()
    : m_replaced(setFileDialogPresenter([this](const FileDialogRequest &r) { return present(r); }))
{
}

ScriptedFileDialogs::~ScriptedFileDialogs()
{
    setFileDialogPresenter(std::move(m_replaced));
}

void ScriptedFileDialogs::choose(const QString &path)
{
    m_answers.emplace_back(path);
}

void ScriptedFileDialogs::cancel()
{
    m_answers.emplace_back(std::nullopt);
}

QStringList ScriptedFileDialogs::problems() const
{
    QStringList all = m_problems;
    for (const std::optional<QString> &answer : m_answers)
        all << QStringLiteral("answer \"%1\" never used").arg(answer.value_or(QStringLiteral("cancel")));
    return all;
}

QString ScriptedFileDialogs::present(const FileDialogRequest &request)
{
    m_shown.push_back(request);
    if (m_answers.empty()) {
        m_problems << QStringLiteral("no answer for the dialog in \"%1\"").arg(request.folder);
        return {};
    }
    const std::optional<QString> answer = m_answers.front();
    // The answer was copied out first, since pop_front destroys the element.
    m_answers.pop_front();
    return answer.value_or(QString());
}
