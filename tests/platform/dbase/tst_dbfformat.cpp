// The files must be real dBase III tables: they are read back here by the
// plain reader of DbaseTestSupport.h.
#include "DbaseTestSupport.h"

#include "support/FileSizeLimit.h"
#include "support/UsuarioCorriente.h"

#include "platform/dbase/DbError.h"
#include "platform/dbase/FieldCodec.h"
#include "platform/dbase/RowView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include <unistd.h>

using namespace dbase;

// Stores one full row and one row with just N set, then reads the file with a reader that shares
// nothing with the layer's write path, so a mistake made alike in writing and reading would still
// show.
TEST_F(DbaseTest, WrittenTableReadsAsDbaseIII)
{
    create(QStringLiteral("grup"),
           {FieldDef::numeric("N", 6), FieldDef::text("ABREV", 10), FieldDef::numeric("POND", 6, 2),
            FieldDef::logical("MARCA"), FieldDef::date("ALTA")});
    Table table(QStringLiteral("Escuela"), QStringLiteral("grup"));
    table.open();
    table.append();
    table.fieldByName("N").setInt(7);
    // The literal is split after \xAA because E is a hexadecimal digit and would otherwise be
    // taken into the escape.
    table.fieldByName("ABREV").setBytes("1\xAA" "ESO-\xD1");
    table.fieldByName("POND").setDouble(1.5);
    table.fieldByName("MARCA").setBool(true);
    table.fieldByName("ALTA").setDate(QDate(2024, 9, 2));
    table.post();
    table.append();
    table.fieldByName("N").setInt(8);
    table.post();
    // Acts on the current row, which after the post is the one holding 8. The row stays in the
    // file with an asterisk as its flag byte, so the header still counts two.
    table.remove();

    const PlainTable t = readPlain(fileBytes(QStringLiteral("grup.dbf")));
    EXPECT_EQ(t.version, 0x03);
    EXPECT_EQ(t.count, 2);
    // 32 bytes of fixed header, 32 for each of the five descriptors and the end mark make 193.
    EXPECT_EQ(t.headerLength, 32 + 5 * 32 + 1);
    // The leading 1 is the deletion flag that precedes the fields in every record; with the widths
    // 6, 10, 6, 1 and 8 the record takes 32 bytes.
    EXPECT_EQ(t.recordLength, 1 + 6 + 10 + 6 + 1 + 8);
    ASSERT_EQ(t.fields.size(), 5);
    EXPECT_EQ(t.fields[1].name, "ABREV");
    EXPECT_EQ(t.fields[1].type, 'C');
    EXPECT_EQ(t.fields[2].type, 'N');
    EXPECT_EQ(t.fields[2].decimals, 2);
    EXPECT_EQ(t.fields[3].type, 'L');
    EXPECT_EQ(t.fields[4].type, 'D');
    // Numbers stand at the right of their field and text at the left, both filled with blanks; 1.5
    // in a field of width 6 with 2 decimals becomes two blanks and 1.50.
    EXPECT_EQ(t.records[0], QByteArray(" " "     7" "1\xAA" "ESO-\xD1   " "  1.50" "T" "20240902"));
    EXPECT_EQ(t.records[1].left(7), QByteArray("*     8"));
    EXPECT_TRUE(t.endMark);
}

// The record holds just a block number for each memo; the text lives in the .dbt in blocks of 512
// bytes, of which block 0 is the header. The version byte changes from 0x03 to 0x83 to announce
// that second file.
TEST_F(DbaseTest, MemoTextGoesToDbtBlocks)
{
    create(QStringLiteral("horarioasig"), {FieldDef::numeric("N", 4), FieldDef::memo("DIA1")});
    Table table(QStringLiteral("Escuela"), QStringLiteral("horarioasig"));
    table.open();
    // 605 bytes do not fit one block, so this memo takes blocks 2 and 3. The line break inside it
    // shows that such bytes do not end a memo.
    const QByteArray longText = QByteArray(600, 'x') + "\r\nfin";
    for (const QByteArray &text : {QByteArray("Garc\xED" "a (1A-B12)\r\n"), longText}) {
        table.append();
        table.fieldByName("DIA1").setBytes(text);
        table.post();
    }

    const QByteArray dbf = fileBytes(QStringLiteral("horarioasig.dbf"));
    const QByteArray dbt = fileBytes(QStringLiteral("horarioasig.dbt"));
    const PlainTable t = readPlain(dbf);
    EXPECT_EQ(t.version, 0x83);
    EXPECT_EQ(t.fields[1].type, 'M');
    // The pointer is a ten-character number after the flag byte and the four digits of N, hence
    // offset 5.
    const int first = t.records[0].mid(5, 10).trimmed().toInt();
    const int second = t.records[1].mid(5, 10).trimmed().toInt();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(le32(dbt, 0), 4); // next free block: 1 + 1 + 2
    // A dBase III memo carries no length: its text runs from the start of its block, here byte
    // 512, up to the first 0x1A.
    EXPECT_EQ(dbt.mid(512, dbt.indexOf('\x1A', 512) - 512), "Garc\xED" "a (1A-B12)\r\n");

    // A second table object reads the memo while the first is still open, so the text has to come
    // from the files and not from what the writer keeps.
    Table again(QStringLiteral("Escuela"), QStringLiteral("horarioasig"));
    again.open();
    again.last();
    EXPECT_EQ(again.fieldByName("DIA1").asBytes(), longText);
}

TEST_F(DbaseTest, WideTableOf143FieldsIsAccepted)
{
    // Three fields plus 7 days of 20 hours give 143. The header then takes 4609 bytes, 0x1201, so
    // both bytes of its length matter.
    QList<FieldDef> fields{FieldDef::numeric("NUM", 6), FieldDef::text("PROF", 10), FieldDef::text("NOMPROF", 40)};
    for (char day : QByteArray("LMXJVSD"))
        for (int hour = 1; hour <= 20; ++hour)
            fields.append(FieldDef::text(day + QByteArray::number(hour), 1));
    create(QStringLiteral("profdisp"), fields, {{"NUM", "NUM"}});
    Table table(QStringLiteral("Escuela"), QStringLiteral("profdisp"));
    table.open();
    table.append();
    // D20 is the last field appended, so its single byte is the last of the record. An offset
    // wrong anywhere among the 142 fields before it would move the x.
    table.fieldByName("D20").setBytes("x");
    table.post();

    const PlainTable t = readPlain(fileBytes(QStringLiteral("profdisp.dbf")));
    ASSERT_EQ(t.fields.size(), 143);
    EXPECT_EQ(t.headerLength, 32 + 143 * 32 + 1);
    EXPECT_EQ(t.fields.last().name, "D20");
    EXPECT_EQ(t.records[0].right(1), "x");
    EXPECT_EQ(table.fieldCount(), 143);
}

