// Timings of the table layer. Prints one line per measure.
//   bench_dbase [tabla]  a table of 10,000 rows: appending, walking, locating and key searches
//   bench_dbase mdx      production indexes: the working soluc table at the limit of session
//                        pieces, rebuilt on close, and a tag of another program walked
//   bench_dbase append [N]  N rows (20,000 unless given) appended one by one to a table without
//                        index or filter, each posted to disk, against a copy of the table:
//                        a plain one, and one written, synced and renamed as the table is
//   bench_dbase whole [N]   the same rows appended as an import fills a table: written whole,
//                        once, against the same two copies
#include "database/Catalogo.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/DbfFile.h"
#include "platform/dbase/ProductionIndex.h"
#include "platform/dbase/Table.h"
#include "platform/dbase/WholeTableWrite.h"
#include "platform/EventLoop.h"
#include "platform/MemoryReuse.h"
#include "platform/SaveFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

using namespace dbase;

namespace {

constexpr int Rows = 10000;

// Takes nanoseconds for the whole loop and divides by count for the cost of one step: 50,000,000
// ns over 10,000 rows prints 50.0 ms and 5.00 us/op. With a count of 1 both figures give the same
// time in two units.
void report(const char *what, qint64 ns, int count)
{
    std::printf("%-44s %9.1f ms  %8.2f us/op\n", what, double(ns) / 1e6, double(ns) / 1e3 / count);
}

// Scatters the keys without repeating any: 7919 shares no factor with 10,000, so i from 0 to 9999
// gives each number once. For i = 1 the key is P07919, for i = 2 it is P05838 (15838 modulo
// 10,000). A change of Rows must keep that property, or keys would repeat.
QByteArray abrevOf(int i)
{
    return "P" + QByteArray::number((i * 7919) % Rows).rightJustified(5, '0');
}

int benchTabla()
{
    // Declared before the database and the tables, so it is destroyed after them and the directory
    // outlives its users.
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
        // The escape ends at the m, which is no hexadecimal digit, so it stands for the single
        // byte FA. The search by NOMBRE further down must build its text from the same bytes to
        // match.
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
    // Restarted only once both tables are closed, so the open that follows does not share rows
    // with a Table still open here.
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
    // The numbers run from 9999 down to 2636 in steps of 37, all of them rows that were appended.
    for (int i = 0; i < Locates; ++i)
        found += reader.locate(QStringLiteral("NOMBRE"), {"Profesor n\xFAmero " + QByteArray::number(Rows - 1 - i * 37)}) ? 1 : 0;
    report("locate by NOMBRE (unindexed scan)", timer.nsecsElapsed(), Locates);

    timer.restart();
    for (int i = 0; i < Locates; ++i)
        found += reader.locate(QStringLiteral("DEPART;N"), {"Departamento 7", Rows - i * 40}, Table::CaseInsensitive) ? 1 : 0;
    report("locate by DEPART;N case-insensitive", timer.nsecsElapsed(), Locates);

    // The change of index is made before the clock restarts, to leave the key searches alone in
    // the figure.
    reader.setIndexName(QStringLiteral("ABREV"));
    timer.restart();
    for (int i = 0; i < Rows; ++i)
        found += reader.findKey({abrevOf(i)}) ? 1 : 0;
    report("findKey on ABREV", timer.nsecsElapsed(), Rows);

    // Departments repeat every 20 rows, so these two terms select 1,000 of the 10,000 rows. Only
    // switching the filter on and counting are timed, not setting its text.
    reader.setFilter(QStringLiteral("DEPART='Departamento 3' OR DEPART='Departamento 4'"));
    timer.restart();
    reader.setFiltered(true);
    const int filtered = reader.recordCount();
    report("switch filter on (expression, 2 terms)", timer.nsecsElapsed(), 1);

    timer.restart();
    // NOMBRE is neither in the active index nor in the filter, so the edited row keeps its place
    // and first() comes back to the same one in each of the 1,000 turns.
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

constexpr int SessionPieces = 20000;

// Changes one byte of the header and leaves the rest, since opening for reading and writing does
// not truncate the file. A failure is only printed, and the caller goes on.
void setProductionIndexFlag(const QString &dbf, bool on)
{
    QFile file(dbf);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(ProductionIndexFlagOffset) || !file.putChar(on ? 1 : 0))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(dbf));
}

// Only prints: a ratio over the limit does not change the exit code, and one equal to the limit
// counts as ok.
void verdict(const char *what, double ratio, double limit)
{
    std::printf("%-44s %9.2f    (limit %.1f: %s)\n", what, ratio, limit, ratio <= limit ? "ok" : "EXCEEDED");
}

