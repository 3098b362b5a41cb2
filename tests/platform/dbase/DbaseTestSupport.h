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
};
