/*
 * Reads an ini file into lookup tables, and separately rewrites one value in such a file. The
 * IniFile constructor indexes the lines under upper-cased names, and the lookups then answer from
 * memory, so an object already built does not see a later writeIniString. That function works on
 * the raw lines instead of the tables, which lets comments, blank lines and order survive, and
 * hands the complete new text to SaveFile.
 */
#include "platform/IniFile.h"

#include "platform/Cp1252Case.h"
#include "platform/Paths.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>

#include <unistd.h>

namespace {

QByteArray upperCased(QByteArrayView text)
{
    QByteArray upper(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        upper[i] = toUpperCp1252(text[i]);
    return upper;
}

// The line break cannot occur in a name read from the file, which is split at line breaks, so it
// keeps "AB" + "C" apart from "A" + "BC". Neither argument is trimmed here.
QByteArray lookupKey(QByteArrayView section, QByteArrayView key)
{
    return upperCased(section) + '\n' + upperCased(key);
}

QByteArrayView withoutQuotes(QByteArrayView value)
{
    // The size test keeps a lone quote from serving as both its opening and its closing one. Only
    // the outer pair goes, and quotes of two different kinds stay.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

// The upper-cased section name of a "[name]" line; empty for any other line.
QByteArray sectionOf(QByteArrayView line)
{
    if (line.isEmpty() || line.front() != '[')
        return {};
    // A missing ']' is tolerated: "[Datos" names the same section as "[Datos]", and text after the
    // bracket is ignored.
    const qsizetype close = line.indexOf(']');
    const QByteArrayView name = close < 0 ? line.sliced(1) : line.sliced(1, close - 1);
    return upperCased(name.trimmed());
}

// Expects line already trimmed and upperKey already trimmed and upper-cased; only the file's side
// is normalised here.
bool isKeyLine(QByteArrayView line, const QByteArray &upperKey)
{
    if (line.isEmpty() || line.front() == ';')
        return false;
    const qsizetype equals = line.indexOf('=');
    return equals >= 0 && upperCased(line.first(equals).trimmed()) == upperKey;
}

// Whether the existing file at path could be written whole in its place:
// the file and its folder are writable.
bool couldBeReplaced(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    return ::access(file.constData(), W_OK) == 0 && ::access(folder.constData(), W_OK | X_OK) == 0;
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
        // Trimming also removes the '\r' that a CRLF file leaves at the end of each piece.
        const QByteArrayView line = QByteArrayView(rawLine).trimmed();
        if (line.isEmpty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            section = sectionOf(line);
            // Lines under a repeated section are skipped altogether, even keys the first one
            // lacked.
            reading = !sectionsSeen.contains(section);
            if (reading) {
                const qsizetype close = line.indexOf(']');
                m_sectionNames.push_back((close < 0 ? line.sliced(1) : line.sliced(1, close - 1)).trimmed().toByteArray());
                m_lines[section];
            }
            sectionsSeen.insert(section);
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!reading || equals < 0)
            continue;
        const QByteArray name = line.first(equals).trimmed().toByteArray();
        const QByteArray value = withoutQuotes(line.sliced(equals + 1).trimmed()).toByteArray();
        // A repeated key is listed here every time it occurs, while m_values below keeps its first
        // value only.
        m_lines[section].emplace_back(name, value);
        // Must have the same form as lookupKey builds, or readString would not find it.
        const QByteArray key = section + '\n' + upperCased(name);
        if (!m_values.contains(key))
            m_values.insert(key, value);
    }
}

std::vector<std::pair<QByteArray, QByteArray>> IniFile::sectionLines(QByteArrayView section) const
{
    return m_lines.value(upperCased(section.trimmed()));
}

QByteArray IniFile::readString(QByteArrayView section, QByteArrayView key,
                               QByteArrayView defaultValue) const
{
    const auto found = m_values.constFind(lookupKey(section, key));
    return found == m_values.cend() ? defaultValue.toByteArray() : *found;
}

bool writeIniString(const QString &path, QByteArrayView section, QByteArrayView key,
                    QByteArrayView value)
{
    const QString native = nativePath(path);
    QByteArray content;
    QFile existing(native);
    const bool existed = existing.exists();
    if (existed) {
        // An existing file that cannot be read must not pass for an empty one, or saving would
        // discard its contents.
        if (!existing.open(QIODevice::ReadOnly))
            return false;
        content = existing.readAll();
        existing.close();
    }

    QList<QByteArray> lines = content.split('\n');
    const bool endsWithBreak = content.isEmpty() || content.endsWith('\n');
    if (endsWithBreak)
        lines.removeLast(); // what follows the last line break is not a line
    const bool crlf = content.isEmpty() || content.contains("\r\n");
    const QByteArray eol = crlf ? QByteArray("\r") : QByteArray();
    // The last line had no break and gets one when the lines are joined, so it needs the '\r' of a
    // CRLF file too. The text then differs from content, and such a file is saved even if the
    // value is unchanged.
    if (!endsWithBreak && !lines.last().endsWith('\r'))
        lines.last() += eol;
    const QByteArray entry = key.trimmed().toByteArray() + '=' + value.toByteArray() + eol;

    const QByteArray upperSection = upperCased(section.trimmed());
    const QByteArray upperKey = upperCased(key.trimmed());
    qsizetype header = -1;
    for (qsizetype i = 0; i < lines.size() && header < 0; ++i) {
        const QByteArrayView line = QByteArrayView(lines[i]).trimmed();
        if (line.startsWith('[') && sectionOf(line) == upperSection)
            header = i;
    }

    if (header < 0) {
        lines.append('[' + section.toByteArray() + ']' + eol);
        lines.append(entry);
    } else {
        // Moves past each line that is not blank, so a new key lands before the blank lines that
        // separate sections: with "[A]", "x=1", "", "[B]" it goes to index 2, above the blank.
        qsizetype insertAt = header + 1;
        bool replaced = false;
        for (qsizetype i = header + 1; i < lines.size(); ++i) {
            const QByteArrayView line = QByteArrayView(lines[i]).trimmed();
            if (!line.isEmpty() && line.front() == '[')
                break;
            if (isKeyLine(line, upperKey)) {
                lines[i] = entry;
                replaced = true;
                break;
            }
            if (!line.isEmpty())
                insertAt = i + 1;
        }
        if (!replaced)
            lines.insert(insertAt, entry);
    }

    // Each line still carries its own '\r' if it had one, so adding '\n' restores mixed line
    // endings exactly.
    QByteArray text;
    for (const QByteArray &line : lines)
        text += line + '\n';
    // A file that holds the value already is not written and synced again,
    // when it could be: a new file is not cheap to make.
    if (existed && text == content && couldBeReplaced(native))
        return true;
    return SaveFile(native).saveWhole(text);
}
