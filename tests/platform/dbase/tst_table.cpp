/*
 * Exercises a table through its cursor, orders, searches, ranges, edits and field access, with one
 * or several table objects on the same file. Nearly all tests start from five known rows, told
 * apart by their N, and judge an order by reading a column from first row to last. Some change the
 * file through a second table or behind the layer and check what the first one then sees. The
 * later tests hold the direct readers and writers of a row to the results of the ordinary field
 * methods, and compare the search for a sorted place with std::upper_bound.
 */
#include "DbaseTestSupport.h"

#include "platform/dbase/DbError.h"
#include "platform/dbase/RowView.h"
#include "platform/dbase/RowWriter.h"
#include "platform/dbase/SortedPlace.h"
#include "platform/dbase/SteadyRead.h"

#include <QDir>
#include <QThread>

#include <cstring>
#include <functional>
#include <numeric>
#include <optional>
#include <vector>

using namespace dbase;

namespace {

// N is a number and the other fields are text. Several tests count on the widths, such as the
// single byte of GRUPO, and on ABREV being field 1 and TURNO field 2.
const QList<FieldDef> grupFields{FieldDef::numeric("N", 6),    FieldDef::text("ABREV", 10), FieldDef::text("TURNO", 1),
                                 FieldDef::text("NIVEL", 5),   FieldDef::text("CURSO", 3),  FieldDef::text("GRUPO", 1)};
// TNCG joins four fields into one key, which lets tests search by its first fields alone; the
// other two orders have one field each.
const QList<IndexDef> grupIndexes{{"TNCG", "TURNO+NIVEL+CURSO+GRUPO"}, {"ABREV", "ABREV"}, {"N", "N"}};
const QByteArray grupColumns = "N,ABREV,TURNO,NIVEL,CURSO,GRUPO";
// Records 1 to 5 in file order, so N 30 is record 1 and N 5 record 5. N 10 and N 5 have the same
// TNCG key. The accented letters are literals of their own because a hex escape would swallow the
// digit after it.
const QList<QList<QByteArray>> grupRows{{"30", "\xD1" "1", "M", "ESO", "1", "B"},
                                        {"10", "a2", "M", "ESO", "1", "A"},
                                        {"20", "\xC1" "3", "T", "BACH", "2", "A"},
                                        {"40", "N4", "M", "BACH", "1", "A"},
                                        {"5", "O5", "M", "ESO", "1", "A"}};

} // namespace

// Opens the table grup with the five rows for each test, in file order and without filter or
// range.
class TableTest : public DbaseTest
{
protected:
    void SetUp() override
    {
        // The file is created as grup.DBF and opened as Grup, so every test here also depends on
        // names being found without regard to case.
        create(QStringLiteral("grup.DBF"), grupFields, grupIndexes);
        grup.open();
        addRows(grup, grupColumns, grupRows);
    }

    // The file of a grup table of another folder, rows N 1 "ZZ" and 2 "AA".
    QString otherGrup()
    {
        // A database of its own alias and folder, so the same table name does not touch the grup
        // under test. The file stays in the test's folder after this object has gone.
        Database other(QStringLiteral("Otra"), dir.path() + QStringLiteral("/otra"));
        QDir().mkpath(other.folder());
        other.createTable(QStringLiteral("grup"), {grupFields, grupIndexes});
        Table copy(QStringLiteral("Otra"), QStringLiteral("grup"));
        copy.open();
        addRows(copy, "N,ABREV", {{"1", "ZZ"}, {"2", "AA"}});
        // Closed before the path is handed out, since callers copy the file byte for byte.
        copy.close();
        return other.filePath(QStringLiteral("grup"));
    }

    Table grup{QStringLiteral("Escuela"), QStringLiteral("Grup")};
};

TEST_F(TableTest, CursorWalksRowsSkippingDeleted)
{
    // Deletes N 10, which leaves records 1, 3, 4 and 5. The expected numbers below are of two
    // kinds: recNo counts records in the file, position counts rows of the view from 0.
    grup.setRecNo(2);
    grup.remove();
    EXPECT_EQ(grup.recNo(), 3) << "the cursor moves on to the next row";
    EXPECT_EQ(grup.recordCount(), 4);

    grup.first();
    EXPECT_TRUE(grup.bof());
    EXPECT_FALSE(grup.eof());
    EXPECT_EQ(grup.recNo(), 1);
    // moveBy returns the steps really taken: 3 from the first of four rows. It sets eof and leaves
    // the cursor on the last row, record 5.
    EXPECT_EQ(grup.moveBy(10), 3);
    EXPECT_TRUE(grup.eof());
    EXPECT_EQ(grup.recNo(), 5);
    grup.prior();
    EXPECT_EQ(grup.recNo(), 4);
    // From position 2 only two rows lie before the cursor, so the answer is -2 and bof is set.
    EXPECT_EQ(grup.moveBy(-10), -2);
    EXPECT_TRUE(grup.bof());
    grup.last();
    EXPECT_EQ(grup.position(), 3);
    EXPECT_EQ(column(grup, "N"), (QList<QByteArray>{"30", "20", "40", "5"}));
}

// The same five rows read in each kind of order: a named index, an index with a joined key, a list
// of fields and, with an empty name, the file's own order.
TEST_F(TableTest, IndexesOrderByFieldAndExpressionWithCp1252Text)
{
    grup.setIndexName(QStringLiteral("abrev"));
    // Accents and case count after the letter: Á with A, Ñ between N and O.
    EXPECT_EQ(column(grup, "ABREV"), (QList<QByteArray>{"a2", "\xC1" "3", "N4", "\xD1" "1", "O5"}));
    // The keys run M BACH 1 A (40), M ESO 1 A (10 and 5), M ESO 1 B (30), T BACH 2 A (20). The two
    // equal keys stay in file order, 10 before 5.
    grup.setIndexName(QStringLiteral("TNCG"));
    EXPECT_EQ(column(grup, "N"), (QList<QByteArray>{"40", "10", "5", "30", "20"}));
    grup.setIndexName(QStringLiteral("N"));
    EXPECT_EQ(column(grup, "N"), (QList<QByteArray>{"5", "10", "20", "30", "40"}));
    // A list of fields needs no index in the file. GRUPO counts first, so Ñ1, the one row of group
    // B, comes last.
    grup.setIndexFieldNames(QStringLiteral("GRUPO;ABREV"));
    EXPECT_EQ(column(grup, "ABREV"), (QList<QByteArray>{"a2", "\xC1" "3", "N4", "O5", "\xD1" "1"}));
    grup.setIndexName(QString());
    EXPECT_EQ(column(grup, "N"), (QList<QByteArray>{"30", "10", "20", "40", "5"}));
}

// Changing 10 to 35 moves the row from second place to fourth, between 30 and 40, and the cursor
// goes with it: position 3 counted from 0.
TEST_F(TableTest, IndexFollowsEditsOfKeyFields)
{
    grup.setIndexName(QStringLiteral("N"));
    grup.findKey({10});
    grup.edit();
    grup.fieldByName("N").setInt(35);
    grup.post();
    EXPECT_EQ(grup.fieldByName("N").asInt(), 35) << "the cursor stays on the edited row";
    EXPECT_EQ(grup.position(), 3);
    EXPECT_EQ(column(grup, "N"), (QList<QByteArray>{"5", "20", "30", "35", "40"}));
}

// Every row changed while the view is walked: a change that keeps each
// row's key keeps the walk on its rows, each once and in order.
TEST_F(TableTest, EditsThatKeepTheKeyKeepTheWalk)
{
    // Three orders without GRUPO in the key, so writing that field moves no row. TNCG is left out
    // because GRUPO is part of it.
    for (const char *index : {"", "N", "ABREV"}) {
        SCOPED_TRACE(index);
        grup.setIndexName(QLatin1String(index));
        QList<QByteArray> visited;
        for (grup.first(); !grup.eof(); grup.next()) {
            visited << grup.fieldByName("N").asBytes();
            grup.edit();
            // GRUPO holds one byte, so it keeps the first letter of the index name, or nothing for
            // file order; the last check cuts the name the same way.
            grup.fieldByName("GRUPO").setBytes(index);
            grup.post();
        }
        EXPECT_EQ(visited.size(), 5);
        EXPECT_EQ(column(grup, "N"), visited);
        EXPECT_EQ(column(grup, "GRUPO"), QList<QByteArray>(5, QByteArray(index).left(1)));
    }
}

