#pragma once

#include "platform/dbase/SharedTableFile.h"

#include <QString>

#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace dbase {

class Database;

// A table written whole: while this lives, rows appended, changed or removed
// through any table object on the file, and the table emptied through its
// database, change the rows in memory only; commit() writes the file once,
// header and records, in place of the old one only when it is complete.
// Ended without commit() (an exception on the way), the changes are dropped
// and the rows read from the file again. For tables filled or rewritten at
// once (imports, exchange tables, resets): a row posted outside one reaches
// the disk before post() returns, as ever.
class WholeTableWrite
{
public:
    // Throws DatabaseError when the table cannot be opened or is being
    // written whole already.
    WholeTableWrite(const Database &database, const QString &tableName);
    ~WholeTableWrite();
    WholeTableWrite(const WholeTableWrite &) = delete;
    WholeTableWrite &operator=(const WholeTableWrite &) = delete;

    // Puts each value into number fields (as Field::index() numbers them)
    // of its row (by record number, from 1): the bytes that editing each row
    // through a table, setting the fields with setDouble and posting it
    // leave, in one pass over the rows, without a table's cursor, events or
    // view. Throws DatabaseError, no row changed, for a row or field out of
    // range, a field that holds no number or a value that does not fit.
    void setNumbers(std::span<const int> fields, std::span<const std::pair<int, double>> values);

    // Throws DatabaseError, the file as it was and the rows read from it
    // again, when the table cannot be written.
    void commit();

private:
    std::shared_ptr<SharedTableFile> m_file;
};

} // namespace dbase
