#include "platform/dbase/SharedTableFile.h"

#include "platform/dbase/DbError.h"
#include "platform/dbase/IndexCatalog.h"
#include "platform/dbase/SortedPlace.h"

#include <QFileInfo>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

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

// Sorted rows are in key order, equal keys in row order. held is the record
// the row holds for this order's sake (the old one to remove it, the new one
// to place it); the other rows are read from the file.
bool before(const KeyExpression &key, int a, const char *heldA, int b, const char *heldB)
{
    const int c = key.compare(heldA, heldB);
    return c < 0 || (c == 0 && a < b);
}

// Where row, holding held, is in sorted rows, or would go.
std::vector<int>::const_iterator placeSorted(const SharedTableFile &file, const KeyExpression &key,
                                             const std::vector<int> &rows, int row, const char *held)
{
    return std::lower_bound(rows.begin(), rows.end(), row,
                            [&](int a, int) { return before(key, a, file.record(a), row, held); });
}

void removeSorted(const SharedTableFile &file, const KeyExpression &key, std::vector<int> &rows, int row,
                  const char *held)
{
    const auto pos = placeSorted(file, key, rows, row, held);
    if (pos != rows.end() && *pos == row)
        rows.erase(pos);
    else
        std::erase(rows, row);
}

void insertSorted(const SharedTableFile &file, const KeyExpression &key, std::vector<int> &rows, int row,
                  const char *held)
{
    const auto pos = placeAfterEqual(rows, row, [&](int, int b) { return before(key, row, held, b, file.record(b)); });
    rows.insert(pos, row);
}

// Sorts rows, equal values in the order they come, by a value read once for
// each. Rows that come in order already, as in a table written in the order
// of its key, are left as they are. place may put the rows in order by a
// shortcut of its own; it answers false when it cannot.
template <class Read, class Compare, class Place>
void sortByValue(std::vector<int> &rows, Read read, Compare compare, Place place)
{
    std::vector<std::pair<decltype(read(0)), int>> keyed;
    keyed.reserve(rows.size());
    for (const int row : rows)
        keyed.emplace_back(read(row), row);
    const auto less = [&](const auto &a, const auto &b) { return compare(a.first, b.first) < 0; };
    if (std::is_sorted(keyed.begin(), keyed.end(), less) || place(keyed, rows))
        return;
    std::stable_sort(keyed.begin(), keyed.end(), less);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = keyed[i].second;
}

// Texts are only ever ordered by comparing them.
constexpr auto comparedOnly = [](const auto &, std::vector<int> &) { return false; };

// Whole numbers, all different and lying close together, as the numbers a
// table is renumbered by: each row goes straight to its place, without
// comparisons; all different, they leave no equal values whose order a sort
// would keep. False, leaving rows alone, for any other numbers.
bool placeDistinctWholeNumbers(const std::vector<std::pair<std::optional<double>, int>> &keyed, std::vector<int> &rows)
{
    if (keyed.empty() || !keyed.front().first)
        return false;
    double lowest = *keyed.front().first, highest = lowest;
    for (const auto &[value, row] : keyed) {
        if (!value || !std::isfinite(*value) || *value != std::floor(*value))
            return false;
        lowest = std::min(lowest, *value);
        highest = std::max(highest, *value);
    }
    // Up to two places for each row.
    if (highest - lowest >= 2.0 * double(keyed.size()))
        return false;
    std::vector<int> places(std::size_t(highest - lowest) + 1, -1);
    for (const auto &[value, row] : keyed) {
        int &place = places[std::size_t(*value - lowest)];
        if (place >= 0)
            return false;
        place = row;
    }
    std::size_t i = 0;
    for (const int row : places)
        if (row >= 0)
            rows[i++] = row;
    return true;
}

} // namespace

std::shared_ptr<SharedTableFile> SharedTableFile::findOpen(const QString &path)
{
    // With no file open, the path's real name need not be looked for.
    if (registry().empty())
        return nullptr;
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
    if (m_ownIndex && (m_ownIndexStale || !QFileInfo::exists(productionIndexPath(m_file.path())))) {
        // A file that cannot be written keeps its flag cleared: readers then
        // open the table without the index.
        try {
            writeOwnIndex();
        } catch (const DatabaseError &) {
        }
    }
    const auto it = registry().find(registryKey(m_file.path()));
    if (it != registry().end() && it->second.expired())
        registry().erase(it);
}