// A row another table on the file moves while this one edits: the edit's
// post finds every row in its new place.
TEST_F(TableTest, AnEditPostedAfterAnotherTableMovedARowSeesTheMove)
{
    // The cursor starts on N 5, the first row of this order. Its edit is still pending when the
    // other table turns 40 into 1, which puts a row before it.
    grup.setIndexName(QStringLiteral("N"));
    Table other(QStringLiteral("Escuela"), QStringLiteral("grup"));
    other.open();
    grup.first();
    grup.edit();
    grup.fieldByName("GRUPO").setBytes("Z");
    ASSERT_TRUE(other.locate(QStringLiteral("N"), {40}));
    other.edit();
    other.fieldByName("N").setInt(1);
    other.post();
    // The post must keep the cursor on N 5 and show 1 in first place, although the row that moved
    // was not the one posted.
    grup.post();
    EXPECT_EQ(grup.fieldByName("N").asInt(), 5);
    EXPECT_EQ(column(grup, "N"), (QList<QByteArray>{"1", "5", "10", "20", "30"}));
}

// Follows one cursor through exact, partial and nearest searches and through the two ways of
// filling in a key, so each expected row depends on the search before it.
TEST_F(TableTest, KeySearches)
{
    grup.setIndexName(QStringLiteral("TNCG"));
    EXPECT_TRUE(grup.findKey({"M", "ESO", "1", "B"}));
    EXPECT_EQ(grup.fieldByName("N").asInt(), 30);
    EXPECT_TRUE(grup.findKey({"T"})) << "a partial key matches the first fields";
    EXPECT_EQ(grup.fieldByName("N").asInt(), 20);
    // No row has NIVEL FP, so the cursor stays on N 20 where the search before left it.
    EXPECT_FALSE(grup.findKey({"M", "FP"}));
    EXPECT_EQ(grup.fieldByName("N").asInt(), 20) << "a failed search does not move";

    // No key begins with M ESO 2. The first row after that place is the one with TURNO T, N 20.
    grup.findNearest({"M", "ESO", "2"});
    EXPECT_EQ(grup.fieldByName("N").asInt(), 20);
    // Z lies past every key, so there is no nearest row and the table stands at its end.
    grup.findNearest({"Z"});
    EXPECT_TRUE(grup.eof());

    // After setKey, values given to fields go into a search key and not into the row. Two of the
    // four fields are filled in, and gotoKey matches on those.
    grup.setKey();
    grup.fieldByName("TURNO").setBytes("M");
    grup.fieldByName("NIVEL").setBytes("BACH");
    EXPECT_TRUE(grup.gotoKey());
    EXPECT_EQ(grup.fieldByName("N").asInt(), 40);
    EXPECT_EQ(grup.state(), Table::State::Browse);
    // editKey keeps the key set before, so TURNO is still M and only NIVEL changes. Of the M ESO
    // rows, N 10 comes first.
    grup.editKey();
    grup.fieldByName("NIVEL").setBytes("ESO");
    EXPECT_TRUE(grup.gotoKey());
    EXPECT_EQ(grup.fieldByName("N").asInt(), 10);

    // In file order there is no key to search by, so findKey throws where a plain false could be
    // taken for a row not found.
    grup.setIndexName(QString());
    EXPECT_THROW(grup.findKey({1}), DatabaseError);
}

// A range and a filter limit the rows together. The range belongs to the index in use and ends
// when that changes; the filter belongs to the table and stays.
TEST_F(TableTest, RangesAndIndexSwitching)
{
    grup.setIndexName(QStringLiteral("TNCG"));
    // Both ends take part in the range, and a partial key stands for all rows that begin with it:
    // N 10, 5 and 30.
    grup.setRange({"M", "ESO"}, {"M", "ESO"});
    EXPECT_EQ(grup.recordCount(), 3);
    EXPECT_EQ(column(grup, "N"), (QList<QByteArray>{"10", "5", "30"}));
    // Group A leaves N 10 and 5 of the three rows in the range. Without the range, N 20 and 40
    // join them.
    grup.setFilter(QStringLiteral("GRUPO='A'"));
    grup.setFiltered(true);
    EXPECT_EQ(grup.recordCount(), 2);
    grup.cancelRange();
    EXPECT_EQ(grup.recordCount(), 4);

    grup.setRange({"M", "ESO"}, {"M", "ESO"});
    // The name is unknown, so the switch must fail before order, range or filter is touched.
    EXPECT_THROW(grup.setIndexName(QStringLiteral("NOEXISTE")), DatabaseError);
    EXPECT_EQ(grup.indexName(), QStringLiteral("TNCG"));
    EXPECT_EQ(grup.recordCount(), 2) << "a refused switch changes nothing";
    grup.setIndexName(QStringLiteral("N"));
    EXPECT_EQ(column(grup, "N"), (QList<QByteArray>{"5", "10", "20", "40"})) << "range ended, filter kept";
    // Range 5 to 20 by N takes in both of its ends, and all three rows pass the filter that is
    // still set.
    grup.setRange({5}, {20});
    EXPECT_EQ(grup.recordCount(), 3);
}

