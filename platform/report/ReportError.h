#pragma once

#include <QString>

#include <stdexcept>

namespace report {

// A report that cannot run: a page that leaves no room to print. The caller
// shows the message; nothing was previewed or written.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace report
