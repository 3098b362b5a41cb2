/*
 * Checks which opens and file changes are admitted while a table is held, either by another object
 * in this process or by a helper process. Tests probe the lock with opens() and changesRefused(),
 * which turn a DatabaseError into a result and check that its message names the file. hold() waits
 * for the helper's report before any probe, and release() waits for its exit, so the steps need no
 * delays. The last test replaces the file beneath an open table and probes whether the lock went
 * over to the new one.
 */
#include "DbaseTestSupport.h"

#include "platform/dbase/DbError.h"
#include "platform/dbase/WholeTableWrite.h"

#include <QProcess>

#include <cstdio>
#include <functional>

using namespace dbase;

namespace {

class TableLockTest : public DbaseTest
{
protected:
    void SetUp() override
    {
        create(QStringLiteral("soluc"), {FieldDef::text("PROF", 8)});
        // Being local, this object is gone when SetUp ends, so each test starts with one row and
        // no holder.
        Table t(QStringLiteral("Escuela"), QStringLiteral("soluc"));
        t.open();
        addRows(t, "PROF", {{"ANA"}});
    }

    // Starts the helper holding soluc and waits until it says it holds it.
    void hold(QProcess &child, const char *mode)
    {
        child.start(QStringLiteral(DBASE_HOLD), {dir.path(), QStringLiteral("soluc"), QString::fromLatin1(mode)});
        ASSERT_TRUE(child.waitForStarted(30000));
        // waitForReadyRead can return with part of a line, so the loop goes on until a whole one
        // can be read.
        while (!child.canReadLine())
            ASSERT_TRUE(child.waitForReadyRead(30000)) << child.readAllStandardError().toStdString();
        ASSERT_EQ(child.readLine(), "held\n");
    }

    static void release(QProcess &child)
    {
        // The helper sees end of input and is expected to leave by itself with code 0; a crash or
        // a hang fails the test.
        child.closeWriteChannel();
        EXPECT_TRUE(child.waitForFinished(30000));
        EXPECT_EQ(child.exitCode(), 0);
    }

    // Opens soluc and tells whether the layer allowed it; a refusal names the file.
    bool opens(bool exclusive)
    {
        // The probe's table lives only for this call, so a successful open leaves no lock behind
        // to disturb the next probe.
        Table t(QStringLiteral("Escuela"), QStringLiteral("soluc"));
        t.setExclusive(exclusive);
        try {
            t.open();
            // A wrong row count also gives false, so true means both admitted and intact with its
            // single row.
            return t.recordCount() == 1;
        } catch (const DatabaseError &e) {
            EXPECT_TRUE(e.message().contains(db.filePath(QStringLiteral("soluc")))) << e.what();
            return false;
        }
    }

    // Runs each change of the table's file and tells which were refused.
    std::vector<bool> changesRefused()
    {
        const std::vector<std::function<void()>> changes = {
            [&] { db.emptyTable(QStringLiteral("soluc")); },
            [&] { create(QStringLiteral("soluc"), {FieldDef::text("PROF", 8)}); },
            [&] { db.deleteTable(QStringLiteral("soluc")); },
        };
        std::vector<bool> refused;
        // A refusal does not stop the loop: the result has one entry for each change, in the order
        // emptied, created, deleted.
        for (const auto &change : changes) {
            try {
                change();
                refused.push_back(false);
            } catch (const DatabaseError &e) {
                EXPECT_TRUE(e.message().contains(db.filePath(QStringLiteral("soluc")))) << e.what();
                refused.push_back(true);
            }
        }
        return refused;
    }
};

} // namespace

TEST_F(TableLockTest, InOneProcessAnExclusiveOpenAdmitsNoSecondObject)
{
    struct Case
    {
        bool firstExclusive, secondExclusive, allowed;
    };
    // Of the four combinations only shared with shared is admitted; one exclusive side, whichever
    // came first, is enough to refuse the second open.
    for (const Case c : {Case{true, false, false}, Case{true, true, false}, Case{false, true, false},
                         Case{false, false, true}}) {
        Table first(QStringLiteral("Escuela"), QStringLiteral("soluc"));
        first.setExclusive(c.firstExclusive);
        first.open();
        EXPECT_EQ(opens(c.secondExclusive), c.allowed) << c.firstExclusive << c.secondExclusive;
        // A refused second open must not disturb the object that already holds the file.
        EXPECT_TRUE(first.isActive());
        first.close();
        EXPECT_TRUE(opens(true)) << "closing gives the file back";
    }
}

