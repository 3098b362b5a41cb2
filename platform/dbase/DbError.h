#pragma once

#include <QString>

#include <stdexcept>

namespace dbase {

// A failure of the table layer: a file that cannot be read or written, an
// unknown field or index, an operation in the wrong state.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Thrown by an event handler to stop the table operation that called it
// without any message; the table is left as it was before that operation.
class AbortOperation
{
};

[[noreturn]] inline void abortOperation() { throw AbortOperation{}; }

} // namespace dbase
