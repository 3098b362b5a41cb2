/*
 * Checks the index file kept beside a table, both when the layer writes it and when another
 * program did. SOLUC is filled through the layer, and its table and index are then read back as
 * raw bytes, so closing the table comes before judging the files. CONEX goes the other way: its
 * index is built entry by entry, put on disk with the header flag set by hand, and then opened
 * through the layer, which follows its order but refuses writes that would make it wrong. One
 * header byte links the two halves: 1 offers the index to readers, 0 withholds it.
 */
#include "DbaseTestSupport.h"
#include "MdxTestSupport.h"

#include "platform/dbase/DbError.h"

#include <QDir>
#include <QProcess>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace dbase;

namespace {

// Offset in the table's header of the production index flag, 1 while the index beside the table
// may be used and 0 when there is none or it is stale.
constexpr int FlagByte = 28;

// A file that cannot be opened gives the same empty array as an empty file, so a missing index
// shows up in the comparison that follows and not here.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASSERT macros return from the function they stand in, which must therefore return void; a
// failure here is recorded but the calling test runs on. The file closes on return, so a table
// opened next reads the new bytes.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A table whose tags the layer keeps in a production index, like the working soluc table.
TableDef solucDef()
{
    // After the one-byte deletion mark ASIG takes bytes 1 to 10 of a record and PROF bytes 11 to
    // 20. The tests pass the offsets 1 and 11 for these fields, so a change of order or width here
    // must be carried there.
    TableDef def{{FieldDef::text("ASIG", 10), FieldDef::text("PROF", 10), FieldDef::numeric("DIA", 11)},
                 {{"PROF", "PROF"}, {"ASIG", "ASIG"}}};
    // This mark is what asks for the index file; a table that has tags but not the mark gets none,
    // as the PROFT test below shows.
    def.productionIndex = true;
    return def;
}

// Names in both cases and with accented letters, where byte order and the
// layer's case- and accent-blind order part ways.
QByteArray profOf(int i)
{
    // Row 0 gives abc00, row 1 ABD14 (37 % 23) and row 2 Árbol05 (74 % 23). Nine names against 23
    // numbers repeat after 207 rows, so a table of 300 holds equal keys and puts the order by
    // record number to the test.
    static const QList<QByteArray> names{"abc", "ABD", "\xC1rbol", "azul", "Nu", "\xF1u", "oca", "\xD3scar", "Zoe"};
    return names[i % names.size()] + QByteArray::number((i * 37) % 23).rightJustified(2, '0');
}

QByteArray asigOf(int i)
{
    // Row 5 gives A055. The values repeat every 97 rows, so 300 rows hold each key three or four
    // times.
    return "A" + QByteArray::number((i * 11) % 97).rightJustified(3, '0');
}

// Every key ascending, equal keys by record number, and each the value of its record.
void expectSortedOver(const QList<mdx::Entry> &entries, const PlainTable &table, int fieldOffset, int width)
{
    // Equal counts, record numbers within the table and no number seen twice together prove that
    // each record is listed exactly once.
    ASSERT_EQ(entries.size(), table.count);
    QSet<int> seen;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const mdx::Entry &e = entries[i];
        // Records count from 1 and the list from 0, so both bounds must hold before the record is
        // looked up at recNo - 1.
        ASSERT_GE(e.recNo, 1);
        ASSERT_LE(e.recNo, table.count);
        seen.insert(e.recNo);
        EXPECT_EQ(e.key, table.records[e.recNo - 1].mid(fieldOffset, width));
        if (i > 0) {
            const mdx::Entry &p = entries[i - 1];
            // Byte order is meant here, not the layer's own: ABD14 comes before abc00, and names
            // that start with an accented letter follow all the plain ones.
            EXPECT_TRUE(p.key < e.key || (p.key == e.key && p.recNo < e.recNo)) << i;
        }
    }
    EXPECT_EQ(seen.size(), table.count);
}

class ProductionIndexTest : public DbaseTest
{
protected:
    QString solucPath() const { return dir.filePath(QStringLiteral("SOLUC.DBF")); }
    QString mdxPath() const { return dir.filePath(QStringLiteral("SOLUC.MDX")); }