TEST_F(TableLockTest, ATableHeldExclusivelyCannotBeEmptiedRecreatedOrDeleted)
{
    {
        // The inner block ends this object's life before the shared open below, which an exclusive
        // holder would refuse.
        Table held(QStringLiteral("Escuela"), QStringLiteral("soluc"));
        held.setExclusive(true);
        held.open();
        EXPECT_EQ(changesRefused(), (std::vector<bool>{true, true, true}));
        EXPECT_EQ(held.recordCount(), 1);
    }
    EXPECT_TRUE(opens(false)) << "the file stayed whole";
}

TEST_F(TableLockTest, AnotherProcessHoldingTheTableShared)
{
    QProcess child;
    hold(child, "shared");
    EXPECT_TRUE(opens(false));
    // A shared holder still blocks an exclusive open, and the same probe succeeds once the helper
    // has gone.
    EXPECT_FALSE(opens(true));
    release(child);
    EXPECT_TRUE(opens(true));
}

TEST_F(TableLockTest, AnotherProcessHoldingTheTableExclusively)
{
    QProcess child;
    hold(child, "exclusive");
    EXPECT_FALSE(opens(false));
    EXPECT_FALSE(opens(true));
    EXPECT_EQ(changesRefused(), (std::vector<bool>{true, true, true}));
    // The lock is advisory: a reader outside the layer still reads the file.
    EXPECT_EQ(readPlain(fileBytes(QStringLiteral("soluc.dbf"))).count, 1);
    // The helper is killed instead of released: its lock must vanish with the process even when
    // nothing was closed in an orderly way.
    child.kill();
    child.waitForFinished(30000);
    EXPECT_TRUE(opens(true));
}

TEST_F(TableLockTest, ClosingOneOfTwoObjectsKeepsTheOthersLock)
{
    QProcess child;
    hold(child, "two");
    // Only an exclusive open is a useful probe here, since a shared holder would admit a shared
    // one. Its refusal shows that the helper still holds a lock.
    EXPECT_FALSE(opens(true));
    release(child);
    EXPECT_TRUE(opens(true));
}

// A table file made anew under an open table (by the layer, or by another
// program writing a new file over it) is another file: the open table holds
// its lock on the new one, not on the file that is gone.
TEST_F(TableLockTest, ATableFileMadeAnewIsLockedAgain)
{
    // Here the layer itself makes the file anew while the table is open, and a second object then
    // adds the row that the open table must find.
    const auto recreate = [&](Table &) {
        create(QStringLiteral("soluc"), {FieldDef::text("PROF", 8)});
        Table t(QStringLiteral("Escuela"), QStringLiteral("soluc"));
        t.open();
        addRows(t, "PROF", {{"LUIS"}});
    };
    const auto overwrite = [&](Table &) {
        const QString path = db.filePath(QStringLiteral("soluc"));
        const QString copy = path + QStringLiteral(".new");
        ASSERT_TRUE(QFile::copy(path, copy));
        // std::rename puts the copy over the existing name on POSIX systems, whereas QFile::rename
        // refuses when the target exists. The path then leads to a different file with the same
        // content.
        ASSERT_EQ(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()), 0);
    };
    const auto writeWhole = [&](Table &held) {
        // The post goes through the held table itself, but the file on disk is replaced only by
        // commit().
        WholeTableWrite whole(db, QStringLiteral("soluc"));
        held.first();
        held.edit();
        held.fieldByName("PROF").setBytes("LUIS");
        held.post();
        whole.commit();
    };
    const struct
    {
        const char *name;
        bool exclusive;
        std::function<void(Table &)> replace;
        const char *row;
        bool sharedAllowed;
    } cases[] = {
        {"shared, created again", false, recreate, "LUIS", true},
        {"exclusive, written over", true, overwrite, "LUIS", false},
        {"exclusive, written whole", true, writeWhole, "LUIS", false},
    };
    // The file carries over from one case to the next. The second case expects LUIS only because
    // the first wrote it in place of ANA, so the order of the cases matters.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            Table held(QStringLiteral("Escuela"), QStringLiteral("soluc"));
            held.setExclusive(c.exclusive);
            held.open();
            c.replace(held);
            // Moving to the first row makes the held table read again, now from the new file.
            held.first();
            EXPECT_EQ(held.fieldByName("PROF").asBytes(), c.row);
            // If the lock had stayed with the replaced file, this open would succeed. The shared
            // probe after it tells whether the lock kept its kind: admitted beside a shared
            // holder, refused beside an exclusive one.
            EXPECT_FALSE(opens(true));
            EXPECT_EQ(opens(false), c.sharedAllowed);
        }
        EXPECT_TRUE(opens(true)) << "closing gives the new file back";
    }
}
