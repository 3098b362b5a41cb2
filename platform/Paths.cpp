#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMultiHash>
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

// Calls f(name) for each entry of the folder but "." and "..", read as it
// stands, with no details or order of its entries: names are all it takes.
// False when the folder cannot be read.
template <class F>
bool forEachEntry(const QString &dir, F &&f)
{
    const std::unique_ptr<DIR, int (*)(DIR *)> folder(opendir(QFile::encodeName(dir).constData()), closedir);
    if (!folder)
        return false;
    while (const dirent *entry = readdir(folder.get())) {
        const QString entryName = QFile::decodeName(entry->d_name);
        if (entryName != u"." && entryName != u".." && !f(entryName))
            break;
    }
    return true;
}

// The folders kept while a FolderListings lives in this thread: by folder,
// each entry's real name under its case-folded one.
struct Listings
{
    int scopes = 0;
    QHash<QString, QMultiHash<QString, QString>> folders;
};

Listings &listings()
{
    thread_local Listings kept;
    return kept;
}

QString folderKey(const QString &dir)
{
    return QDir::cleanPath(QDir::isRelativePath(dir) ? QDir::current().absoluteFilePath(dir) : dir);
}

// The kept listing of dir, read now if it was not; null when none is kept.
const QMultiHash<QString, QString> *listingOf(const QString &dir)
{
    Listings &kept = listings();
    if (kept.scopes == 0)
        return nullptr;
    const QString key = folderKey(dir);
    if (const auto it = kept.folders.constFind(key); it != kept.folders.cend())
        return &*it;
    QMultiHash<QString, QString> names;
    if (!forEachEntry(dir, [&](const QString &name) {
            names.insert(name.toCaseFolded(), name);
            return true;
        }))
        return nullptr;
    return &*kept.folders.insert(key, std::move(names));
}

// The entry the program made (present) or removed at path, in its folder's
// kept listing. A folder kept under another spelling than path's would miss
// it: then nothing kept is trusted any more.
void noteEntry(const QString &path, bool present)
{
    Listings &kept = listings();
    if (kept.scopes == 0 || kept.folders.isEmpty())
        return;
    const QFileInfo info(path);
    const QString key = folderKey(info.path());
    const auto it = kept.folders.find(key);
    if (it == kept.folders.end()) {
        for (auto other = kept.folders.cbegin(); other != kept.folders.cend(); ++other)
            if (other.key().compare(key, Qt::CaseInsensitive) == 0) {
                kept.folders.clear();
                return;
            }
        return;
    }
    const QString name = info.fileName();
    it->remove(name.toCaseFolded(), name);
    if (present)
        it->insert(name.toCaseFolded(), name);
}

// The real name of the one entry of dir equal to name without regard to case;
// empty when there is none or more than one.
QString sameNameIgnoringCase(const QString &dir, const QString &name)
{
    if (const QMultiHash<QString, QString> *kept = listingOf(dir)) {
        const QString folded = name.toCaseFolded();
        return kept->count(folded) == 1 ? kept->value(folded) : QString();
    }
    QString found;
    bool several = false;
    forEachEntry(dir, [&](const QString &entryName) {
        if (entryName.compare(name, Qt::CaseInsensitive) != 0)
            return true;
        several = !found.isEmpty();
        found = entryName;
        return !several;
    });
    return several ? QString() : found;
}

QString resolveCase(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // In a folder kept, the name is looked for among its entries.
    if (const QMultiHash<QString, QString> *kept = slash > 0 ? listingOf(path.left(slash)) : nullptr) {
        const QString name = path.mid(slash + 1);
        const QString folded = name.toCaseFolded();
        if (kept->contains(folded, name) || kept->count(folded) != 1)
            return path;
        return path.left(slash + 1) + kept->value(folded);
    }
    // A path found as spelt has every component as spelt: one look suffices.
    if (QFileInfo::exists(path))
        return path;
    // So has the folder of a file not found as spelt, mostly: only the
    // file's own name is then looked for.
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

FolderListings::FolderListings()
{
    ++listings().scopes;
}

FolderListings::~FolderListings()
{
    if (--listings().scopes == 0)
        listings().folders.clear();
}

void noteFileWritten(const QString &path)
{
    noteEntry(path, true);
}

bool removeFile(const QString &path)
{
    const bool removed = QFile::remove(path);
    if (removed)
        noteEntry(path, false);
    return removed;
}

bool makeFolder(const QString &path)
{
    listings().folders.clear();
    return QDir().mkpath(path);
}
