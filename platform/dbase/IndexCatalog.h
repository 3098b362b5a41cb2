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
// productionIndex, when given, tells whether the tags are also kept in an .MDX.
QList<IndexDef> readIndexCatalog(const QString &dbfPath, bool *productionIndex = nullptr);
// Throws DatabaseError when the file cannot be written; no tags removes it.
void writeIndexCatalog(const QString &dbfPath, const QList<IndexDef> &indexes, bool productionIndex = false);

} // namespace dbase
