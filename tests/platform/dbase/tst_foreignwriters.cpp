// Tables written by other xBase software, read through the layer and held
// against an independent reader; tables the layer writes, read back by that
// reader. Both sides are Debian's python3-dbf (writer) and python3-dbfread
// (reader), run by the system interpreter, where Debian installs them.
#include "DbaseTestSupport.h"

#include "platform/dbase/DbError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace dbase;

namespace {

// Runs a helper program and gives its standard output parsed as JSON.
QJsonObject jsonOf(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(process.readAllStandardOutput(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return json.object();
}

bool sameValue(const QJsonValue &ours, const QJsonValue &theirs)
{
    if (ours.isDouble() && theirs.isDouble())
        return ours.toDouble() == theirs.toDouble();
    return ours == theirs;
}

void expectSameRows(const QJsonArray &ours, const QJsonArray &theirs)
{
    ASSERT_EQ(ours.size(), theirs.size());
    for (qsizetype row = 0; row < ours.size(); ++row) {
        const QJsonObject a = ours[row].toObject(), b = theirs[row].toObject();
        EXPECT_EQ(a.keys(), b.keys()) << "row " << row;
        for (const QString &field : a.keys())
            EXPECT_TRUE(sameValue(a[field], b[field]))
                << "row " << row << ", field " << field.toStdString() << ": ours "
                << QJsonDocument(QJsonArray{a[field]}).toJson(QJsonDocument::Compact).toStdString() << ", theirs "
                << QJsonDocument(QJsonArray{b[field]}).toJson(QJsonDocument::Compact).toStdString();
    }
}

} // namespace

class ForeignTables : public DbaseTest
{
protected:
    // Has python3-dbf write one of its sample tables (see dbf_write.py).
    void writeWithPythonDbf(const char *kind, const QString &file)
    {
        QProcess process;
        process.start(QStringLiteral(SYSTEM_PYTHON),
                      {QStringLiteral(DBASE_TEST_SCRIPTS "/dbf_write.py"), QString::fromLatin1(kind), dir.filePath(file)});
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }

    QJsonObject readByDbfread(const QString &file, const char *encoding) const
    {
        return jsonOf(QStringLiteral(SYSTEM_PYTHON), {QStringLiteral(DBASE_TEST_SCRIPTS "/dbfread_dump.py"),
                                                     dir.filePath(file), QString::fromLatin1(encoding)});
    }

    QJsonObject readByLayer(const QString &file) const
    {
        return jsonOf(QStringLiteral(DBASE_DUMP), {dir.filePath(file)});
    }
};

// Every field and row as the layer reads it equals the independent reader's
// reading in the table's code page: the layer's deleted rows against the
// reader's deleted ones, the rest against its records.
TEST_F(ForeignTables, ReadAlikeWithAnIndependentReader)
{
    const auto memoBlock = [](const QByteArray &text) {
        // dBase IV: a block header (FF FF 08 00, then the length with the
        // header's 8 bytes), the text, and the 0x1F marks it leaves after it.
        QByteArray block("\xFF\xFF\x08\x00", 4);
        for (int i = 0; i < 4; ++i)
            block += char((text.size() + 8) >> (8 * i));
        return (block + text + "\x1F\x1F").leftJustified(512, '\0');
    };
    const struct
    {
        const char *name;
        const char *pythonDbf;  // sample of dbf_write.py, or null: written here byte by byte
        const char *encoding;
        std::uint8_t version, languageDriver;
        QList<PlainField> fields;
        QList<QByteArray> records;
        QByteArray memo;
    } fixtures[] = {
        {"dbase3", "dbase3", "cp1252", 0, 0, {}, {}, {}},
        {"dbase3memo", "dbase3-memo", "cp1252", 0, 0, {}, {}, {}},
        {"dos437", "dbase3-cp437", "cp437", 0, 0, {}, {}, {}},
        {"clipper", "clipper-cp850", "cp850", 0, 0, {}, {}, {}},
        {"dbase4memo", nullptr, "cp1252", 0x8B, 0x57,
         {{"N", 'N', 4, 0}, {"NOTA", 'M', 10, 0}},
         {" " "   1" "         1", " " "   2" "          ", "*" "   3" "         2"},
         QByteArray("\x03\0\0\0", 4).leftJustified(20, '\0') + QByteArray("\0\x02", 2).leftJustified(492, '\0') +
             memoBlock("Tutor de 1\xBA" "A\r\nsin fin") + memoBlock("borrada")},
        {"nulpadded", nullptr, "cp1252", 0x03, 0x00,
         {{"N", 'N', 6, 0}, {"V", 'N', 16, 3}},
         {" " + QByteArray("1\0\0\0\0\0", 6) + QByteArray("72527513755.000\0", 16),
          " " + QByteArray(6, '\0') + QByteArray(16, '\0'),
          " " + QByteArray("\0\0  12", 6) + QByteArray("           0.5\0\0", 16)},
         {}},
        // An explicit plus sign; a decimal comma in a number without a point.
        {"signsandcommas", nullptr, "cp1252", 0x03, 0x57,
         {{"V", 'N', 8, 2}},
         {" " "   +2.50", " " "    1,50", " " "   -1,5 ", " " "        "},
         {}},
        {"geodata", nullptr, "cp1252", 0x03, 0x57,
         {{"AREA", 'N', 24, 15}, {"POB", 'N', 32, 3}, {"NOMBRE", 'C', 10, 0}},
         {" " "   -0.123456789012345678" "                 72527513755.000" "Ja\xE9n      ",
          " " "  123456789.000000000000" "        12345678901234567890.123" "          ",
          " " "                        " "                           1.500" "C\xE1" "diz     "},
         {}},
    };
    for (const auto &f : fixtures) {
        SCOPED_TRACE(f.name);
        const QString file = QString::fromLatin1(f.name) + QStringLiteral(".dbf");
        if (f.pythonDbf) {
            writeWithPythonDbf(f.pythonDbf, file);
        } else {
            writeFile(file, writePlain(f.version, f.languageDriver, f.fields, f.records));
            if (!f.memo.isEmpty())
                writeFile(QString::fromLatin1(f.name) + QStringLiteral(".dbt"), f.memo);
        }
        const QJsonObject ours = readByLayer(file);
        const QJsonObject theirs = readByDbfread(file, f.encoding);
        ASSERT_FALSE(ours.isEmpty());
        ASSERT_FALSE(theirs.isEmpty());
        EXPECT_EQ(ours["fields"], theirs["fields"]);
        QJsonArray kept, deleted;
        for (const QJsonValue &row : ours["rows"].toArray())
            (row["deleted"].toBool() ? deleted : kept).append(row["values"]);
        expectSameRows(kept, theirs["records"].toArray());
        expectSameRows(deleted, theirs["deleted"].toArray());
    }
}

// A Clipper table in DOS code page 850: its names read in cp1252 here, and
// what the layer writes into it reads in cp850 elsewhere; what cp850 lacks
// is stored as '?'.
TEST_F(ForeignTables, DosTextsWrittenByTheLayerReadInTheirPageElsewhere)
{
    writeWithPythonDbf("clipper-cp850", QStringLiteral("clipper.dbf"));
    {
        Table table(QStringLiteral("Escuela"), QStringLiteral("clipper"));
        table.open();
        EXPECT_EQ(table.fieldByName("NOMBRE").asBytes(), "\xC1lvaro N\xFA\xF1" "ez");
        addRows(table, "NOMBRE,NOTA",
                {{"\xC1lvaro N\xFA\xF1" "ez", "\xC1lvaro N\xFA\xF1" "ez"}, {"\x8C" "uvre \x80" "5", "\x80 \xD1"}});
    }
    EXPECT_EQ(std::uint8_t(fileBytes(QStringLiteral("clipper.dbf"))[29]), 0x02);
    const QJsonArray rows = readByDbfread(QStringLiteral("clipper.dbf"), "cp850")["records"].toArray();
    ASSERT_EQ(rows.size(), 4);
    const struct
    {
        int row;
        const char16_t *nombre, *nota;
    } expected[] = {
        {0, u"\u00C1lvaro N\u00FA\u00F1ez", u"\u00D1and\u00FA en 2\u00BA B"},
        {2, u"\u00C1lvaro N\u00FA\u00F1ez", u"\u00C1lvaro N\u00FA\u00F1ez"},
        {3, u"?uvre ?5", u"? \u00D1"},
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.row);
        EXPECT_EQ(rows[e.row]["NOMBRE"].toString(), QString::fromUtf16(e.nombre));
        EXPECT_EQ(rows[e.row]["NOTA"].toString(), QString::fromUtf16(e.nota));
    }
}

// Numbers wider than 20 as geodata writers make them: what the layer writes
// reads the same here and elsewhere, rounded to the field's decimals and to
// a double's precision.
TEST_F(ForeignTables, WideNumbersWrittenByTheLayerReadAlikeElsewhere)
{
    create(QStringLiteral("geo"), {FieldDef::numeric("AREA", 24, 15), FieldDef::numeric("POB", 32, 3)});
    const struct
    {
        double area, pob;
        double areaRead, pobRead;
    } values[] = {
        {-123.456789012345, 72527513755.0, -123.456789012345, 72527513755.0},
        {0.000000000000001, 12345678901234567890.123, 0.000000000000001, 12345678901234567890.0},
        {1.0 / 3, 1234.5678, 0.333333333333333, 1234.568},
        {12345678.123456789012345, 1e27, 12345678.123456789012345, 1e27},
    };
    {
        Table table(QStringLiteral("Escuela"), QStringLiteral("geo"));
        table.open();
        for (const auto &v : values) {
            table.append();
            table.fieldByName("AREA").setDouble(v.area);
            table.fieldByName("POB").setDouble(v.pob);
            table.post();
        }
    }
    const QJsonArray theirs = readByDbfread(QStringLiteral("geo.dbf"), "cp1252")["records"].toArray();
    ASSERT_EQ(theirs.size(), qsizetype(std::size(values)));
    Table table(QStringLiteral("Escuela"), QStringLiteral("geo"));
    table.open();
    for (const auto &v : values) {
        SCOPED_TRACE(table.recNo());
        const QJsonValue row = theirs[table.recNo() - 1];
        EXPECT_EQ(row["AREA"].toDouble(), v.areaRead);
        EXPECT_EQ(row["POB"].toDouble(), v.pobRead);
        EXPECT_EQ(table.fieldByName("AREA").asDouble(), v.areaRead);
        EXPECT_EQ(table.fieldByName("POB").asDouble(), v.pobRead);
        table.next();
    }
}