// Orders on one field and on several: blanks first, numbers by value
// whatever their writing, text by letter before accent and case, equal keys
// in file order.
TEST_F(TableTest, KeysOfOneFieldOrderAsKeysOfSeveral)
{
    create(QStringLiteral("num.DBF"), {FieldDef::text("I", 1), FieldDef::numeric("V", 6, 1), FieldDef::text("T", 2)});
    Table num(QStringLiteral("Escuela"), QStringLiteral("num"));
    num.open();
    addRows(num, "I,V,T",
            {{"1", "7", "b"}, {"2", "", "a"}, {"3", "-2", "B"}, {"4", "1.5", "b"}, {"5", "7", "a"},
             {"6", "10", "\xE1"}, {"7", "", "b"}});
    // By V;T the two rows with 7 change places: 5 has text a and 1 has b. By V alone they keep
    // file order, 1 before 5.
    const struct
    {
        const char *fields;
        QList<QByteArray> rows;
    } cases[]{{"V", {"2", "7", "3", "4", "1", "5", "6"}},
              {"T", {"2", "5", "6", "3", "1", "4", "7"}},
              {"V;T", {"2", "7", "3", "4", "5", "1", "6"}},
              {"T;V", {"2", "5", "6", "3", "7", "4", "1"}},
              {"I", {"1", "2", "3", "4", "5", "6", "7"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fields);
        num.setIndexFieldNames(QLatin1String(c.fields));
        EXPECT_EQ(column(num, "I"), c.rows);
    }
}

// Whole numbers, as a renumbered table holds, order by value as any other
// numbers do: all different or repeated, close together or far apart, with
// gaps, blanks, fractions or a zero written as minus zero among them; equal
// values in file order.
TEST_F(TableTest, WholeNumbersOrderAsAnyNumbers)
{
    // The expected rows are numbers of records, not values. In the minus zero case record 3 (-1)
    // comes first, records 2 (-0) and 4 (0) count as equal and keep file order, and record 1 ends
    // the list.
    const struct
    {
        const char *name;
        QList<QByteArray> values;
        QList<QByteArray> rows;
    } cases[]{{"all different, close together", {"4", "1", "5", "2", "3"}, {"2", "4", "5", "1", "3"}},
              {"with gaps", {"6", "2", "4"}, {"2", "3", "1"}},
              {"below zero", {"0", "-2", "-1"}, {"2", "3", "1"}},
              {"repeated", {"2", "1", "2", "0"}, {"4", "2", "1", "3"}},
              {"minus zero", {"1", "-0", "-1", "0"}, {"3", "2", "4", "1"}},
              {"far apart", {"100", "1", "50"}, {"2", "3", "1"}},
              {"with a blank", {"2", "", "1"}, {"2", "3", "1"}},
              {"with a fraction", {"2", "1.5", "1"}, {"3", "2", "1"}}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A table for each case, num1 onwards, so no rows are left over from the case before.
        const QString name = QStringLiteral("num%1").arg(++n);
        create(name + QStringLiteral(".DBF"), {FieldDef::text("I", 1), FieldDef::numeric("V", 6, 1)});
        Table num(QStringLiteral("Escuela"), name);
        num.open();
        for (int i = 0; i < c.values.size(); ++i)
            addRows(num, "I,V", {{QByteArray::number(i + 1), c.values[i]}});
        num.setIndexFieldNames(QStringLiteral("V"));
        EXPECT_EQ(column(num, "I"), c.rows);
    }
}

// A change of order or the end of a range places the cursor at once and
// gathers the rows at the next read: whatever comes in between, the table
// ends as if they had been gathered at once. The cursor starts on N 5 in the
// range M ESO of TNCG (10, 5, 30); its key ties with N 10's, before it.
TEST_F(TableTest, WhatComesBetweenAnOrderChangeOrAnEndedRangeAndTheNextRead)
{
    // The first half of a case: what is done to the table just before the action in between.
    struct Change
    {
        const char *name;
        std::function<void(Table &)> apply;
        int position; // of N 5 right after the change
    };
    // By N the row 5 comes first, position 0. In the whole TNCG order it stands third, after 40
    // and 10, position 2.
    const Change byN{"order N", [](Table &t) { t.setIndexName(QStringLiteral("N")); }, 0};
    const Change ended{"range ended", [](Table &t) { t.cancelRange(); }, 2};
    // Turns an action on one table into a case's action, which gets both tables, and runs it on
    // the other one.
    const auto otherTable = [](std::function<void(Table &)> act) {
        return [act](Table &, Table &other) { act(other); };
    };
    // The row is looked up by its value, because the other table's cursor is not on it.
    const auto editN5 = [](const char *field, const char *value) {
        return [=](Table &t) {
            ASSERT_TRUE(t.locate(QStringLiteral("N"), {5}));
            t.edit();
            t.fieldByName(field).setBytes(value);
            t.post();
        };
    };
    const auto removeN5 = [](Table &t) {
        ASSERT_TRUE(t.locate(QStringLiteral("N"), {5}));
        t.remove();
    };
    // One combination and what must be true at the next read. The change is held by reference, so
    // byN and ended have to outlive the list.
    struct Case
    {
        const Change &change;
        const char *between;
        std::function<void(Table &self, Table &other)> act;
        QByteArray n; // current row at the next read
        int position;
        QList<QByteArray> rows;
    };
    // When another table removes N 5, the cursor goes to the row that takes its place: 10 by N, 30
    // in TNCG. With GRUPO set to 0 its key sorts before that of N 10, so it moves to position 1.
    // The range from 20 to 40 shuts out N 5 and takes the cursor to 20, where it stays once the
    // range has ended.
    const std::vector<Case> cases{
        {byN, "nothing", [](Table &, Table &) {}, "5", 0, {"5", "10", "20", "30", "40"}},
        {ended, "nothing", [](Table &, Table &) {}, "5", 2, {"40", "10", "5", "30", "20"}},
        {byN, "another table removes it", otherTable(removeN5), "10", 0, {"10", "20", "30", "40"}},
        {ended, "another table removes it", otherTable(removeN5), "30", 2, {"40", "10", "30", "20"}},
        {byN, "another table changes its key", otherTable(editN5("N", "35")), "35", 3,
         {"10", "20", "30", "35", "40"}},
        {ended, "another table changes its key", otherTable(editN5("GRUPO", "0")), "5", 1,
         {"40", "5", "10", "30", "20"}},
        {byN, "an append here",
         [](Table &self, Table &) {
             // A new row N 7 has to take its sorted place between 5 and 10, with the cursor on it.
             self.append();
             self.fieldByName("N").setInt(7);
             self.post();
         },
         "7", 1, {"5", "7", "10", "20", "30", "40"}},
        {ended, "an edit of its key here",
         [](Table &self, Table &) {
             // Group C sorts after B, so the row passes N 30 and ends at position 3.
             self.edit();
             self.fieldByName("GRUPO").setBytes("C");
             self.post();
         },
         "5", 3, {"40", "10", "30", "5", "20"}},
        {byN, "a range", [](Table &self, Table &) { self.setRange({10}, {30}); }, "10", 0, {"10", "20", "30"}},
        {byN, "a range ended at once",
         [](Table &self, Table &) {
             self.setRange({20}, {40});
             self.cancelRange();
         },
         "20", 2, {"5", "10", "20", "30", "40"}},
        {ended, "another order", [](Table &self, Table &) { self.setIndexName(QStringLiteral("N")); }, "5", 0,
         {"5", "10", "20", "30", "40"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(std::string(c.change.name) + ", then " + c.between);
        // Each case works on files of its own, since many of them change the rows.
        const QString name = QStringLiteral("g%1").arg(int(i));
        create(name + QStringLiteral(".DBF"), grupFields, grupIndexes);
        Table self(QStringLiteral("Escuela"), name), other(QStringLiteral("Escuela"), name);
        self.open();
        other.open();
        addRows(self, grupColumns, grupRows);
        self.setIndexName(QStringLiteral("TNCG"));
        // The range leaves 10, 5 and 30, so the cursor stands on the second of three rows when the
        // change is made.
        self.setRange({"M", "ESO"}, {"M", "ESO"});
        ASSERT_TRUE(self.locate(QStringLiteral("N"), {5}));

        c.change.apply(self);
        // The cursor must be right straight after the change, before the action in between.
        EXPECT_EQ(self.fieldByName("N").asBytes(), "5");
        EXPECT_EQ(self.position(), c.change.position);
        c.act(self, other);
        // The cursor's row and position are checked before the column is read, which goes through
        // the whole table.
        EXPECT_EQ(self.recordCount(), int(c.rows.size()));
        EXPECT_EQ(self.fieldByName("N").asBytes(), c.n);
        EXPECT_EQ(self.position(), c.position);
        EXPECT_FALSE(self.eof());
        EXPECT_EQ(column(self, "N"), c.rows);
    }
}

TEST_F(TableTest, LocateAndLookup)
{
    grup.setIndexName(QStringLiteral("N"));
    // Rows are tried in the current order, so the first with TURNO M and GRUPO A is N 5, the last
    // record in the file.
    EXPECT_TRUE(grup.locate(QStringLiteral("TURNO;GRUPO"), {"M", "A"}));
    EXPECT_EQ(grup.fieldByName("N").asInt(), 5);
    EXPECT_FALSE(grup.locate(QStringLiteral("ABREV"), {"n"}));
    // Ignoring case does not make Ñ an N: Ñ1 belongs to N 30 and comes earlier in this order, yet
    // the search passes over it and finds N4 at N 40.
    EXPECT_TRUE(grup.locate(QStringLiteral("ABREV"), {"n"}, Table::CaseInsensitive | Table::PartialKey));
    EXPECT_EQ(grup.fieldByName("ABREV").asBytes(), "N4");
    // In the same way á finds Á3 at N 20 and passes over a2 at N 10, so the accent still counts.
    EXPECT_TRUE(grup.locate(QStringLiteral("ABREV"), {"\xE1"}, Table::CaseInsensitive | Table::PartialKey));
    EXPECT_EQ(grup.fieldByName("N").asInt(), 20);
    EXPECT_TRUE(grup.locate(QStringLiteral("N"), {30}));

    // lookup returns a field of the matching row and leaves the cursor alone. No match gives an
    // empty value, whereas an unknown field name throws.
    EXPECT_EQ(grup.lookup(QStringLiteral("NIVEL;CURSO"), {"BACH", "2"}, "ABREV"), "\xC1" "3");
    EXPECT_EQ(grup.fieldByName("N").asInt(), 30) << "lookup does not move";
    EXPECT_EQ(grup.lookup(QStringLiteral("NIVEL"), {"FP"}, "ABREV"), QByteArray());
    EXPECT_THROW(grup.locate(QStringLiteral("NADA"), {1}), DatabaseError);
}

// The count follows filter and deletions at once. N 30 is the first of the four M rows and is
// removed; with the filter off, the T row makes up four again.
TEST_F(TableTest, RecordCountCountsReachableRows)
{
    grup.setFilter(QStringLiteral("TURNO='M'"));
    grup.setFiltered(true);
    EXPECT_EQ(grup.recordCount(), 4);
    grup.first();
    grup.remove();
    EXPECT_EQ(grup.recordCount(), 3);
    grup.setFiltered(false);
    EXPECT_EQ(grup.recordCount(), 4);
    EXPECT_FALSE(grup.isEmpty());
}

// A bookmark stands for a row, not for a place in an order, so it still works after the order
// changes and stops being valid when its row goes.
TEST_F(TableTest, Bookmarks)
{
    grup.setIndexName(QStringLiteral("N"));
    grup.findKey({30});
    const Table::Bookmark thirty = grup.bookmark();
    grup.first();
    const Table::Bookmark five = grup.bookmark();
    EXPECT_EQ(grup.compareBookmarks(five, thirty), -1);
    EXPECT_EQ(grup.compareBookmarks(thirty, thirty), 0);
    grup.gotoBookmark(thirty);
    EXPECT_EQ(grup.fieldByName("N").asInt(), 30);

    grup.setIndexName(QStringLiteral("ABREV"));
    // By ABREV the row Ñ1 (N 30) comes before O5 (N 5), so the answer is the reverse of the one by
    // N.
    EXPECT_EQ(grup.compareBookmarks(five, thirty), 1) << "ordered as the current index orders them";
    // The cursor is still on N 30 from gotoBookmark, as a change of order keeps it on its row.
    grup.remove();
    EXPECT_FALSE(grup.bookmarkValid(thirty));
    EXPECT_THROW(grup.gotoBookmark(thirty), DatabaseError);
    EXPECT_TRUE(grup.bookmarkValid(five));
    // Emptying the file ends the bookmarks on every row, even one that was never deleted by
    // itself.
    db.emptyTable(QStringLiteral("grup"));
    EXPECT_FALSE(grup.bookmarkValid(five));
}

TEST_F(TableTest, TablesOnOneFileShareRows)
{
    // Alias and file name differ in case and extension from those of grup, and still both tables
    // must work on the same rows.
    Table list(QStringLiteral("ESCUELA"), QStringLiteral("GRUP.dbf"));
    list.setIndexName(QStringLiteral("ABREV"));
    list.open();
    EXPECT_EQ(list.recordCount(), 5);

    grup.append();
    grup.fieldByName("ABREV").setBytes("B6");
    grup.post();
    EXPECT_EQ(list.recordCount(), 6);
    // The row added through grup has to be in this table's ABREV order too, or the key search
    // would miss it.
    EXPECT_TRUE(list.findKey({"B6"}));
    list.edit();
    list.fieldByName("N").setInt(60);
    list.post();
    // The cursor of grup stayed on the row it added, so it reads the value written through the
    // other table.
    EXPECT_EQ(grup.fieldByName("N").asInt(), 60);

    db.emptyTable(QStringLiteral("grup"));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(grup.isEmpty());

    // The file is made again while both tables are open. ABREV and its index exist in the new file
    // as well, so the order of list still has something to stand on.
    db.createTable(QStringLiteral("grup"), {{FieldDef::text("ABREV", 4), FieldDef::text("NUEVO", 2)}, {{"ABREV", "ABREV"}}});
    list.first();
    EXPECT_NE(list.findField("NUEVO"), nullptr) << "a re-created file is read with its new fields";
    EXPECT_EQ(list.fieldCount(), 2);
}

TEST_F(TableTest, FileCopiedBehindTheLayerIsReadAfresh)
{
    // An index order is in use and the cursor is placed, so old rows and an old order are both
    // held when the file changes.
    grup.setIndexName(QStringLiteral("ABREV"));
    grup.first();
    const QString path = grup.filePath();
    // QFile::copy does not overwrite, so the old file has to go first.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::copy(otherGrup(), path));
    // No call tells the table about the copy; asking for the count must be enough to notice it.
    EXPECT_EQ(grup.recordCount(), 2);
    EXPECT_EQ(column(grup, "ABREV"), (QList<QByteArray>{"AA", "ZZ"}));
    EXPECT_TRUE(grup.findKey({"ZZ"}));
    EXPECT_FALSE(grup.findKey({"N4"}));
}

// A steady read looks at the file once: rows posted meanwhile still reach
// the disk, and a file copied over it is seen once the read has ended.
TEST_F(TableTest, ASteadyReadWritesThroughAndSeesACopyOnceItEnds)
{
    grup.setIndexName(QStringLiteral("N"));
    const QString path = grup.filePath();
    // The other file is made ready before the steady read starts, so that inside it only the
    // copying is left to do.
    const QString copia = otherGrup();
    {
        const SteadyRead lectura(db, QStringLiteral("grup"));
        for (grup.first(); !grup.eof(); grup.next()) {
            grup.edit();
            // Each row gets a text of its own, R5 to R40, that can be looked for in the raw bytes.
            grup.fieldByName("ABREV").setBytes("R" + QByteArray::number(grup.fieldByName("N").asInt()));
            grup.post();
        }
        // Read past the layer while the steady read is still going on, to show that the posts were
        // not held back until its end.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray onDisk = file.readAll();
        for (const char *abrev : {"R5", "R10", "R20", "R30", "R40"})
            EXPECT_TRUE(onDisk.contains(abrev)) << abrev;
        file.close();

        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::copy(copia, path));
        // The file now has two rows, but the steady read has already looked and goes on with its
        // five.
        EXPECT_EQ(grup.recordCount(), 5);
    }
    // The steady read ended with the block above. By N the copied rows are 1 ZZ and 2 AA.
    EXPECT_EQ(column(grup, "ABREV"), (QList<QByteArray>{"ZZ", "AA"}));
}

// The same file gets its earlier bytes back, with the same length, while two tables have it open;
// the value posted in between must be gone.
TEST_F(TableTest, FileRewrittenInPlaceIsReadAfresh)
{
    Table probe(QStringLiteral("Escuela"), QStringLiteral("grup"));
    probe.setIndexName(QStringLiteral("N"));
    probe.open();
    QFile file(grup.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    probe.first();
    probe.edit();
    probe.fieldByName("N").setInt(1);
    probe.post();
    // The length does not change, so the pause lets the rewritten file have a later modification
    // time than the post.
    QThread::msleep(5);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(before);
    file.close();
    // A key search is the first thing asked, so the order has to be rebuilt too: 1 is gone and 5
    // is back.
    EXPECT_FALSE(probe.findKey({1}));
    EXPECT_TRUE(probe.findKey({5}));
}

TEST_F(TableTest, AliasesAndNamesResolveWithoutCase)
{
    // The folder is made with capitals and given to the database in lower case, so the path has to
    // be matched to the one on disk. The table file must land in the existing folder, with the
    // extension added to its name.
    QDir().mkpath(dir.filePath(QStringLiteral("Plantillas/General")));
    Database planti(QStringLiteral("ZentosPl"), dir.filePath(QStringLiteral("plantillas/general")));
    planti.createTable(QStringLiteral("NivCurPl"), {{FieldDef::text("NIVCUR", 8)}, {{"NIVCUR", "NIVCUR"}}});
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Plantillas/General/NivCurPl.dbf"))));
    Table table(QStringLiteral("ZENTOSPL"), QStringLiteral("nivcurpl.DBF"));
    table.open();
    EXPECT_EQ(table.indexNames(), QStringList{QStringLiteral("NIVCUR")});
    table.close();

    QDir().mkpath(dir.filePath(QStringLiteral("Plantillas/Otra")));
    // The folder exists but has no such table. Opening must fail, not fall back on the folder used
    // before.
    planti.setFolder(dir.filePath(QStringLiteral("plantillas/otra")));
    EXPECT_THROW(table.open(), DatabaseError);
    EXPECT_THROW(Table(QStringLiteral("NoHay"), QStringLiteral("x")).open(), DatabaseError);

    planti.setFolder(dir.filePath(QStringLiteral("plantillas/general")));
    table.open();
    // Closing the tables of a database reaches the table objects that others hold, and they report
    // themselves as closed.
    planti.closeTables();
    EXPECT_FALSE(table.isActive());
}

TEST_F(TableTest, StructureIsCopiedComparedAndDeleted)
{
    // A definition taken from an open table is enough to create another with the same fields and
    // indexes, and without its rows.
    const TableDef def = grup.tableDef();
    EXPECT_EQ(def.indexes, grupIndexes);
    db.createTable(QStringLiteral("gruptemp"), def);
    Table copy(QStringLiteral("Escuela"), QStringLiteral("gruptemp"));
    copy.open();
    EXPECT_TRUE(sameStructure(copy.tableDef(), def));
    EXPECT_TRUE(copy.isEmpty());
    copy.close();

    // One byte more in ABREV is enough for the structures to differ.
    TableDef wider = def;
    wider.fields[1].length = 11;
    EXPECT_FALSE(sameStructure(wider, def));
    EXPECT_EQ(def.fieldIndex("turno"), 2);

    // The copy was closed above. Deleting the table takes the file with its index definitions
    // along with it.
    db.deleteTable(QStringLiteral("gruptemp"));
    EXPECT_FALSE(db.tableExists(QStringLiteral("GRUPTEMP")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("gruptemp.zix"))));
}

TEST_F(TableTest, DetailFollowsMasterAndLookupFieldReadsOtherTable)
{
    create(QStringLiteral("AsigCurPl"), {FieldDef::text("NIVCUR", 8), FieldDef::text("ABREV", 4)}, {{"NIVCUR", "NIVCUR"}});
    create(QStringLiteral("NomAsgpl"), {FieldDef::text("ABREV", 4), FieldDef::text("NOMBRE", 40)}, {{"ABREV", "ABREV"}});
    Table nombres(QStringLiteral("Escuela"), QStringLiteral("NomAsgpl"));
    nombres.open();
    addRows(nombres, "ABREV,NOMBRE", {{"MAT", "Matem\xE1ticas"}, {"LEN", "Lengua"}});

    // Adding the rows left the cursor on N 5, whose NIVEL is ESO, and changing the order keeps it
    // there; the detail rows below take their key from it.
    grup.setIndexName(QStringLiteral("N"));
    DataSource master(&grup);
    Table detail(QStringLiteral("Escuela"), QStringLiteral("AsigCurPl"));
    detail.setIndexName(QStringLiteral("NIVCUR"));
    // The value comes from the row of nombres whose ABREV equals that of the detail row. The field
    // is declared before the table opens.
    detail.addLookupField("NOMBRE", QStringLiteral("ABREV"), nombres, QStringLiteral("ABREV"), "NOMBRE", 40);
    detail.setMasterSource(&master, QStringLiteral("NIVEL"), QStringLiteral("NIVCUR"));
    detail.open();
    addRows(detail, "ABREV", {{"MAT"}, {"LEN"}});
    EXPECT_EQ(detail.fieldByName("NIVCUR").asBytes(), "ESO") << "a new detail row takes the master's key";

    // N 40 has NIVEL BACH, for which there are no detail rows yet. The one added next takes BACH
    // as its key and must not show under ESO.
    grup.findKey({40});
    EXPECT_TRUE(detail.isEmpty());
    detail.append();
    detail.fieldByName("ABREV").setBytes("FIS");
    detail.post();
    grup.findKey({10});
    EXPECT_EQ(column(detail, "ABREV"), (QList<QByteArray>{"MAT", "LEN"}));
    EXPECT_EQ(column(detail, "NOMBRE"), (QList<QByteArray>{"Matem\xE1ticas", "Lengua"}));
    EXPECT_TRUE(detail.fieldByName("NOMBRE").isReadOnly());
    grup.findKey({40});
    detail.first();
    // FIS has no row in the table of names, so the looked-up field is null and no error is raised.
    EXPECT_TRUE(detail.fieldByName("NOMBRE").isNull());
}

TEST_F(TableTest, FieldsCarryDisplayProperties)
{
    // Label and read-only mark belong to the table object's field and not to the file, so both
    // have to survive closing and opening again.
    Field &abrev = grup.field(1);
    EXPECT_EQ(abrev.name(), "ABREV");
    EXPECT_EQ(abrev.size(), 10);
    EXPECT_EQ(abrev.displayLabel(), QStringLiteral("ABREV"));
    abrev.setDisplayLabel(QStringLiteral("Abrev."));
    abrev.setReadOnly(true);
    grup.close();
    grup.open();
    EXPECT_EQ(grup.fieldByName("abrev").displayLabel(), QStringLiteral("Abrev.")) << "kept across a reopen";
    grup.edit();
    // The row is being edited, so it is the read-only mark, kept across the reopen, that refuses
    // the write.
    EXPECT_THROW(grup.fieldByName("ABREV").setBytes("X"), DatabaseError);
    EXPECT_THROW(grup.fieldByName("NADA"), DatabaseError);
    grup.cancel();
    EXPECT_THROW(grup.fieldByName("N").setInt(1), DatabaseError) << "not in edit mode";
}

// One table object pointed at another file, or at its own file made again
// with other fields, works on the fields that file has.
// Names that begin alike, asked in any order and as a stored name is: each
// finds its own field, whatever was asked before it.
TEST_F(TableTest, FieldsAreFoundByNameInAnyOrder)
{
    // Longer names in pairs that differ in one byte: at the end, in the middle, past the first four.
    create(QStringLiteral("nombres"),
           {FieldDef::text("A", 1), FieldDef::text("AB", 1), FieldDef::text("ABC", 1), FieldDef::text("B", 1),
            FieldDef::text("HORAS", 1), FieldDef::text("HORAZ", 1), FieldDef::text("CODGRUPO", 1),
            FieldDef::text("CODGXUPO", 1), FieldDef::text("NOMBRE1234", 1), FieldDef::text("NOMBRE1235", 1),
            FieldDef::text("ABCDEFGHI", 1), FieldDef::text("ABCDXFGHI", 1)});
    Table table(QStringLiteral("Escuela"), QStringLiteral("nombres"));
    table.open();
    // An index of -1 means that no field has the name. ABCD is the beginning of a longer name and
    // must not pass for it, nor may HORAX for HORAS. Repeats and lower case are mixed in so that
    // the answer before cannot leak into the next.
    const struct
    {
        const char *asked;
        int index;
    } casos[] = {{"AB", 1}, {"A", 0}, {"ABC", 2}, {"B", 3}, {"A", 0}, {"A", 0}, {"b", 3},
                 {"abc", 2}, {"B", 3}, {"AB", 1}, {"ABCD", -1}, {"ABC", 2},
                 {"CODGRUPO", 6}, {"CODGXUPO", 7}, {"NOMBRE1235", 9}, {"ABCDXFGHI", 11}, {"HORAZ", 5},
                 {"HORAS", 4}, {"CODGXUPO", 7}, {"CODGRUPO", 6}, {"NOMBRE1234", 8}, {"ABCDEFGHI", 10},
                 {"HORAX", -1}, {"NOMBRE1236", -1}, {"ABCDYFGHI", -1}, {"codgxupo", 7}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.asked);
        const Field *found = table.findField(c.asked);
        EXPECT_EQ(found ? found->index() : -1, c.index);
    }
}

// Callers ask by a text kept at one place: asked again from that place, a
// name finds what the text says now, among the fields the file has now.
TEST_F(TableTest, ANameAskedFromOnePlaceFollowsItsTextAndTheFile)
{
    // Makes the file again with one-byte text fields in the order given; the caller closes the
    // table first.
    const auto hacer = [this](std::initializer_list<const char *> nombres) {
        QList<FieldDef> campos;
        for (const char *nombre : nombres)
            campos.push_back(FieldDef::text(nombre, 1));
        create(QStringLiteral("pasos"), campos);
    };
    hacer({"A", "B", "C"});
    Table table(QStringLiteral("Escuela"), QStringLiteral("pasos"));
    table.open();
    // Every name is asked from this one buffer, so the address stays the same while the text
    // changes. It has room for names of up to three letters.
    char texto[4] = {};
    // The steps build on each other. In the fifth the file is made again as C, A, B, so C moves
    // from the last field to the first. Later B disappears, and then comes back as the only field.
    const struct
    {
        std::initializer_list<const char *> rehecho; // the file made again with these fields, then asked
        const char *puesto;                          // the text asked from texto
        const char *antes;                           // asked first from elsewhere
        const char *nombre;                          // the field expected, nullptr for none
    } pasos[] = {
        {{}, "C", nullptr, "C"},
        {{}, "C", "A", "C"},
        {{}, "A", "A", "A"},
        {{}, "C", "A", "C"},
        {{"C", "A", "B"}, "C", "A", "C"},
        {{}, "B", nullptr, "B"},
        {{"C", "A"}, "C", "C", "C"},
        {{}, "B", nullptr, nullptr},
        {{"B"}, "C", nullptr, nullptr},
        {{}, "B", nullptr, "B"},
    };
    for (const auto &p : pasos) {
        SCOPED_TRACE(p.puesto);
        if (p.rehecho.size() > 0) {
            table.close();
            hacer(p.rehecho);
            table.open();
        }
        // Asking from another place first moves the table's attention to another field, so the
        // next answer cannot just follow on from the step before.
        if (p.antes)
            ASSERT_NE(table.findField(p.antes), nullptr);
        std::strcpy(texto, p.puesto);
        const Field *found = table.findField(texto);
        // A missing field and an expected nullptr both become an empty name, so a single
        // comparison covers both.
        EXPECT_EQ(found ? found->name() : QByteArray(), p.nombre ? QByteArray(p.nombre) : QByteArray());
    }
}

TEST_F(TableTest, ReopenedTableTakesTheFieldsOfItsFile)
{
    grup.fieldByName("ABREV").setDisplayLabel(QStringLiteral("Abrev."));
    grup.close();
    create(QStringLiteral("aula.DBF"),
           {FieldDef::text("ABREV", 4), FieldDef::numeric("CAPAC", 4), FieldDef::text("TIPOCON", 20)});
    // The same table object now points at a file that shares only ABREV with the old one, and
    // there with a width of 4 instead of 10.
    grup.setTableName(QStringLiteral("Aula"));
    grup.open();
    ASSERT_NE(grup.findField("TIPOCON"), nullptr);
    EXPECT_EQ(grup.findField("TURNO"), nullptr);
    EXPECT_EQ(grup.fieldByName("ABREV").size(), 4);
    EXPECT_EQ(grup.fieldByName("ABREV").displayLabel(), QStringLiteral("Abrev.")) << "kept by name";
    // The text has 21 letters for a field of 20, so its last letter is cut off.
    addRows(grup, "ABREV,CAPAC,TIPOCON", {{"A1", "30", "LABORATORIO DE FISICA"}});
    grup.last();
    EXPECT_EQ(grup.fieldByName("TIPOCON").asBytes(), "LABORATORIO DE FISIC");
    EXPECT_EQ(grup.fieldByName("CAPAC").asInt(), 30);

    grup.close();
    // Same name, other fields: the reopened table must take its fields from the file and not from
    // what it knew of that name.
    create(QStringLiteral("aula.DBF"), {FieldDef::text("ABREV", 4), FieldDef::numeric("PLANTA", 2)});
    grup.open();
    EXPECT_EQ(grup.findField("TIPOCON"), nullptr);
    ASSERT_NE(grup.findField("PLANTA"), nullptr);
    EXPECT_EQ(grup.recordCount(), 0);
}

namespace {

// One way of looking at the rows, and the N values expected at the end. An empty index name means
// file order.
struct AppendView
{
    const char *name;
    const char *index;
    bool filtered;
    QList<QByteArray> rows;
    // The N found one step back from the last row added, N 13.
    QByteArray beforeLast;
};

class AppendedRows : public TableTest, public ::testing::WithParamInterface<AppendView>
{
protected:
    // TURNO M lets the new row through the filter. NIVEL, CURSO and GRUPO stay blank, so by TNCG
    // all the new rows have equal keys.
    void post(dbase::Table &table, int n)
    {
        table.append();
        table.fieldByName("N").setInt(n);
        table.fieldByName("TURNO").setBytes("M");
        table.post();
    }
};

} // namespace

// Rows added one by one, some through another table on the file and with a
// row deleted there in between: each post leaves the cursor on its row, the
// bookmarks taken on the way still find theirs, and the view holds every
// reachable row in its order.
TEST_P(AppendedRows, TakeTheirPlaceInTheView)
{
    grup.setIndexName(QLatin1String(GetParam().index));
    grup.setFilter(QStringLiteral("TURNO='M'"));
    grup.setFiltered(GetParam().filtered);
    Table other(QStringLiteral("Escuela"), QStringLiteral("grup"));
    other.open();

    Table::Bookmark seven;
    // 12 comes before 11, so file order and order by N differ. 8 goes in through the other table,
    // and just before 11 that table removes its first row, N 30.
    for (const int n : {7, 8, 9, 12, 11, 13}) {
        if (n == 8) {
            post(other, n);
            continue;
        }
        if (n == 11) {
            other.first();
            other.remove();
        }
        post(grup, n);
        EXPECT_EQ(grup.fieldByName("N").asInt(), n);
        const Table::Bookmark posted = grup.bookmark();
        if (n == 7)
            seven = posted;
        // Going to an older row and back shows that bookmarks survive both the rows added since
        // and the one deleted.
        grup.gotoBookmark(seven);
        EXPECT_EQ(grup.fieldByName("N").asInt(), 7);
        grup.gotoBookmark(posted);
        EXPECT_EQ(grup.fieldByName("N").asInt(), n);
    }
    EXPECT_FALSE(grup.eof());
    // The cursor is on N 13. The row before it is 11 in file order and 12 by N, so this step shows
    // that the cursor knows its place in the view.
    grup.prior();
    EXPECT_EQ(grup.fieldByName("N").asBytes(), GetParam().beforeLast);

    EXPECT_EQ(grup.recordCount(), GetParam().rows.size());
    EXPECT_EQ(column(grup, "N"), GetParam().rows);
}

// N 30 is missing everywhere because it was deleted on the way, and N 20 is missing from the
// filtered views because its TURNO is T. By TNCG the new rows come first, as a blank NIVEL sorts
// before BACH.
INSTANTIATE_TEST_SUITE_P(
    Dbase, AppendedRows,
    ::testing::Values(AppendView{"FileOrder", "", false, {"10", "20", "40", "5", "7", "8", "9", "12", "11", "13"}, "11"},
                      AppendView{"FileOrderFiltered", "", true, {"10", "40", "5", "7", "8", "9", "12", "11", "13"}, "11"},
                      AppendView{"Indexed", "N", false, {"5", "7", "8", "9", "10", "11", "12", "13", "20", "40"}, "12"},
                      AppendView{"IndexedFiltered", "N", true, {"5", "7", "8", "9", "10", "11", "12", "13", "40"}, "12"},
                      // Equal keys keep the order the rows were added in.
                      AppendView{"IndexedEqualKeys", "TNCG", false, {"7", "8", "9", "12", "11", "13", "40", "10", "5", "20"}, "11"}),
    [](const auto &view) { return std::string(view.param.name); });

// Read in place, a stored field gives what asBytes gives, row by row and
// while the row is edited, and a view of the row gives the same; a memo,
// kept outside the row, is refused by both.
TEST_F(TableTest, StoredBytesAreWhatAsBytesGives)
{
    for (grup.first(); !grup.eof(); grup.next()) {
        // The view is made anew on each row, after the cursor has moved.
        const RowView fila(grup);
        for (int f = 0; f < grup.fieldCount(); ++f) {
            EXPECT_EQ(grup.field(f).storedBytes(), grup.field(f).asBytes()) << grup.field(f).name().constData();
            EXPECT_EQ(fila.storedBytes(grup.field(f)), grup.field(f).asBytes()) << grup.field(f).name().constData();
        }
    }
    grup.first();
    grup.edit();
    // The blanks at the end are padding to the stored field and do not come back, in either way of
    // reading.
    grup.fieldByName("ABREV").setBytes("ZZ  ");
    grup.fieldByName("N").setInt(7);
    EXPECT_EQ(grup.fieldByName("ABREV").storedBytes(), "ZZ");
    EXPECT_EQ(grup.fieldByName("N").storedBytes(), "7");
    EXPECT_EQ(RowView(grup).storedBytes(grup.fieldByName("ABREV")), "ZZ");
    EXPECT_EQ(RowView(grup).storedBytes(grup.fieldByName("N")), "7");
    grup.cancel();

    // The row of a table with a memo does not hold the memo's text, so there are no bytes in place
    // to hand out and both ways throw.
    create(QStringLiteral("horarioasig"), {FieldDef::numeric("N", 4), FieldDef::memo("DIA1")});
    Table memo(QStringLiteral("Escuela"), QStringLiteral("horarioasig"));
    memo.open();
    memo.append();
    memo.fieldByName("DIA1").setBytes("lunes");
    memo.post();
    EXPECT_THROW(memo.fieldByName("DIA1").storedBytes(), DatabaseError);
    EXPECT_THROW(RowView(memo).storedBytes(memo.fieldByName("DIA1")), DatabaseError);
}

// Odd bytes in a row read through a view of it as through the field: blanks
// and NULs after a text or within it, a text of only blanks or NULs, numbers
// and blanks in a number field, a logical unset, no row current.
TEST_F(TableTest, AViewOfTheRowReadsOddBytesAsTheFieldDoes)
{
    create(QStringLiteral("raros"), {FieldDef::text("T", 6), FieldDef::numeric("N", 6, 1), FieldDef::logical("L")});
    Table raros(QStringLiteral("Escuela"), QStringLiteral("raros"));
    raros.open();
    // The lengths are given because a plain literal would end at its first NUL. The last text has
    // eight letters for a field of six.
    const QByteArray textos[] = {QByteArray("ab\0\0  ", 6), QByteArray("  ab  "), QByteArray("a\0b   ", 6),
                                 QByteArray("      "), QByteArray("\0\0\0\0\0\0", 6), QByteArray("abcdefgh")};
    const char *numeros[] = {"7", "-1.5", "", "1234.5", "0", "-0.1"};
    for (std::size_t i = 0; i < std::size(textos); ++i) {
        raros.append();
        raros.fieldByName("T").setBytes(textos[i]);
        raros.fieldByName("N").setBytes(numeros[i]);
        // Every third row leaves the logical field unset; the others alternate between true and
        // false.
        if (i % 3 != 2)
            raros.fieldByName("L").setBool(i % 3 == 0);
        raros.post();
    }
    for (raros.first(); !raros.eof(); raros.next()) {
        const RowView fila(raros);
        for (int f = 0; f < raros.fieldCount(); ++f)
            EXPECT_EQ(fila.storedBytes(raros.field(f)), raros.field(f).storedBytes())
                << raros.recNo() << ' ' << raros.field(f).name().constData();
    }
    // No row has this text, so the table stands at its end without a current row, and the view
    // must read as the field does there too.
    raros.setFilter(QStringLiteral("T='nada'"));
    raros.setFiltered(true);
    ASSERT_TRUE(raros.eof());
    EXPECT_EQ(RowView(raros).storedBytes(raros.fieldByName("T")), raros.fieldByName("T").storedBytes());
}

// The numbers and truths of a row read through a view of it as through the
// field, from bytes other programs leave: blanks, NULs and tabs around a
// number, leading zeros, a sign, a decimal point or comma, ten digits, no
// number at all (which both refuse); a truth set, unset or unknown; the same
// readers on a text field; a row being edited and no row current.
TEST_F(TableTest, AViewOfTheRowReadsNumbersAndTruthsAsTheFieldDoes)
{
    // Each number fills its ten bytes exactly, as it would lie in the file. In the one that ends
    // in 0005 the last escape takes three octal digits, so it stands for nine NULs and the
    // character 5.
    const QByteArray numeros[] = {
        "         7", "-7        ", "   0000042", "        -0", "1234567890", "2147483647", "  99999999",
        QByteArray("42\0\0\0\0\0\0\0\0", 10), QByteArray("\0\0\0\0\0\0\0\0\0005", 10), "\t        7", "7\t        ",
        "        +5", "       1,5", "       3.6", "      -2.5", "          ", QByteArray(10, '\0'),
        "       abc", "       - 5", "       5 6", "         -",
    };
    const char logicos[] = {'T', 'f', 'Y', 'n', '?', ' ', '\0'};
    const char *textos[] = {"    12", "abc   ", "      ", "-3    "};
    // A record is the deletion mark, ten bytes of number, one of logical and six of text. The
    // shorter lists are repeated along the numbers, so the logical and text values keep changing
    // their partners.
    QList<QByteArray> registros;
    for (std::size_t i = 0; i < std::size(numeros); ++i)
        registros.append(' ' + numeros[i] + logicos[i % std::size(logicos)]
                         + QByteArray(textos[i % std::size(textos)]));
    // Written as raw bytes, because values such as a comma or a tab have to reach the file just as
    // they are.
    writeFile(QStringLiteral("raros.dbf"),
              writePlain(0x03, 0x03, {{"N", 'N', 10, 0}, {"L", 'L', 1, 0}, {"T", 'C', 6, 0}}, registros));
    Table raros(QStringLiteral("Escuela"), QStringLiteral("raros"));
    raros.open();
    // What a reader gives, or nothing when it refuses.
    const auto leido = [](const auto &lectura) -> std::optional<int> {
        try {
            return int(lectura());
        } catch (const DatabaseError &) {
            return std::nullopt;
        }
    };
    // Tries every reader on every field, even where the type does not fit: both sides must then
    // give the same value or both refuse.
    const auto comparar = [&](const char *donde) {
        const RowView fila(raros);
        for (int f = 0; f < raros.fieldCount(); ++f) {
            const Field &campo = raros.field(f);
            SCOPED_TRACE(std::string(donde) + ' ' + std::to_string(raros.recNo()) + ' ' + campo.name().toStdString());
            EXPECT_EQ(fila.isNull(campo), campo.isNull());
            EXPECT_EQ(leido([&] { return fila.asInt(campo); }), leido([&] { return campo.asInt(); }));
            EXPECT_EQ(leido([&] { return fila.asBool(campo); }), leido([&] { return campo.asBool(); }));
        }
    };
    int rechazados = 0;
    for (raros.first(); !raros.eof(); raros.next()) {
        comparar("en el archivo");
        // Counts the refusals, so that the comparison cannot pass by both sides refusing
        // everything. Blanks and NULs alone are not among the four.
        rechazados += !leido([&] { return raros.fieldByName("N").asInt(); });
    }
    EXPECT_EQ(rechazados, 4) << "abc, - 5, 5 6 and a lone minus are no numbers";
    raros.first();
    raros.edit();
    raros.fieldByName("N").setInt(-31);
    raros.fieldByName("L").setBool(true);
    // The values come from the row being edited, which has not been posted yet.
    comparar("editada");
    EXPECT_EQ(RowView(raros).asInt(raros.fieldByName("N")), -31);
    raros.cancel();
    raros.setFilter(QStringLiteral("T='nada'"));
    raros.setFiltered(true);
    ASSERT_TRUE(raros.eof());
    comparar("sin fila");
}

// A writer of the row in place leaves the bytes the fields' own writers
// leave, field by field between others: texts padded or cut, whole numbers
// with and without decimals, a number given to a text field and a text to a
// number field, a number too wide, which both refuse.
TEST_F(TableTest, AWriterOfTheRowLeavesWhatTheFieldsWritersLeave)
{
    create(QStringLiteral("filas"), {FieldDef::text("T", 6), FieldDef::numeric("N", 6), FieldDef::numeric("D", 8, 2)});
    Table filas(QStringLiteral("Escuela"), QStringLiteral("filas"));
    filas.open();
    // A case with a number is written by setInt and one without by setBytes. N has six places, so
    // 123456 just fits and 1234567 does not.
    const struct
    {
        const char *campo;
        QByteArray texto;
        std::optional<int> numero;
    } casos[] = {
        {"T", "ab", {}},  {"T", "", {}},      {"T", "abcdef", {}},     {"T", "abcdefgh", {}}, {"T", QByteArray("a\0b", 3), {}},
        {"T", {}, 42},    {"T", {}, -7},      {"N", {}, 0},            {"N", {}, -99999},     {"N", {}, 123456},
        {"N", {}, 1234567}, {"N", " 12", {}}, {"N", "", {}},           {"D", {}, 5},          {"D", {}, -12345},
        {"D", {}, 123456}, {"D", "1.5", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.campo) + ' ' + c.texto.toHex().toStdString() + ' ' + std::to_string(c.numero.value_or(0)));
        Field &campo = filas.fieldByName(c.campo);
        // Over a row that holds something in every field, so that what is
        // left of the old value shows.
        const auto escribir = [&](const std::function<void()> &escritura) {
            filas.append();
            filas.fieldByName("T").setBytes("zzzzzz");
            filas.fieldByName("N").setInt(88888);
            filas.fieldByName("D").setInt(8888);
            bool rechazado = false;
            try {
                escritura();
            } catch (const DatabaseError &) {
                rechazado = true;
            }
            filas.post();
            return rechazado;
        };
        const bool porElCampo = escribir([&] { c.numero ? campo.setInt(*c.numero) : campo.setBytes(c.texto); });
        // The writer is made before the row it writes to: escribir adds that row afterwards, so
        // the writer has to follow the table's current row.
        const RowWriter enFila(filas);
        const bool enSuSitio = escribir([&] { c.numero ? enFila.setInt(campo, *c.numero) : enFila.setBytes(campo, c.texto); });
        EXPECT_EQ(enSuSitio, porElCampo);
        // The two last records on disk are the pair just written, first through the field and then
        // in place. They are compared whole, so a byte spoilt in a neighbouring field shows too.
        QFile archivo(filas.filePath());
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
        const PlainTable plano = readPlain(archivo.readAll());
        ASSERT_GE(plano.records.size(), 2);
        EXPECT_EQ(plano.records.last(), plano.records[plano.records.size() - 2]);
    }
}