    // The local table closes when the function returns, and callers then find SOLUC.MDX written
    // and the flag set. Row i becomes record i + 1.
    void fillSoluc(int rows)
    {
        db.createTable(QStringLiteral("SOLUC.DBF"), solucDef());
        Table table(QStringLiteral("Escuela"), QStringLiteral("SOLUC"));
        table.open();
        for (int i = 0; i < rows; ++i) {
            table.append();
            table.fieldByName("ASIG").setBytes(asigOf(i));
            table.fieldByName("PROF").setBytes(profOf(i));
            table.fieldByName("DIA").setInt(i % 5 + 1);
            table.post();
        }
    }
};

TEST_F(ProductionIndexTest, ClosedTableHasEveryKeyAscendingWithItsRecord)
{
    // More than 207 rows are needed for PROF to hold equal keys.
    fillSoluc(300);
    const QByteArray dbf = readAll(solucPath());
    EXPECT_EQ(dbf[FlagByte], 1);
    const PlainTable plain = readPlain(dbf);
    const QByteArray file = readAll(mdxPath());
    expectSortedOver(mdx::walk(file, "PROF"), plain, 11, 10);
    expectSortedOver(mdx::walk(file, "ASIG"), plain, 1, 10);
}

// The lines a script of the Perl XBase module prints for the tag, given the
// index file and the tag, with the lines of input on its standard input.
QList<QByteArray> perlXBase(const char *script, const QString &mdx, const char *tag, const QByteArray &input = {})
{
    // The given script runs after the common opening, with the index already open as $index for
    // the chosen tag. An index that does not open makes perl die, which the exit code below
    // reports with perl's own message.
    QProcess perl;
    perl.start(QStringLiteral("perl"), {QStringLiteral("-e"),
                                        QStringLiteral("use XBase::Index; binmode STDIN; binmode STDOUT;"
                                                       "my $index = XBase::Index->new($ARGV[0], 'tag' => $ARGV[1])"
                                                       " or die XBase::Index->errstr;")
                                            + QString::fromLatin1(script),
                                        mdx, QString::fromLatin1(tag)});
    perl.write(input);
    // Ends the script's standard input. The search script reads until end of input and would
    // otherwise wait until the time limit.
    perl.closeWriteChannel();
    EXPECT_TRUE(perl.waitForFinished(30000));
    EXPECT_EQ(perl.exitCode(), 0) << perl.readAllStandardError().toStdString();
    QList<QByteArray> lines = perl.readAllStandardOutput().split('\n');
    // The last line break leaves an empty piece after the split. A key the search did not find
    // also prints as an empty line and goes here, so the list comes out short and the comparison
    // fails.
    lines.removeAll(QByteArray());
    for (QByteArray &line : lines)
        line = line.trimmed();
    return lines;
}

// The index is checked by a dBase reader of another project as well: it
// walks every tag in order and its search finds every key.
TEST_F(ProductionIndexTest, AnotherDbaseReaderWalksTheTagsAndFindsEveryKey)
{
    fillSoluc(300);
    const PlainTable plain = readPlain(readAll(solucPath()));
    // Prints each key and its record number with a tab between them, in the order the reader meets
    // them.
    const char *walk = "$index->prepare_select; while (my ($key, $rec) = $index->fetch) { print \"$key\\t$rec\\n\"; }";
    // Prints one line for each key asked, so the answers can be compared with the questions one to
    // one and in order. Of several equal keys the first found is enough, as their text is the
    // same.
    const char *search =
        "while (my $want = <STDIN>) { chomp $want; $index->prepare_select_eq($want);"
        " my ($key) = $index->fetch; print \"$key\\n\"; }";
    for (const auto &[tag, offset] : {std::pair{"PROF", 11}, std::pair{"ASIG", 1}}) {
        SCOPED_TRACE(tag);
        QList<mdx::Entry> entries;
        // The key is padded back to the ten bytes of the field, since the check compares it with
        // the record's bytes, blanks included.
        for (const QByteArray &line : perlXBase(walk, mdxPath(), tag))
            entries.append({line.split('\t')[0].leftJustified(10, ' '), line.split('\t')[1].toInt()});
        expectSortedOver(entries, plain, offset, 10);

        // Asked in record order, which is not key order, so the searches jump about in the tree.
        QList<QByteArray> keys;
        for (const QByteArray &record : plain.records)
            keys.append(record.mid(offset, 10).trimmed());
        EXPECT_EQ(perlXBase(search, mdxPath(), tag, keys.join('\n') + '\n'), keys);
    }
}

