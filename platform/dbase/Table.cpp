/*
 * Gives a cursor over the rows of one shared dBase file, with order, range, filter, master link,
 * key search and buffered editing. m_view lists the file rows that are shown, in order; m_pos is
 * the cursor's place in that list and m_row the file row found there. A change of order or
 * conditions clears m_viewValid or renews the view, keeping m_row where it can. Edits collect in
 * m_buffer and m_pendingMemos and reach the file in post. Moves and switches call checkBrowseMode
 * first, which posts a modified edit, and report through notify once the cursor is set.
 */
#include "platform/dbase/Table.h"

#include "platform/Cp1252.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/SortedPlace.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace dbase {

namespace {

QString latin(QByteArrayView name)
{
    return QString::fromLatin1(name);
}

std::uint32_t fourBytes(const char *at)
{
    // Copied with memcpy because a name may start at any address; the number serves only to test
    // equality, so byte order does not matter.
    std::uint32_t bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes;
}

// Names are a few bytes: compared here, not through a call, four at a time;
// the last four are taken back from the name's end.
bool sameBytes(const QByteArray &stored, QByteArrayView name)
{
    const qsizetype n = name.size();
    if (stored.size() != n)
        return false;
    const char *a = stored.constData();
    const char *b = name.data();
    // Shorter names go byte by byte, since a four-byte read would leave their bounds. Two empty
    // names are equal.
    if (n < 4) {
        for (qsizetype i = 0; i < n; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    // With ten bytes the loop compares 0-3 and 4-7, and the last read covers 6-9, overlapping by
    // two. With exactly four the loop does not run and the last read covers them all.
    for (qsizetype i = 0; i + 4 < n; i += 4)
        if (fourBytes(a + i) != fourBytes(b + i))
            return false;
    return fourBytes(a + n - 4) == fourBytes(b + n - 4);
}

// The place of row in view, or -1. A walk from bookmark to bookmark in the
// view's order finds each next to the cursor: looked for there first.
int placeInView(const std::vector<int> &view, int row, int cursor)
{
    // A cursor of 4 tries places 4 and 5 before the whole view is searched; the bounds test lets
    // the cursor stand at the end or in an empty view.
    for (const int near : {cursor, cursor + 1})
        if (near >= 0 && near < int(view.size()) && view[std::size_t(near)] == row)
            return near;
    const auto it = std::find(view.begin(), view.end(), row);
    return it == view.end() ? -1 : int(it - view.begin());
}

// Marks the table as the author of the file changes it makes, so that its own
// observer call does not report them a second time.
class BusyScope
{
public:
    // The former value is kept and put back, so an inner scope does not clear the mark of an outer
    // one. The destructor also restores it when a write throws.
    explicit BusyScope(bool &busy) : m_busy(busy), m_was(busy) { m_busy = true; }
    ~BusyScope() { m_busy = m_was; }

private:
    bool &m_busy;
    bool m_was;
};

} // namespace

// --- master link

struct Table::MasterLink final : DataLink
{
    MasterLink(Table &detailTable, DataSource *masterSource, QString masterFields, QString detailFieldNames)
        : detail(detailTable), source(masterSource), masterNames(std::move(masterFields)),
          detailNames(std::move(detailFieldNames))
    {
        // Registering makes the source's events arrive in dataEvent until the destructor takes the
        // link out again. The source is not owned and must still exist at that moment.
        source->addLink(this);
    }
    ~MasterLink() { source->removeLink(this); }

    void dataEvent(DataEvent event, Field *) override
    {
        // A field changed in the master does not move the detail; the events that follow, such as
        // the one from post, do.
        if (event == DataEvent::FieldChanged || !detail.isActive())
            return;
        // A pending detail edit is finished before the view is marked stale, because post sets
        // m_viewValid itself.
        detail.checkBrowseMode();
        detail.m_viewValid = false;
        detail.first();
        detail.notify(DataEvent::DataSetChanged);
    }

    // The master's current key, or nothing when it has no current row.
    std::optional<QList<KeyValue>> masterValues() const
    {
        // With nothing returned, rebuildView leaves the detail view empty instead of showing every
        // row.
        Table *master = source->table();
        if (!master || !master->isActive() || !master->activeRecord())
            return std::nullopt;
        QList<KeyValue> values;
        for (const QString &name : masterNames.split(u';', Qt::SkipEmptyParts)) {
            const Field &f = master->fieldByName(name.trimmed().toLatin1());
            // Numbers are handed over as doubles and the rest as bytes, so that
            // compareFieldToValue and beginInsert get a value of the matching kind.
            if (f.type() == FieldType::Numeric || f.type() == FieldType::Float)
                values.append(KeyValue(f.asDouble()));
            else
                values.append(KeyValue(f.asBytes()));
        }
        return values;
    }

    Table &detail;
    DataSource *source;
    QString masterNames, detailNames;
    // Layout indexes of the detail fields, paired by position with the values in current. They are
    // resolved by bind or setMasterSource, because they need an open file.
    QList<int> detailFields;
    // The master key the view was last built for; beginInsert copies it into new rows.
    std::optional<QList<KeyValue>> current;
};

// --- table

Table::CandidateScope::CandidateScope(Table &table, int row) : m_table(table), m_row(table.m_candidate)
{
    // While m_candidate is set, field reads come from that row instead of the cursor's. The member
    // m_row holds the previous candidate, not the row passed in, so that nested scopes unwind
    // correctly.
    m_table.m_candidate = row;
}

Table::CandidateScope::~CandidateScope()
{
    m_table.m_candidate = m_row;
}

Table::Table(const QString &databaseName, const QString &tableName)
    : m_databaseName(databaseName), m_tableName(tableName)
{
}

Table::~Table()
{
    // Closing comes first, while the sources are still attached and can be told that the rows are
    // gone.
    close();
    m_master.reset();
    // The loop runs over a copy of the list, so it stands even if setTable changes m_sources.
    for (DataSource *source : std::vector(m_sources))
        source->setTable(nullptr);
}

void Table::setDatabaseName(const QString &name)
{
    if (isActive())
        throw DatabaseError(QStringLiteral("Close the table before changing its database."));
    m_databaseName = name;
}

void Table::setTableName(const QString &name)
{
    if (isActive())
        throw DatabaseError(QStringLiteral("Close the table before changing its name."));
    m_tableName = name;
}

QString Table::filePath() const
{
    // While the table is open this is the path of the file in use; otherwise it is worked out from
    // the two names.
    return m_file ? m_file->path() : Database::get(m_databaseName).filePath(m_tableName);
}

void Table::open()
{
    if (isActive())
        return;
    Database &db = Database::get(m_databaseName);
    const QString path = db.filePath(m_tableName);
    // Taken before the file is opened and held locally, so the lock is released by itself if
    // opening or binding throws.
    FileLock lock(path, lockMode());
    m_file = SharedTableFile::open(path);
    try {
        // Binding can fail on a missing index or field. The file is then dropped before the table
        // has become its observer or been attached to the database, so nothing else needs undoing.
        bind();
    } catch (...) {
        m_file.reset();
        throw;
    }
    // Only a table that opened completely keeps the lock.
    m_lock = std::move(lock);
    m_lockedGeneration = m_file->generation();
    m_file->addObserver(this);
    m_database = &db;
    db.attach(this);
    m_state = State::Browse;
    m_viewValid = false;
    m_row = -1;
    // The first row comes with the rows: the windows are told of both at once.
    placeFirst();
    notify(DataEvent::DataSetChanged);
}

void Table::close()
{
    if (!isActive())
        return;
    // An unfinished edit is dropped here, not posted; a caller that wants it saved must post
    // before closing.
    discardEdit();
    // The file is shared and may outlive this table's use of it, so the observer must be taken out
    // before the pointer is let go.
    m_file->removeObserver(this);
    m_file.reset();
    m_lock = FileLock();
    if (m_database)
        m_database->detach(this);
    m_database = nullptr;
    m_state = State::Inactive;
    m_view.clear();
    m_row = -1;
    m_bof = m_eof = true;
    notify(DataEvent::DataSetChanged);
}

void Table::throwInactive() const
{
    throw DatabaseError(QStringLiteral("The table %1 is not open.").arg(m_tableName));
}

void Table::bind()
{
    const DbfLayout &layout = m_file->layout();
    // When the fields are the same, the Field objects are kept, and pointers to them stay valid
    // across closing and opening.
    if (!fieldsMatch(layout)) {
        // Another file, or this one made again with other fields: new fields,
        // keeping how grids show the columns whose names stay.
        std::vector<std::unique_ptr<Field>> previous = std::move(m_fields);
        m_fields.clear();
        for (int i = 0; i < layout.fieldCount(); ++i)
            m_fields.push_back(std::make_unique<Field>(*this, i, layout.offset(i), layout.field(i), false));
        // Lookup fields follow the stored ones: after five stored fields the first lookup gets
        // index 5, and lookupValue subtracts 5 to find its definition. Their offset is -1, as they
        // have no bytes in the record.
        for (const LookupDef &lookup : m_lookups)
            m_fields.push_back(std::make_unique<Field>(
                *this, int(m_fields.size()), -1, FieldDef::text(lookup.name, lookup.size), true));
        // findField already searches the new fields here, while the old ones live on in previous
        // until their display settings are copied.
        for (const auto &old : previous)
            if (Field *kept = findField(old->name()))
                kept->copyDisplay(*old);
    }
    m_boundStructure = m_file->structure();
    // Order, filter and detail fields all refer to the layout, so they are bound again after the
    // fields.
    bindOrder();
    bindFilter();
    if (m_master)
        m_master->detailFields = fieldList(m_master->detailNames);
}

bool Table::fieldsMatch(const DbfLayout &layout) const
{
    // The count includes lookups: three stored fields and one lookup need exactly four Field
    // objects. A lookup added while the table was closed therefore makes bind build the list anew.
    if (m_fields.size() != std::size_t(layout.fieldCount()) + m_lookups.size())
        return false;
    for (int i = 0; i < layout.fieldCount(); ++i)
        if (m_fields[std::size_t(i)]->isLookup() || !(m_fields[std::size_t(i)]->def() == layout.field(i)))
            return false;
    return true;
}

void Table::bindOrder()
{
    m_foreignTag.clear();
    // A field list takes precedence over an index name; with neither, m_order is empty and the
    // rows come in file order.
    if (!m_indexFieldNames.isEmpty()) {
        m_order = KeyExpression(m_indexFieldNames.toLatin1(), m_file->layout(), ';');
        return;
    }
    if (m_indexName.isEmpty()) {
        m_order = KeyExpression();
        return;
    }
    if (const ForeignIndex *foreign = m_file->foreignIndex()) {
        const QByteArray tag = m_indexName.toLatin1();
        foreign->requireReadable();
        for (const IndexDef &index : foreign->tags())
            if (QByteArrayView(index.name).compare(tag, Qt::CaseInsensitive) == 0) {
                // The rows come in the tag's own order; keys are searched
                // only where the expression is one of fields.
                m_file->foreignOrder(index.name);
                // Set after foreignOrder has returned, so if that call throws, the tag stays empty
                // as cleared above.
                m_foreignTag = index.name;
                try {
                    m_order = KeyExpression(index.expression, m_file->layout());
                } catch (const DatabaseError &) {
                    // Only finding by key is lost: the rows keep the tag's order and stay as they are.
                    m_order = KeyExpression();
                }
                return;
            }
    }
    // Also reached when a foreign index exists but holds no tag of this name.
    for (const IndexDef &index : m_file->indexDefs())
        if (latin(index.name).compare(m_indexName, Qt::CaseInsensitive) == 0) {
            m_order = KeyExpression(index.expression, m_file->layout());
            return;
        }
    throw DatabaseError(QStringLiteral("The table %1 has no index named %2.").arg(m_tableName, m_indexName));
}

void Table::bindFilter()
{
    // Parsed again at each bind, because the expression is built against the file's layout.
    m_filterExpression = FilterExpression(m_filterText, m_file->layout());
}

TableDef Table::tableDef() const
{
    requireActive();
    return {m_file->layout().fields(), m_file->indexDefs()};
}

Field *Table::findField(QByteArrayView name)
{
    // Names are mostly asked as they were defined, and in the order of the
    // fields, row after row: the field after the one found last is looked
    // at first, then the one the same text was found as last, byte for byte.
    const std::size_t count = m_fields.size();
    // m_nextField can lie past the end, after the last field or once the list has shrunk; the
    // search then starts at field 0.
    const std::size_t next = m_nextField < count ? m_nextField : 0;
    if (count > 0 && sameBytes(m_fields[next]->name(), name))
        return foundField(next);
    // The guess is stored by the address of the caller's text, which may since hold other
    // characters, and its field number may be out of date. It is therefore only a hint until the
    // range and the bytes are checked.
    const FieldGuess &guess = m_fieldGuesses[guessSlot(name.data())];
    if (guess.text == name.data() && guess.field < count && sameBytes(m_fields[guess.field]->name(), name))
        return foundField(guess.field);
    return searchField(name);
}

// The fields byte for byte, from the one after the one found last, then
// as a stored name is.
Field *Table::searchField(QByteArrayView name)
{
    const std::size_t count = m_fields.size();
    // With four fields and m_nextField at 2, the fields are tried in the order 2, 3, 0, 1.
    for (std::size_t i = 0, f = m_nextField < count ? m_nextField : 0; i < count; ++i, f = f + 1 < count ? f + 1 : 0) {
        if (sameBytes(m_fields[f]->name(), name)) {
            m_fieldGuesses[guessSlot(name.data())] = {name.data(), f};
            return foundField(f);
        }
    }
    // The looser comparison runs only after the exact one has failed for every field. A match here
    // is not remembered, so such a spelling costs both passes each time.
    for (auto &f : m_fields)
        if (sameFieldName(f->name(), name))
            return f.get();
    return nullptr;
}

void Table::throwNoField(QByteArrayView name) const
{
    throw DatabaseError(QStringLiteral("The table %1 has no field %2.").arg(m_tableName, latin(name)));
}

void Table::addLookupField(const QByteArray &name, const QString &keyFields, Table &lookupTable,
                           const QString &lookupKeyFields, const QByteArray &resultField, int size)
{
    // The lookup table is held by pointer and not owned, so it must live as long as values are
    // read through this field.
    m_lookups.push_back({name.toUpper(), keyFields, &lookupTable, lookupKeyFields, resultField, size});
    // On a closed table only the definition is stored, and bind makes the field when the table is
    // opened.
    if (isActive())
        m_fields.push_back(
            std::make_unique<Field>(*this, int(m_fields.size()), -1, FieldDef::text(name.toUpper(), size), true));
}

QList<int> Table::fieldList(const QString &names) const
{
    QList<int> fields;
    for (const QString &name : names.split(u';', Qt::SkipEmptyParts)) {
        // Only stored fields are found, since the layout knows nothing of lookups. The file must
        // be open.
        const int f = m_file->layout().indexOf(name.trimmed().toLatin1());
        if (f < 0)
            throw DatabaseError(QStringLiteral("The table %1 has no field %2.").arg(m_tableName, name.trimmed()));
        fields.append(f);
    }
    return fields;
}

// --- view of the rows

void Table::tableFileChanged()
{
    // The view is only marked stale here, so several changes in a row cost one rebuild at the next
    // read.
    m_viewValid = false;
    // A new epoch means the row numbers belong to another file, so the remembered row is
    // worthless.
    if (m_file && m_viewEpoch != m_file->epoch())
        m_row = -1;
    // During post and remove the table is itself the cause and sends its own event once its state
    // is settled.
    if (!m_busy)
        notify(DataEvent::DataSetChanged);
}

bool Table::readsOrder(const QByteArray &keyText) const
{
    return !m_order.isEmpty() && m_order.text() == keyText;
}

void Table::renewView()
{
    // Tested before rebuildView, which overwrites m_viewEpoch with the file's value.
    if (m_viewEpoch != m_file->epoch()) {
        m_row = -1;
        m_pos = 0;
    }
    rebuildView();
    // The cursor follows its row to the new place, whatever the order or filter did around it.
    const auto it = m_row < 0 ? m_view.end() : std::find(m_view.begin(), m_view.end(), m_row);
    if (it != m_view.end()) {
        m_pos = int(it - m_view.begin());
    } else {
        // If the row is gone, the position stays: losing the row at 2 of five puts the cursor on
        // the one that followed it. Losing the row at 4 clamps to 3, and an empty view gives
        // position 0 with row -1.
        m_pos = std::clamp(m_pos, 0, std::max(0, int(m_view.size()) - 1));
        m_row = m_view.empty() ? -1 : m_view[m_pos];
    }
    if (m_view.empty())
        m_bof = m_eof = true;
}

// The view after a change of order or the end of a range, which shows the
// rows shown before and more, the cursor's row among them. When it shows
// every live row of the file in an order the file keeps sorted, the
// cursor's place there is found by its key and the rows wait for the next
// read: order and range switched again and again (the session editor does
// it at every session) do not gather the whole table each time.
void Table::viewWithoutRange()
{
    m_file->sync();
    followFile();
    if (!placeCursorInFileOrder()) {
        m_viewValid = false;
        ensureViewOfSyncedFile();
    }
}

bool Table::placeCursorInFileOrder()
{
    // Each condition rules out a case where the view would differ from the file's own order; only
    // without them is a place in that order also a place in m_view.
    if (!viewIsCurrent() || m_row < 0 || m_order.isEmpty() || !m_foreignTag.isEmpty() || m_range || m_filtered
        || m_master)
        return false;
    const int place = m_file->placeInOrder(m_order, m_row);
    // A negative place makes the caller fall back to building the view.
    if (place < 0)
        return false;
    m_pos = place;
    // m_pos already counts in the coming view, while m_view still holds the old rows, so it must
    // be rebuilt before it is read.
    m_viewValid = false;
    return true;
}

// A table file created again or written whole under an open table is
// another file: the lock held on the old one guards nothing, so it is taken
// again on the new one. Refused, the table stays unusable until it is closed.
void Table::lockAgainIfReplaced()
{
    if (!m_lock.guards(m_file->path()))
        m_lock = FileLock(m_file->path(), lockMode());
    // Reached only with the lock in hand; if taking it throws, the old generation stays noted.
    m_lockedGeneration = m_file->generation();
}

void Table::rebuildView()
{
    // Marked valid before the rows are walked, because passes may hand this table to m_predicate
    // while the view is filling. The early return for a master without a row also leaves a valid,
    // empty view.
    m_viewValid = true;
    m_viewVersion = m_file->version();
    m_viewEpoch = m_file->epoch();
    m_view.clear();
    if (m_master) {
        m_master->current = m_master->masterValues();
        if (!m_master->current)
            return;
    }
    // With no master and no filter every row passes: asked of none.
    const bool everyRow = !m_master && !m_filtered;
    auto consider = [&](int row) {
        if (everyRow || passes(row))
            m_view.push_back(row);
    };
    // In a tag's own order the rows need not be sorted by m_order, so each one is tested against
    // both ends of the range instead of being searched for by halving.
    if (!m_foreignTag.isEmpty()) {
        const std::vector<int> &rows = m_file->foreignOrder(m_foreignTag);
        m_view.reserve(rows.size());
        for (int row : rows)
            if (!m_range || (m_order.compareToValues(m_file->record(row), m_range->first) >= 0
                             && m_order.compareToValues(m_file->record(row), m_range->second) <= 0))
                consider(row);
    } else if (m_order.isEmpty()) {
        // No range applies here: setRange demands an order, and setOrder drops the range when the
        // order changes.
        for (int row = 0; row < m_file->rowCount(); ++row)
            if (!m_file->isDeleted(row))
                consider(row);
    } else {
        const std::vector<int> &rows = m_file->order(m_order);
        auto begin = rows.begin(), end = rows.end();
        if (m_range) {
            // Named, not bound: clang before 16 cannot capture a structured binding.
            const auto &low = m_range->first;
            const auto &high = m_range->second;
            // With keys 10, 20, 20, 30 and a range from 20 to 20, begin becomes 1 and end 3, so
            // both ends of the range are included.
            begin = std::partition_point(rows.begin(), rows.end(),
                                         [&](int row) { return m_order.compareToValues(m_file->record(row), low) < 0; });
            // Searching from begin keeps end from falling before it; a range whose high end lies
            // below its low end thus gives no rows.
            end = std::partition_point(begin, rows.end(),
                                       [&](int row) { return m_order.compareToValues(m_file->record(row), high) <= 0; });
        }
        m_view.reserve(end - begin);
        for (auto it = begin; it != end; ++it)
            consider(*it);
    }
}

// In file order, with every row shown, a new row is the view's last; the
// view must also be up to date with the file, which another table on it may
// have changed since.
bool Table::viewTakesAppendedRowAtEnd() const
{
    return m_order.isEmpty() && m_foreignTag.isEmpty() && !m_filtered && !m_master && viewIsCurrent();
}

// In an index order, with every row of the file shown, the view is the
// file's order: a new row takes its place there as it does in the index.
bool Table::viewTakesAppendedRowInOrder() const
{
    // A range must be absent because the new row's key might lie outside it.
    return !m_order.isEmpty() && m_foreignTag.isEmpty() && !m_range && !m_filtered && !m_master && viewIsCurrent();
}

// An edit that leaves the row's key as it was, in a view every row of the
// file passes, leaves the row where it was: the view need not be built again
// (walking a table and changing every row stays linear).
bool Table::viewKeepsEditedRowInPlace() const
{
    // A range may be active, since a row with an unchanged key stays inside it. The comparison
    // sets the stored record against the buffer, so it has to be made before the row is written.
    return m_foreignTag.isEmpty() && !m_filtered && !m_master && viewIsCurrent()
        && (m_order.isEmpty() || m_order.compare(m_file->record(m_row), m_buffer.data()) == 0);
}

bool Table::passes(int row)
{
    const char *record = m_file->record(row);
    if (m_master) {
        const DbfLayout &layout = m_file->layout();
        const QList<int> &fields = m_master->detailFields;
        // Set whenever this is reached, as rebuildView returns before walking the rows when the
        // master has no key.
        const QList<KeyValue> &values = *m_master->current;
        for (qsizetype i = 0; i < std::min(fields.size(), values.size()); ++i)
            if (compareFieldToValue(layout.field(fields[i]), layout.raw(record, fields[i]), values[i]) != 0)
                return false;
    }
    // With m_filtered off, both the filter text and the predicate are ignored, though they stay
    // stored.
    if (!m_filtered)
        return true;
    if (!m_filterExpression.matches(record))
        return false;
    if (!m_predicate)
        return true;
    // The predicate reads fields through the table, so the candidate is swapped in for the call;
    // the cursor itself does not move.
    CandidateScope scope(*this, row);
    return m_predicate(*this);
}

int Table::rowAt(int position)
{
    ensureView();
    if (position < 0 || position >= int(m_view.size()))
        throw DatabaseError(QStringLiteral("Row %1 is out of range.").arg(position));
    return m_view[position];
}

void Table::moveTo(int position)
{
    // The position is not checked here: it must lie in the view, or be 0 when the view is empty.
    // Callers set m_bof and m_eof beforehand, so listeners see them already right.
    m_pos = position;
    m_row = m_view.empty() ? -1 : m_view[position];
    notify(DataEvent::RecordChanged);
}

// --- cursor

void Table::first()
{
    placeFirst();
    notify(DataEvent::RecordChanged);
}

void Table::placeFirst()
{
    // Any pending edit is finished before the view is fetched, because posting can change which
    // rows are in it and where.
    checkBrowseMode();
    ensureView();
    m_bof = true;
    m_eof = m_view.empty();
    m_pos = 0;
    m_row = m_view.empty() ? -1 : m_view.front();
}

void Table::last()
{
    checkBrowseMode();
    ensureView();
    m_eof = true;
    m_bof = m_view.empty();
    // An empty view gives max(0, -1) = 0, the position moveTo accepts for it.
    moveTo(std::max(0, int(m_view.size()) - 1));
}

void Table::next()
{
    checkBrowseMode();
    ensureView();
    if (m_pos + 1 < int(m_view.size())) {
        m_bof = m_eof = false;
        moveTo(m_pos + 1);
    } else {
        // The cursor stays on the last row and no event is sent. With three rows, next from
        // position 1 reaches 2 with m_eof still false; only the call after that sets it.
        m_eof = true;
    }
}

void Table::prior()
{
    checkBrowseMode();
    ensureView();
    if (m_pos > 0 && !m_view.empty()) {
        m_bof = m_eof = false;
        moveTo(m_pos - 1);
    } else {
        // As in next, the flag alone changes: the first row is reached with m_bof false, and one
        // more call sets it.
        m_bof = true;
    }
}

int Table::moveBy(int distance)
{
    int moved = 0;
    // Each test makes the move first and then looks at the flag, so only real moves count. With
    // three rows and the cursor at 1, moveBy(5) reaches 2, meets the end and returns 1.
    for (; distance > 0 && !(next(), m_eof); --distance)
        ++moved;
    for (; distance < 0 && !(prior(), m_bof); ++distance)
        --moved;
    return moved;
}

bool Table::isEmpty()
{
    return recordCount() == 0;
}

int Table::recordCount()
{
    ensureView();
    // Counts the rows shown, after range, filter and master, not those in the file.
    return int(m_view.size());
}

int Table::recNo() const
{
    // The number is the row's place in the file counted from 1, not its place in the view, so it
    // stays the same in any order.
    return m_state == State::Insert || m_row < 0 ? -1 : m_row + 1;
}

void Table::setRecNo(int recNo)
{
    checkBrowseMode();
    ensureView();
    // The number is turned back into a file row, 7 into row 6, and searched for in the view; a row
    // hidden by the filter or range throws.
    const auto it = std::find(m_view.begin(), m_view.end(), recNo - 1);
    if (it == m_view.end())
        throw DatabaseError(QStringLiteral("Record %1 is not reachable in %2.").arg(recNo).arg(m_tableName));
    m_bof = m_eof = false;
    moveTo(int(it - m_view.begin()));
}

void Table::setPosition(int position)
{
    checkBrowseMode();
    // Called for its range check alone, so a bad position throws before the flags change.
    rowAt(position);
    m_bof = m_eof = false;
    moveTo(position);
}

void Table::refresh()
{
    checkBrowseMode();
    requireActive();
    m_viewValid = false;
    ensureView();
    notify(DataEvent::DataSetChanged);
}

// --- order, keys, ranges

void Table::setIndexName(const QString &tag)
{
    setOrder(tag.trimmed(), QString());
}

QStringList Table::indexNames() const
{
    requireActive();
    QStringList names;
    for (const IndexDef &index : m_file->indexDefs())
        names.append(latin(index.name));
    return names;
}

void Table::setIndexFieldNames(const QString &fields)
{
    setOrder(QString(), fields.trimmed());
}

// An order is an index tag or a list of fields, never both. Switching ends a
// range; an order that cannot be bound leaves the previous one in place.
void Table::setOrder(const QString &indexName, const QString &indexFieldNames)
{
    // Both names are kept because bindOrder reads them from the members and may throw on the new
    // ones.
    const QString previous = m_indexName, previousFields = m_indexFieldNames;
    if (isActive())
        checkBrowseMode();
    m_indexName = indexName;
    m_indexFieldNames = indexFieldNames;
    m_range.reset();
    if (!isActive())
        return;
    try {
        bindOrder();
    } catch (const DatabaseError &) {
        m_indexName = previous;
        m_indexFieldNames = previousFields;
        throw;
    }
    // The cursor stays on its row when the order changes and only its position is found anew.
    viewWithoutRange();
    notify(DataEvent::DataSetChanged);
}

const KeyExpression &Table::requireOrder() const
{
    if (m_order.isEmpty())
        throw DatabaseError(QStringLiteral("The table %1 has no active index.").arg(m_tableName));
    return m_order;
}

bool Table::findKey(const QList<KeyValue> &values)
{
    checkBrowseMode();
    ensureView();
    const KeyExpression &key = requireOrder();
    // Finds the first row whose key is not below the values, which relies on the view being sorted
    // by m_order. With keys 10, 20, 20, 30, a search for 20 gives position 1, the first of the
    // equals.
    const auto it = std::partition_point(m_view.begin(), m_view.end(),
                                         [&](int row) { return key.compareToValues(m_file->record(row), values) < 0; });
    // A search for 25 stops at 30, which is not equal, so false is returned and the cursor stays
    // where it was.
    if (it == m_view.end() || key.compareToValues(m_file->record(*it), values) != 0)
        return false;
    m_bof = m_eof = false;
    moveTo(int(it - m_view.begin()));
    return true;
}

void Table::findNearest(const QList<KeyValue> &values)
{
    checkBrowseMode();
    ensureView();
    const KeyExpression &key = requireOrder();
    const auto it = std::partition_point(m_view.begin(), m_view.end(),
                                         [&](int row) { return key.compareToValues(m_file->record(row), values) < 0; });
    m_bof = false;
    // With keys 10, 20, 20, 30, a search for 25 lands on 30, while 40 finds nothing, sets m_eof
    // and leaves the cursor on the last row.
    m_eof = it == m_view.end();
    moveTo(m_eof ? std::max(0, int(m_view.size()) - 1) : int(it - m_view.begin()));
}

void Table::setKey()
{
    // editKey makes the checks and enters key mode; the values it may have kept are then wiped.
    editKey();
    m_keyBuffer = m_file->layout().blankRecord();
    m_keyAssigned.assign(m_file->layout().fieldCount(), false);
}

void Table::editKey()
{
    checkBrowseMode();
    requireActive();
    requireOrder();
    // Values from the last search are kept for changing, unless the buffer was never filled or its
    // length no longer fits the record.
    if (m_keyBuffer.size() != m_file->layout().recordLength()) {
        m_keyBuffer = m_file->layout().blankRecord();
        m_keyAssigned.assign(m_file->layout().fieldCount(), false);
    }
    m_state = State::SetKey;
}

QList<KeyValue> Table::keyBufferValues() const
{
    const DbfLayout &layout = m_file->layout();
    QList<KeyValue> values;
    for (int f : m_order.fields()) {
        // The values form an unbroken start of the key: with key fields A, B and C and only A and
        // C assigned, the search uses A alone.
        if (!m_keyAssigned[f])
            break;
        const QByteArrayView raw = layout.raw(m_keyBuffer.constData(), f);
        const FieldType type = layout.field(f).type;
        if (type == FieldType::Numeric || type == FieldType::Float)
            values.append(KeyValue(storedNumber(raw).value_or(0.0)));
        else
            values.append(KeyValue(storedText(raw)));
    }
    return values;
}

bool Table::gotoKey()
{
    if (m_state != State::SetKey)
        throw DatabaseError(QStringLiteral("The table %1 is not in key mode.").arg(m_tableName));
    // Key mode ends whether or not the row is found; the buffer keeps its values for a later
    // editKey.
    m_state = State::Browse;
    return findKey(keyBufferValues());
}

void Table::gotoNearest()
{
    if (m_state != State::SetKey)
        throw DatabaseError(QStringLiteral("The table %1 is not in key mode.").arg(m_tableName));
    m_state = State::Browse;
    findNearest(keyBufferValues());
}

void Table::setRange(const QList<KeyValue> &start, const QList<KeyValue> &end)
{
    checkBrowseMode();
    requireActive();
    requireOrder();
    // Both ends belong to the range, as rebuildView keeps rows that compare equal to either.
    m_range.emplace(start, end);
    m_viewValid = false;
    first();
    notify(DataEvent::DataSetChanged);
}

void Table::cancelRange()
{
    checkBrowseMode();
    m_range.reset();
    // On a closed table it is enough to forget the range, as open builds the view anew.
    if (!isActive())
        return;
    viewWithoutRange();
    notify(DataEvent::DataSetChanged);
}

bool Table::rowMatches(int row, const QList<int> &fields, const QList<KeyValue> &values, int options) const
{
    const DbfLayout &layout = m_file->layout();
    const char *record = m_file->record(row);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const FieldDef &def = layout.field(fields[i]);
        const QByteArrayView raw = layout.raw(record, fields[i]);
        const bool text = def.type == FieldType::Character || def.type == FieldType::Memo;
        // The options concern text only, so numbers and the like are compared by value even when
        // some are given.
        if (!text || options == 0) {
            if (compareFieldToValue(def, raw, values[i]) != 0)
                return false;
            continue;
        }
        const Qt::CaseSensitivity cs = options & CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // Converted to Unicode so that ignoring case also works for letters outside ASCII, such as
        // É and é.
        const QString stored = fromCp1252(storedText(raw));
        const QString wanted = fromCp1252(storedText(values[i].text()));
        // With PartialKey, "Ber" matches "Berlin", and an empty wanted text matches every row.
        const bool match = options & PartialKey ? stored.startsWith(wanted, cs) : stored.compare(wanted, cs) == 0;
        if (!match)
            return false;
    }
    return true;
}

bool Table::locate(const QString &fields, const QList<KeyValue> &values, int options)
{
    checkBrowseMode();
    ensureView();
    const QList<int> list = fieldList(fields);
    // rowMatches indexes values by field position without checking, so the counts must agree
    // beforehand.
    if (list.size() != values.size())
        throw DatabaseError(QStringLiteral("Locate on %1 needs one value per field.").arg(m_tableName));
    // Walks from the first shown row, not from the cursor, and uses no index. If nothing matches,
    // the cursor and its flags stay untouched.
    for (int position = 0; position < int(m_view.size()); ++position)
        if (rowMatches(m_view[position], list, values, options)) {
            m_bof = m_eof = false;
            moveTo(position);
            return true;
        }
    return false;
}

QByteArray Table::lookup(const QString &fields, const QList<KeyValue> &values, const QByteArray &resultField)
{
    ensureView();
    const QList<int> list = fieldList(fields);
    Field &result = fieldByName(resultField);
    for (int row : m_view)
        if (list.size() == values.size() && rowMatches(row, list, values, 0)) {
            // The result is read through the candidate, so neither cursor nor listeners notice the
            // search.
            CandidateScope scope(*this, row);
            return result.asBytes();
        }
    // No match and an empty value in the matching row look the same to the caller.
    return {};
}

// --- filters

void Table::setFilter(const QString &text)
{
    if (isActive()) {
        checkBrowseMode();
        // Parsed before anything is stored, so if the text is refused, the former filter stays
        // whole. On a closed table the parsing waits for bindFilter.
        m_filterExpression = FilterExpression(text, m_file->layout());
    }
    m_filterText = text;
    // With filtering off the shown rows do not depend on the text, so the view is left alone.
    if (isActive() && m_filtered) {
        m_viewValid = false;
        first();
        notify(DataEvent::DataSetChanged);
    }
}

void Table::setFilterPredicate(std::function<bool(Table &)> predicate)
{
    m_predicate = std::move(predicate);
    if (isActive() && m_filtered) {
        m_viewValid = false;
        first();
        notify(DataEvent::DataSetChanged);
    }
}

void Table::setFiltered(bool filtered)
{
    if (m_filtered == filtered)
        return;
    m_filtered = filtered;
    if (isActive()) {
        m_viewValid = false;
        first();
        notify(DataEvent::DataSetChanged);
    }
}

void Table::setFilterState(const FilterState &state)
{
    m_filtered = false;
    setFilter(state.text);
    m_predicate = state.predicate;
    setFiltered(state.filtered);
}

void Table::setMasterSource(DataSource *master, const QString &masterFields, const QString &detailFields)
{
    // The old link is taken off its source before a new one is made, so two links never drive the
    // table at once.
    m_master.reset();
    if (master)
        m_master = std::make_unique<MasterLink>(*this, master, masterFields,
                                                detailFields.isEmpty() ? masterFields : detailFields);
    if (isActive()) {
        if (m_master)
            m_master->detailFields = fieldList(m_master->detailNames);
        // The detail starts on its first row under the new master, as it does whenever the master
        // moves.
        m_viewValid = false;
        first();
        notify(DataEvent::DataSetChanged);
    }
}

// --- bookmarks

Table::Bookmark Table::bookmark() const
{
    if (!isActive() || m_row < 0)
        return {};
    // The row number survives changes of order and filter, while the epoch marks which file it
    // counts in.
    return {m_row, m_file->epoch()};
}

Table::Bookmark Table::bookmarkAt(int position)
{
    requireActive();
    return {rowAt(position), m_file->epoch()};
}

bool Table::bookmarkValid(const Bookmark &mark)
{
    if (mark.isNull() || !isActive())
        return false;
    ensureView();
    // A mark is valid only while its row is shown, so one taken before a filter may fail under it
    // and work again afterwards.
    return mark.epoch == m_file->epoch() && placeInView(m_view, mark.row, m_pos) >= 0;
}

void Table::gotoBookmark(const Bookmark &mark)
{
    checkBrowseMode();
    if (!bookmarkValid(mark))
        throw DatabaseError(QStringLiteral("Record not found in %1.").arg(m_tableName));
    m_bof = m_eof = false;
    moveTo(placeInView(m_view, mark.row, m_pos));
}

int Table::compareBookmarks(const Bookmark &a, const Bookmark &b)
{
    ensureView();
    auto place = [&](const Bookmark &mark) {
        // A null mark, or one from another epoch, gets -1 and sorts before the rest. One whose row
        // is not shown gets the size of the view and sorts after them.
        if (mark.isNull() || mark.epoch != m_file->epoch())
            return -1;
        return int(std::find(m_view.begin(), m_view.end(), mark.row) - m_view.begin());
    };
    const int pa = place(a), pb = place(b);
    return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

// --- editing

void Table::checkBrowseMode()
{
    switch (m_state) {
    case State::Edit:
    case State::Insert:
        // Leaving a changed row saves it, while an untouched one, a fresh insert included, is
        // dropped without a write.
        if (m_modified)
            post();
        else
            cancel();
        break;
    case State::SetKey:
        // Key mode is left without a search; the assigned values stay in the buffer.
        m_state = State::Browse;
        break;
    default:
        break;
    }
}

// dBase keeps rows in the order they were added: an inserted row goes to the
// end of the file like an appended one and takes its place in the index order.
void Table::append()
{
    beginInsert();
}

void Table::reserve(int rows)
{
    if (m_file)
        m_file->reserve(rows);
}

void Table::insert()
{
    beginInsert();
}

void Table::beginInsert()
{
    checkBrowseMode();
    ensureView();
    // Called while the table is still browsing, so a handler that throws leaves no half-begun
    // insert.
    if (beforeInsert)
        beforeInsert(*this);
    // The row is built in the buffer of the one before, blanked in place.
    m_buffer.assign(std::size_t(m_file->layout().recordLength()), ' ');
    clearPendingMemos();
    m_state = State::Insert;
    // The new row receives the key of the master's current row, without which it would not show in
    // this detail view.
    if (m_master && m_master->current) {
        const DbfLayout &layout = m_file->layout();
        for (qsizetype i = 0; i < std::min(m_master->detailFields.size(), m_master->current->size()); ++i) {
            const int f = m_master->detailFields[i];
            const KeyValue &value = (*m_master->current)[i];
            if (value.isNumber())
                putNumber(layout.raw(m_buffer.data(), f), layout.field(f), value.number());
            else
                putText(layout.raw(m_buffer.data(), f), layout.field(f).length, value.text());
        }
    }
    try {
        if (onNewRecord)
            onNewRecord(*this);
    } catch (...) {
        // The handler may have ended the insert itself before throwing, so the state is looked at
        // first.
        if (m_state == State::Insert)
            discardEdit();
        notify(DataEvent::DataSetChanged);
        throw;
    }
    // Cleared after onNewRecord so that defaults set there do not count as a change; moving away
    // from such a row drops it.
    m_modified = false;
    notify(DataEvent::DataSetChanged);
    if (afterInsert)
        afterInsert(*this);
}

void Table::edit()
{
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    checkBrowseMode();
    ensureView();
    // With no row to edit, editing starts a new one.
    if (m_view.empty()) {
        insert();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    // Fetched after beforeEdit, since the handler may have changed the row or the file and left an
    // earlier pointer stale.
    const char *record = m_file->record(m_row);
    m_buffer.assign(record, record + m_file->layout().recordLength());
    clearPendingMemos();
    m_modified = false;
    m_state = State::Edit;
    notify(DataEvent::RecordChanged);
}

void Table::post()
{
    if (m_state == State::SetKey) {
        m_state = State::Browse;
        return;
    }
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    // Editors muted with the controls store nothing: no copy of their list is made for them.
    if (m_disabled == 0 && !m_sources.empty())
        for (DataSource *source : std::vector(m_sources))
            if (m_disabled == 0)
                source->updateData();
    // The handler may still alter the buffer, and it may also cancel the edit or post by itself,
    // which is why the state is tested again below.
    if (beforePost)
        beforePost(*this);
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    {
        BusyScope busy(m_busy);
        const quint64 epoch = m_file->epoch();
        m_file->sync();
        // sync can reveal that the file was replaced. m_row would then name a row of another file,
        // so the edit is given up before anything is written.
        if (m_file->epoch() != epoch) {
            discardEdit();
            throw DatabaseError(QStringLiteral("The table %1 was replaced on disk; the change was not saved.").arg(m_tableName));
        }
        const DbfLayout &layout = m_file->layout();
        // Memos are written before the record because the record stores their block numbers.
        // Should one fail, the record in the file is still as it was.
        for (const auto &[f, text] : m_pendingMemos) {
            const std::uint32_t block = m_file->writeMemo(text);
            putNumber(layout.raw(m_buffer.data(), f), layout.field(f), double(block));
        }
        clearPendingMemos();
        if (m_state == State::Insert) {
            // Both questions are asked before the append, which changes the file's version and
            // would make the view look out of date.
            const bool atEnd = viewTakesAppendedRowAtEnd();
            const bool inOrder = !atEnd && viewTakesAppendedRowInOrder();
            m_row = m_file->append(bufferedRecord());
            // Filling a table row by row stays linear: the view is kept
            // instead of being built again from every row.
            if (atEnd) {
                m_view.push_back(m_row);
                m_pos = int(m_view.size()) - 1;
            } else if (inOrder) {
                // Equal keys are ordered by row number, and the new row goes last among them. With
                // keys 10, 20, 30 in rows 0 to 2, a new row 3 with key 20 makes the view 0, 1, 3,
                // 2 and m_pos 2.
                const auto at = placeAfterEqual(m_view, m_row, [&](int a, int b) {
                    const int c = m_order.compare(m_file->record(a), m_file->record(b));
                    return c < 0 || (c == 0 && a < b);
                });
                m_pos = int(m_view.insert(at, m_row) - m_view.begin());
            }
            // The view now includes the change, so it takes on the file's new version; otherwise
            // the next read would build it again.
            if (atEnd || inOrder)
                m_viewVersion = m_file->version();
            m_viewValid = atEnd || inOrder;
        } else {
            // Asked before the write, as the old key is read from the file's record.
            const bool inPlace = viewKeepsEditedRowInPlace();
            m_file->write(m_row, bufferedRecord());
            if (inPlace)
                m_viewVersion = m_file->version();
            m_viewValid = inPlace;
        }
    }
    m_state = State::Browse;
    m_modified = false;
    // Looked at on disk before the row was written, and written since by this layer alone.
    ensureViewOfSyncedFile();
    m_bof = m_eof = false;
    notify(DataEvent::DataSetChanged);
    if (afterPost)
        afterPost(*this);
}

void Table::discardEdit()
{
    // Sends no event, so callers such as close and cancel notify once their own work is done.
    if (m_state == State::Edit || m_state == State::Insert || m_state == State::SetKey)
        m_state = State::Browse;
    clearPendingMemos();
    m_modified = false;
}

void Table::cancel()
{
    if (m_state == State::Browse || m_state == State::Inactive)
        return;
    discardEdit();
    notify(DataEvent::DataSetChanged);
}

void Table::remove()
{
    // The row is not in the file yet, so dropping the buffer is all there is to remove.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // Changes to a row about to be deleted are thrown away, not posted.
    discardEdit();
    ensureView();
    if (m_view.empty())
        throw DatabaseError(QStringLiteral("Cannot delete from the empty table %1.").arg(m_tableName));
    if (beforeDelete)
        beforeDelete(*this);
    {
        BusyScope busy(m_busy);
        m_file->markDeleted(m_row);
    }
    // Forgetting the row but not m_pos lets the cursor settle on the row that moves up into its
    // place.
    m_row = -1;
    m_viewValid = false;
    ensureView();
    if (afterDelete)
        afterDelete(*this);
    notify(DataEvent::DataSetChanged);
}

void Table::enableControls()
{
    // Calls nest, so only the one that brings the count to zero reports, and one event stands for
    // those held back meanwhile.
    if (m_disabled > 0 && --m_disabled == 0 && m_pendingNotify) {
        m_pendingNotify = false;
        notify(DataEvent::DataSetChanged);
    }
}

void Table::tellSources(DataEvent event, Field *field)
{
    // Runs over a copy, so a source that attaches or detaches others while handling the event does
    // not upset the loop.
    for (DataSource *source : std::vector(m_sources))
        source->dataEvent(event, field);
}

// --- field access

const char *Table::otherActiveRecord() const
{
    if (!m_file)
        return nullptr;
    // A candidate comes before the state, except when it is the very row being edited; the buffer
    // with its unsaved values is then read, so filters and lookups see the edit.
    if (m_candidate >= 0 && !(m_state == State::Edit && m_candidate == m_row))
        return m_candidate < m_file->rowCount() ? m_file->record(m_candidate) : nullptr;
    switch (m_state) {
    case State::SetKey:
        return m_keyBuffer.constData();
    case State::Edit:
    case State::Insert:
        return m_buffer.data();
    case State::Browse:
    case State::Inactive:
        break;
    }
    return nullptr;
}

int Table::activeRow() const
{
    if (m_candidate >= 0)
        return m_candidate;
    // An inserted row has no place in the file yet and a key buffer never has one, so both give
    // -1.
    return m_state == State::Insert || m_state == State::SetKey ? -1 : m_row;
}

QByteArray Table::memoValue(int field) const
{
    // Text set but not yet posted is returned before the file is asked, unless a candidate other
    // than the edited row is being read.
    if ((m_state == State::Edit || m_state == State::Insert) && (m_candidate < 0 || m_candidate == m_row)) {
        const auto it = m_pendingMemos.find(field);
        if (it != m_pendingMemos.end())
            return it->second;
    }
    const int row = activeRow();
    if (row < 0 || row >= m_file->rowCount())
        return {};
    return m_file->readMemo(row, field);
}

QByteArray Table::lookupValue(int field)
{
    const LookupDef &lookup = m_lookups[field - m_file->layout().fieldCount()];
    if (!activeRecord() || !lookup.table->isActive())
        return {};
    // The key values come from this table's active record, and the other table's cursor does not
    // move.
    return lookup.table->lookup(lookup.lookupKeyFields, valuesOf(fieldList(lookup.keyFields)), lookup.resultField);
}

QList<KeyValue> Table::valuesOf(const QList<int> &fields)
{
    QList<KeyValue> values;
    for (int f : fields) {
        const Field &field = *m_fields[f];
        if (field.type() == FieldType::Numeric || field.type() == FieldType::Float)
            values.append(KeyValue(field.asDouble()));
        else
            values.append(KeyValue(field.asBytes()));
    }
    return values;
}

char *Table::checkedWritableValue(const Field &field)
{
    if (field.isReadOnly())
        throw DatabaseError(QStringLiteral("Field %1 of %2 cannot be modified.").arg(latin(field.name()), m_tableName));
    if (m_state == State::SetKey) {
        // Marks the field as part of the search key even if the value written is blank;
        // keyBufferValues stops at the first key field without this mark.
        m_keyAssigned[field.index()] = true;
        return m_keyBuffer.data() + field.offset();
    }
    if (m_state != State::Edit && m_state != State::Insert)
        throw DatabaseError(QStringLiteral("The table %1 is not in edit or insert mode.").arg(m_tableName));
    // The pointer goes straight into the row buffer, so it holds only until the buffer is filled
    // anew.
    return m_buffer.data() + field.offset();
}

void Table::setMemo(Field &field, QByteArrayView text)
{
    // Called for its checks alone: a read-only field or a table that is not being edited throws
    // before any text is kept.
    writableValue(field);
    if (m_state == State::SetKey)
        throw DatabaseError(QStringLiteral("A memo field cannot be part of a key."));
    // The text waits here until post gives it a block in the file, so cancelling the edit writes
    // nothing. Setting it twice keeps the later text.
    m_pendingMemos[field.index()] = text.toByteArray();
    fieldWritten(field);
}

} // namespace dbase
