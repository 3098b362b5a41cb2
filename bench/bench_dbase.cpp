// Timings of the table layer on a table of 10,000 rows: appending, walking,
// locating and key searches. Prints one line per measure.
#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace dbase;

namespace {

constexpr int Rows = 10000;

void report(const char *what, qint64 ns, int count)
{
    std::printf("%-44s %9.1f ms  %8.2f us/op\n", what, double(ns) / 1e6, double(ns) / 1e3 / count);
}

QByteArray abrevOf(int i)
{
    return "P" + QByteArray::number((i * 7919) % Rows).rightJustified(5, '0');
}

} // namespace

int main()
{
    QTemporaryDir dir;
    Database db(QStringLiteral("Bench"), dir.path());
    db.createTable(QStringLiteral("prof"),
                   {{FieldDef::numeric("N", 6), FieldDef::numeric("ID", 6), FieldDef::text("NOMBRE", 80),
                     FieldDef::text("ABREV", 10), FieldDef::text("DEPART", 40)},
                    {{"N", "N"}, {"ABREV", "ABREV"}, {"DEPART", "DEPART+ABREV"}}});
    Table table(QStringLiteral("Bench"), QStringLiteral("prof"));
    table.setIndexName(QStringLiteral("ABREV"));
    table.open();

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Rows; ++i) {
        table.append();
        table.fieldByName("N").setInt(i + 1);
        table.fieldByName("ID").setInt(i);
        table.fieldByName("NOMBRE").setBytes("Profesor n\xFAmero " + QByteArray::number(i));
        table.fieldByName("ABREV").setBytes(abrevOf(i));
        table.fieldByName("DEPART").setBytes("Departamento " + QByteArray::number(i % 20));
        table.post();
    }
    report("append + post, index ABREV active", timer.nsecsElapsed(), Rows);

    timer.restart();
    Table reader(QStringLiteral("Bench"), QStringLiteral("prof"));
    reader.setIndexName(QStringLiteral("DEPART"));
    reader.open();
    reader.close();
    table.close();
    timer.restart();
    reader.open();
    report("open from disk + sort by DEPART+ABREV", timer.nsecsElapsed(), 1);

    timer.restart();
    int walked = 0;
    for (reader.first(); !reader.eof(); reader.next())
        walked += reader.fieldByName("ID").asInt() >= 0 ? 1 : 0;
    report("walk first..eof reading one field", timer.nsecsElapsed(), walked);

    constexpr int Locates = 200;
    timer.restart();
    int found = 0;
    for (int i = 0; i < Locates; ++i)
        found += reader.locate(QStringLiteral("NOMBRE"), {"Profesor n\xFAmero " + QByteArray::number(Rows - 1 - i * 37)}) ? 1 : 0;
    report("locate by NOMBRE (unindexed scan)", timer.nsecsElapsed(), Locates);

    timer.restart();
    for (int i = 0; i < Locates; ++i)
        found += reader.locate(QStringLiteral("DEPART;N"), {"Departamento 7", Rows - i * 40}, Table::CaseInsensitive) ? 1 : 0;
    report("locate by DEPART;N case-insensitive", timer.nsecsElapsed(), Locates);

    reader.setIndexName(QStringLiteral("ABREV"));
    timer.restart();
    for (int i = 0; i < Rows; ++i)
        found += reader.findKey({abrevOf(i)}) ? 1 : 0;
    report("findKey on ABREV", timer.nsecsElapsed(), Rows);

    reader.setFilter(QStringLiteral("DEPART='Departamento 3' OR DEPART='Departamento 4'"));
    timer.restart();
    reader.setFiltered(true);
    const int filtered = reader.recordCount();
    report("switch filter on (expression, 2 terms)", timer.nsecsElapsed(), 1);

    timer.restart();
    for (int i = 0; i < 1000; ++i) {
        reader.first();
        reader.edit();
        reader.fieldByName("NOMBRE").setBytes("Cambiado " + QByteArray::number(i));
        reader.post();
    }
    report("edit + post under filter and index", timer.nsecsElapsed(), 1000);

    std::printf("(%d located or found, %d rows under the filter)\n", found, filtered);
    return 0;
}