// The layer's own orders never read the file: its look-ups stay case- and
// accent-blind while the table is open and once the file is written.
TEST_F(ProductionIndexTest, OwnLookUpsStayCaseAndAccentBlind)
{
    // Nine rows give each name once. By bytes they would run ABD14, Nu10, Zoe20, abc00, azul19,
    // oca15, Árbol05, Óscar06, ñu01; the layer's order expected below differs from that nearly
    // everywhere.
    fillSoluc(9);
    const auto lookUps = [](Table &table) {
        EXPECT_EQ(column(table, "PROF"), (QList<QByteArray>{"abc00", "ABD14", "\xC1rbol05", "azul19", "Nu10",
                                                             "\xF1u01", "oca15", "\xD3scar06", "Zoe20"}));
        // ñu01 comes from row 5, so its ASIG must be the one asigOf gives for 5.
        ASSERT_TRUE(table.findKey({QByteArray("\xF1u01")}));
        EXPECT_EQ(table.fieldByName("ASIG").asBytes(), asigOf(5));
        ASSERT_TRUE(table.locate(QStringLiteral("PROF"), {"abd14"}, Table::CaseInsensitive));
        EXPECT_EQ(table.recNo(), 2);
    };
    {
        Table table(QStringLiteral("Escuela"), QStringLiteral("SOLUC"));
        table.setIndexName(QStringLiteral("PROF"));
        table.open();
        // Adding a row and removing it changes the file, so the look-ups run once on a table with
        // unwritten index changes, and the close has something to write. The removed row must not
        // show in the order.
        addRows(table, "PROF,ASIG", {{"zz", "Q"}});
        table.remove();
        lookUps(table);
    }
    // The second round proves something only if a current index lies on disk for the layer to pass
    // over.
    ASSERT_EQ(readAll(solucPath())[FlagByte], 1);
    Table table(QStringLiteral("Escuela"), QStringLiteral("SOLUC"));
    table.setIndexName(QStringLiteral("PROF"));
    table.open();
    lookUps(table);
}

// Deleting a row marks its record and leaves it in the file, so the index keeps its key although
// the table's own walk skips it.
TEST_F(ProductionIndexTest, EmptiedAndRefilledHoldsExactlyTheNewRowsDeletedOnesIncluded)
{
    fillSoluc(40);
    db.emptyTable(QStringLiteral("SOLUC"));
    EXPECT_EQ(readAll(solucPath())[FlagByte], 1);
    EXPECT_TRUE(mdx::walk(readAll(mdxPath()), "PROF").isEmpty());
    {
        Table table(QStringLiteral("Escuela"), QStringLiteral("SOLUC"));
        table.setIndexName(QStringLiteral("PROF"));
        table.open();
        // Numbering starts again in the emptied file: E is record 1, C 2, A 3, D 4 and B 5. The
        // expected entries below carry these numbers, with keys padded to ten bytes.
        addRows(table, "PROF,ASIG", {{"E", "X1"}, {"C", "X2"}, {"A", "X3"}, {"D", "X4"}, {"B", "X5"}});
        ASSERT_TRUE(table.locate(QStringLiteral("PROF"), {"C"}));
        table.remove();
        EXPECT_EQ(column(table, "PROF"), (QList<QByteArray>{"A", "B", "D", "E"}));
    }
    const QList<mdx::Entry> expected{{"A         ", 3}, {"B         ", 5}, {"C         ", 2}, {"D         ", 4},
                                     {"E         ", 1}};
    EXPECT_EQ(mdx::walk(readAll(mdxPath()), "PROF"), expected);
}