// A file as another program writes it: header padded beyond the descriptors,
// upper-case extension, a deleted row, no end-of-file mark.
TEST_F(DbaseTest, ReadsForeignFile)
{
    // The header is put together by hand, so nothing of the layer's own writer takes part. Bytes
    // left at zero here are ones the reader must cope with as they are.
    QByteArray bytes(32, '\0');
    bytes[0] = 0x03;
    bytes[4] = 3;
    // The sum is 360, or 0x168: byte 8 gets 0x68 and byte 9 gets 0x01. The reader has to find the
    // rows by this length, because counting from the descriptors would land in the padding at byte
    // 97.
    const int headerLength = 32 + 2 * 32 + 1 + 263;
    bytes[8] = char(headerLength & 0xFF);
    bytes[9] = char(headerLength >> 8);
    // One flag byte plus the widths 4 and 3. The high byte of the record length, at 11, stays
    // zero.
    bytes[10] = 1 + 4 + 3;
    // Within a descriptor the name starts at byte 0 and is filled with NULs, the type letter is at
    // 11 and the width at 16.
    for (const auto &[name, type, length] : {std::tuple{"ABREV", 'C', 4}, std::tuple{"N", 'N', 3}}) {
        QByteArray d(32, '\0');
        d.replace(0, int(qstrlen(name)), name);
        d[11] = type;
        d[16] = char(length);
        bytes += d;
    }
    bytes += '\x0D';
    bytes += QByteArray(263, '\0');
    // Three records of 8 bytes run together. The asterisk before LEN marks the second as deleted,
    // and the data ends right after the last digit.
    bytes += " MAT   1*LEN   2 \xC1" "RB   3";
    QFile file(dir.filePath(QStringLiteral("NOMASG.DBF")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    // Both names are given in lower case although the file on disk is NOMASG.DBF, so opening must
    // find the file whatever the case of its name.
    Table table(QStringLiteral("escuela"), QStringLiteral("nomasg"));
    table.open();
    // The header says 3; the deleted row is left out of this count and of the walk through the
    // column.
    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_EQ(column(table, "ABREV"), (QList<QByteArray>{"MAT", "\xC1RB"}));
    table.last();
    EXPECT_EQ(table.fieldByName("N").asInt(), 3);
    // The record number counts places in the file, deleted rows included, so the second visible
    // row is number 3.
    EXPECT_EQ(table.recNo(), 3);
}

// Each case spoils one thing in a good file, and opening must fail with a message that names that
// very thing. A refusal for another reason does not pass.
TEST_F(DbaseTest, DamagedFilesAreRefusedWithAReason)
{
    create(QStringLiteral("prof"), {FieldDef::text("ABREV", 10), FieldDef::numeric("N", 4)});
    {
        Table table(QStringLiteral("Escuela"), QStringLiteral("prof"));
        table.open();
        addRows(table, "ABREV,N", {{"A", "1"}, {"B", "2"}});
    }
    // The sound file has 97 bytes of header, two records of 15 bytes and the end mark: 128 bytes.
    // The numbers in the cases below follow from this.
    const QByteArray good = fileBytes(QStringLiteral("prof.dbf"));
    // Works on a copy, so every case starts from the sound file and differs from it in one byte.
    auto patched = [&](int at, char value) {
        QByteArray b = good;
        b[at] = value;
        return b;
    };
    const struct
    {
        const char *what;
        QByteArray bytes;
        // A piece of the message, not the whole. With two fields the list's end mark belongs at
        // byte 32 + 2 * 32 = 96, and one field alone already needs 65 bytes of header.
        const char *reason;
    } cases[] = {
        {"empty file", QByteArray(), "too short"},
        {"header only half", good.left(20), "too short"},
        {"records cut off", good.left(good.size() - 10), "truncated"},
        {"count too large", patched(4, 50), "truncated"},
        {"not a table", patched(0, 0x30), "version"},
        {"field list cut", good.left(50), "header's length 97 is larger than the file's 50 bytes"},
        {"header length below one field", patched(8, 64), "header's length 64 is shorter than the 65 bytes"},
        {"field list without its end mark", patched(32 + 2 * 32, 'X'), "not ended by 0x0D within the header's length 97: byte 96 holds 0x58"},
        {"field list running to the file's end", good.left(32 + 2 * 32) + 'X', "header's length 97: byte 96 holds 0x58"},
        {"record length wrong", patched(10, 3), "record length"},
        {"unknown field type", patched(32 + 11, 'Q'), "unsupported type"},
        {"field without name", patched(32, '\0'), "damaged"},
        {"header length a byte short", patched(8, char(32 + 2 * 32)), "shorter than the 97 bytes"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(dir.filePath(QStringLiteral("broken.dbf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        // Closing flushes what QFile still buffers; the table opens the file through its own
        // handle and must see the complete bytes.
        file.close();
        Table table(QStringLiteral("Escuela"), QStringLiteral("broken"));
        try {
            table.open();
            // Reached if open returned without throwing. Without this line a damaged file that
            // opens would pass the case unnoticed.
            ADD_FAILURE() << "opened";
        } catch (const DatabaseError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.reason))) << e.what();
        }
        // A failed open must leave the object closed, not half open with a layout taken from the
        // damaged header.
        EXPECT_FALSE(table.isActive());
    }
}

// Rows 1 and 2 point at memo blocks 1 and 2 of a three-block .dbt whose
// header says block 3 is free next.
class DamagedMemo : public DbaseTest
{
protected:
    // The table object ends with this function, so the tests can rewrite both files without an
    // open handle on them. Each text is shorter than a block and so takes just one.
    void SetUp() override
    {
        create(QStringLiteral("notas"), {FieldDef::numeric("N", 4), FieldDef::memo("NOTA")});
        Table table(QStringLiteral("Escuela"), QStringLiteral("notas"));
        table.open();
        addRows(table, "N,NOTA", {{"1", "lunes"}, {"2", "martes"}});
    }

    // Replaces the whole file. The failed ASSERT leaves this helper but not the test that called
    // it; the file is flushed and closed when the local QFile goes out of scope.
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
};

// The number at the start of the .dbt says where the next memo goes. Too low, and a new memo would
// overwrite one in use; far too high, and the file would grow by a huge gap. So it is checked on
// opening, before anything is written.
TEST_F(DamagedMemo, ANextFreeBlockThatDisagreesIsRefused)
{
    const QByteArray dbf = fileBytes(QStringLiteral("notas.dbf"));
    const QByteArray dbt = fileBytes(QStringLiteral("notas.dbt"));
    // Block 0 is the header and blocks 1 and 2 hold the two memos, which makes 3 the right number
    // for this file.
    ASSERT_EQ(le32(dbt, 0), 3);
    const struct
    {
        std::uint32_t next;
        bool opens;
    } cases[] = {
        {0, false},          {1, false},         {2, false}, // over the rows' own memos
        {3, true},           {4, true},          // one past the file's end may be free
        {5, false},          {5000000, false},   {0x7FFFFFFF, false}, {0xFFFFFFFF, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.next);
        QByteArray damaged = dbt;
        // The number is stored low byte first: 5000000, which is 0x4C4B40, goes out as 40 4B 4C
        // 00.
        for (int i = 0; i < 4; ++i)
            damaged[i] = char(c.next >> (8 * i));
        // Both files are put back each round, because a round that opens the table also appends a
        // row and a memo to them.
        write(QStringLiteral("notas.dbf"), dbf);
        write(QStringLiteral("notas.dbt"), damaged);
        Table table(QStringLiteral("Escuela"), QStringLiteral("notas"));
        if (!c.opens) {
            try {
                table.open();
                ADD_FAILURE() << "opened";
            } catch (const DatabaseError &e) {
                EXPECT_TRUE(e.message().contains(QLatin1String("next free block"))) << e.what();
            }
            EXPECT_FALSE(table.isActive());
            // A refusal changes nothing: the layer must not mend the number in the file on its
            // own.
            EXPECT_EQ(fileBytes(QStringLiteral("notas.dbt")), damaged);
            continue;
        }
        table.open();
        table.append();
        table.fieldByName("N").setInt(3);
        table.fieldByName("NOTA").setBytes("miercoles");
        table.post();
        // The new memo has to be readable and the two older ones intact, whether it was put in
        // block 3 or in block 4.
        EXPECT_EQ(column(table, "NOTA"), (QList<QByteArray>{"lunes", "martes", "miercoles"}));
        // With 4 as the next free block the new memo ends within the fifth block. The limit of six
        // blocks catches a file stretched by a wrong block number.
        EXPECT_LE(fileBytes(QStringLiteral("notas.dbt")).size(), 6 * 512);
    }
}

// A memo pointer out of the range of block numbers reads as no memo; the
// other rows keep theirs.
TEST_F(DamagedMemo, APointerThatNamesNoBlockReadsAsNoMemo)
{
    const QByteArray dbf = fileBytes(QStringLiteral("notas.dbf"));
    // The offsets come from the header itself: length at byte 8, record length at byte 10. For
    // this table they are 97 and 15.
    const int headerLength = le16(dbf, 8);
    const int recordLength = le16(dbf, 10);
    // The pointers are all ten characters wide, as the field is. 1e300 and nan do parse as numbers
    // elsewhere in the layer, so a successful parse does not make a block number: the value must
    // also be whole and in range.
    for (const QByteArray &pointer : {QByteArray("9999999999"), QByteArray("     1e300"), QByteArray("        -1"),
                                      QByteArray("       1.5"), QByteArray("       nan")}) {
        SCOPED_TRACE(pointer.toStdString());
        QByteArray damaged = dbf;
        // Skips the header, the first record, the flag byte and the four digits of N: 97 + 15 + 5
        // = byte 117, where the second row's pointer begins.
        damaged.replace(headerLength + recordLength + 1 + 4, 10, pointer);
        write(QStringLiteral("notas.dbf"), damaged);
        Table table(QStringLiteral("Escuela"), QStringLiteral("notas"));
        table.open();
        EXPECT_EQ(column(table, "NOTA"), (QList<QByteArray>{"lunes", ""}));
    }
}

// A memo file that may only be read: the table opens and reads, every write
// is refused, and neither file changes.
TEST_F(DamagedMemo, AReadOnlyMemoFileIsReadAndNeverWritten)
{
    using P = QFileDevice::Permission;
    // Group and others may list and enter the folder but not write in it, so a user other than the
    // owner can reach the two files.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadOther
                                                      | P::ExeOther | P::ReadGroup | P::ExeGroup));
    const QString dbf = dir.filePath(QStringLiteral("notas.dbf"));
    const QString dbt = dir.filePath(QStringLiteral("notas.dbt"));
    // The .dbf stays writable for everybody. The refusals below therefore come from the memo file
    // alone.
    ASSERT_TRUE(QFile::setPermissions(dbf, P::ReadOwner | P::WriteOwner | P::ReadOther | P::WriteOther
                                               | P::ReadGroup | P::WriteGroup));
    ASSERT_TRUE(QFile::setPermissions(dbt, P::ReadOwner | P::ReadOther | P::ReadGroup));
    const QByteArray antesDbf = fileBytes(QStringLiteral("notas.dbf"));
    const QByteArray antesDbt = fileBytes(QStringLiteral("notas.dbt"));
    {
        // Must exist before the table is opened, since the system checks permissions when a file
        // is opened. Locals are destroyed in reverse order, so the table closes before this object
        // ends.
        const ComoUsuarioCorriente usuario;
        Table table(QStringLiteral("Escuela"), QStringLiteral("notas"));
        table.open();
        EXPECT_EQ(column(table, "NOTA"), (QList<QByteArray>{"lunes", "martes"}));
        // A memo edited, a plain field edited, a row appended and a row removed. The second and
        // the last touch no memo text, yet are refused too: one file that cannot be written makes
        // the whole table read-only.
        const std::function<void()> cambios[] = {
            [&] {
                table.first();
                table.edit();
                table.fieldByName("NOTA").setBytes("jueves");
                table.post();
            },
            [&] {
                table.first();
                table.edit();
                table.fieldByName("N").setInt(9);
                table.post();
            },
            [&] {
                table.append();
                table.fieldByName("N").setInt(3);
                table.post();
            },
            [&] {
                table.first();
                table.remove();
            },
        };
        for (const auto &cambio : cambios) {
            // The test does not fix which call of a change refuses; edit, a setter, post or remove
            // may throw, provided the message is the expected one.
            try {
                cambio();
                ADD_FAILURE() << "written";
            } catch (const DatabaseError &e) {
                EXPECT_TRUE(e.message().contains(QLatin1String("for reading only"))) << e.what();
            }
            // Drops whatever the refused change left pending, so that the next one starts from an
            // ordinary row and not in the middle of an edit.
            table.cancel();
        }
        // The same object must still read the old texts after four refusals, with no trace of the
        // values that were typed.
        EXPECT_EQ(column(table, "NOTA"), (QList<QByteArray>{"lunes", "martes"}));
    }
    EXPECT_EQ(fileBytes(QStringLiteral("notas.dbf")), antesDbf);
    EXPECT_EQ(fileBytes(QStringLiteral("notas.dbt")), antesDbt);
    QFile::setPermissions(dbt, P::ReadOwner | P::WriteOwner);
}

// The checks are made when a table is created, so that no file is written which a reader would
// later have to refuse.
TEST_F(DbaseTest, FieldDefinitionsOutsideTheFormatAreRefused)
{
    // A table needs at least one field, a text can be at most 254 wide, and names that differ just
    // in case count as the same name.
    const QList<QList<FieldDef>> bad{
        {},
        // Names longer than 10 are kept as their first 10, so these two collide.
        {FieldDef::text("NOMBRELARGO", 10), FieldDef::text("nombrelarga", 10)},
        {FieldDef::text("A", 255)},
        {FieldDef::text("A", 1), FieldDef::text("a", 1)},
    };
    for (const auto &fields : bad)
        EXPECT_THROW(create(QStringLiteral("mal"), fields), DatabaseError);
    // A refused field is named with its kind, width and decimals.
    const struct
    {
        // Width and decimals are checked together: 8 decimals in a width of 8 leave no place for
        // the decimal point, let alone a digit before it.
        FieldDef field;
        const char *message;
    } shapes[] = {
        {FieldDef::numeric("N", 255), "field N (type 'N', width 255, 0 decimals): a number takes 1 to 254"},
        {FieldDef::numeric("N", 8, 8), "field N (type 'N', width 8, 8 decimals)"},
        {FieldDef::numeric("N", 0), "field N (type 'N', width 0, 0 decimals)"},
        {FieldDef{"F", FieldType::Float, 20, 20}, "field F (type 'F', width 20, 20 decimals)"},
        {FieldDef::text("T", 255), "field T (type 'C', width 255, 0 decimals): a text field takes 1 to 254"},
    };
    for (const auto &s : shapes) {
        SCOPED_TRACE(s.message);
        try {
            create(QStringLiteral("mal"), {s.field});
            ADD_FAILURE() << "created";
        } catch (const DatabaseError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(s.message))) << e.what();
        }
    }
    // The field list is a valid one here, so the refusal can only be due to the third argument.
    EXPECT_THROW(create(QStringLiteral("mal"), {FieldDef::text("A", 1)}, {{"X", "A+B"}}), DatabaseError);
}

