/*
 * Opens the shared table file and keeps it in steady read from construction until the object is
 * destroyed.
 */
#include "platform/dbase/SteadyRead.h"

#include "platform/dbase/Database.h"

namespace dbase {

SteadyRead::SteadyRead(const Database &database, const QString &tableName)
    : m_file(SharedTableFile::open(database.filePath(tableName)))
{
    m_file->beginSteadyRead();
}

SteadyRead::~SteadyRead()
{
    m_file->endSteadyRead();
}

} // namespace dbase