int benchMdx()
{
    QTemporaryDir dir;
    Database db(QStringLiteral("Bench"), dir.path());
    db.createTable(QStringLiteral("SOLUC.DBF"), ArchivoDeTrabajo(QStringLiteral("soluc.DBF"))->definicion);
    QElapsedTimer timer;
    qint64 fill = 0, rebuild = 0;
    {
        Table soluc(QStringLiteral("Bench"), QStringLiteral("SOLUC"));
        soluc.open();
        timer.start();
        for (int i = 0; i < SessionPieces; ++i) {
            soluc.append();
            soluc.fieldByName("ASIG").setBytes("A" + QByteArray::number((i * 7919) % 997));
            // With a 32-bit int the largest product, 19999 * 104729 = 2,094,475,271, still fits.
            // SessionPieces could grow to 20,506 at most before this multiplication overflows.
            soluc.fieldByName("PROF").setBytes("P" + QByteArray::number((i * 104729) % 211));
            soluc.fieldByName("CODGRUPO").setBytes("G" + QByteArray::number(i % 90));
            soluc.fieldByName("DIA").setInt(i % 5 + 1);
            soluc.fieldByName("HORA").setDouble(i % 8 + 1);
            soluc.fieldByName("SESIONES").setDouble(1);
            soluc.post();
        }
        fill = timer.nsecsElapsed();
        report("SOLUC: append + post", fill, SessionPieces);
        // Last statement of the block on purpose: the destructor of soluc runs at the brace below,
        // and the time read after it is that of closing the table.
        timer.restart();
    }
    rebuild = timer.nsecsElapsed();
    report("SOLUC: .MDX rebuilt on close (2 tags)", rebuild, 1);
    verdict("rebuild / append and post", double(rebuild) / double(fill), 0.5);

    // The same rows as a table of another program: its .MDX is only read.
    const QString conex = dir.filePath(QStringLiteral("CONEX.DBF"));
    // Copied after the block has closed SOLUC, so the rows are already in the file.
    QFile::copy(dir.filePath(QStringLiteral("SOLUC.DBF")), conex);
    {
        DbfFile file;
        const DbfFile::Contents contents = file.open(conex);
        writeProductionIndex(conex, contents.layout, {{"ASIG", "ASIG"}}, contents.records.constData(), contents.count);
    }
    // Only with the header flag does the .MDX belong to the table.
    setProductionIndexFlag(conex, false);
    Table plain(QStringLiteral("Bench"), QStringLiteral("CONEX"));
    plain.open();
    plain.close();
    // DIA was filled with 1 to 5, so the test holds for each row and the result is the number of
    // rows walked.
    auto walk = [](Table &table) {
        int seen = 0;
        for (table.first(); !table.eof(); table.next())
            seen += table.fieldByName("DIA").asInt() > 0 ? 1 : 0;
        return seen;
    };
    timer.restart();
    plain.open();
    const int physical = walk(plain);
    const qint64 physicalNs = timer.nsecsElapsed();
    plain.close();
    report("CONEX: open + walk in physical order", physicalNs, physical);

    // Switched between the close of plain and the open of tagged, while no Table here has the file
    // open.
    setProductionIndexFlag(conex, true);
    Table tagged(QStringLiteral("Bench"), QStringLiteral("CONEX"));
    tagged.setIndexName(QStringLiteral("ASIG"));
    timer.restart();
    tagged.open();
    const int inOrder = walk(tagged);
    const qint64 taggedNs = timer.nsecsElapsed();
    report("CONEX: open + walk a foreign tag", taggedNs, inOrder);
    verdict("foreign tag walk / physical walk", double(taggedNs) / double(physicalNs), 2.0);
    // Both orders must pass the same number of rows; a tag that loses or repeats some makes the
    // program return 1, whatever the times.
    return physical == inOrder ? 0 : 1;
}

// One run of append or whole: the times in ms.
struct AppendRun
{
    // Here written is only what comes after the last post; benchAppend later adds filled to it in
    // a copy of the runs.
    double filled = 0, written = 0, copied = 0, copiedDurably = 0;
    qint64 bytes = 0;
    bool ok = false;
};

