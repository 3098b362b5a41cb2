/*
 * Drives a live table through inserts, edits, posts, deletes and moves, and checks which handlers
 * run, in what state the table is left and what reached the file. A fixture opens one table with
 * two rows; tests hang lambdas on it or on a DataSource, run an operation, then compare a log, the
 * table's state or the row count seen by a second table object. Handlers run inside the operation
 * that triggers them, so they can abort it, post the row, move the cursor or switch the index
 * before it returns.
 */
#include "DbaseTestSupport.h"

#include "platform/dbase/DbError.h"

using namespace dbase;

class TableEventsTest : public DbaseTest
{
protected:
    void SetUp() override
    {
        // The file has to exist before open(). The two indexes disagree on purpose-made rows: by N
        // the first is MAT, by ABREV it is LEN, so a test can tell which order is in use.
        create(QStringLiteral("nomasg"), {FieldDef::numeric("N", 6), FieldDef::text("ABREV", 10)},
               {{"N", "N"}, {"ABREV", "ABREV"}});
        table.open();
        addRows(table, "N,ABREV", {{"1", "MAT"}, {"2", "LEN"}});
    }

    // Counts through a separate object, so a row still being inserted in the fixture's table is
    // left out: after an aborted post that table is in Insert state while this still returns 2.
    int rowsOnDisk()
    {
        Table other(QStringLiteral("Escuela"), QStringLiteral("nomasg"));
        other.open();
        return other.recordCount();
    }

    Table table{QStringLiteral("Escuela"), QStringLiteral("nomasg")};
};

TEST_F(TableEventsTest, EventsFireInOrder)
{
    QStringList log;
    // The inner lambda copies the name pointer, which is valid later because string literals
    // outlive the call, but refers to the one shared log.
    auto record = [&](const char *name) { return [&log, name](Table &) { log << QLatin1String(name); }; };
    table.beforeInsert = record("beforeInsert");
    table.onNewRecord = record("newRecord");
    table.afterInsert = record("afterInsert");
    table.beforeEdit = record("beforeEdit");
    table.beforePost = record("beforePost");
    table.afterPost = record("afterPost");
    table.beforeDelete = record("beforeDelete");
    table.afterDelete = record("afterDelete");
    DataSource source(&table);
    source.onUpdateData = [&] { log << QStringLiteral("updateData"); };

    table.append();
    table.fieldByName("ABREV").setBytes("FIS");
    table.post();
    table.edit();
    table.fieldByName("ABREV").setBytes("QUI");
    table.post();
    // Removing writes no pending field values, so the log shows no updateData here, while both
    // posts have it just before beforePost.
    table.remove();
    EXPECT_EQ(log.join(u' '), QStringLiteral("beforeInsert newRecord afterInsert updateData beforePost afterPost "
                                             "beforeEdit updateData beforePost afterPost beforeDelete afterDelete"));
}

TEST_F(TableEventsTest, AbortingEventLeavesTableAsItWas)
{
    const struct
    {
        const char *event;
        // A pointer to member lets one loop install the aborting handler in a different event for
        // each case.
        Table::Event Table::*handler;
        std::function<void(Table &)> operation;
        Table::State stateAfter;
        int rowsAfter;
    } cases[] = {
        {"beforeInsert", &Table::beforeInsert, [](Table &t) { t.append(); }, Table::State::Browse, 2},
        {"onNewRecord", &Table::onNewRecord, [](Table &t) { t.insert(); }, Table::State::Browse, 2},
        {"beforeEdit", &Table::beforeEdit, [](Table &t) { t.edit(); }, Table::State::Browse, 2},
        {"beforePost", &Table::beforePost,
         [](Table &t) {
             t.append();
             t.fieldByName("ABREV").setBytes("X");
             t.post();
         },
         Table::State::Insert, 2},
        {"beforeDelete", &Table::beforeDelete, [](Table &t) { t.remove(); }, Table::State::Browse, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.event);
        table.*c.handler = [](Table &) { abortOperation(); };
        EXPECT_THROW(c.operation(table), AbortOperation);
        EXPECT_EQ(table.state(), c.stateAfter);
        EXPECT_EQ(rowsOnDisk(), c.rowsAfter);
        // Drops the row left pending by the beforePost case, so that the next case starts from
        // Browse.
        table.cancel();
        // A handler left in place would spoil later cases: beforeInsert, for example, would abort
        // the append in the beforePost case before post() was reached.
        table.*c.handler = nullptr;
    }
}

TEST_F(TableEventsTest, NewRecordHandlerPostsAndEditsAgain)
{
    // Numbered from the record count, posted at once, then left in edit on the new row.
    table.onNewRecord = [](Table &t) {
        // The new row is not counted yet, so recordCount() is 2 here and the row gets number 3.
        t.fieldByName("N").setInt(t.recordCount() + 1);
        t.post();
        t.edit();
    };
    int afterInsert = 0;
    table.afterInsert = [&](Table &) { ++afterInsert; };
    table.append();
    // The handler's own post and edit decide the final state; append() must not put the table back
    // into Insert when the handler returns.
    EXPECT_EQ(table.state(), Table::State::Edit);
    // The number was stored by the handler's post, and the edit that followed has changed nothing
    // yet.
    EXPECT_FALSE(table.modified());
    EXPECT_EQ(table.fieldByName("N").asInt(), 3);
    EXPECT_EQ(rowsOnDisk(), 3);
    // afterInsert still fires, and once, although the row was already posted inside the handler.
    EXPECT_EQ(afterInsert, 1);
    table.fieldByName("ABREV").setBytes("HIS");
    table.post();
    // Finding HIS with N still 3 shows that the second post changed the same row instead of adding
    // a fourth.
    EXPECT_TRUE(table.locate(QStringLiteral("ABREV"), {"HIS"}));
    EXPECT_EQ(table.fieldByName("N").asInt(), 3);
}