// Geodata writers make numbers wider than 20; written, stored and read
// back as doubles.
TEST_F(DbaseTest, WideNumbersAreWrittenAndReadBack)
{
    // Both widths go past 20. The first column also needs 15 decimals, as many as the significant
    // digits of the value put in it.
    create(QStringLiteral("geo"), {FieldDef::numeric("AREA", 24, 15), FieldDef::numeric("POB", 32, 3)});
    {
        Table table(QStringLiteral("Escuela"), QStringLiteral("geo"));
        table.open();
        table.append();
        table.fieldByName("AREA").setDouble(-123.456789012345);
        table.fieldByName("POB").setDouble(72527513755.0);
        table.post();
    }
    const PlainTable t = readPlain(fileBytes(QStringLiteral("geo.dbf")));
    EXPECT_EQ(t.fields[0].length, 24);
    EXPECT_EQ(t.fields[0].decimals, 15);
    // The number takes 20 characters: sign, three digits, point and 15 decimals. Four blanks fill
    // the 24. The value has 12 decimals of its own and the last three must be zeros, not stray
    // digits of its binary form.
    EXPECT_EQ(t.records[0].mid(1, 24), QByteArray(4, ' ') + "-123.456789012345000");
    // The column starts at 25, after the flag byte and the 24 of AREA. The number takes 15
    // characters, which leaves 17 blanks of the 32.
    EXPECT_EQ(t.records[0].mid(25, 32), QByteArray(17, ' ') + "72527513755.000");
    Table table(QStringLiteral("Escuela"), QStringLiteral("geo"));
    table.open();
    EXPECT_DOUBLE_EQ(table.fieldByName("AREA").asDouble(), -123.456789012345);
    EXPECT_DOUBLE_EQ(table.fieldByName("POB").asDouble(), 72527513755.0);
}

