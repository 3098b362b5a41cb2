#include "platform/dbase/WholeTableWrite.h"

#include "platform/dbase/Database.h"
#include "platform/dbase/DbError.h"

namespace dbase {

WholeTableWrite::WholeTableWrite(const Database &database, const QString &tableName)
    : m_file(SharedTableFile::open(database.filePath(tableName)))
{
    m_file->beginBatch();
}

WholeTableWrite::~WholeTableWrite()
{
    if (!m_file)
        return;
    try {
        m_file->dropBatch();
    } catch (const DatabaseError &) {
        // The file could not be read again: the tables on it find out when they next read.
    }
}

void WholeTableWrite::setNumbers(std::span<const int> fields, std::span<const std::pair<int, double>> values)
{
    std::vector<std::pair<int, double>> rows(values.begin(), values.end());
    for (auto &row : rows)
        --row.first;
    m_file->putNumbers(fields, rows);
}

void WholeTableWrite::commit()
{
    const std::shared_ptr<SharedTableFile> file = std::move(m_file);
    file->commitBatch();
}

} // namespace dbase
