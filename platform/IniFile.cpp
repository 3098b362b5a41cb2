#include "platform/IniFile.h"

#include "platform/Cp1252Case.h"
#include "platform/Paths.h"

#include <QFile>
#include <QSet>

namespace {

QByteArray upperCased(QByteArrayView text)
{
    QByteArray upper(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        upper[i] = toUpperCp1252(text[i]);
    return upper;
}

QByteArray lookupKey(QByteArrayView section, QByteArrayView key)
{
    return upperCased(section) + '\n' + upperCased(key);
}

QByteArrayView withoutQuotes(QByteArrayView value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

} // namespace

IniFile::IniFile(const QString &path)
{
    QFile file(nativePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray content = file.readAll();

    QSet<QByteArray> sectionsSeen;
    QByteArray section;
    bool reading = false; // false before the first section and in a repeated one
    for (const QByteArray &rawLine : content.split('\n')) {
        const QByteArrayView line = QByteArrayView(rawLine).trimmed();
        if (line.isEmpty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const qsizetype close = line.indexOf(']');
            const QByteArrayView name = close < 0 ? line.sliced(1) : line.sliced(1, close - 1);
            section = upperCased(name.trimmed());
            reading = !sectionsSeen.contains(section);
            sectionsSeen.insert(section);
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!reading || equals < 0)
            continue;
        const QByteArray key = section + '\n' + upperCased(line.first(equals).trimmed());
        if (!m_values.contains(key))
            m_values.insert(key, withoutQuotes(line.sliced(equals + 1).trimmed()).toByteArray());
    }
}

QByteArray IniFile::readString(QByteArrayView section, QByteArrayView key,
                               QByteArrayView defaultValue) const
{
    const auto found = m_values.constFind(lookupKey(section, key));
    return found == m_values.cend() ? defaultValue.toByteArray() : *found;
}