void SharedTableFile::load(const QString &path)
{
    // A file that cannot be opened again takes no change.
    m_writable = false;
    DbfFile::Contents contents = m_file.open(path);
    noteWritable();
    const bool sameFields = contents.layout.fields() == m_layout.fields();
    m_layout = std::move(contents.layout);
    m_records = std::move(contents.records);
    m_count = contents.count;
    m_deleted = 0;
    for (int row = 0; row < m_count; ++row)
        m_deleted += isDeleted(row) ? 1 : 0;
    m_indexDefs = readIndexCatalog(path, &m_ownIndex);
    m_ownIndexStale = m_ownIndex && !contents.productionIndex;
    m_foreign.reset();
    m_foreignOrders.clear();
    if (!m_ownIndex && contents.productionIndex) {
        // A flag without its file: the table opens without tags, as dBase's would.
        const QString mdx = productionIndexPath(path);
        if (QFileInfo::exists(mdx)) {
            m_foreign.emplace(mdx, m_layout);
            m_indexDefs = m_foreign->tags();
        }
    }
    m_orders.clear();
    if (!sameFields)
        ++m_structure;
    ++m_generation;
}

void SharedTableFile::syncWithDisk()
{
    if (m_file.changedOnDisk())
        reload();
}

void SharedTableFile::beginSteadyRead()
{
    sync();
    ++m_steadyReads;
}

void SharedTableFile::endSteadyRead()
{
    --m_steadyReads;
}

void SharedTableFile::reload()
{
    load(m_file.path());
    ++m_epoch;
    changed();
}

// Several tables are told from a copy, kept off the heap: one may close
// its table on the way.
void SharedTableFile::tellObservers()
{
    const QVarLengthArray<TableFileObserver *, 16> observers(m_observers.begin(), m_observers.end());
    for (TableFileObserver *observer : observers)
        observer->tableFileChanged();
}

void SharedTableFile::removeObserver(TableFileObserver *observer)
{
    std::erase(m_observers, observer);
}

bool SharedTableFile::orderRead(const QByteArray &keyText) const
{
    return std::any_of(m_observers.begin(), m_observers.end(),
                       [&keyText](const TableFileObserver *observer) { return observer->readsOrder(keyText); });
}

void SharedTableFile::refuseForeignKeyChange(int row, const char *newRecord) const
{
    if (row < 0)
        throw DatabaseError(QStringLiteral("The table %1 has the index file %2 of another program: rows cannot "
                                           "be added or removed without leaving it stale.")
                                .arg(path(), m_foreign->path()));
    const char *old = record(row);
    for (int f = 0; f < m_layout.fieldCount(); ++f)
        if (m_foreign->guards(f) && m_layout.raw(old, f) != m_layout.raw(newRecord, f))
            throw DatabaseError(QStringLiteral("The field %1 of %2 is a key of the index file %3 of another "
                                               "program and cannot be changed.")
                                    .arg(QString::fromLatin1(m_layout.field(f).name), path(), m_foreign->path()));
}

void SharedTableFile::ownIndexGoesStale()
{
    if (m_file.productionIndex() && !m_batch)
        m_file.setProductionIndex(false);
    m_ownIndexStale = true;
}

void SharedTableFile::beginBatch()
{
    if (m_batch)
        throw DatabaseError(QStringLiteral("The table %1 is being written whole already.").arg(path()));
    m_batch = true;
}

void SharedTableFile::commitBatch()
{
    const bool changed = m_batchChanged;
    m_batch = m_batchChanged = false;
    if (!changed)
        return;
    try {
        m_file.writeWhole(QByteArrayView(m_records.constData(), qsizetype(m_count) * m_layout.recordLength()), m_count,
                          m_file.productionIndex() && !m_ownIndexStale);
    } catch (const DatabaseError &) {
        reload();
        throw;
    }
    noteWritable();
    ++m_generation;
}

void SharedTableFile::dropBatch()
{
    const bool changed = m_batchChanged;
    m_batch = m_batchChanged = false;
    if (changed)
        reload();
}

void SharedTableFile::writeOwnIndex()
{
    if (m_file.productionIndex())
        m_file.setProductionIndex(false);
    writeProductionIndex(m_file.path(), m_layout, m_indexDefs, m_records.constData(), m_count);
    m_file.setProductionIndex(true);
    m_ownIndexStale = false;
}

int SharedTableFile::append(QByteArrayView record)
{
    refuseIfReadOnly();
    beforeChange(-1, nullptr);
    const int row = m_count;
    if (writesThrough())
        m_file.appendRecord(row, record);
    // Rows appended one by one stay linear: the room for them grows by halves.
    const qsizetype at = qsizetype(row) * m_layout.recordLength();
    const qsizetype needed = at + record.size();
    if (needed > m_records.size())
        m_records.resize(std::max(needed, m_records.size() + m_records.size() / 2));
    std::memcpy(m_records.data() + at, record.constData(), std::size_t(record.size()));
    ++m_count;
    index(row);
    changed();
    return row;
}