// Numbers padded with NUL bytes instead of blanks read as the number; a
// field of NULs alone is empty.
// Numbers as other programs store them: padded with NUL bytes, with an
// explicit plus sign or a decimal comma. Text that is no number is refused,
// never read as 0.
TEST_F(DbaseTest, ForeignNumbersReadAsOtherReadersReadThem)
{
    // Values with embedded NULs are built with an explicit length, because a QByteArray made from
    // a plain literal stops at the first NUL.
    const struct
    {
        QByteArray stored; // the 6 bytes of N
        double valor;
        bool vacio;
        const char *error; // the text the layer refuses, or null
    } casos[] = {
        {QByteArray("1\0\0\0\0\0", 6), 1, false, nullptr},
        {QByteArray(6, '\0'), 0, true, nullptr},
        {QByteArray("\0\0  12", 6), 12, false, nullptr},
        {"  +2.5", 2.5, false, nullptr},
        {"  1,50", 1.5, false, nullptr},
        {" -1,5 ", -1.5, false, nullptr},
        {QByteArray("x\0\0\0\0\0", 6), 0, false, "x"},
        {"1.2,30", 0, false, "1.2,30"},
        {"1,2,30", 0, false, "1,2,30"},
        {"  +-2 ", 0, false, "+-2"},
        {"******", 0, false, "******"},
    };
    create(QStringLiteral("pob"), {FieldDef::numeric("N", 6), FieldDef::numeric("V", 16, 3)});
    {
        Table table(QStringLiteral("Escuela"), QStringLiteral("pob"));
        table.open();
        // The rows only reserve their place in the file. The layer would not write such bytes
        // itself, so the ones under test are laid over column N afterwards.
        for (std::size_t i = 0; i < std::size(casos); ++i)
            addRows(table, "N,V", {{"1", "1"}});
    }
    QByteArray dbf = fileBytes(QStringLiteral("pob.dbf"));
    const PlainTable plain = readPlain(dbf);
    // The added 1 steps over the flag byte. Each stored value is exactly 6 bytes, so the
    // replacement does not shift the records after it.
    for (qsizetype row = 0; row < std::ssize(casos); ++row)
        dbf.replace(plain.headerLength + row * plain.recordLength + 1, 6, casos[row].stored);
    // Column V of the first row, after the flag byte and the 6 bytes of N: fifteen characters of
    // number and a closing NUL fill its width of 16.
    dbf.replace(plain.headerLength + 1 + 6, 16, QByteArray("72527513755.000\0", 16));
    writeFile(QStringLiteral("pob.dbf"), dbf);

    Table table(QStringLiteral("Escuela"), QStringLiteral("pob"));
    table.open();
    EXPECT_DOUBLE_EQ(table.fieldByName("V").asDouble(), 72527513755.0);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.stored.toStdString());
        // Being null depends on the field being empty, not on its being readable: a field of
        // asterisks is not null, it is a field that cannot be read.
        EXPECT_EQ(table.fieldByName("N").isNull(), c.vacio);
        if (c.error) {
            try {
                table.fieldByName("N").asDouble();
                ADD_FAILURE() << "read as a number";
            } catch (const DatabaseError &e) {
                // The message quotes the text without its padding: the stored value with blanks
                // around +-2 is reported as +-2, and x followed by five NULs as x.
                EXPECT_EQ(e.message(), QStringLiteral("Field N of row %1 of table pob holds \"%2\", which is not a number.")
                                           .arg(table.recNo())
                                           .arg(QLatin1String(c.error)));
            }
        } else {
            EXPECT_EQ(table.fieldByName("N").asDouble(), c.valor);
        }
        // Keeps the current row in step with the case list; open leaves the table on the first
        // row, which holds the first case.
        table.next();
    }
}

// Every text a number can be read from, through the parse alone and through
// the number, float and text fields holding it: the number is the double
// nearest the text, from plain digits to exponents; a number field refuses
// text that is no number, a text field reads it as 0; blank is 0 for both.
TEST_F(DbaseTest, NumbersReadTheSameFromEveryKindOfField)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
    // Some rows sit on an edge: 9007199254740993 has no double of its own and reads as the one
    // ending in 2; 1e400 and 1e-400 lie outside the range of a double and are refused, not turned
    // into infinity or zero.
    const struct
    {
        QByteArray text;
        std::optional<double> number; // none: blank or no number
        bool blank;
        // Halves round away from zero: 1.5 gives 2, -2.5 gives -3 and .5 gives 1. For values an
        // int cannot hold there is no expectation.
        std::optional<int> whole; // asInt, where an int holds it
    } casos[] = {
        {"", std::nullopt, true, 0},
        {" \t ", std::nullopt, true, 0},
        {"0", 0.0, false, 0},
        {"-0", -0.0, false, 0},
        {"007", 7.0, false, 7},
        {"-17", -17.0, false, -17},
        {"+5", 5.0, false, 5},
        {"1.5", 1.5, false, 2},
        {"-2.5", -2.5, false, -3},
        {".5", 0.5, false, 1},
        {"5.", 5.0, false, 5},
        {"-.25", -0.25, false, 0},
        {"0.3", 0.3, false, 0},
        {"123.456", 123.456, false, 123},
        {"-0.000000000001", -1e-12, false, 0},
        {"999999999999999", 999999999999999.0, false, std::nullopt},
        {"12345678901.2345", 12345678901.2345, false, std::nullopt},
        {"9007199254740993", 9007199254740992.0, false, std::nullopt},
        {"99999999999999999999", 1e20, false, std::nullopt},
        {"0.1000000000000000055511151231257827", 0.1, false, 0},
        {"0000000000000000001.25", 1.25, false, 1},
        {"1e3", 1000.0, false, 1000},
        {"-2.5E-1", -0.25, false, 0},
        {"1,5", 1.5, false, 2},
        {"-0,75", -0.75, false, -1},
        {"inf", infinity, false, std::nullopt},
        {"nan", notANumber, false, std::nullopt},
        {"+", std::nullopt, false, std::nullopt},
        {"-", std::nullopt, false, std::nullopt},
        {".", std::nullopt, false, std::nullopt},
        {"+-5", std::nullopt, false, std::nullopt},
        {"--5", std::nullopt, false, std::nullopt},
        {"1.2.3", std::nullopt, false, std::nullopt},
        {"1,2,3", std::nullopt, false, std::nullopt},
        {"1.2,3", std::nullopt, false, std::nullopt},
        {"1e", std::nullopt, false, std::nullopt},
        {"e5", std::nullopt, false, std::nullopt},
        {"1e400", std::nullopt, false, std::nullopt},
        {"1e-400", std::nullopt, false, std::nullopt},
        {"12a", std::nullopt, false, std::nullopt},
        {"a12", std::nullopt, false, std::nullopt},
        {"1 2", std::nullopt, false, std::nullopt},
        {"0x10", std::nullopt, false, std::nullopt},
        {"\t12", 12.0, false, 12},
        {"-8\r", -8.0, false, -8},
        {QByteArray("\0" "3.5", 4), 3.5, false, 4},
        {QByteArray("42\0", 3), 42.0, false, 42},
        {QByteArray("\0\0", 2), std::nullopt, true, 0},
        {"- 5", std::nullopt, false, std::nullopt},
        {"5-", std::nullopt, false, std::nullopt},
        {"7 \x85", std::nullopt, false, std::nullopt},
        {"-.", std::nullopt, false, std::nullopt},
    };
    // Plain equality is not enough in two places: NaN differs from itself, and -0.0 equals 0.0, so
    // the sign bit is compared as well.
    const auto same = [](std::optional<double> read, std::optional<double> expected) {
        if (!read || !expected)
            return !read && !expected;
        if (std::isnan(*expected))
            return std::isnan(*read);
        return *read == *expected && std::signbit(*read) == std::signbit(*expected);
    };
    // Wider than the longest text in the list. The justify functions pad but do not cut, so a
    // longer text would push the following columns and rows out of place.
    constexpr int width = 40;
    create(QStringLiteral("cifras"), {FieldDef::numeric("N", width), FieldDef{"F", FieldType::Float, width, 0},
                                      FieldDef::text("C", width)});
    {
        Table table(QStringLiteral("Escuela"), QStringLiteral("cifras"));
        table.open();
        // One row for each case, with a throwaway value; the three columns are overwritten in the
        // file below.
        for (std::size_t i = 0; i < std::size(casos); ++i)
            addRows(table, "N", {{"1"}});
    }
    // Numbers right-aligned as they are stored, the text left-aligned.
    QByteArray dbf = fileBytes(QStringLiteral("cifras.dbf"));
    const PlainTable plain = readPlain(dbf);
    for (qsizetype row = 0; row < std::ssize(casos); ++row) {
        // Start of the row's first column, past the flag byte. The three columns are equally wide
        // and adjacent, so one replacement covers them all.
        const qsizetype at = plain.headerLength + row * plain.recordLength + 1;
        dbf.replace(at, 3 * width,
                    casos[row].text.rightJustified(width) + casos[row].text.rightJustified(width)
                        + casos[row].text.leftJustified(width));
    }
    writeFile(QStringLiteral("cifras.dbf"), dbf);

    Table table(QStringLiteral("Escuela"), QStringLiteral("cifras"));
    table.open();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.text.toStdString());
        // The parse gets the bare text, without the padding the fields add, so both ways of
        // reaching it are compared with the same expected number.
        EXPECT_TRUE(same(storedNumber(c.text), c.number));
        for (const char *name : {"N", "F", "C"}) {
            SCOPED_TRACE(name);
            const Field &field = table.fieldByName(name);
            // Blank is let through here because a number field reads it as 0. What is left is text
            // that is no number, which must throw from both getters.
            if (!c.number && !c.blank && field.type() != FieldType::Character) {
                EXPECT_THROW(field.asDouble(), DatabaseError);
                EXPECT_THROW(field.asInt(), DatabaseError);
                // Goes on to the next column, not to the next case; the move to the next row
                // further down still happens.
                continue;
            }
            EXPECT_TRUE(same(field.asDouble(), c.number.value_or(0.0)));
            // Skips asInt for numbers outside an int, such as 999999999999999. Text that is no
            // number is still checked: there a text field must give 0.
            if (c.whole || !c.number)
                EXPECT_EQ(field.asInt(), c.whole.value_or(0));
        }
        table.next();
    }
}