// A row being inserted comes back blank, whatever was written into it, and
// holds what is laid out in it at the fields' offsets; a row being edited
// is left as it is.
TEST_F(TableTest, ARowBeingInsertedIsBlankedAgainForAWriterThatLaysItOut)
{
    create(QStringLiteral("filas"), {FieldDef::text("T", 6), FieldDef::numeric("N", 6), FieldDef::text("U", 3)});
    Table filas(QStringLiteral("Escuela"), QStringLiteral("filas"));
    filas.open();
    Field &t = filas.fieldByName("T");
    // The first record is the model: ab in T and the rest left blank by an ordinary insertion.
    filas.append();
    t.setBytes("ab");
    filas.post();
    filas.append();
    // Fills all three fields, so anything the blanking missed would show in the second record.
    for (const char *campo : {"T", "N", "U"})
        filas.fieldByName(campo).setBytes("9999");
    const RowWriter enFila(filas);
    // Gives the bytes of the row being inserted, blank again. The caller writes at a field's
    // offset and must keep to its width.
    char *fila = enFila.blankInsertedRow();
    ASSERT_NE(fila, nullptr);
    std::memcpy(fila + t.offset(), "ab", 2);
    // Bytes copied straight into the row go past the field's writers, so the table has to be told
    // which field was laid out.
    enFila.written(t);
    EXPECT_TRUE(filas.modified());
    filas.post();
    QFile archivo(filas.filePath());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const PlainTable plano = readPlain(archivo.readAll());
    ASSERT_EQ(plano.records.size(), 2);
    // Equal records mean that nothing of the 9999 is left and that blank looks the same in both
    // ways.
    EXPECT_EQ(plano.records[1], plano.records[0]);

    filas.first();
    filas.edit();
    // Blanking here would lose the values of an existing row, so the answer is a null pointer and
    // the row keeps its text. Without an edit or insertion the answer is the same.
    EXPECT_EQ(RowWriter(filas).blankInsertedRow(), nullptr);
    EXPECT_EQ(t.asBytes(), "ab");
    filas.cancel();
    EXPECT_EQ(RowWriter(filas).blankInsertedRow(), nullptr);
}