void SharedTableFile::reserve(int rows)
{
    const qsizetype needed = qsizetype(m_count + std::max(rows, 0)) * m_layout.recordLength();
    if (needed > m_records.size())
        m_records.resize(needed);
}

void SharedTableFile::write(int row, QByteArrayView record)
{
    refuseIfReadOnly();
    beforeChange(row, record.data());
    if (writesThrough())
        m_file.writeRecord(row, record);
    // An order whose key the change leaves as it was keeps the row where it
    // is: rewriting every row of a table leaves its sorted orders alone. In a
    // batch, an order no table reads now is sorted again when next asked,
    // rather than kept in step with every key the batch changes.
    const char *old = this->record(row);
    const bool wasLive = !isDeleted(row), live = record.front() != DeletedFlag;
    for (auto it = m_orders.begin(); it != m_orders.end();) {
        SortedRows &sorted = it->second;
        if (wasLive && live && sorted.key.compare(old, record.constData()) == 0) {
            ++it;
            continue;
        }
        if (m_batch && !orderRead(it->first)) {
            it = m_orders.erase(it);
            continue;
        }
        if (wasLive)
            removeSorted(*this, sorted.key, sorted.rows, row, old);
        if (live)
            insertSorted(*this, sorted.key, sorted.rows, row, record.constData());
        ++it;
    }
    std::copy(record.begin(), record.end(), m_records.data() + qsizetype(row) * m_layout.recordLength());
    changed();
}

void SharedTableFile::putNumbers(std::span<const int> fields, std::span<const std::pair<int, double>> values)
{
    if (!m_batch)
        throw DatabaseError(QStringLiteral("The table %1 takes numbers row after row only when written whole.").arg(path()));
    refuseIfReadOnly();
    if (values.empty())
        return;
    for (const int field : fields) {
        if (field < 0 || field >= m_layout.fieldCount())
            throw DatabaseError(QStringLiteral("The table %1 has no field %2.").arg(path()).arg(field));
        const FieldDef &def = m_layout.field(field);
        if (def.type != FieldType::Numeric && def.type != FieldType::Float)
            throw DatabaseError(
                QStringLiteral("The field %1 of %2 holds no number.").arg(QString::fromLatin1(def.name), path()));
    }
    // Every value formatted first, so that one that does not fit leaves the
    // rows as they were: the fields' bytes, one row after another.
    const int length = m_layout.recordLength();
    qsizetype width = 0;
    for (const int field : fields)
        width += m_layout.field(field).length;
    QByteArray numbers(qsizetype(values.size()) * width, Qt::Uninitialized);
    const auto putInto = [&](char *edited, std::size_t i) {
        const char *from = numbers.constData() + qsizetype(i) * width;
        for (const int field : fields) {
            const int size = m_layout.field(field).length;
            std::copy_n(from, size, m_layout.raw(edited, field));
            from += size;
        }
    };
    // A foreign index looks at each record as it would be written.
    QByteArray edited;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int row = values[i].first;
        if (row < 0 || row >= m_count || isDeleted(row))
            throw DatabaseError(QStringLiteral("The table %1 has no row %2.").arg(path()).arg(row + 1));
        char *out = numbers.data() + qsizetype(i) * width;
        for (const int field : fields) {
            putNumber(out, m_layout.field(field), values[i].second);
            out += m_layout.field(field).length;
        }
        if (m_foreign) {
            edited = QByteArray(record(row), length);
            putInto(edited.data(), i);
        }
        beforeChange(row, m_foreign ? edited.constData() : record(row));
    }
    // An order whose key reads none of the fields keeps every row where it
    // is; any other is sorted again, or dropped when no table reads it now,
    // as row after row it would be.
    std::vector<SortedRows *> again;
    for (auto it = m_orders.begin(); it != m_orders.end();) {
        const QList<int> &read = it->second.key.fields();
        if (std::none_of(fields.begin(), fields.end(), [&read](int field) { return read.contains(field); })) {
            ++it;
        } else if (!orderRead(it->first)) {
            it = m_orders.erase(it);
        } else {
            again.push_back(&it->second);
            ++it;
        }
    }
    writesThrough();
    for (std::size_t i = 0; i < values.size(); ++i)
        putInto(m_records.data() + qsizetype(values[i].first) * length, i);
    for (SortedRows *sorted : again)
        sorted->rows = sortedLiveRows(sorted->key);
    changed();
}

