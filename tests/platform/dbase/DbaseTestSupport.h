#pragma once

#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// A reader of dBase III files written from the format description alone,
// sharing no code with the table layer.
struct PlainField
{
    QByteArray name;
    char type;
    int length, decimals;
};

struct PlainTable
{
    int version = 0, count = 0, headerLength = 0, recordLength = 0;
    QList<PlainField> fields;
    QList<QByteArray> records; // each with its deleted flag in byte 0
    bool endMark = false;
};

inline int le16(const QByteArray &b, int at)
{
    return std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8;
}

inline int le32(const QByteArray &b, int at)
{
    return le16(b, at) | le16(b, at + 2) << 16;
}

inline PlainTable readPlain(const QByteArray &b)
{
    PlainTable t;
    t.version = std::uint8_t(b[0]);
    t.count = le32(b, 4);
    t.headerLength = le16(b, 8);
    t.recordLength = le16(b, 10);
    for (int at = 32; b[at] != '\x0D'; at += 32)
        t.fields.append({b.mid(at, 11).left(int(qstrnlen(b.constData() + at, 11))), b[at + 11],
                         std::uint8_t(b[at + 16]), std::uint8_t(b[at + 17])});
    for (int i = 0; i < t.count; ++i)
        t.records.append(b.mid(t.headerLength + i * t.recordLength, t.recordLength));
    t.endMark = b.size() == t.headerLength + t.count * t.recordLength + 1 && b.endsWith('\x1A');
    return t;
}

// A database alias "Escuela" on a fresh folder, with a few helpers to fill tables.
class DbaseTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    dbase::Database db{QStringLiteral("Escuela"), dir.path()};

    void create(const QString &name, QList<dbase::FieldDef> fields, QList<dbase::IndexDef> indexes = {})
    {
        db.createTable(name, {std::move(fields), std::move(indexes)});
    }

    // Appends one row per entry, setting the named text fields.
    static void addRows(dbase::Table &table, const QByteArray &fields, const QList<QList<QByteArray>> &rows)
    {
        const QList<QByteArray> names = fields.split(',');
        for (const auto &row : rows) {
            table.append();
            for (int i = 0; i < names.size(); ++i)
                table.fieldByName(names[i]).setBytes(row[i]);
            table.post();
        }
    }

    // The values of one field along the cursor, from the first row.
    static QList<QByteArray> column(dbase::Table &table, const QByteArray &field)
    {
        QList<QByteArray> values;
        for (table.first(); !table.eof(); table.next())
            values.append(table.fieldByName(field).asBytes());
        return values;
    }

    QByteArray fileBytes(const QString &name) const
    {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
};

// The other way round: a dBase file made from the format description alone,
// as software other than ours leaves it. Each record carries its deleted
// flag in byte 0.
inline QByteArray writePlain(std::uint8_t version, std::uint8_t languageDriver, const QList<PlainField> &fields,
                             const QList<QByteArray> &records)
{
    const auto le = [](QByteArray &b, int at, int value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b[at + i] = char(value >> (8 * i));
    };
    int recordLength = 1;
    for (const PlainField &f : fields)
        recordLength += f.length;
    QByteArray b(32, '\0');
    b[0] = char(version);
    b[1] = char(124);
    b[2] = 1;
    b[3] = 1;
    le(b, 4, int(records.size()), 4);
    le(b, 8, 32 + 32 * int(fields.size()) + 1, 2);
    le(b, 10, recordLength, 2);
    b[29] = char(languageDriver);
    for (const PlainField &f : fields) {
        QByteArray field = f.name.leftJustified(11, '\0', true) + f.type + QByteArray(4, '\0');
        field += char(f.length);
        field += char(f.decimals);
        b += field.leftJustified(32, '\0');
    }
    b += '\x0D';
    for (const QByteArray &r : records)
        b += r;
    return b + '\x1A';
}