// A text loses the blanks and NULs after it, however long the run and
// however they mix; any other byte ends the run, NUL-like as it may look.
TEST(StoredTexts, LoseTheBlanksAndNulsAfterThem)
{
    // The bytes that end a run include a tab and 0xA0, the no-break space of code page 1252:
    // neither counts as a blank. A NUL between two letters stays, because just the run at the end
    // is dropped.
    const struct
    {
        QByteArray stored;
        QByteArray text;
    } casos[] = {
        {"", ""},
        {QByteArray(17, ' '), ""},
        {QByteArray("\0 \0 \0 \0 \0 \0 \0 \0 \0", 17), ""},
        {"AB", "AB"},
        {"AB" + QByteArray(23, ' '), "AB"},
        {"AB" + QByteArray("\0 \0 \0 \0 \0 \0 \0 \0 ", 16), "AB"},
        {" AB  CD" + QByteArray(9, ' '), " AB  CD"},
        {QByteArray("A\0B", 3) + QByteArray(8, ' '), QByteArray("A\0B", 3)},
        {"ABCDEFGH\t" + QByteArray(7, ' '), "ABCDEFGH\t"},
        {"ABCDEFGH1" + QByteArray(7, '\0'), "ABCDEFGH1"},
        {"ABCDEFGH\xA0" + QByteArray(15, ' '), "ABCDEFGH\xA0"},
        {"AB@" + QByteArray(15, '\0'), "AB@"},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.stored.toStdString());
        // storedText gives a view into the stored bytes, so the result is copied before it is
        // compared. The view is good only as long as those bytes live.
        EXPECT_EQ(storedText(c.stored).toByteArray(), c.text);
    }
}

// A text's lead orders two texts as compareText does wherever the leads
// differ: accents and case weighed as letters, Ñ after N, NULs inside a text
// against a text that ends there, lengths either side of the lead's four bytes.
TEST(StoredTexts, LeadsOrderAsTheTextsDo)
{
    // Single letters, accents and lengths from 0 to 5 are mixed so that pairs differ before, at
    // and after the fourth byte. The entries with NULs need their explicit length.
    const QByteArray textos[] = {
        "",
        "A",
        "a",
        "\xC1",
        "AB",
        "aB",
        "ABC",
        "ABCD",
        "ABCd",
        "ABCDE",
        "ABCD\xC9",
        "ABCE",
        QByteArray("A\0B", 3),
        QByteArray("A\0", 2),
        QByteArray("\0", 1),
        QByteArray("\0\0\0\0A", 5),
        "N",
        "NZZZ",
        "\xD1",
        "\xF1" "A",
        "O",
        " A",
        "9",
        "@",
        "Z\xFF",
        "\xFF",
    };
    // compareText promises a sign, not a size, so its result is reduced to -1, 0 or 1.
    const auto sign = [](int c) { return (c > 0) - (c < 0); };
    // Every text meets every other in both orders, and itself as well, so an order that depends on
    // which one comes first would show.
    for (const QByteArray &a : textos)
        for (const QByteArray &b : textos) {
            SCOPED_TRACE((a.toHex() + " / " + b.toHex()).toStdString());
            const std::uint64_t la = textLead(a), lb = textLead(b);
            // Equal leads decide nothing and are passed over: texts that part only after the
            // fourth byte may share one. Code that sorts by leads has to settle such ties with
            // compareText.
            if (la != lb)
                EXPECT_EQ(la < lb ? -1 : 1, sign(compareText(a, b)));
        }
}

// Whole numbers and fractions as the field stores them: right-aligned, with
// exactly the field's decimals, the sign of minus zero kept, and no digits
// beyond those a double holds.
TEST(StoredNumbers, AreWrittenWithTheFieldsDecimals)
{
    // 9007199254740991 is the largest whole number below which a double still tells each one from
    // the next; the rows around it and 1e20 check that the digits stay right on both sides.
    const struct
    {
        double value;
        int length, decimals;
        const char *stored;
    } casos[] = {
        {0, 4, 0, "   0"},
        {-0.0, 5, 1, " -0.0"},
        {42, 6, 2, " 42.00"},
        {-7, 3, 0, " -7"},
        {1.5, 6, 2, "  1.50"},
        {-2.25, 8, 3, "  -2.250"},
        {-5, 5, 2, "-5.00"},
        {120, 3, 0, "120"},
        {9007199254740991.0, 17, 0, " 9007199254740991"},
        {-9007199254740991.0, 17, 0, "-9007199254740991"},
        {9007199254740992.0, 18, 1, "9007199254740992.0"},
        {1e20, 22, 0, " 100000000000000000000"},
        {9, 1, 0, "9"},
        {10, 2, 0, "10"},
        {999999, 6, 0, "999999"},
        {1000000, 9, 1, "1000000.0"},
        {-1000, 5, 0, "-1000"},
        {99999999999999, 16, 1, "99999999999999.0"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.stored);
        // Filled with x beforehand, so a byte that putNumber leaves unwritten shows up in the
        // comparison. The buffer is exactly as wide as the field, with no room for a terminator.
        QByteArray raw(c.length, 'x');
        putNumber(raw.data(), FieldDef::numeric("N", c.length, c.decimals), c.value);
        EXPECT_EQ(raw, QByteArray(c.stored));
    }
    // A number one place too wide, by its digits, its sign or its decimals,
    // is refused with the field as it was.
    const struct
    {
        // 100 with two decimals needs the six characters of 100.00 and has five; 12.5 with one
        // decimal needs four and has three; -1 needs two and has one.
        double value;
        int length, decimals;
    } tooWide[] = {{-100, 3, 0}, {1000, 3, 0}, {100, 5, 2}, {-10, 5, 2}, {12.5, 3, 1},
                   {10, 1, 0}, {-1, 1, 0}, {1000000, 6, 0}, {100000000000000, 16, 1}};
    for (const auto &c : tooWide) {
        SCOPED_TRACE(c.value);
        QByteArray raw(c.length, 'x');
        EXPECT_THROW(putNumber(raw.data(), FieldDef::numeric("N", c.length, c.decimals), c.value), DatabaseError);
        // The width is checked before a byte is written, so a refused value does not damage the
        // one already in the record.
        EXPECT_EQ(raw, QByteArray(c.length, 'x'));
    }
}