// What the fields' writers refuse or send elsewhere, the writer of the row
// does too: a table browsing, a read-only field, the key being set; a write
// marks the row as changed.
TEST_F(TableTest, AWriterOfTheRowTakesTheModesTheFieldsWritersTake)
{
    Field &abrev = grup.fieldByName("ABREV");
    // The table is only browsing, so there is no row open for writing.
    EXPECT_THROW(RowWriter(grup).setBytes(abrev, "ZZ"), DatabaseError);
    EXPECT_THROW(RowWriter(grup).setInt(grup.fieldByName("N"), 1), DatabaseError);
    grup.edit();
    abrev.setReadOnly(true);
    EXPECT_THROW(RowWriter(grup).setBytes(abrev, "ZZ"), DatabaseError);
    // The refused write must not leave the row marked as changed, since a mark alone would count
    // as an edit.
    EXPECT_FALSE(grup.modified());
    abrev.setReadOnly(false);
    RowWriter(grup).setBytes(abrev, "ZZ");
    EXPECT_TRUE(grup.modified());
    grup.cancel();
    grup.setIndexName(QStringLiteral("ABREV"));
    grup.setKey();
    // While a key is being set the text goes into the search key, as it does through the field.
    // The row stays unchanged and gotoKey then finds a2, N 10.
    RowWriter(grup).setBytes(abrev, "a2");
    EXPECT_FALSE(grup.modified());
    ASSERT_TRUE(grup.gotoKey());
    EXPECT_EQ(grup.fieldByName("N").asInt(), 10);
}