// Two tables on one file, named in different case, share the duty of writing the index: the first
// change clears the flag, and the last close writes the index and sets the flag again.
TEST_F(ProductionIndexTest, RebuiltWhenTheLastTableOnTheFileCloses)
{
    fillSoluc(3);
    const QByteArray before = readAll(mdxPath());
    Table first(QStringLiteral("Escuela"), QStringLiteral("SOLUC"));
    Table second(QStringLiteral("Escuela"), QStringLiteral("soluc"));
    first.open();
    second.open();
    addRows(first, "PROF,ASIG", {{"ZZ", "Q"}});
    EXPECT_EQ(readAll(solucPath())[FlagByte], 0) << "a stale index must not be offered";
    first.close();
    // The second table still holds the file open, so this close leaves the index as it was, stale
    // and with the flag at 0.
    EXPECT_EQ(readAll(mdxPath()), before);
    second.close();
    EXPECT_EQ(readAll(solucPath())[FlagByte], 1);
    EXPECT_EQ(mdx::walk(readAll(mdxPath()), "PROF").size(), 4);
    EXPECT_TRUE(mdx::walk(readAll(mdxPath()), "PROF").contains(mdx::Entry{"ZZ        ", 4}));
}

// Opening and closing is enough to bring the index back; no row needs to change.
TEST_F(ProductionIndexTest, MissingIndexIsWrittenAtClose)
{
    fillSoluc(5);
    ASSERT_TRUE(QFile::remove(mdxPath()));
    {
        Table table(QStringLiteral("Escuela"), QStringLiteral("SOLUC"));
        table.open();
    }
    EXPECT_EQ(mdx::walk(readAll(mdxPath()), "ASIG").size(), 5);
}

// A program killed while it writes rows leaves the flag cleared: every dBase
// reader opens the table without the stale index, and the next close mends it.
TEST_F(ProductionIndexTest, KilledWriterLeavesTheFlagCleared)
{
    fillSoluc(10);
    // The pipe tells the parent when the row is posted. Killing the child on a timer could hit it
    // before it had written anything.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        // The child must never reach the end of this block: leaving it would close the table,
        // which writes the index and sets the flag, the very thing the kill has to prevent.
        Table table(QStringLiteral("Escuela"), QStringLiteral("SOLUC"));
        table.open();
        addRows(table, "PROF,ASIG", {{"NEW", "ROW"}});
        const char posted = 'p';
        if (::write(fds[1], &posted, 1) != 1)
            ::_exit(2);
        // Waits to be killed with the table still open.
        for (;;)
            ::pause();
    }
    ::close(fds[1]);
    char report = 0;
    // The parent has closed its own writing end, so a child that died early makes this read return
    // 0 and fail the test, where it would otherwise block.
    ASSERT_EQ(::read(fds[0], &report, 1), 1);
    ::close(fds[0]);
    ::kill(child, SIGKILL);
    // Once the child has been waited for it is gone, and nothing can change the files while they
    // are checked.
    int status = 0;
    ::waitpid(child, &status, 0);

    EXPECT_EQ(readAll(solucPath())[FlagByte], 0);
    // The index still has its ten old keys although the table has eleven rows, which is why the
    // flag must stay at 0.
    EXPECT_EQ(mdx::walk(readAll(mdxPath()), "PROF").size(), 10);
    {
        Table table(QStringLiteral("Escuela"), QStringLiteral("SOLUC"));
        table.setIndexName(QStringLiteral("PROF"));
        table.open();
        EXPECT_EQ(table.recordCount(), 11);
    }
    EXPECT_EQ(readAll(solucPath())[FlagByte], 1);
    EXPECT_EQ(mdx::walk(readAll(mdxPath()), "PROF").size(), 11);
}

TEST_F(ProductionIndexTest, DeletingTheTableRemovesItsIndexInAnyCase)
{
    fillSoluc(2);
    // The index is now soluc.mdx beside SOLUC.DBF; deletion has to find it despite the case, or
    // the folder would not end up empty.
    ASSERT_TRUE(QFile::rename(mdxPath(), dir.filePath(QStringLiteral("soluc.mdx"))));
    db.deleteTable(QStringLiteral("soluc"));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ProductionIndexTest, TablesWithoutTheMarkGetNoIndexFile)
{
    db.createTable(QStringLiteral("PROFT.DBF"), {{FieldDef::text("ABREV", 10)}, {{"ABREV", "ABREV"}}});
    Table table(QStringLiteral("Escuela"), QStringLiteral("PROFT"));
    table.open();
    addRows(table, "ABREV", {{"X"}});
    table.close();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("PROFT.MDX"))));
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("PROFT.DBF")))[FlagByte], 0);
}