void SharedTableFile::markDeleted(int row)
{
    if (isDeleted(row))
        return;
    refuseIfReadOnly();
    QByteArray record(this->record(row), m_layout.recordLength());
    record[0] = DeletedFlag;
    beforeChange(row, record.constData());
    if (writesThrough())
        m_file.writeRecord(row, record);
    unindex(row);
    m_records[qsizetype(row) * m_layout.recordLength()] = DeletedFlag;
    ++m_deleted;
    m_foreignOrders.clear();
    changed();
}

void SharedTableFile::zap()
{
    refuseIfReadOnly();
    beforeChange(-1, nullptr);
    const bool now = writesThrough();
    if (now) {
        m_file.zap();
        noteWritable();
    }
    m_records.clear();
    m_count = 0;
    m_deleted = 0;
    m_orders.clear();
    ++m_epoch;
    if (m_ownIndex && now)
        writeOwnIndex();
    changed();
}

std::uint32_t SharedTableFile::writeMemo(QByteArrayView text)
{
    refuseIfReadOnly();
    QByteArray stored = text.toByteArray();
    m_file.codePage().textToFile(stored.data(), stored.size(), m_file.path());
    return m_file.memo().write(stored);
}

void SharedTableFile::throwReadOnly() const
{
    throw DatabaseError(
        QStringLiteral("The table %1 is open for reading only: the change was not saved.").arg(m_file.path()));
}

QByteArray SharedTableFile::readMemo(int row, int field)
{
    // A pointer that names no block (damaged, or out of range) holds no
    // text, as a blank one: the row is read, never the memo of another.
    const std::uint32_t block = MemoFile::blockOf(m_layout.raw(record(row), field)).value_or(0);
    QByteArray text = block > 0 ? m_file.memo().read(block) : QByteArray();
    m_file.codePage().textToCp1252(text.data(), text.size(), m_file.path());
    return text;
}

const std::vector<int> &SharedTableFile::order(const KeyExpression &key)
{
    auto [it, inserted] = m_orders.try_emplace(key.text(), SortedRows{key, {}});
    if (inserted)
        it->second.rows = sortedLiveRows(key);
    return it->second.rows;
}

// A key of one field, the most usual, is read once for each row rather
// than at every comparison, and compared as compareField compares it.
std::vector<int> SharedTableFile::sortedLiveRows(const KeyExpression &key) const
{
    std::vector<int> rows;
    rows.reserve(liveCount());
    for (int row = 0; row < m_count; ++row)
        if (!isDeleted(row))
            rows.push_back(row);
    if (key.fields().size() != 1) {
        std::stable_sort(rows.begin(), rows.end(),
                         [&](int a, int b) { return key.compare(record(a), record(b)) < 0; });
        return rows;
    }
    const int field = key.fields().first();
    const FieldType type = m_layout.field(field).type;
    if (type == FieldType::Numeric || type == FieldType::Float)
        sortByValue(
            rows, [&](int row) { return storedNumber(m_layout.raw(record(row), field)); }, compareNumbers,
            placeDistinctWholeNumbers);
    else
        sortByValue(
            rows,
            [&](int row) {
                const QByteArrayView text = storedText(m_layout.raw(record(row), field));
                return std::pair{textLead(text), text};
            },
            [](const std::pair<std::uint64_t, QByteArrayView> &a, const std::pair<std::uint64_t, QByteArrayView> &b) {
                // Most texts differ within their leads: the letters are weighed once for each.
                if (a.first != b.first)
                    return a.first < b.first ? -1 : 1;
                return compareText(a.second, b.second);
            },
            comparedOnly);
    return rows;
}

int SharedTableFile::placeInOrder(const KeyExpression &key, int row)
{
    const std::vector<int> &rows = order(key);
    const auto pos = placeSorted(*this, key, rows, row, record(row));
    return pos != rows.end() && *pos == row ? int(pos - rows.begin()) : -1;
}

const std::vector<int> &SharedTableFile::foreignOrder(const QByteArray &tag)
{
    if (!m_foreign)
        throw DatabaseError(QStringLiteral("The table %1 has no index file of another program.").arg(path()));
    const QByteArray key = tag.toUpper();
    auto it = m_foreignOrders.find(key);
    if (it == m_foreignOrders.end())
        it = m_foreignOrders.emplace(key, m_foreign->order(tag, m_count, [this](int row) { return isDeleted(row); })).first;
    return it->second;
}

void SharedTableFile::unindex(int row)
{
    if (isDeleted(row))
        return;
    for (auto &[text, sorted] : m_orders)
        removeSorted(*this, sorted.key, sorted.rows, row, record(row));
}

void SharedTableFile::placeInOrders(int row)
{
    for (auto &[text, sorted] : m_orders)
        insertSorted(*this, sorted.key, sorted.rows, row, record(row));
}

} // namespace dbase
