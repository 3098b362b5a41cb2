/*
 * Keeps a table's index tags as "TAG=EXPRESSION" lines in a .zix file beside the table. Reading
 * and writing both take the file's place from indexCatalogPath, and both upper-case the tag names,
 * so a list comes back under the same names it was saved with. A file that cannot be opened reads
 * as a table without tags.
 */
#include "platform/dbase/IndexCatalog.h"

#include "platform/Paths.h"
#include "platform/SaveFile.h"
#include "platform/dbase/DbError.h"

#include <QFile>
#include <QFileInfo>

namespace dbase {

namespace {

// A line of its own, without '=', so that a list read by an older build
// still gives its tags.
const QByteArray ProductionIndexMark = "*MDX";

} // namespace

QString indexCatalogPath(const QString &dbfPath)
{
    const QFileInfo info(dbfPath);
    return nativePath(info.path() + u'/' + info.completeBaseName() + QStringLiteral(".zix"));
}

QList<IndexDef> readIndexCatalog(const QString &dbfPath, bool *productionIndex)
{
    QFile file(indexCatalogPath(dbfPath));
    QList<IndexDef> indexes;
    if (productionIndex)
        *productionIndex = false;
    if (!file.open(QIODevice::ReadOnly))
        return indexes;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line == ProductionIndexMark && productionIndex)
            *productionIndex = true;
        const qsizetype eq = line.indexOf('=');
        // The first '=' splits the line, so an expression may hold more of them. A line without
        // one, or with nothing before it, gives no tag.
        if (eq > 0)
            indexes.append({line.left(eq).trimmed().toUpper(), line.mid(eq + 1).trimmed()});
    }
    return indexes;
}

void writeIndexCatalog(const QString &dbfPath, const QList<IndexDef> &indexes, bool productionIndex)
{
    const QString path = indexCatalogPath(dbfPath);
    // Removing the file drops the mark line too, so productionIndex has no effect on an empty
    // list.
    if (indexes.isEmpty()) {
        removeFile(path);
        return;
    }
    QByteArray text;
    if (productionIndex)
        text += ProductionIndexMark + '\n';
    for (const IndexDef &index : indexes)
        text += index.name.toUpper() + '=' + index.expression + '\n';
    SaveFile file(path);
    if (!file.saveWhole(text))
        throw DatabaseError(QStringLiteral("Cannot write the index list %1: %2").arg(path, file.errorString()));
}

} // namespace dbase