// --- a production index of another program: the group organiser's CONEX

// The organiser's collation puts Ñ right after N, unlike byte order.
QByteArray conexKey(int i)
{
    // Key 31 is T01Ñ1: 31 / 30 gives 01, 31 % 3 the middle letter and 31 % 10 the last digit.
    // Within a block of thirty no two pairs of remainders agree, so all 1200 keys differ and the
    // sort below meets no ties.
    static const QList<QByteArray> middles{"N", "\xD1", "O"};
    return "T" + QByteArray::number(i / 30).rightJustified(2, '0') + middles[i % 3] + QByteArray::number(i % 10);
}

// Each test starts with a CONEX table of 1200 rows and an index made outside the layer.
// expectedRecNos holds the record numbers in that index's order.
class ForeignIndexTest : public DbaseTest
{
protected:
    // Enough keys to fill several pages, so the tree has a branch above its leaves; the test of
    // damaged indexes asserts this.
    static constexpr int Rows = 1200;

    QString dbfPath() const { return dir.filePath(QStringLiteral("CONEX.DBF")); }
    QString mdxPath() const { return dir.filePath(QStringLiteral("CONEX.MDX")); }

    // Rows in a scrambled physical order; the expected walk is key order.
    QList<int> expectedRecNos;

    void SetUp() override
    {
        // Created without tags, so the one tag found later can come from the index written below
        // and from nowhere else.
        db.createTable(QStringLiteral("CONEX.DBF"), {{FieldDef::text("TNCCON", 12), FieldDef::numeric("NCON", 11)}});
        QList<mdx::Entry> entries;
        {
            Table table(QStringLiteral("Escuela"), QStringLiteral("CONEX"));
            table.open();
            for (int r = 0; r < Rows; ++r) {
                // 7 and 1200 share no factor, so each key is used once while the physical order is
                // scattered: record 2 gets key 7, record 3 key 14.
                const int i = (r * 7) % Rows;
                table.append();
                table.fieldByName("TNCCON").setBytes(conexKey(i));
                table.fieldByName("NCON").setInt(r);
                table.post();
                entries.append({conexKey(i), r + 1});
            }
        }
        std::sort(entries.begin(), entries.end(), [](const mdx::Entry &a, const mdx::Entry &b) {
            // Writing Ñ as N~ places it after N with any digit and before O: T00N9, T00Ñ1, T00O2.
            // By bytes Ñ would follow O.
            const auto order = [](const QByteArray &key) { return QByteArray(key).replace('\xD1', "N~"); };
            return order(a.key) < order(b.key);
        });
        for (const mdx::Entry &e : entries)
            expectedRecNos.append(e.recNo);
        writeAll(mdxPath(), mdx::write("CONEX", {{"TNCCON", "TNCCON", 12, entries}}));
        // The table closed at the end of the block above, so its file is complete and can have the
        // flag set by hand.
        QByteArray dbf = readAll(dbfPath());
        dbf[FlagByte] = 1;
        writeAll(dbfPath(), dbf);
    }

    QList<int> walkedRecNos(Table &table)
    {
        QList<int> recNos;
        for (table.first(); !table.eof(); table.next())
            recNos.append(table.recNo());
        return recNos;
    }
};

TEST_F(ForeignIndexTest, RowsComeInTheTagsOrder)
{
    Table table(QStringLiteral("Escuela"), QStringLiteral("CONEX"));
    // The tag is found without regard to case, while indexNames gives it as the index file spells
    // it.
    table.setIndexName(QStringLiteral("tnccon"));
    table.open();
    EXPECT_EQ(table.indexNames(), QStringList{QStringLiteral("TNCCON")});
    EXPECT_EQ(walkedRecNos(table), expectedRecNos);
}

TEST_F(ForeignIndexTest, RewritingANonKeyFieldLeavesTheIndexAlone)
{
    const QByteArray mdxBefore = readAll(mdxPath());
    {
        Table table(QStringLiteral("Escuela"), QStringLiteral("CONEX"));
        table.setIndexName(QStringLiteral("TNCCON"));
        table.open();
        for (table.first(); !table.eof(); table.next()) {
            table.edit();
            // position counts from 0 in the tag's order, so the first row of the walk gets 1,
            // which is checked below after the walk.
            table.fieldByName("NCON").setInt(table.position() + 1);
            table.post();
        }
        table.first();
        EXPECT_EQ(table.fieldByName("NCON").asInt(), 1);
    }
    // With no key touched the index is still right: its bytes stay the same and the flag stays
    // set, so the other program can go on using it.
    EXPECT_EQ(readAll(mdxPath()), mdxBefore);
    EXPECT_EQ(readAll(dbfPath())[FlagByte], 1);
}

