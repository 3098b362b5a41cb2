#pragma once

#include "platform/dbase/FieldDef.h"

#include <QList>
#include <QString>

namespace dbase {

// The index tags of a table live in a small text file of our own beside it
// (prof.dbf -> prof.zix, one "TAG=EXPRESSION" a line), so that a table opened
// by name finds the tags it was created with. The keys themselves are built in
// memory from the rows.
QString indexCatalogPath(const QString &dbfPath);
QList<IndexDef> readIndexCatalog(const QString &dbfPath);
// Throws DatabaseError when the file cannot be written; no tags removes it.
void writeIndexCatalog(const QString &dbfPath, const QList<IndexDef> &indexes);

} // namespace dbase
