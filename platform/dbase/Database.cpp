/*
 * Keeps the process-wide list of database aliases and creates, deletes and empties the table files
 * in an alias's folder. A Database is in the list from its construction to its destruction; the
 * list holds bare pointers and owns none of them. Operations that change a table's files first
 * check that it is not held exclusively.
 */
#include "platform/dbase/Database.h"

#include "platform/Paths.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/DbfFile.h"
#include "platform/dbase/FileLock.h"
#include "platform/dbase/IndexCatalog.h"
#include "platform/dbase/KeyExpression.h"
#include "platform/dbase/ProductionIndex.h"
#include "platform/dbase/SharedTableFile.h"
#include "platform/dbase/Table.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace dbase {

namespace {

// Built on first use, so a Database constructed during static initialization finds it ready.
std::vector<Database *> &aliases()
{
    static std::vector<Database *> list;
    return list;
}

} // namespace

Database::Database(const QString &name, const QString &folder) : m_name(name), m_folder(folder)
{
    aliases().push_back(this);
}

Database::~Database()
{
    closeTables();
    std::erase(aliases(), this);
}

Database *Database::find(const QString &name)
{
    // The newest alias of a name wins, so a test or a window may shadow one.
    for (auto it = aliases().rbegin(); it != aliases().rend(); ++it)
        if ((*it)->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return *it;
    return nullptr;
}

Database &Database::get(const QString &name)
{
    if (Database *db = find(name))
        return *db;
    throw DatabaseError(QStringLiteral("Unknown database \"%1\".").arg(name));
}

QString Database::filePath(const QString &tableName) const
{
    QString name = tableName;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".dbf");
    return nativePath(m_folder + u'/' + name);
}

bool Database::tableExists(const QString &tableName) const
{
    return QFileInfo::exists(filePath(tableName));
}

void Database::createTable(const QString &tableName, const TableDef &def)
{
    // The layout, the index expressions and the tags are gone through before any file is touched:
    // an exception here leaves the old table in place.
    const DbfLayout layout(def.fields);
    for (const IndexDef &index : def.indexes)
        KeyExpression(index.expression, layout);
    const bool productionIndex = def.productionIndex && !def.indexes.isEmpty();
    if (productionIndex)
        checkProductionIndexTags(layout, def.indexes);
    const QString path = filePath(tableName);
    FileLock::refuseIfHeldExclusively(path);
    // The old table's index must not outlive it: a reader would take it
    // for the new table's.
    removeFile(productionIndexPath(path));
    DbfFile::create(path, layout);
    writeIndexCatalog(path, def.indexes, productionIndex);
    if (productionIndex) {
        // The new table has no rows, hence no records and a count of 0. The header's flag is set
        // afterwards, once the index is written.
        writeProductionIndex(path, layout, def.indexes, nullptr, 0);
        DbfFile file;
        file.open(path);
        file.setProductionIndex(true);
    }
    if (auto open = SharedTableFile::findOpen(path))
        open->reload();
}

void Database::deleteTable(const QString &tableName)
{
    const QString path = filePath(tableName);
    FileLock::refuseIfHeldExclusively(path);
    // Only the table file itself must go; the results for the files beside it are ignored, as a
    // table need not have them.
    if (!removeFile(path))
        throw DatabaseError(QStringLiteral("Cannot delete the table %1.").arg(path));
    removeFile(DbfFile::memoPath(path));
    removeFile(indexCatalogPath(path));
    removeFile(productionIndexPath(path));
}

void Database::emptyTable(const QString &tableName)
{
    const QString path = filePath(tableName);
    FileLock::refuseIfHeldExclusively(path);
    SharedTableFile::open(path)->zap();
}

void Database::closeTables()
{
    // close() must take the table out of m_tables, or this loop would not end. Taking the last one
    // each time keeps no iterator across that change.
    while (!m_tables.empty())
        m_tables.back()->close();
}

void Database::detach(Table *table)
{
    std::erase(m_tables, table);
}

} // namespace dbase