// A row goes after every row whose key it equals, wherever it falls: the
// shortcut past the last row must give what a search of them all gives.
TEST(SortedPlace, ARowGoesAfterTheRowsOfItsKey)
{
    // Keys below, between, equal to and above these are tried, each against the first 0, 1, 3 and
    // 4 of them.
    const std::vector<int> keys{1, 3, 3, 5};
    for (const int key : {0, 1, 2, 3, 4, 5, 6}) {
        for (const std::size_t held : {std::size_t(0), std::size_t(1), std::size_t(3), keys.size()}) {
            // Rows are indexes into this list: the rows already placed are 0 to held - 1 and the
            // new one is held, with its key at the end.
            std::vector<int> values(keys.begin(), keys.begin() + std::ptrdiff_t(held));
            values.push_back(key);
            std::vector<int> rows(held);
            std::iota(rows.begin(), rows.end(), 0);
            const int row = int(held);
            const auto less = [&values](int a, int b) { return values[std::size_t(a)] < values[std::size_t(b)]; };
            // With 3 held (1, 3, 3) the key 3 goes to place 3, the end. With all four held it goes
            // to place 3 again, now before the 5.
            const auto expected = std::upper_bound(rows.begin(), rows.end(), row, less) - rows.begin();
            EXPECT_EQ(placeAfterEqual(rows, row, less) - rows.begin(), expected) << "key " << key << " among " << held;
        }
    }
}

