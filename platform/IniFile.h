#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <utility>
#include <vector>

// An ini file read the way the Windows profile functions read it: sections
// and keys are found without regard to case, only the first of several
// sections with one name counts, lines starting with ';' are comments, and a
// value comes back with the blanks around it trimmed and one pair of
// enclosing quotes (" or ') dropped, nothing else interpreted. Works on the
// file's Windows-1252 bytes.
class IniFile
{
public:
    // path as the program names files (see nativePath). The file is read
    // once, here; a file that cannot be read holds no keys.
    explicit IniFile(const QString &path);

    QByteArray readString(QByteArrayView section, QByteArrayView key,
                          QByteArrayView defaultValue) const;

    // The sections as the file spells them, in file order, each once.
    const std::vector<QByteArray> &sectionNames() const { return m_sectionNames; }
    // Every key=value line of section, in file order, a line with an empty key
    // too; each value as readString gives it. Empty for a missing section.
    std::vector<std::pair<QByteArray, QByteArray>> sectionLines(QByteArrayView section) const;

private:
    // Upper-cased section, '\n', upper-cased key.
    QHash<QByteArray, QByteArray> m_values;
    std::vector<QByteArray> m_sectionNames;
    // By upper-cased section name.
    QHash<QByteArray, std::vector<std::pair<QByteArray, QByteArray>>> m_lines;
};

// Writes key=value into section the way the Windows profile functions do:
// into the first section of that name (any case), over the first line of
// that key (any case); a missing key goes after the last line of its
// section, a missing section at the end of the file, which is created when
// it does not exist. Every other line stays as it was; a file that holds
// the value already is left in place. False when the file cannot be
// written; it is then left as it was.
bool writeIniString(const QString &path, QByteArrayView section, QByteArrayView key,
                    QByteArrayView value);
