#pragma once

#include <QString>

#include <stdexcept>

// A file that cannot be read or written: its name and the system's reason.
class FileError : public std::runtime_error
{
public:
    FileError(const QString &path, const QString &reason)
        : std::runtime_error("file error"), m_message(QStringLiteral("%1: %2").arg(path, reason))
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
