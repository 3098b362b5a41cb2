#pragma once

#include <QString>

#include <stdexcept>

// Data the intake cannot turn into the tables Zentowin reads, such as more
// groups of one level and course than abbreviations can tell apart. The
// message is shown as it is.
class ErrorEntrada : public std::runtime_error
{
public:
    explicit ErrorEntrada(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