// The layer does not maintain this index, so a changed key, a new row or an emptied table would
// leave it wrong. Each is refused before a byte of the table changes.
TEST_F(ForeignIndexTest, WritingTheKeyOrAddingRowsIsRefused)
{
    const QByteArray dbfBefore = readAll(dbfPath());
    Table table(QStringLiteral("Escuela"), QStringLiteral("CONEX"));
    table.open();
    table.edit();
    table.fieldByName("TNCCON").setBytes("ZZZ");
    EXPECT_THROW(table.post(), DatabaseError);
    table.cancel();
    table.append();
    // Only the field outside the key is set, yet the post is refused, because the new row itself
    // would be missing from the index.
    table.fieldByName("NCON").setInt(5);
    EXPECT_THROW(table.post(), DatabaseError);
    table.cancel();
    EXPECT_THROW(db.emptyTable(QStringLiteral("CONEX")), DatabaseError);
    table.close();
    EXPECT_EQ(readAll(dbfPath()), dbfBefore);
}

TEST_F(ForeignIndexTest, ExpressionsNameTheFieldsTheyMention)
{
    // NCON stands inside STR() and still counts as part of the key, so setting it is refused like
    // setting the key field itself. The tag needs no entries for this.
    writeAll(mdxPath(), mdx::write("CONEX", {{"OTRA", "UPPER(tnccon)+STR(NCON)", 12, {}}}));
    Table table(QStringLiteral("Escuela"), QStringLiteral("CONEX"));
    table.open();
    table.edit();
    table.fieldByName("NCON").setInt(-1);
    EXPECT_THROW(table.post(), DatabaseError);
}

TEST_F(ForeignIndexTest, ATagTheFileLacksIsRefusedWhenChosen)
{
    writeAll(mdxPath(), mdx::write("CONEX", {{"OTRA", "NCON", 12, {}}}));
    Table other(QStringLiteral("Escuela"), QStringLiteral("CONEX"));
    other.setIndexName(QStringLiteral("TNCCON"));
    // A name chosen before opening is checked at the open; on an open table, as below,
    // setIndexName itself refuses.
    EXPECT_THROW(other.open(), DatabaseError);

    // A flag without its file: the table opens without tags.
    ASSERT_TRUE(QFile::remove(mdxPath()));
    Table none(QStringLiteral("Escuela"), QStringLiteral("CONEX"));
    none.open();
    EXPECT_TRUE(none.indexNames().isEmpty());
    EXPECT_EQ(none.recordCount(), Rows);
    EXPECT_THROW(none.setIndexName(QStringLiteral("TNCCON")), DatabaseError);
}

