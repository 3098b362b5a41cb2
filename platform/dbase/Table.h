#pragma once

#include "platform/dbase/DataSource.h"
#include "platform/dbase/Field.h"
#include "platform/dbase/FieldCodec.h"
#include "platform/dbase/FileLock.h"
#include "platform/dbase/FilterExpression.h"
#include "platform/dbase/KeyExpression.h"
#include "platform/dbase/SharedTableFile.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace dbase {

class Database;

// A data set over one dBase file: a cursor over the rows that its index,
// range, filter and master link let through, with the editing states and row
// events that data-aware windows expect. Several tables on one file share its
// rows. Errors throw DatabaseError; an event handler stops an operation by
// abortOperation(), which reaches the caller as AbortOperation.
class Table : private TableFileObserver
{
public:
    enum class State { Inactive, Browse, Edit, Insert, SetKey };
    enum LocateOption { CaseInsensitive = 1, PartialKey = 2 };

    struct Bookmark
    {
        int row = -1;
        quint64 epoch = 0;
        bool isNull() const { return row < 0; }
    };

    struct FilterState
    {
        QString text;
        std::function<bool(Table &)> predicate;
        bool filtered = false;
    };

    using Event = std::function<void(Table &)>;

    explicit Table(const QString &databaseName = {}, const QString &tableName = {});
    ~Table();
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    // --- opening and structure
    const QString &databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &name);
    const QString &tableName() const { return m_tableName; }
    void setTableName(const QString &name);
    // Set before open(): no other table object, here or in another program,
    // may have the file open while this one holds it.
    void setExclusive(bool exclusive) { m_exclusive = exclusive; }
    bool exclusive() const { return m_exclusive; }
    void open();
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    QString filePath() const;
    TableDef tableDef() const;

    int fieldCount() const { return int(m_fields.size()); }
    Field &field(int index) { return *m_fields.at(index); }
    Field *findField(QByteArrayView name);
    Field &fieldByName(QByteArrayView name)
    {
        if (Field *f = findField(name))
            return *f;
        throwNoField(name);
    }
    // A read-only field showing resultField of the row of lookupTable whose
    // lookupKeyFields equal this row's keyFields (names separated by ';').
    void addLookupField(const QByteArray &name, const QString &keyFields, Table &lookupTable,
                        const QString &lookupKeyFields, const QByteArray &resultField, int size);

    // --- cursor
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty();
    int recordCount();
    // Physical record number from 1; -1 with no current record or while inserting.
    int recNo() const;
    void setRecNo(int recNo);
    // Place among the rows the cursor reaches, from 0; -1 when there is none.
    int position() const { return m_row < 0 ? -1 : m_pos; }
    void setPosition(int position);
    void refresh();

    // --- order, keys and ranges
    // Empty name: physical order. An unknown tag throws DatabaseError. Ends a range; the filter stays.
    void setIndexName(const QString &tag);
    const QString &indexName() const { return m_indexName; }
    QStringList indexNames() const;
    // Orders by any fields ("ASIG" or "NIVEL;CURSO"), as a grid sorted by a clicked column.
    void setIndexFieldNames(const QString &fields);
    const QString &indexFieldNames() const { return m_indexFieldNames; }

    bool findKey(const QList<KeyValue> &values);
    void findNearest(const QList<KeyValue> &values);
    // Key mode: field writes go to a search key until gotoKey/gotoNearest.
    void setKey();
    void editKey();
    bool gotoKey();
    void gotoNearest();
    void setRange(const QList<KeyValue> &start, const QList<KeyValue> &end);
    void cancelRange();

    bool locate(const QString &fields, const QList<KeyValue> &values, int options = 0);
    // The value of resultField in the first row matching, without moving; empty when none.
    QByteArray lookup(const QString &fields, const QList<KeyValue> &values, const QByteArray &resultField);

    // --- filters
    void setFilter(const QString &text);
    const QString &filter() const { return m_filterText; }
    void setFilterPredicate(std::function<bool(Table &)> predicate);
    void setFiltered(bool filtered);
    bool filtered() const { return m_filtered; }
    FilterState filterState() const { return {m_filterText, m_predicate, m_filtered}; }
    void setFilterState(const FilterState &state);

    // --- master / detail
    // This table shows only the rows whose detailFields equal the master's
    // current masterFields (names separated by ';'; detail names default to
    // the master's) and follows the master as it moves.
    void setMasterSource(DataSource *master, const QString &masterFields, const QString &detailFields = {});

    // --- bookmarks
    Bookmark bookmark() const;
    // The bookmark of the row at position among those the cursor reaches, without moving.
    Bookmark bookmarkAt(int position);
    void gotoBookmark(const Bookmark &mark);
    bool bookmarkValid(const Bookmark &mark);
    // Order of two bookmarks in the current order of rows: -1, 0 or 1.
    int compareBookmarks(const Bookmark &a, const Bookmark &b);

    // --- editing
    void append();
    // Room for rows more appended rows, when their number is known: the rows
    // held are not moved again and again as they grow.
    void reserve(int rows);
    void insert();
    void edit();
    void post();
    void cancel();
    void remove();
    bool modified() const { return m_modified; }

    void disableControls() { ++m_disabled; }
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

    // Row events. Handlers may call the table again.
    Event onNewRecord, beforeInsert, afterInsert, beforeEdit, beforePost, afterPost, beforeDelete, afterDelete;

    // Runs f with the row at position as the record that fields read, without moving the cursor.
    template <class F>
    auto atPosition(int position, F &&f)
    {
        CandidateScope scope(*this, rowAt(position));
        return f();
    }