// Each call works in a new directory with a new table, so no run finds files of the one before.
AppendRun appendOnce(int rows, bool whole)
{
    QTemporaryDir dir;
    Database db(QStringLiteral("Bench"), dir.path());
    db.createTable(QStringLiteral("sesion"), {{FieldDef::numeric("ASIG", 6), FieldDef::numeric("DIA", 2),
                                               FieldDef::numeric("HORA", 2), FieldDef::text("AULA", 10)}});
    Table table(QStringLiteral("Bench"), QStringLiteral("sesion"));
    table.open();
    // The rooms' texts are made before the clock starts: the figure is the
    // table's, not that of formatting numbers into texts.
    std::vector<QByteArray> aulas;
    for (int i = 0; i < 40; ++i)
        aulas.push_back("A" + QByteArray::number(i));
    AppendRun run;
    QElapsedTimer timer;
    timer.start();
    // Lets one loop serve both modes. The batch is made with the clock running and before the
    // first append, so its own cost falls within filled.
    std::optional<WholeTableWrite> batch;
    if (whole)
        batch.emplace(db, QStringLiteral("sesion"));
    for (int i = 0; i < rows; ++i) {
        table.append();
        table.fieldByName("ASIG").setInt(i);
        table.fieldByName("DIA").setInt(i % 5 + 1);
        table.fieldByName("HORA").setInt(i % 8 + 1);
        table.fieldByName("AULA").setBytes(aulas[std::size_t(i % 40)]);
        table.post();
    }
    run.filled = double(timer.nsecsElapsed()) / 1e6;
    if (batch)
        batch->commit();
    // The clock was not restarted, so the filling is subtracted: 30 ms at the last post and 42 ms
    // after the commit give 12. Without a batch almost nothing is left.
    run.written = double(timer.nsecsElapsed()) / 1e6 - run.filled;
    // Closed before the file is copied and read back; the close itself enters none of the figures.
    table.close();
    const QString path = db.filePath(QStringLiteral("sesion"));
    timer.restart();
    const bool copied = QFile::copy(path, dir.filePath(QStringLiteral("copia.dbf")));
    run.copied = double(timer.nsecsElapsed()) / 1e6;
    // The same bytes the way the table reaches the disk: written, synced,
    // then renamed in place.
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    timer.restart();
    const bool saved = SaveFile(dir.filePath(QStringLiteral("segura.dbf"))).saveWhole(bytes);
    run.copiedDurably = double(timer.nsecsElapsed()) / 1e6;
    run.bytes = bytes.size();
    // Opened again to count the rows from the file, off the clock. The run is good only if both
    // copies succeeded and no row is missing.
    table.open();
    run.ok = copied && saved && table.recordCount() == rows;
    return run;
}

// Sorts the caller's vector in place by the figure asked for and returns the middle one: of 7
// runs, the fourth. An even number would give the upper of the two middle ones, and an empty
// vector is not allowed.
double median(std::vector<AppendRun> &runs, double AppendRun::*figure)
{
    std::ranges::sort(runs, {}, figure);
    return runs[runs.size() / 2].*figure;
}

// The table written held against a plain copy of its bytes and against the
// same bytes written, synced and renamed as the table is: medians of runs.
int benchAppend(int rows, bool whole)
{
    constexpr int Runs = 7;
    std::vector<AppendRun> runs;
    for (int i = 0; i < Runs; ++i)
        runs.push_back(appendOnce(rows, whole));
    const bool ok = std::ranges::all_of(runs, &AppendRun::ok);
    // The total is summed run by run before taking its median, because medians do not add up: rows
    // 1, 2, 3 with writes 9, 1, 2 have medians 2 and 2, but totals 10, 3, 5 with median 5. The
    // copy keeps the separate write times in runs.
    std::vector<AppendRun> totals = runs;
    for (AppendRun &run : totals)
        run.written += run.filled;
    const double total = median(totals, &AppendRun::written);
    const double copy = median(runs, &AppendRun::copied), durable = median(runs, &AppendRun::copiedDurably);
    // The median calls among these arguments reorder runs, so front() may be any run; that does
    // not matter for the size, as each run writes the same rows.
    std::printf("%d rows  %lld bytes  %s, no index, medians of %d: %.2f ms (rows %.2f + write %.2f)  "
                "copy %.2f ms  write/copy %.1f  copy written, synced and renamed %.2f ms  write/that copy %.1f\n",
                rows, runs.front().bytes, whole ? "appended and written whole" : "append + post", Runs, total,
                median(runs, &AppendRun::filled), median(runs, &AppendRun::written), copy, total / copy, durable,
                total / durable);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    keepFreedMemoryForReuse();
    useQtEventLoop();
    const QByteArray what = argc > 1 ? QByteArray(argv[1]) : QByteArray("tabla");
    if (what == "tabla")
        return benchTabla();
    if (what == "mdx")
        return benchMdx();
    // Text that is not a number becomes 0 and is raised to 1, as are negative values, so at least
    // one row is appended and the division by rows or times has something to measure.
    if (what == "append" || what == "whole")
        return benchAppend(argc > 2 ? std::max(1, std::atoi(argv[2])) : 20000, what == "whole");
    // An unknown word ends with 2, apart from the 1 of a measure whose check failed.
    std::fprintf(stderr, "usage: bench_dbase [tabla|mdx|append [N]|whole [N]]\n");
    return 2;
}