TEST_F(ForeignIndexTest, DamagedIndexIsRefusedNamingTheFile)
{
    const QByteArray good = readAll(mdxPath());
    // Page numbers in the index count units of 512 bytes, hence the products below.
    const mdx::TagInfo tag = mdx::tags(good).first();
    const qsizetype header = qsizetype(tag.headerPage) * 512;
    const qsizetype root = qsizetype(tag.root) * 512;
    // The first leaf: down the first pointers while the node is a branch.
    qsizetype leaf = root;
    // A node starts with its number of items, and the items follow from byte 8. After the last
    // item a branch has one more page pointer and a leaf has 0, which ends the descent.
    while (mdx::u32(good, leaf + 8 + qsizetype(mdx::u32(good, leaf)) * tag.itemLength) != 0)
        leaf = qsizetype(mdx::u32(good, leaf + 8)) * 512;
    // If the root were a leaf, the cases that damage a child page or a leaf would not test what
    // their names say.
    ASSERT_NE(leaf, root);
    // The damage is done at known places: the root page at the start of the tag's header, the key
    // length 12 bytes into it, the item count at the start of a node and the first item's page or
    // record number at byte 8.
    const struct
    {
        const char *name;
        std::function<void(QByteArray &)> damage;
    } cases[] = {
        {"truncated", [](QByteArray &b) { b.truncate(1500); }},
        {"truncated in a leaf", [&](QByteArray &b) { b.truncate(leaf + 100); }},
        {"block size past the file", [](QByteArray &b) { mdx::set16(b, 22, 0xFC00); }},
        {"root page past the file", [&](QByteArray &b) { mdx::set32(b, header, 99999); }},
        {"child page past the file", [&](QByteArray &b) { mdx::set32(b, root + 8, 0x7FFFFFF0); }},
        {"walk that loops", [&](QByteArray &b) { mdx::set32(b, root + 8 + tag.itemLength, tag.root); }},
        {"record past the table", [&](QByteArray &b) { mdx::set32(b, leaf + 8, Rows + 1); }},
        {"record 0", [&](QByteArray &b) { mdx::set32(b, leaf + 8, 0); }},
        {"key length 0", [&](QByteArray &b) { mdx::set16(b, header + 12, 0); }},
        {"key longer than a page", [&](QByteArray &b) { mdx::set16(b, header + 12, 1500); }},
        {"more keys than a page holds", [&](QByteArray &b) { mdx::set32(b, leaf, 5000); }},
    };
    const QByteArray dbf = readAll(dbfPath());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bad = good;
        c.damage(bad);
        writeAll(mdxPath(), bad);
        Table table(QStringLiteral("Escuela"), QStringLiteral("CONEX"));
        // Opening succeeds even with a damaged index; the error comes when its order is asked for,
        // and it must name the file.
        table.open();
        try {
            table.setIndexName(QStringLiteral("TNCCON"));
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("CONEX.MDX"))) << e.message().toStdString();
        }
        table.edit();
        // A damaged index cannot be kept right either, so writing the key field is refused here
        // too.
        table.fieldByName("TNCCON").setBytes("X");
        EXPECT_THROW(table.post(), DatabaseError);
        table.cancel();
        table.close();
        // Neither file may change, whatever was refused: the damaged index is neither mended nor
        // removed.
        EXPECT_EQ(readAll(mdxPath()), bad);
        EXPECT_EQ(readAll(dbfPath()), dbf);
    }
}

} // namespace

namespace {

// A tag that lists only some rows: those follow in its order, the others in
// physical order after them; a deleted row is skipped wherever it stands.
TEST_F(DbaseTest, ForeignTagOrderWithRowsItLacksAndDeletedRows)
{
    db.createTable(QStringLiteral("CONEX.DBF"), {{FieldDef::text("TNCCON", 4), FieldDef::numeric("NCON", 11)}});
    {
        Table table(QStringLiteral("Escuela"), QStringLiteral("CONEX"));
        table.open();
        // The records are E 1, D 2, C 3, B 4, A 5, F 6. The index lists A, C and E, so the walk
        // gives those three and then D, B and F by record number.
        addRows(table, "TNCCON", {{"E"}, {"D"}, {"C"}, {"B"}, {"A"}, {"F"}});
    }
    writeAll(dir.filePath(QStringLiteral("CONEX.MDX")),
             mdx::write("CONEX", {{"TNCCON", "TNCCON", 4, {{"A", 5}, {"C", 3}, {"E", 1}}}}, 2));
    QByteArray dbf = fileBytes(QStringLiteral("CONEX.DBF"));
    dbf[FlagByte] = 1;
    writeAll(dir.filePath(QStringLiteral("CONEX.DBF")), dbf);

    Table table(QStringLiteral("Escuela"), QStringLiteral("CONEX"));
    table.setIndexName(QStringLiteral("TNCCON"));
    table.open();
    EXPECT_EQ(column(table, "TNCCON"), (QList<QByteArray>{"A", "C", "E", "D", "B", "F"}));
    // C is listed in the index and B is not, so both parts of the walk lose a row.
    ASSERT_TRUE(table.locate(QStringLiteral("TNCCON"), {"C"}));
    table.remove();
    ASSERT_TRUE(table.locate(QStringLiteral("TNCCON"), {"B"}));
    table.remove();
    EXPECT_EQ(column(table, "TNCCON"), (QList<QByteArray>{"A", "E", "D", "F"}));
}

} // namespace
