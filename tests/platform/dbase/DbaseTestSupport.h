#pragma once

#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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