// A whole number written as one leaves what the same number written as a
// double leaves, and is refused where that is refused, the field untouched.
TEST(StoredNumbers, WholeNumbersAreWrittenAsTheirDoubles)
{
    // The smallest int has no positive counterpart in an int, so writing its digits by first
    // changing the sign would overflow.
    const int numeros[] = {0, 7, -7, 99, -99, 100, 123456, -123456, std::numeric_limits<int>::max(),
                           std::numeric_limits<int>::min()};
    // Width 11 just holds -2147483648. In width 12 with one decimal 2147483647.0 fits exactly,
    // while -2147483648.0 is one character too wide.
    const std::pair<int, int> campos[] = {{1, 0}, {3, 0}, {6, 0}, {6, 2}, {11, 0}, {12, 1}, {20, 4}};
    for (const int n : numeros) {
        for (const auto &[largo, decimales] : campos) {
            SCOPED_TRACE(std::to_string(n) + " in " + std::to_string(largo) + "," + std::to_string(decimales));
            const FieldDef def = FieldDef::numeric("N", largo, decimales);
            QByteArray comoDouble(largo, 'x'), comoEntero(largo, 'x');
            bool rechazado = false;
            try {
                // The int turns into a double here without loss, since a double holds 53 bits of
                // whole number. That makes this call the measure for putInteger.
                putNumber(comoDouble.data(), def, n);
            } catch (const DatabaseError &) {
                rechazado = true;
            }
            if (rechazado)
                EXPECT_THROW(putInteger(comoEntero.data(), def, n), DatabaseError);
            else
                putInteger(comoEntero.data(), def, n);
            // Compared after a refusal too: both buffers must then still be all x.
            EXPECT_EQ(comoEntero, comoDouble);
        }
    }
}

// Numbers of one field compare by their values whatever their bytes: with
// zeros before them, blanks after, a sign, decimals, NULs, blank, or more
// digits than a double tells apart.
TEST(StoredNumbers, CompareByTheirValues)
{
    // Brings the result of compareNumbers down to -1, 0 or 1. compareField is compared as it
    // comes, so it has to return exactly one of these three.
    const auto sign = [](int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); };
    // Every entry is five bytes, the width of one field. Among them are the same value in several
    // spellings, empty fields and a text that is no number; these last must compare as
    // compareNumbers treats a missing number.
    const QList<QByteArray> cortos{"    0", "    7", "   07", "   10", "    9", "  100", "00100", "   -1", "  1.5",
                                   "7    ", "  +7 ", "     ", QByteArray("\0\0\0\0\0", 5), QByteArray("\0\0\0\0" "7", 5),
                                   "99999", "    a"};
    // 99999999999999999 and 99999999999999998 round to the same double, 1e17, and so must compare
    // as equal. A comparison of their digits would put one before the other.
    const QList<QByteArray> largos{"99999999999999999", "99999999999999998", "  999999999999999",
                                   "   99999999999999", "                1"};
    for (const QList<QByteArray> &numeros : {cortos, largos}) {
        // The width is taken from the first entry, which is valid because all entries of a list
        // have the same length.
        const FieldDef def = FieldDef::numeric("N", int(numeros.front().size()));
        for (const QByteArray &a : numeros)
            for (const QByteArray &b : numeros) {
                SCOPED_TRACE((a.toHex() + " / " + b.toHex()).toStdString());
                EXPECT_EQ(compareField(def, a, b), sign(compareNumbers(storedNumber(a), storedNumber(b))));
            }
    }
}

TEST_F(DbaseTest, NumberTooWideForItsFieldIsReported)
{
    create(QStringLiteral("conex"), {FieldDef::numeric("N", 3)});
    Table table(QStringLiteral("Escuela"), QStringLiteral("conex"));
    table.open();
    table.append();
    // The refusal comes from the setter, not from the post, so the row stays open and takes
    // another value. -99 fits because the sign fills the third place.
    EXPECT_THROW(table.fieldByName("N").setInt(1000), DatabaseError);
    table.fieldByName("N").setInt(-99);
    table.post();
    EXPECT_EQ(table.fieldByName("N").asInt(), -99);
}

namespace {

// One way of running out of disk space while a row is appended, and what the user does next: try
// again or give up.
struct FullDisk
{
    const char *name;
    int room; // bytes of the new row that still reach the disk
    bool postAgain; // once there is room; otherwise the row is cancelled
};

// GoogleTest finds this by the type's namespace and uses it to show the parameter; without it the
// struct would be printed as raw bytes.
void PrintTo(const FullDisk &disk, std::ostream *os)
{
    *os << disk.name;
}

} // namespace

// Joins the table folder of the base fixture with the parameter, so that each value runs on fresh
// files.
class FailedAppend : public DbaseTest, public ::testing::WithParamInterface<FullDisk>
{
};

// Appending touches the row, the end mark and the count in the header. If the row does not fit,
// the count must stay at 2, so that other readers still find a whole table.
TEST_P(FailedAppend, IsReportedAndLaterWritesLeaveAWholeFile)
{
    create(QStringLiteral("grup"), {FieldDef::numeric("N", 4), FieldDef::text("ABREV", 6)});
    Table table(QStringLiteral("Escuela"), QStringLiteral("grup"));
    table.open();
    addRows(table, "N,ABREV", {{"1", "A1"}, {"2", "B2"}});
    const QList<QByteArray> rows = readPlain(fileBytes(QStringLiteral("grup.dbf"))).records;
    {
        // The new row begins where the end mark stands, one byte before the file's end. The file
        // has 120 bytes, so the limit is 119 with no room and 120 with room for one byte. The
        // limit ends with the block, before the row is posted again.
        const FileSizeLimit full(fileBytes(QStringLiteral("grup.dbf")).size() - 1 + GetParam().room);
        table.append();
        table.fieldByName("ABREV").setBytes("C3");
        EXPECT_THROW(table.post(), DatabaseError);
    }
    EXPECT_EQ(table.state(), Table::State::Insert) << "the typed row is kept";
    const PlainTable kept = readPlain(fileBytes(QStringLiteral("grup.dbf")));
    // The count must not be raised for a row that did not reach the file; a reader would otherwise
    // look for a record that is not there.
    EXPECT_EQ(kept.count, 2);
    EXPECT_EQ(kept.records, rows);

    // The second post writes the row still held in memory without its being typed again; cancel
    // throws it away.
    if (GetParam().postAgain)
        table.post();
    else
        table.cancel();
    table.first();
    table.edit();
    // A later write to an older row shows that the object's idea of the file still agrees with the
    // disk after the failure.
    table.fieldByName("N").setInt(5);
    table.post();
    QList<QByteArray> expected{"    5A1    ", "    2B2    "};
    if (GetParam().postAgain)
        expected.append("     C3    ");
    const PlainTable t = readPlain(fileBytes(QStringLiteral("grup.dbf")));
    EXPECT_EQ(t.records, expected);
    // The end mark is checked only now, after the later writes. Right after the failure just the
    // count and the rows are.
    EXPECT_TRUE(t.endMark);
}

// The last argument names each run after its parameter. GoogleTest accepts letters, digits and
// underscores there, so the names contain no spaces.
INSTANTIATE_TEST_SUITE_P(Dbase, FailedAppend,
                         ::testing::Values(FullDisk{"NothingFitsPostedAgain", 0, true},
                                           FullDisk{"OneByteFitsPostedAgain", 1, true},
                                           FullDisk{"NothingFitsCancelled", 0, false}),
                         [](const auto &disk) { return std::string(disk.param.name); });