namespace {

// One field of row N 10 set to a new value, and the N values then expected in each of the three
// orders.
struct KeyEdit
{
    const char *name;
    const char *field;
    QByteArray value;
    QList<QByteArray> byN, byAbrev, byTncg;
};

// Each case starts from the five rows of TableTest afresh, so the edits do not add up.
class EditedRow : public TableTest, public ::testing::WithParamInterface<KeyEdit>
{
};

} // namespace

// Three orders of one file kept by three tables: an edit of the row N 10
// moves it in the orders whose key it changes, and only there.
TEST_P(EditedRow, MovesInTheOrdersOfTheKeysItChanges)
{
    grup.setIndexName(QStringLiteral("N"));
    // The other two tables are open before the edit, so each has an order of its own that must
    // follow a change made through grup.
    Table abrev(QStringLiteral("Escuela"), QStringLiteral("grup"));
    abrev.setIndexName(QStringLiteral("ABREV"));
    abrev.open();
    Table tncg(QStringLiteral("Escuela"), QStringLiteral("grup"));
    tncg.setIndexName(QStringLiteral("TNCG"));
    tncg.open();

    ASSERT_TRUE(grup.findKey({10}));
    grup.edit();
    // The value is given as text for all fields, the number N included.
    grup.fieldByName(GetParam().field).setBytes(GetParam().value);
    grup.post();

    EXPECT_EQ(column(grup, "N"), GetParam().byN);
    EXPECT_EQ(column(abrev, "N"), GetParam().byAbrev);
    EXPECT_EQ(column(tncg, "N"), GetParam().byTncg);
}

// Z9 takes the row to the end by ABREV and nowhere else. Group C moves it behind N 30 by TNCG.
// With N 45 it goes last by N and keeps its place in the other two, where it now shows as 45.
// Writing a2 again moves nothing.
INSTANTIATE_TEST_SUITE_P(
    Dbase, EditedRow,
    ::testing::Values(KeyEdit{"Abrev", "ABREV", "Z9", {"5", "10", "20", "30", "40"}, {"20", "40", "30", "5", "10"},
                              {"40", "10", "5", "30", "20"}},
                      KeyEdit{"Grupo", "GRUPO", "C", {"5", "10", "20", "30", "40"}, {"10", "20", "40", "30", "5"},
                              {"40", "5", "30", "10", "20"}},
                      // Equal keys keep file order: the row stays before N 5 by TNCG.
                      KeyEdit{"N", "N", "45", {"5", "20", "30", "40", "45"}, {"45", "20", "40", "30", "5"},
                              {"40", "45", "5", "30", "20"}},
                      KeyEdit{"SameValue", "ABREV", "a2", {"5", "10", "20", "30", "40"},
                              {"10", "20", "40", "30", "5"}, {"40", "10", "5", "30", "20"}}),
    [](const auto &edit) { return std::string(edit.param.name); });
