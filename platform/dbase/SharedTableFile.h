#pragma once

#include "platform/dbase/DbfFile.h"
#include "platform/dbase/KeyExpression.h"
#include "platform/dbase/ProductionIndex.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace dbase {

class TableFileObserver
{
public:
    virtual void tableFileChanged() = 0;
    // Whether the observer walks the rows in the order of this key now.
    virtual bool readsOrder(const QByteArray &keyText) const = 0;

protected:
    ~TableFileObserver() = default;
};

// The rows of one dBase file, shared by every table object open on it, so that
// they all see one set of rows: a post through one is read by the others, and
// an emptied or replaced file is seen by all of them. Sorted orders for index
// keys are kept here too and follow every change. Before rows are read the
// file is checked on disk; a file changed behind the layer is read afresh.
//
// A table whose tags are kept in a production index (.MDX) has the index
// written whole when the last table object closes it after a change (or finds
// the file missing) and whenever it is emptied; until then the header's
// production-index flag stays cleared, so that no reader trusts a stale index.
// A production index of another program is only read: writes that would leave
// its keys stale are refused.
class SharedTableFile
{
public:
    // Throws DatabaseError when the file cannot be opened or is damaged.
    static std::shared_ptr<SharedTableFile> open(const QString &path);
    // The shared rows of a file that some table has open, or null.
    static std::shared_ptr<SharedTableFile> findOpen(const QString &path);

    SharedTableFile(const SharedTableFile &) = delete;
    SharedTableFile &operator=(const SharedTableFile &) = delete;
    ~SharedTableFile();

    const QString &path() const { return m_file.path(); }
    const DbfLayout &layout() const { return m_layout; }
    const StoredCodePage &codePage() const { return m_file.codePage(); }
    const QList<IndexDef> &indexDefs() const { return m_indexDefs; }
    // The production index of another program, or null.
    const ForeignIndex *foreignIndex() const { return m_foreign ? &*m_foreign : nullptr; }
    int rowCount() const { return m_count; }
    const char *record(int row) const { return m_records.constData() + qsizetype(row) * m_layout.recordLength(); }
    bool isDeleted(int row) const { return record(row)[0] == DeletedFlag; }
    int liveCount() const { return m_count - m_deleted; }

    // Any change of the rows.
    quint64 version() const { return m_version; }
    // The rows were replaced as a whole (reloaded, emptied): row numbers of
    // before mean nothing now.
    quint64 epoch() const { return m_epoch; }
    // The fields may have changed (file re-created): field numbers must be looked up again.
    quint64 structure() const { return m_structure; }
    // The file was put in place anew (read afresh, written whole): a lock
    // taken on the file before guards another one.
    quint64 generation() const { return m_generation; }

    // A table written whole replaces the file at commit, whatever happened
    // to it behind the layer meanwhile: it is not looked at row by row.
    void sync()
    {
        if (!m_batch && m_steadyReads == 0)
            syncWithDisk();
    }
    void reload();

    int append(QByteArrayView record);
    // Room for rows more rows: appending them moves none of the rows held.
    void reserve(int rows);
    void write(int row, QByteArrayView record);
    // Within a batch: puts each value into the number fields of its live
    // row, leaving the rows, the orders and the file at commit as writing
    // each changed record would, with the tables on the file told once.
    // Throws DatabaseError, no row changed, outside a batch, for a row or
    // field out of range, a field that holds no number or a value that does
    // not fit.
    void putNumbers(std::span<const int> fields, std::span<const std::pair<int, double>> values);
    void markDeleted(int row);
    void zap();

    // From beginBatch() the rows change in memory only, through whichever
    // table; commitBatch() writes the whole file once, in place of the old
    // one only when complete. Memos still reach the memo file as they are
    // written: the old rows never point at them. beginBatch() throws
    // DatabaseError while a batch is open.
    void beginBatch();
    // Throws DatabaseError, with the file untouched and the rows read from it
    // again, when the file cannot be written.
    void commitBatch();
    // The batch's changes are dropped: the rows are read from the file again.
    void dropBatch();

    // From beginSteadyRead() until as many endSteadyRead() calls, the file is
    // looked at on disk no more: the moves of the tables on it trust the rows
    // read when it began.
    void beginSteadyRead();
    void endSteadyRead();

    QByteArray readMemo(int row, int field);
    // Throws DatabaseError, nothing written, when the table or its memo
    // file could only be opened for reading.
    std::uint32_t writeMemo(QByteArrayView text);

    // Live rows sorted by the key, equal keys in file order.
    const std::vector<int> &order(const KeyExpression &key);
    // The place of row in order(key), found by its key; -1 when the order does not hold it.
    int placeInOrder(const KeyExpression &key, int row);
    // Live rows in the order of a tag of the foreign production index.
    // Throws DatabaseError for a damaged index.
    const std::vector<int> &foreignOrder(const QByteArray &tag);

    void addObserver(TableFileObserver *observer) { m_observers.push_back(observer); }
    void removeObserver(TableFileObserver *observer);

private:
    void syncWithDisk();
    void refuseIfReadOnly() const
    {
        if (!m_writable)
            throwReadOnly();
    }
    [[noreturn]] void throwReadOnly() const;
    // Whether the table and its memo file are open for writing, noted each
    // time they are opened rather than asked of them at every row.
    void noteWritable() { m_writable = m_file.isWritable(); }
    std::vector<int> sortedLiveRows(const KeyExpression &key) const;
    explicit SharedTableFile(const QString &path);
    void load(const QString &path);
    // One table on the file, the most usual, is told at once: closed on the
    // way, it is told no more anyway. Every row posted comes here.
    void changed()
    {
        ++m_version;
        if (m_observers.size() == 1)
            m_observers.front()->tableFileChanged();
        else
            tellObservers();
    }
    void tellObservers();
    void unindex(int row);
    void index(int row)
    {
        // A table filled with no order asked of it has none to keep.
        if (!m_orders.empty() && !isDeleted(row))
            placeInOrders(row);
    }
    void placeInOrders(int row);
    // Before a change reaches the rows (row -1: rows added or removed):
    // refuses one that a foreign index forbids, clears the flag of our own.
    // A table with no production index, the most usual, has nothing to do.
    void beforeChange(int row, const char *newRecord)
    {
        if (m_foreign)
            refuseForeignKeyChange(row, newRecord);
        if (m_ownIndex)
            ownIndexGoesStale();
    }
    void refuseForeignKeyChange(int row, const char *newRecord) const;
    void ownIndexGoesStale();
    void writeOwnIndex();
    // Whether a change reaches the file now; in a batch it is noted instead.
    bool writesThrough()
    {
        m_batchChanged = m_batchChanged || m_batch;
        return !m_batch;
    }
    bool orderRead(const QByteArray &keyText) const;

    struct SortedRows
    {
        KeyExpression key;
        std::vector<int> rows;
    };

    DbfFile m_file;
    DbfLayout m_layout;
    QList<IndexDef> m_indexDefs;
    // The rows, m_count of them, then room for more.
    QByteArray m_records;
    int m_count = 0;
    bool m_writable = false;
    int m_deleted = 0;
    quint64 m_version = 1, m_epoch = 1, m_structure = 1, m_generation = 1;
    bool m_batch = false, m_batchChanged = false;
    int m_steadyReads = 0;
    std::map<QByteArray, SortedRows> m_orders;
    bool m_ownIndex = false;
    bool m_ownIndexStale = false;
    std::optional<ForeignIndex> m_foreign;
    std::map<QByteArray, std::vector<int>> m_foreignOrders;
    std::vector<TableFileObserver *> m_observers;
};

} // namespace dbase