// The memo of a failed post must not reach the file with a later one.
TEST_F(DbaseTest, FailedMemoWriteLeavesNothingForTheNextOne)
{
    create(QStringLiteral("horarioasig"), {FieldDef::numeric("N", 4), FieldDef::memo("DIA1")});
    Table table(QStringLiteral("Escuela"), QStringLiteral("horarioasig"));
    table.open();
    addRows(table, "N,DIA1", {{"1", "lunes"}});
    {
        // The limit is the memo file's present size, so a further block cannot be written. The
        // .dbf is much smaller and stays under it, which makes the memo the part that fails.
        const FileSizeLimit full(fileBytes(QStringLiteral("horarioasig.dbt")).size());
        table.append();
        table.fieldByName("N").setInt(2);
        table.fieldByName("DIA1").setBytes("perdido");
        EXPECT_THROW(table.post(), DatabaseError);
    }
    table.cancel();
    table.first();
    table.edit();
    table.fieldByName("DIA1").setBytes("martes");
    table.post();
    // Closed first, so that the values below come from the files through a fresh object and not
    // from anything this one still holds.
    table.close();

    Table reread(QStringLiteral("Escuela"), QStringLiteral("horarioasig"));
    reread.open();
    // The cancelled row must be missing and the first row's memo must be the new text; a leftover
    // of the failed post would show as the lost text in its place.
    EXPECT_EQ(column(reread, "N"), QList<QByteArray>{"1"});
    EXPECT_EQ(column(reread, "DIA1"), QList<QByteArray>{"martes"});
}

// A header keeps 10 characters of a name; code may still ask by the whole name.
TEST_F(DbaseTest, LongFieldNamesAreStoredAndFoundByTheirFirstTen)
{
    const TableDef def{{FieldDef::numeric("X_NIVCONPAGLEG", 11), FieldDef::text("OFERTAMATRI", 20)}};
    const DbfLayout layout(def.fields);
    // The third name was never defined. It is found all the same, because its first ten
    // characters, X_NIVCONPA, are those of the stored name; case does not matter either.
    for (const char *asked : {"X_NIVCONPAGLEG", "x_nivconpa", "X_NIVCONPAOTRO"})
        EXPECT_EQ(layout.indexOf(asked), 0) << asked;
    EXPECT_EQ(def.fieldIndex("ofertamatri"), 1);
    // Nine characters are no match: the names are cut to ten and then compared whole, not searched
    // as prefixes.
    EXPECT_EQ(layout.indexOf("X_NIVCONP"), -1);
    EXPECT_EQ(def.fieldIndex("OFERTAMAT"), -1);

    create(QStringLiteral("largo"), def.fields);
    EXPECT_EQ(readPlain(fileBytes(QStringLiteral("largo.dbf"))).fields[1].name, "OFERTAMATR");
    Table table(QStringLiteral("Escuela"), QStringLiteral("largo"));
    table.open();
    // The definition read back has the shortened names and the original the long ones, so the
    // comparison has to treat both as equal.
    EXPECT_TRUE(sameStructure(table.tableDef(), def));
}

