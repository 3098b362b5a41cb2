#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <memory>

#include <dirent.h>

namespace {

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

bool hasDrive(const QString &path)
{
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 0x80;
}

// The real name of the one entry of dir equal to name without regard to case;
// empty when there is none or more than one. The folder is read as it stands,
// with no details or order of its entries: names are all it takes.
QString sameNameIgnoringCase(const QString &dir, const QString &name)
{
    const std::unique_ptr<DIR, int (*)(DIR *)> folder(opendir(QFile::encodeName(dir).constData()), closedir);
    if (!folder)
        return {};
    QString found;
    while (const dirent *entry = readdir(folder.get())) {
        const QString entryName = QFile::decodeName(entry->d_name);
        if (entryName == u"." || entryName == u".." || entryName.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!found.isEmpty())
            return {};
        found = entryName;
    }
    return found;
}

QString resolveCase(const QString &path)
{
    // A path found as spelt has every component as spelt: one look suffices.
    if (QFileInfo::exists(path))
        return path;
    // So has the folder of a file not found as spelt, mostly: only the
    // file's own name is then looked for.
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash > 0 && QFileInfo::exists(path.left(slash))) {
        const QString name = sameNameIgnoringCase(path.left(slash), path.mid(slash + 1));
        return name.isEmpty() ? path : path.left(slash + 1) + name;
    }
    const bool absolute = path.startsWith(u'/');
    QString resolved = absolute ? QStringLiteral("/") : QString();
    bool resolving = true;
    for (const QString &component : path.split(u'/', Qt::SkipEmptyParts)) {
        QString name = component;
        if (resolving && !QFileInfo::exists(resolved + component)) {
            name = sameNameIgnoringCase(resolved.isEmpty() ? QStringLiteral(".") : resolved, component);
            if (name.isEmpty()) {
                name = component;
                resolving = false;
            }
        }
        resolved += name;
        resolved += u'/';
    }
    if (resolved.size() > 1)
        resolved.chop(1);
    return resolved;
}

} // namespace

PathParts splitPath(const QString &path)
{
    PathParts parts;
    qsizetype start = 0;
    if (hasDrive(path)) {
        parts.drive = path.left(2);
        start = 2;
    }
    qsizetype nameStart = start;
    for (qsizetype i = path.size() - 1; i >= start; --i) {
        if (isSeparator(path[i])) {
            nameStart = i + 1;
            break;
        }
    }
    parts.dir = path.mid(start, nameStart - start);
    const QString file = path.mid(nameStart);
    const qsizetype dot = file.lastIndexOf(u'.');
    parts.name = dot < 0 ? file : file.left(dot);
    parts.ext = dot < 0 ? QString() : file.mid(dot);
    return parts;
}

QString windowsRoot()
{
    const QString root = qEnvironmentVariable("ZENTOS_ROOT");
    if (!root.isEmpty())
        return root;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Zentos");
}

QString nativePath(const QString &path)
{
    QString native;
    if (hasDrive(path))
        native = windowsRoot() + u'/' + path[0].toUpper() + u'/' + path.mid(2);
    else if (path.startsWith(u'\\'))
        native = windowsRoot() + QStringLiteral("/C/") + path.mid(1);
    else
        native = path;
    native.replace(u'\\', u'/');
    return resolveCase(QDir::cleanPath(native));
}