TEST_F(TableEventsTest, MovingFirstCancelsAnUntouchedInsert)
{
    // A handler that finds no room moves to the first row: nothing was typed, so no row is added.
    table.onNewRecord = [](Table &t) { t.first(); };
    table.append();
    EXPECT_EQ(table.state(), Table::State::Browse);
    EXPECT_EQ(rowsOnDisk(), 2);

    // Values set by the new-row handler do not count as typed.
    table.onNewRecord = [](Table &t) { t.fieldByName("ABREV").setBytes("DEF"); };
    table.append();
    table.first();
    EXPECT_EQ(rowsOnDisk(), 2);

    table.append();
    // Set outside the handler, this value counts as typed. The handler still fills ABREV, so the
    // only difference from the insert dropped above is this line.
    table.fieldByName("N").setInt(9);
    table.first();
    EXPECT_EQ(rowsOnDisk(), 3) << "a typed row is posted by the move";
}

TEST_F(TableEventsTest, SwitchingIndexWhileInsertingPostsTheFilledRow)
{
    table.setIndexName(QStringLiteral("ABREV"));
    table.onNewRecord = [](Table &t) {
        t.fieldByName("N").setInt(0);
        t.fieldByName("ABREV").setBytes("ZOO");
        // Changing the order in the middle of the insert posts the row, which is why append()
        // returns in Browse.
        t.setIndexName(QStringLiteral("N"));
    };
    table.append();
    EXPECT_EQ(table.state(), Table::State::Browse);
    EXPECT_EQ(table.indexName(), QStringLiteral("N"));
    EXPECT_EQ(table.fieldByName("ABREV").asBytes(), "ZOO");
    // ZOO would come last by ABREV, at position 2, but its N of 0 sorts before 1 and 2. Position 0
    // shows that the cursor followed the row into the new order.
    EXPECT_EQ(table.position(), 0);
}

TEST_F(TableEventsTest, EditOnEmptyTableInserts)
{
    db.emptyTable(QStringLiteral("nomasg"));
    bool inserted = false;
    table.onNewRecord = [&](Table &) { inserted = true; };
    table.edit();
    EXPECT_TRUE(inserted);
    EXPECT_EQ(table.state(), Table::State::Insert);
    table.cancel();
    EXPECT_TRUE(table.isEmpty());
    // With no row to delete, remove() throws, unlike edit(), which turns into an insert.
    EXPECT_THROW(table.remove(), DatabaseError);
}

TEST_F(TableEventsTest, DataChangeNamesFieldOrNoneAndIsMutedWhileControlsDisabled)
{
    DataSource source(&table);
    QList<QByteArray> changes;
    source.onDataChange = [&](Field *f) { changes << (f ? f->name() : QByteArray("-")); };

    table.first();
    table.edit();
    table.fieldByName("ABREV").setBytes("GEO");
    // The two dashes come from first() and edit(), which concern the whole row; setting a field
    // reports that field by name.
    EXPECT_EQ(changes, (QList<QByteArray>{"-", "-", "ABREV"}));

    changes.clear();
    table.disableControls();
    // Disabling nests, so it takes two enableControls() calls to undo. The post and the move made
    // meanwhile are merged into one report without a field.
    table.disableControls();
    table.post();
    table.next();
    table.enableControls();
    EXPECT_TRUE(changes.isEmpty()) << "still disabled once";
    table.enableControls();
    EXPECT_EQ(changes, (QList<QByteArray>{"-"})) << "one change reported when enabled again";
    EXPECT_FALSE(table.controlsDisabled());
}

// Opening tells the windows once, with the first row of the order already
// the one that fields read.
TEST_F(TableEventsTest, OpeningTellsOnceWithTheFirstRowCurrent)
{
    table.setIndexName(QStringLiteral("ABREV"));
    // The table is closed so that the source can be attached before the open it has to observe.
    table.close();
    DataSource source(&table);
    int told = 0;
    QByteArray seen;
    source.onDataChange = [&](Field *f) {
        ++told;
        EXPECT_EQ(f, nullptr);
        seen = table.fieldByName("ABREV").asBytes();
    };
    table.open();
    EXPECT_EQ(told, 1);
    // LEN was added second but sorts before MAT, so the notice must come after the cursor is
    // placed by the index.
    EXPECT_EQ(seen, "LEN");
    EXPECT_TRUE(table.bof());
    EXPECT_FALSE(table.eof());
}

TEST_F(TableEventsTest, DeleteWhileInsertingCancels)
{
    table.append();
    table.fieldByName("ABREV").setBytes("X");
    // The row is not in the file yet, so remove() discards it and must leave the two stored rows
    // alone.
    table.remove();
    EXPECT_EQ(table.state(), Table::State::Browse);
    EXPECT_EQ(rowsOnDisk(), 2);
}