// The dump prints what the layer reads, as JSON another reader's output can
// be held against; a table the layer refuses gives its message and status 1.
TEST_F(DbaseTest, DumpPrintsTheRowsAsJsonOrTheLayersError)
{
    create(QStringLiteral("volcado"), {FieldDef::text("NOMBRE", 12), FieldDef::numeric("N", 8, 2),
                                       FieldDef::date("ALTA"), FieldDef::logical("ACTIVO"), FieldDef::memo("NOTA")});
    {
        Table table(QStringLiteral("Escuela"), QStringLiteral("volcado"));
        table.open();
        table.append();
        // The literal is split after \xF1 because the e that follows is a hexadecimal digit. The
        // bytes are in code page 1252.
        table.fieldByName("NOMBRE").setBytes("\xC1lvaro N\xFA\xF1""ez");
        table.fieldByName("N").setDouble(12.5);
        table.fieldByName("ALTA").setDate(QDate(2024, 9, 2));
        table.fieldByName("ACTIVO").setBool(true);
        table.fieldByName("NOTA").setBytes("tutor");
        table.post();
        table.append();
        // The other fields are left unset in this row, which is what makes the null check on N
        // possible.
        table.fieldByName("NOMBRE").setBytes("borrado");
        table.post();
        table.remove();
    }
    // Runs the real program on a file of the test folder and returns its exit status; the two
    // outputs come back through the references.
    const auto volcar = [&](const QString &archivo, QByteArray &salida, QByteArray &error) {
        QProcess proceso;
        proceso.start(QStringLiteral(DBASE_DUMP), {dir.filePath(archivo)});
        // EXPECT, not ASSERT, because the ASSERT macros return without a value and cannot be used
        // in a lambda that returns one.
        EXPECT_TRUE(proceso.waitForFinished(30000));
        salida = proceso.readAllStandardOutput();
        error = proceso.readAllStandardError();
        return proceso.exitCode();
    };
    QByteArray salida, error;
    ASSERT_EQ(volcar(QStringLiteral("volcado.dbf"), salida, error), 0) << error.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(salida).object();
    ASSERT_EQ(json["fields"].toArray().size(), 5);
    EXPECT_EQ(json["fields"].toArray()[1].toObject()["decimals"].toInt(), 2);
    const QJsonArray filas = json["rows"].toArray();
    ASSERT_EQ(filas.size(), 2);
    const QJsonObject primera = filas[0].toObject()["values"].toObject();
    // Shows the conversion from code page 1252 to UTF-8: 0xC1, 0xFA and 0xF1 arrive as the letters
    // they stand for.
    EXPECT_EQ(primera["NOMBRE"].toString(), QStringLiteral("\u00C1lvaro N\u00FA\u00F1ez"));
    EXPECT_EQ(primera["N"].toDouble(), 12.5);
    EXPECT_EQ(primera["ALTA"].toString(), QStringLiteral("2024-09-02"));
    EXPECT_EQ(primera["ACTIVO"].toBool(), true);
    EXPECT_EQ(primera["NOTA"].toString(), QStringLiteral("tutor"));
    EXPECT_FALSE(filas[0].toObject()["deleted"].toBool());
    // Deleted rows are printed as well, told apart by this flag, so the rows keep the positions
    // they have in the file.
    EXPECT_TRUE(filas[1].toObject()["deleted"].toBool());
    EXPECT_TRUE(filas[1].toObject()["values"].toObject()["N"].isNull());

    QByteArray roto = fileBytes(QStringLiteral("volcado.dbf"));
    roto[0] = 0x30;
    {
        // The block closes the file, and so flushes it, before the other process opens it.
        QFile file(dir.filePath(QStringLiteral("roto.dbf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(roto);
    }
    EXPECT_EQ(volcar(QStringLiteral("roto.dbf"), salida, error), 1);
    // The dump builds the whole document before it prints, so an error leaves standard output
    // empty and not half a JSON text.
    EXPECT_TRUE(salida.isEmpty());
    EXPECT_TRUE(error.contains("version byte 0x30")) << error.toStdString();
}

// Tables of DOS programs: the header's language driver tells the code page.
// 0x02 is DOS 850, 0x01 DOS 437, 0x26 a page not converted.
class CodePageTable : public DbaseTest
{
protected:
    // The row gets a memo so that the .dbt already has a block and the record a pointer to it;
    // asWrittenBy overwrites both texts in place.
    void SetUp() override
    {
        create(QStringLiteral("alumnos"), {FieldDef::text("NOMBRE", 14), FieldDef::memo("NOTA")});
        Table table(QStringLiteral("Escuela"), QStringLiteral("alumnos"));
        table.open();
        addRows(table, "NOMBRE,NOTA", {{"Ana", "ok"}});
    }

    // The table as a DOS program left it: driver byte and row 0's name and
    // memo bytes.
    void asWrittenBy(std::uint8_t driver, const QByteArray &name, const QByteArray &memo)
    {
        QByteArray dbf = fileBytes(QStringLiteral("alumnos.dbf"));
        const PlainTable plain = readPlain(dbf);
        // Byte 29 of the header is the language driver. Nothing else in the header changes, so the
        // file differs from a Windows one in this byte and its texts alone.
        dbf[29] = char(driver);
        // The padding fills the column but does not cut, so the name must not exceed 14 bytes or
        // the record would grow.
        dbf.replace(plain.headerLength + 1, 14, name.leftJustified(14, ' '));
        QByteArray dbt = fileBytes(QStringLiteral("alumnos.dbt"));
        // The pointer follows the flag byte and the 14 of the name. It is read anew each time,
        // because a post in an earlier round may have put the memo in another block.
        const int block = plain.records[0].mid(15, 10).trimmed().toInt();
        // The two 0x1A close the memo, so what remains of an older and longer text behind them is
        // not read. The memo has to fit its block.
        dbt.replace(block * 512, memo.size() + 2, memo + "\x1A\x1A");
        writeFile(QStringLiteral("alumnos.dbf"), dbf);
        writeFile(QStringLiteral("alumnos.dbt"), dbt);
    }
};

// Code outside the layer sees code page 1252 whatever the file uses: bytes are converted on
// reading and back on writing, in text fields and memos alike.
TEST_F(CodePageTable, DosTextsReadAndWriteInTheirPage)
{
    // DOS 437 has no capital A with acute accent, so its file already holds a question mark and
    // reads as one. Neither DOS page has the oe ligature, which is written as a question mark;
    // with driver 0x03 the bytes pass unchanged.
    const struct
    {
        std::uint8_t driver;
        QByteArray stored;      // "Álvaro Núñez" in the page, or its nearest
        QByteArray cp1252;
        QByteArray written;     // "Éxito œ" as the page stores it
    } cases[] = {
        {0x02, "\xB5lvaro N\xA3\xA4""ez", "\xC1lvaro N\xFA\xF1""ez", "\x90xito ?"},
        {0x14, "\xB5lvaro N\xA3\xA4""ez", "\xC1lvaro N\xFA\xF1""ez", "\x90xito ?"},
        {0x01, "?lvaro N\xA3\xA4""ez", "?lvaro N\xFA\xF1""ez", "\x90xito ?"},
        {0x03, "\xC1lvaro N\xFA\xF1""ez", "\xC1lvaro N\xFA\xF1""ez", "\xC9xito \x9C"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.driver);
        asWrittenBy(c.driver, c.stored, c.stored);
        {
            Table table(QStringLiteral("Escuela"), QStringLiteral("alumnos"));
            table.open();
            EXPECT_EQ(table.fieldByName("NOMBRE").asBytes(), c.cp1252);
            EXPECT_EQ(table.fieldByName("NOTA").asBytes(), c.cp1252);
            table.edit();
            table.fieldByName("NOMBRE").setBytes("\xC9xito \x9C");
            table.fieldByName("NOTA").setBytes("\xC9xito \x9C");
            table.post();
        }
        const QByteArray dbf = fileBytes(QStringLiteral("alumnos.dbf"));
        const PlainTable plain = readPlain(dbf);
        // A post must keep the driver byte; with another value there, the texts just written would
        // be read in the wrong page.
        EXPECT_EQ(std::uint8_t(dbf[29]), c.driver);
        EXPECT_EQ(plain.records[0].mid(1, 14).trimmed(), c.written);
        const QByteArray dbt = fileBytes(QStringLiteral("alumnos.dbt"));
        // The block number is taken from the record as it is after the post, since the new text
        // need not lie where the old one did.
        const int memo = plain.records[0].mid(15, 10).trimmed().toInt();
        EXPECT_EQ(dbt.mid(memo * 512, c.written.size()), c.written);
    }
}

// ASCII bytes mean the same in the pages concerned, so they may pass; a byte above 0x7F has no
// known meaning without the conversion and is refused both ways.
TEST_F(CodePageTable, APageNotConvertedReadsOnlyPlainAscii)
{
    asWrittenBy(0x26, "Ivanov", "texto");
    {
        Table table(QStringLiteral("Escuela"), QStringLiteral("alumnos"));
        table.open();
        EXPECT_EQ(table.fieldByName("NOMBRE").asBytes(), "Ivanov");
        EXPECT_EQ(table.fieldByName("NOTA").asBytes(), "texto");
        table.edit();
        // The setter takes the accented byte; the refusal comes at the post, when the text would
        // have to be put in the file's page.
        table.fieldByName("NOMBRE").setBytes("Jos\xE9");
        try {
            table.post();
            ADD_FAILURE() << "written";
        } catch (const DatabaseError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String("language driver 0x26"))) << e.what();
        }
        table.cancel();
    }
    // The dump reads such a table as a table object does.
    const auto volcar = [&] {
        // Returns the exit status with the error text; standard output is of no interest here.
        QProcess proceso;
        proceso.start(QStringLiteral(DBASE_DUMP), {dir.filePath(QStringLiteral("alumnos.dbf"))});
        EXPECT_TRUE(proceso.waitForFinished(30000));
        return std::pair(proceso.exitCode(), proceso.readAllStandardError());
    };
    EXPECT_EQ(volcar().first, 0);
    // The same table now holds a byte the layer cannot convert. The table opens all the same, and
    // the refusal comes when the field is read.
    asWrittenBy(0x26, "Jos\xE9", "texto");
    Table table(QStringLiteral("Escuela"), QStringLiteral("alumnos"));
    table.open();
    try {
        table.fieldByName("NOMBRE").asBytes();
        ADD_FAILURE() << "read";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("language driver 0x26"))) << e.what();
        // In this pair the first name is the exit status, not the program's output.
        const auto [salida, error] = volcar();
        EXPECT_EQ(salida, 1);
        // The dump must give the very message the field gave, so both have to go through the same
        // check. Trimming takes off the line end the program adds.
        EXPECT_EQ(error.trimmed(), e.message().toUtf8());
    }
    // A view of the row reads as the field does.
    EXPECT_THROW(RowView(table).storedBytes(table.fieldByName("NOMBRE")), DatabaseError);
}

// A dBase IV table with memos, written byte by byte from the format: the
// memo text is read by the length in its block header, never the header
// itself; writing a memo to it is refused.
TEST_F(DbaseTest, DbaseIVMemosAreReadByTheirLengthAndNeverWritten)
{
    create(QStringLiteral("cuatro"), {FieldDef::numeric("N", 4), FieldDef::memo("NOTA")});
    {
        Table table(QStringLiteral("Escuela"), QStringLiteral("cuatro"));
        table.open();
        addRows(table, "N,NOTA", {{"1", "x"}});
    }
    QByteArray dbf = fileBytes(QStringLiteral("cuatro.dbf"));
    // 0x8B marks a dBase IV table with memos. The row keeps the pointer to block 1 it got as a
    // dBase III table, and the new .dbt puts its memo there.
    dbf[0] = char(0x8B);
    QByteArray dbt(512 * 2, '\0');
    dbt[0] = 2;        // next free block
    dbt[20] = 0;       // block size 512, low byte first
    // The 2 is the high byte, so the size is 2 * 256 = 512.
    dbt[21] = 2;
    const QByteArray text = "Tutor de 1A\r\nsin fin";
    // Each memo begins with eight bytes: this four-byte mark and then a length, low byte first,
    // that counts these eight too. For the 20 bytes of text it is 28.
    QByteArray block = QByteArray("\xFF\xFF\x08\x00", 4);
    for (int i = 0; i < 4; ++i)
        block += char((text.size() + 8) >> (8 * i));
    // The header and text go to the start of block 1 and the rest stays zero. No 0x1A follows the
    // text, so only the length can tell where it ends.
    dbt.replace(512, block.size() + text.size(), block + text);
    for (const auto &[name, bytes] : {std::pair{QStringLiteral("cuatro.dbf"), dbf}, {QStringLiteral("cuatro.dbt"), dbt}}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    Table table(QStringLiteral("Escuela"), QStringLiteral("cuatro"));
    table.open();
    EXPECT_EQ(table.fieldByName("NOTA").asBytes(), text);
    table.edit();
    table.fieldByName("NOTA").setBytes("otra");
    // The edit and the setter are accepted and the post is what refuses. Writing the dBase III way
    // would leave a memo without its length, which readers of this format need.
    EXPECT_THROW(table.post(), DatabaseError);
    table.cancel();
    EXPECT_EQ(fileBytes(QStringLiteral("cuatro.dbt")), dbt);
}
