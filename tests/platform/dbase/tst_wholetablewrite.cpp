// A table written whole holds what posting row by row leaves, and replaces
// the old table only when all of it reached the disk.

#include "DbaseTestSupport.h"

#include "platform/BinaryStream.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/IndexCatalog.h"
#include "platform/dbase/WholeTableWrite.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QThread>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using namespace dbase;

namespace {

// A table of another program, in the DOS 850 code page: its texts are
// converted on the way out, its descriptors carry bytes this layer never writes.
QByteArray dosTable()
{
    QByteArray table = writePlain(0x03, 0x02, {{"NOMBRE", 'C', 12, 0}, {"HORAS", 'N', 3, 0}},
                                  {" Ana         " "  4", " Luis        " " 12", " Eva         " "  7"});
    table[32 + 12] = 'x';
    return table;
}

void setRow(Table &table, const QByteArray &name, int hours)
{
    table.fieldByName("NOMBRE").setBytes(name);
    table.fieldByName("HORAS").setInt(hours);
    table.post();
}

struct Change
{
    const char *name;
    std::function<void(Database &, Table &)> apply;
};

const Change Changes[] = {
    {"EmptiedAndFilledAgain",
     [](Database &db, Table &t) {
         db.emptyTable(QStringLiteral("alum"));
         for (int i = 0; i < 40; ++i) {
             t.append();
             setRow(t, "Mu\xF1oz " + QByteArray::number(i), i);
         }
     }},
    {"RowsAppended",
     [](Database &, Table &t) {
         t.append();
         setRow(t, "\xC1ngel", 3);
         t.append();
         setRow(t, "Nu\xF1""ez", 5);
     }},
    {"RowsChangedAndDeleted",
     [](Database &, Table &t) {
         t.first();
         t.edit();
         setRow(t, "Bego\xF1""a", 9);
         t.next();
         t.remove();
         t.append();
         setRow(t, "In\xE9s", 1);
     }},
    // The rows go out converted a part at a time, in large writes: the last
    // ones lie past the first write.
    {"FilledPastOneLargeWrite",
     [](Database &db, Table &t) {
         db.emptyTable(QStringLiteral("alum"));
         for (int i = 0; i < LargeStreamBuffer / 16 + 50; ++i) {
             t.append();
             setRow(t, "\xD1u\xF1o " + QByteArray::number(i), i % 1000);
         }
     }},
};

class WholeTableWriteTest : public ::testing::TestWithParam<Change>
{
protected:
    QTemporaryDir rowDir, wholeDir;
    Database byRow{QStringLiteral("PorFilas"), rowDir.path()};
    Database whole{QStringLiteral("Entera"), wholeDir.path()};

    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void put(const Database &db, const QByteArray &bytes)
    {
        QFile file(db.filePath(QStringLiteral("alum")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
};

// The same table in two folders: one is changed by posting rows, the other by
// putting numbers straight into them, and the files are then compared.
struct PosteadaYPuesta
{
    explicit PosteadaYPuesta(const QByteArray &plain)
    {
        for (const Database *db : {&posted, &put}) {
            QFile file(db->filePath(QStringLiteral("alum")));
            if (!file.open(QIODevice::WriteOnly) || file.write(plain) != plain.size())
                ADD_FAILURE() << "could not write " << qPrintable(file.fileName());
        }
    }

    // Posts values into the fields of each row given; false when refused.
    bool postear(std::initializer_list<const char *> campos, std::span<const std::pair<int, double>> filas)
    {
        WholeTableWrite write(posted, QStringLiteral("alum"));
        Table t(posted.name(), QStringLiteral("alum"));
        t.open();
        try {
            for (const auto &[fila, valor] : filas) {
                t.setRecNo(fila);
                t.edit();
                for (const char *campo : campos)
                    t.fieldByName(campo).setDouble(valor);
                t.post();
            }
            write.commit();
            return true;
        } catch (const DatabaseError &) {
            return false;
        }
    }

    // Puts the same values straight into the rows; false when refused.
    bool poner(std::initializer_list<const char *> campos, std::span<const std::pair<int, double>> filas)
    {
        WholeTableWrite write(put, QStringLiteral("alum"));
        Table t(put.name(), QStringLiteral("alum"));
        t.open();
        std::vector<int> indices;
        for (const char *campo : campos)
            indices.push_back(t.fieldByName(campo).index());
        try {
            write.setNumbers(indices, filas);
            write.commit();
            return true;
        } catch (const DatabaseError &) {
            return false;
        }
    }

    static QByteArray bytesOf(const Database &db)
    {
        QFile file(db.filePath(QStringLiteral("alum")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir postDir, putDir;
    Database posted{QStringLiteral("Posteada"), postDir.path()};
    Database put{QStringLiteral("Puesta"), putDir.path()};
};

} // namespace

TEST_P(WholeTableWriteTest, WritesTheBytesThatPostingRowByRowLeaves)
{
    put(byRow, dosTable());
    put(whole, dosTable());
    {
        Table t(byRow.name(), QStringLiteral("alum"));
        t.open();
        GetParam().apply(byRow, t);
    }
    {
        WholeTableWrite write(whole, QStringLiteral("alum"));
        Table t(whole.name(), QStringLiteral("alum"));
        t.open();
        GetParam().apply(whole, t);
        EXPECT_EQ(bytesOf(whole.filePath(QStringLiteral("alum"))), dosTable()) << "the disk was written before commit";
        write.commit();
    }
    const QByteArray written = bytesOf(whole.filePath(QStringLiteral("alum")));
    EXPECT_NE(written, dosTable());
    EXPECT_EQ(written, bytesOf(byRow.filePath(QStringLiteral("alum"))));
}

INSTANTIATE_TEST_SUITE_P(Dbase, WholeTableWriteTest, ::testing::ValuesIn(Changes),
                         [](const auto &change) { return std::string(change.param.name); });

// Emptied and filled again past the first large write, on a disk with room
// for that write alone: the commit says so, the old table keeps every byte,
// no temporary file is left and the rows are the old ones again.
TEST(WholeTableWriteFailure, AFailureHalfWayLeavesTheOldTableWhole)
{
    QTemporaryDir dir;
    Database db(QStringLiteral("Lleno"), dir.path());
    db.createTable(QStringLiteral("sesion"), {{FieldDef::numeric("ASIG", 6), FieldDef::text("AULA", 93)}});
    Table t(db.name(), QStringLiteral("sesion"));
    t.open();
    for (int i = 0; i < 3; ++i) {
        t.append();
        t.fieldByName("ASIG").setInt(i);
        t.post();
    }
    const QString path = db.filePath(QStringLiteral("sesion"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray earlier = file.readAll();
    file.close();

    constexpr int Rows = 3 * LargeStreamBuffer / 100;
    QString reason;
    {
        WholeTableWrite write(db, QStringLiteral("sesion"));
        db.emptyTable(QStringLiteral("sesion"));
        for (int i = 0; i < Rows; ++i) {
            t.append();
            t.fieldByName("ASIG").setInt(1000 + i);
            t.fieldByName("AULA").setBytes("Aula " + QByteArray::number(i));
            t.post();
        }
        const FileSizeLimit full(LargeStreamBuffer + LargeStreamBuffer / 2);
        try {
            write.commit();
        } catch (const DatabaseError &e) {
            reason = e.message();
        }
    }
    EXPECT_TRUE(reason.contains(path)) << "a write past the limit reported success";
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlier) << "the old table was not kept whole";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
    QList<int> rows;
    for (t.first(); !t.eof(); t.next())
        rows.append(t.fieldByName("ASIG").asInt());
    EXPECT_EQ(rows, (QList<int>{0, 1, 2}));
}

// Left by an exception before commit: nothing reaches the disk and the open
// tables read the old rows again.
TEST(WholeTableWriteFailure, LeftWithoutCommitDropsTheChanges)
{
    QTemporaryDir dir;
    Database db(QStringLiteral("Lleno"), dir.path());
    db.createTable(QStringLiteral("sesion"), {{FieldDef::numeric("ASIG", 6)}});
    Table t(db.name(), QStringLiteral("sesion"));
    t.open();
    t.append();
    t.fieldByName("ASIG").setInt(7);
    t.post();
    {
        WholeTableWrite write(db, QStringLiteral("sesion"));
        t.first();
        t.edit();
        t.fieldByName("ASIG").setInt(8);
        t.post();
        t.append();
        t.fieldByName("ASIG").setInt(9);
        t.post();
        EXPECT_EQ(t.recordCount(), 2);
    }
    t.first();
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName("ASIG").asInt(), 7);
    Table fresh(db.name(), QStringLiteral("sesion"));
    t.close();
    fresh.open();
    EXPECT_EQ(fresh.recordCount(), 1);
}

// A table in a code page this layer does not convert, filled past the first
// large write with a text it cannot hold near the end: the commit throws
// naming the page, the old table keeps every byte and no temporary file is
// left.
TEST(WholeTableWriteFailure, ATextThePageCannotHoldLeavesTheOldTableWhole)
{
    QTemporaryDir dir;
    Database db(QStringLiteral("Pagina"), dir.path());
    const QString path = db.filePath(QStringLiteral("alum"));
    const QByteArray earlier = writePlain(0x03, 0x26, {{"NOMBRE", 'C', 12, 0}, {"HORAS", 'N', 3, 0}},
                                          {" Ana           4"});
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(earlier), earlier.size());
    }
    Table t(db.name(), QStringLiteral("alum"));
    t.open();
    const int rows = LargeStreamBuffer / 16 + 50;
    QString reason;
    {
        WholeTableWrite write(db, QStringLiteral("alum"));
        for (int i = 0; i < rows; ++i) {
            t.append();
            setRow(t, i == rows - 10 ? "Jos\xE9" : "Ana " + QByteArray::number(i), 1);
        }
        try {
            write.commit();
        } catch (const DatabaseError &e) {
            reason = e.message();
        }
    }
    EXPECT_TRUE(reason.contains(QLatin1String("language driver 0x26"))) << "written: " << reason.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlier) << "the old table was not kept whole";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
    EXPECT_EQ(t.recordCount(), 1);
}

// A batch that changes the keys of an order leaves it sorted by the new keys,
// whether a table walks it through the batch, one asks for it again half way,
// or the table that asked for it was closed before the batch began.
TEST(WholeTableWriteOrders, KeysChangedInABatchLeaveEveryOrderSorted)
{
    enum class Reader { OpenThroughout, AskedHalfWay, ClosedBefore };
    for (const Reader reader : {Reader::OpenThroughout, Reader::AskedHalfWay, Reader::ClosedBefore}) {
        SCOPED_TRACE(int(reader));
        QTemporaryDir dir;
        Database db(QStringLiteral("Ordenes"), dir.path());
        {
            QFile file(db.filePath(QStringLiteral("alum")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(dosTable());
        }
        const auto byHours = [&db] {
            auto t = std::make_unique<Table>(db.name(), QStringLiteral("alum"));
            t->setIndexFieldNames(QStringLiteral("HORAS"));
            t->open();
            return t;
        };
        const auto names = [](Table &t) {
            QByteArrayList seen;
            for (t.first(); !t.eof(); t.next())
                seen << t.fieldByName("NOMBRE").asBytes().trimmed();
            return seen;
        };
        auto ordered = byHours();
        ASSERT_EQ(names(*ordered), (QByteArrayList{"Ana", "Eva", "Luis"}));
        Table writer(db.name(), QStringLiteral("alum"));
        writer.open();
        if (reader != Reader::OpenThroughout)
            ordered.reset();
        {
            WholeTableWrite write(db, QStringLiteral("alum"));
            // Ana 4 -> 20, Luis 12 -> 2, Eva 7 -> 7.
            const int hours[] = {20, 2, 7};
            int row = 0;
            for (writer.first(); !writer.eof(); writer.next()) {
                writer.edit();
                writer.fieldByName("HORAS").setInt(hours[row++]);
                writer.post();
                if (reader == Reader::AskedHalfWay && row == 1)
                    EXPECT_EQ(names(*byHours()), (QByteArrayList{"Eva", "Luis", "Ana"}));
            }
            if (ordered)
                EXPECT_EQ(names(*ordered), (QByteArrayList{"Luis", "Eva", "Ana"}));
            write.commit();
        }
        EXPECT_EQ(names(*byHours()), (QByteArrayList{"Luis", "Eva", "Ana"}));
    }
}

// Numbers put straight into a row leave the bytes that editing the row,
// setting the fields with setDouble and posting it leave, whatever the value
// and the kind of field; a value one way refuses the other refuses too.
TEST(WholeTableWriteNumbers, PutStraightIntoARowTheyLeaveWhatAPostLeaves)
{
    const QList<PlainField> fields = {{"NOMBRE", 'C', 6, 0}, {"N", 'N', 6, 0}, {"P", 'N', 7, 2}, {"F", 'F', 9, 3}};
    const QByteArray plain = writePlain(0x03, 0x03, fields, {" Ana        1   1.50    0.250", " Eva        2   2.00    1.000"});
    struct Caso
    {
        const char *campo;
        double valor;
    };
    const Caso casos[] = {{"N", 7},      {"N", 0},       {"N", -0.0},   {"N", -12},     {"N", 999999},
                          {"N", 2.5},    {"N", 1e6},     {"P", 3.125},  {"P", -0.005},  {"P", 1234.5},
                          {"P", 1e4},    {"F", 1.0 / 3}, {"F", -2e-4},  {"F", 99999.9}, {"NOMBRE", 4}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(std::string(caso.campo) + " " + std::to_string(caso.valor));
        PosteadaYPuesta carpetas(plain);
        const std::pair<int, double> fila[] = {{2, caso.valor}};
        const bool postRefused = !carpetas.postear({caso.campo}, fila);
        const bool putRefused = !carpetas.poner({caso.campo}, fila);
        if (std::string_view(caso.campo) == "NOMBRE") {
            EXPECT_TRUE(putRefused) << "a text field took a number";
        } else {
            EXPECT_EQ(putRefused, postRefused);
        }
        if (!putRefused && !postRefused) {
            EXPECT_EQ(PosteadaYPuesta::bytesOf(carpetas.put), PosteadaYPuesta::bytesOf(carpetas.posted));
        }
    }
}

// Several fields of several rows at once, of other widths and in any order:
// each row gets its own values in every field, as posting each row leaves
// it; a value that does not fit in the last row leaves every row as it was.
TEST(WholeTableWriteNumbers, SeveralFieldsOfSeveralRowsLeaveWhatPostsLeave)
{
    const QList<PlainField> fields = {{"NOMBRE", 'C', 6, 0}, {"N", 'N', 6, 0}, {"P", 'N', 7, 2}, {"F", 'F', 9, 3}};
    const QByteArray plain = writePlain(0x03, 0x03, fields,
                                        {" Ana        1   1.50    0.250", " Eva        2   2.00    1.000",
                                         " Luis       3   3.00    2.000"});
    for (const double ultimo : {-4.5, 1e9}) {
        SCOPED_TRACE(ultimo);
        PosteadaYPuesta carpetas(plain);
        const std::pair<int, double> filas[] = {{3, 12}, {1, 0.125}, {2, ultimo}};
        const bool postRefused = !carpetas.postear({"F", "N", "P"}, filas);
        const bool putRefused = !carpetas.poner({"F", "N", "P"}, filas);
        EXPECT_EQ(putRefused, ultimo > 1e6);
        EXPECT_EQ(postRefused, putRefused);
        EXPECT_EQ(PosteadaYPuesta::bytesOf(carpetas.put),
                  putRefused ? plain : PosteadaYPuesta::bytesOf(carpetas.posted));
    }
}

// An order on the field numbered follows the new numbers.
TEST(WholeTableWriteNumbers, AnOrderOnTheFieldFollowsTheNewNumbers)
{
    QTemporaryDir dir;
    Database db(QStringLiteral("Numeros"), dir.path());
    {
        QFile file(db.filePath(QStringLiteral("alum")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dosTable());
    }
    Table ordered(db.name(), QStringLiteral("alum"));
    ordered.setIndexFieldNames(QStringLiteral("HORAS"));
    ordered.open();
    {
        WholeTableWrite write(db, QStringLiteral("alum"));
        const int horas[] = {ordered.fieldByName("HORAS").index()};
        // Ana 4 -> 20, Luis 12 -> 2, Eva 7 stays.
        const std::pair<int, double> filas[] = {{1, 20}, {2, 2}, {3, 7}};
        write.setNumbers(horas, filas);
        write.commit();
    }
    QByteArrayList seen;
    for (ordered.first(); !ordered.eof(); ordered.next())
        seen << ordered.fieldByName("NOMBRE").asBytes().trimmed();
    EXPECT_EQ(seen, (QByteArrayList{"Luis", "Eva", "Ana"}));
}

// A table written whole and let go by every table object shows, when opened
// again, whatever the disk holds by then, however it came there.
TEST(WholeTableWriteReopened, ShowsWhatTheDiskHoldsByThen)
{
    using Cambio = std::function<void(Database &, const QString &)>;
    // The file with each row's number put in its place.
    const auto conNumeros = [](const QString &path, std::initializer_list<int> numeros) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        const PlainTable plain = readPlain(bytes);
        int row = 0;
        for (const int n : numeros)
            bytes.replace(plain.headerLength + row++ * plain.recordLength + 1, 6, QByteArray::number(n).rightJustified(6));
        return bytes;
    };
    const auto escribir = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    const struct
    {
        const char *caso;
        Cambio cambio;
        QList<int> filas;
        QStringList indices;
    } casos[] = {
        {"untouched", [](Database &, const QString &) {}, {1, 2, 3}, {"ASIG"}},
        {"one byte rewritten in place",
         [](Database &, const QString &path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             const PlainTable plain = readPlain(file.readAll());
             ASSERT_TRUE(file.seek(plain.headerLength + 2 * plain.recordLength + 6));
             ASSERT_EQ(file.write("4", 1), 1);
         },
         {1, 2, 4}, {"ASIG"}},
        {"replaced through a rename by a file of the same size",
         [&](Database &, const QString &path) {
             escribir(path + QStringLiteral(".new"), conNumeros(path, {1, 2, 5}));
             ASSERT_EQ(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                                QFile::encodeName(path).constData()),
                       0);
         },
         {1, 2, 5}, {"ASIG"}},
        {"removed, and another of the same size put there",
         [&](Database &, const QString &path) {
             const QByteArray otra = conNumeros(path, {7, 8, 9});
             ASSERT_TRUE(QFile::remove(path));
             escribir(path, otra);
         },
         {7, 8, 9}, {"ASIG"}},
        {"made again by the layer",
         [](Database &db, const QString &) {
             db.createTable(QStringLiteral("sesion"), {{FieldDef::numeric("ASIG", 6)}, {{"ASIG", "ASIG"}}});
         },
         {}, {"ASIG"}},
        {"a row appended by a table",
         [](Database &db, const QString &) {
             Table t(db.name(), QStringLiteral("sesion"));
             t.open();
             t.append();
             t.fieldByName("ASIG").setInt(6);
             t.post();
         },
         {1, 2, 3, 6}, {"ASIG"}},
        {"emptied through the database",
         [](Database &db, const QString &) { db.emptyTable(QStringLiteral("sesion")); }, {}, {"ASIG"}},
        {"its list of tags written anew",
         [&](Database &, const QString &path) { escribir(indexCatalogPath(path), "OTRA=ASIG\n"); }, {1, 2, 3},
         {"OTRA"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QTemporaryDir dir;
        Database db(QStringLiteral("Reabierta"), dir.path());
        db.createTable(QStringLiteral("sesion"), {{FieldDef::numeric("ASIG", 6)}, {{"ASIG", "ASIG"}}});
        const QString path = db.filePath(QStringLiteral("sesion"));
        {
            Table t(db.name(), QStringLiteral("sesion"));
            t.open();
            WholeTableWrite write(db, QStringLiteral("sesion"));
            for (const int n : {1, 2, 3}) {
                t.append();
                t.fieldByName("ASIG").setInt(n);
                t.post();
            }
            write.commit();
        }
        // Stamps of a coarse clock tell a change apart only a tick later.
        QThread::msleep(5);
        c.cambio(db, path);
        Table again(db.name(), QStringLiteral("sesion"));
        again.open();
        QList<int> filas;
        for (again.first(); !again.eof(); again.next())
            filas.append(again.fieldByName("ASIG").asInt());
        EXPECT_EQ(filas, c.filas);
        EXPECT_EQ(again.indexNames(), c.indices);
    }
}