private:
    friend class Field;
    friend class RowView;
    friend class RowWriter;
    friend class DataSource;
    friend class Database;

    struct MasterLink;
    struct LookupDef
    {
        QByteArray name;
        QString keyFields;
        Table *table;
        QString lookupKeyFields;
        QByteArray resultField;
        int size;
    };

    class CandidateScope
    {
    public:
        CandidateScope(Table &table, int row);
        ~CandidateScope();

    private:
        Table &m_table;
        int m_row;
    };

    void tableFileChanged() override;
    bool readsOrder(const QByteArray &keyText) const override;
    Field *searchField(QByteArrayView name);
    Field *foundField(std::size_t index)
    {
        m_nextField = index + 1 < m_fields.size() ? index + 1 : 0;
        return m_fields[index].get();
    }
    // The place among the guesses of a name kept at text.
    static std::size_t guessSlot(const char *text)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(text);
        return (address ^ (address >> 6)) % FieldGuesses;
    }
    [[noreturn]] void throwNoField(QByteArrayView name) const;
    void requireActive() const
    {
        if (!isActive())
            throwInactive();
    }
    [[noreturn]] void throwInactive() const;
    void setOrder(const QString &indexName, const QString &indexFieldNames);
    void bind();
    // True while the fields built for this table are those of layout.
    bool fieldsMatch(const DbfLayout &layout) const;
    void bindOrder();
    void bindFilter();
    // Every row move and every row begun comes here: what is seen at once
    // is seen without a call.
    void ensureView()
    {
        requireActive();
        m_file->sync();
        ensureViewOfSyncedFile();
    }
    void ensureViewOfSyncedFile()
    {
        followFile();
        if (!m_viewValid || m_viewVersion != m_file->version())
            renewView();
    }
    // The rows the cursor reaches built again, the cursor kept on its row.
    void renewView();
    // The fields and the lock of the file as it is now.
    void followFile()
    {
        if (m_boundStructure != m_file->structure())
            bind();
        if (m_lockedGeneration != m_file->generation())
            lockAgainIfReplaced();
    }
    void viewWithoutRange();
    bool placeCursorInFileOrder();
    bool viewIsCurrent() const
    {
        return m_viewValid && m_viewVersion == m_file->version() && m_viewEpoch == m_file->epoch();
    }
    void rebuildView();
    bool viewTakesAppendedRowAtEnd() const;
    bool viewTakesAppendedRowInOrder() const;
    bool viewKeepsEditedRowInPlace() const;
    void lockAgainIfReplaced();
    FileLock::Mode lockMode() const { return m_exclusive ? FileLock::Mode::Exclusive : FileLock::Mode::Shared; }
    bool passes(int row);
    void moveTo(int position);
    // The cursor on the first row, no one told.
    void placeFirst();
    void checkBrowseMode();
    void beginInsert();
    void discardEdit();
    int rowAt(int position);
    const KeyExpression &requireOrder() const;
    QList<KeyValue> keyBufferValues() const;
    QList<KeyValue> valuesOf(const QList<int> &fields);
    QList<int> fieldList(const QString &names) const;
    bool rowMatches(int row, const QList<int> &fields, const QList<KeyValue> &values, int options) const;
    // A table filled without a window on it, or with its windows told later,
    // tells no one now, every field of every row: that is seen here, before
    // any call.
    void notify(DataEvent event, Field *field = nullptr)
    {
        if (m_disabled > 0)
            m_pendingNotify = true;
        else if (!m_sources.empty())
            tellSources(event, field);
    }
    void tellSources(DataEvent event, Field *field);

    // Field access. A row browsed, the most usual, is read here before any call.
    const char *activeRecord() const
    {
        if (m_candidate < 0 && m_state == State::Browse && m_file)
            return m_row >= 0 && m_row < m_file->rowCount() ? m_file->record(m_row) : nullptr;
        return otherActiveRecord();
    }
    // The record of a candidate row, of the key being set or of the row being edited.
    const char *otherActiveRecord() const;
    int activeRow() const;
    // The bytes of a field kept in the row, found by the place and size the
    // field was bound with: those of the file's layout.
    QByteArrayView rawValue(const Field &field) const
    {
        const char *record = activeRecord();
        if (!record)
            return {};
        const QByteArrayView raw(record + field.offset(), field.size());
        // The texts of a code page the layer does not convert are looked at as
        // they are read: plain ASCII reads, anything else is refused.
        if (m_file->codePage().checksOnRead() && field.type() == FieldType::Character)
            m_file->codePage().checkRead(raw, m_file->path());
        return raw;
    }
    QByteArray memoValue(int field) const;
    QByteArray lookupValue(int field);
    // A row being edited, the most usual, is seen here before any call.
    char *writableValue(const Field &field)
    {
        if ((m_state == State::Edit || m_state == State::Insert) && !field.isReadOnly())
            return m_buffer.data() + field.offset();
        return checkedWritableValue(field);
    }
    // What writableValue() does not see at once: the search key's bytes in
    // key mode; DatabaseError for a field that cannot be written or a table
    // in no mode that writes.
    char *checkedWritableValue(const Field &field);
    void fieldWritten(Field &field)
    {
        if (m_state == State::SetKey)
            return;
        m_modified = true;
        notify(DataEvent::FieldChanged, &field);
    }
    void setMemo(Field &field, QByteArrayView text);
    QByteArrayView bufferedRecord() const { return {m_buffer.data(), qsizetype(m_buffer.size())}; }
    // A table without memo fields has none pending: nothing to call for.
    void clearPendingMemos()
    {
        if (!m_pendingMemos.empty())
            m_pendingMemos.clear();
    }

    QString m_databaseName, m_tableName;
    Database *m_database = nullptr;
    std::shared_ptr<SharedTableFile> m_file;
    FileLock m_lock;
    quint64 m_lockedGeneration = 0;
    bool m_exclusive = false;
    quint64 m_boundStructure = 0;
    State m_state = State::Inactive;
    std::vector<std::unique_ptr<Field>> m_fields;
    // Where the next search for a field by name starts.
    std::size_t m_nextField = 0;
    // The field a name was last found as, kept by the address of the
    // caller's text. A guess is taken only when that field's name still has
    // the bytes asked.
    struct FieldGuess
    {
        const char *text = nullptr;
        std::size_t field = 0;
    };
    static constexpr std::size_t FieldGuesses = 64;
    std::array<FieldGuess, FieldGuesses> m_fieldGuesses{};
    std::vector<LookupDef> m_lookups;

    // Order and selection of rows
    QString m_indexName, m_indexFieldNames;
    KeyExpression m_order;
    // A tag of another program's production index, whose rows come in its order.
    QByteArray m_foreignTag;
    std::optional<std::pair<QList<KeyValue>, QList<KeyValue>>> m_range;
    QString m_filterText;
    FilterExpression m_filterExpression;
    std::function<bool(Table &)> m_predicate;
    bool m_filtered = false;
    std::unique_ptr<MasterLink> m_master;

    // Cursor
    std::vector<int> m_view;
    bool m_viewValid = false;
    quint64 m_viewVersion = 0, m_viewEpoch = 0;
    int m_pos = 0, m_row = -1;
    bool m_bof = true, m_eof = true;
    int m_candidate = -1;
    bool m_busy = false;

    // Editing
    std::vector<char> m_buffer;
    std::map<int, QByteArray> m_pendingMemos;
    bool m_modified = false;
    QByteArray m_keyBuffer;
    std::vector<bool> m_keyAssigned;

    std::vector<DataSource *> m_sources;
    int m_disabled = 0;
    bool m_pendingNotify = false;
};

} // namespace dbase
