#pragma once

#include "platform/dbase/SharedTableFile.h"

#include <QString>

#include <memory>

namespace dbase {

class Database;

// A walk over a table that runs to its end without giving way to anything
// else that could change the file (a copy, a numbering of the rows): while
// this lives, the file is looked at on disk once, when it begins, instead of
// at every move of a table on it. The rows this layer writes meanwhile still
// reach the disk as ever.
class SteadyRead
{
public:
    // Throws DatabaseError when the table cannot be opened.
    SteadyRead(const Database &database, const QString &tableName);
    ~SteadyRead();
    SteadyRead(const SteadyRead &) = delete;
    SteadyRead &operator=(const SteadyRead &) = delete;

private:
    std::shared_ptr<SharedTableFile> m_file;
};

} // namespace dbase
