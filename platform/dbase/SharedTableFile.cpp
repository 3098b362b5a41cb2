#include "platform/dbase/SharedTableFile.h"

#include "platform/dbase/DbError.h"
#include "platform/dbase/IndexCatalog.h"

#include <QFileInfo>

#include <algorithm>

namespace dbase {

namespace {

std::map<QString, std::weak_ptr<SharedTableFile>> &registry()
{
    static std::map<QString, std::weak_ptr<SharedTableFile>> files;
    return files;
}

QString registryKey(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

} // namespace

std::shared_ptr<SharedTableFile> SharedTableFile::findOpen(const QString &path)
{
    const auto it = registry().find(registryKey(path));
    return it == registry().end() ? nullptr : it->second.lock();
}

std::shared_ptr<SharedTableFile> SharedTableFile::open(const QString &path)
{
    if (auto existing = findOpen(path)) {
        existing->sync();
        return existing;
    }
    std::shared_ptr<SharedTableFile> file(new SharedTableFile(path));
    registry()[registryKey(path)] = file;
    return file;
}

SharedTableFile::SharedTableFile(const QString &path)
{
    load(path);
}

SharedTableFile::~SharedTableFile()
{
    const auto it = registry().find(registryKey(m_file.path()));
    if (it != registry().end() && it->second.expired())
        registry().erase(it);
}

void SharedTableFile::load(const QString &path)
{
    DbfFile::Contents contents = m_file.open(path);
    const bool sameFields = contents.layout.fields() == m_layout.fields();
    m_layout = std::move(contents.layout);
    m_records = std::move(contents.records);
    m_count = contents.count;
    m_deleted = 0;
    for (int row = 0; row < m_count; ++row)
        m_deleted += isDeleted(row) ? 1 : 0;
    m_indexDefs = readIndexCatalog(path);
    m_orders.clear();
    if (!sameFields)
        ++m_structure;
}

void SharedTableFile::sync()
{
    if (m_file.changedOnDisk())
        reload();
}

void SharedTableFile::reload()
{
    load(m_file.path());
    ++m_epoch;
    changed();
}

void SharedTableFile::changed()
{
    ++m_version;
    for (TableFileObserver *observer : std::vector(m_observers))
        observer->tableFileChanged();
}

void SharedTableFile::removeObserver(TableFileObserver *observer)
{
    std::erase(m_observers, observer);
}

int SharedTableFile::append(const QByteArray &record)
{
    const int row = m_count;
    m_file.appendRecord(row, record);
    m_records.append(record);
    ++m_count;
    index(row);
    changed();
    return row;
}

void SharedTableFile::write(int row, const QByteArray &record)
{
    m_file.writeRecord(row, record);
    unindex(row);
    std::copy(record.begin(), record.end(), m_records.data() + qsizetype(row) * m_layout.recordLength());
    index(row);
    changed();
}

void SharedTableFile::markDeleted(int row)
{
    if (isDeleted(row))
        return;
    QByteArray record(this->record(row), m_layout.recordLength());
    record[0] = DeletedFlag;
    m_file.writeRecord(row, record);
    unindex(row);
    m_records[qsizetype(row) * m_layout.recordLength()] = DeletedFlag;
    ++m_deleted;
    changed();
}

void SharedTableFile::zap()
{
    m_file.zap();
    m_records.clear();
    m_count = 0;
    m_deleted = 0;
    m_orders.clear();
    ++m_epoch;
    changed();
}

QByteArray SharedTableFile::readMemo(int row, int field)
{
    // A pointer that names no block (damaged, or out of range) holds no
    // text, as a blank one: the row is read, never the memo of another.
    const std::uint32_t block = MemoFile::blockOf(m_layout.raw(record(row), field)).value_or(0);
    return block > 0 ? m_file.memo().read(block) : QByteArray();
}

const std::vector<int> &SharedTableFile::order(const KeyExpression &key)
{
    auto [it, inserted] = m_orders.try_emplace(key.text(), SortedRows{key, {}});
    if (inserted) {
        std::vector<int> &rows = it->second.rows;
        rows.reserve(liveCount());
        for (int row = 0; row < m_count; ++row)
            if (!isDeleted(row))
                rows.push_back(row);
        std::stable_sort(rows.begin(), rows.end(),
                         [&](int a, int b) { return key.compare(record(a), record(b)) < 0; });
    }
    return it->second.rows;
}

void SharedTableFile::unindex(int row)
{
    if (isDeleted(row))
        return;
    for (auto &[text, sorted] : m_orders) {
        const KeyExpression &key = sorted.key;
        auto pos = std::lower_bound(sorted.rows.begin(), sorted.rows.end(), row, [&](int a, int b) {
            const int c = key.compare(record(a), record(b));
            return c < 0 || (c == 0 && a < b);
        });
        if (pos != sorted.rows.end() && *pos == row)
            sorted.rows.erase(pos);
        else
            std::erase(sorted.rows, row);
    }
}

void SharedTableFile::index(int row)
{
    if (isDeleted(row))
        return;
    for (auto &[text, sorted] : m_orders) {
        const KeyExpression &key = sorted.key;
        auto pos = std::upper_bound(sorted.rows.begin(), sorted.rows.end(), row, [&](int a, int b) {
            const int c = key.compare(record(a), record(b));
            return c < 0 || (c == 0 && a < b);
        });
        sorted.rows.insert(pos, row);
    }
}

} // namespace dbase
