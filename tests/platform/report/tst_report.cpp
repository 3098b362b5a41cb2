/*
 * Checks how a report's bands are laid out on pages, in what order its events run, and what
 * previewing and PDF export do when they succeed or fail. The tests largely start from a
 * Timetable, hook its row callbacks, and compare the pages, placements or log of the
 * PreparedReport with numbers that follow from the fixture's sizes. prepare() only lays the pages
 * out, preview() and exportReport() run a pass of their own from the Report, and
 * PdfEngine::write() takes pages already prepared. Scripted previews, dialogs and messages take
 * the user's place, so they are set up before preview() is called. The table-driven tests build a
 * new Timetable for every case, because callbacks and the row counter carry state.
 */
#include "platform/DialogoArchivo.h"
#include "platform/Mensaje.h"
#include "platform/report/PdfEngine.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPreview.h"

#include "support/FileSizeLimit.h"
#include "support/QtPrinting.h"
#include "support/UsuarioCorriente.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <optional>

using namespace report;

namespace {

// The timetable page: 254 x 127 mm, margins of 12.7 mm (48 px), so 384 px
// between them: an 84 px header and fifteen 20 px rows. Tops are measured
// from the top of the page.
struct Timetable
{
    Report report;
    int rows = 40;
    int row = 0; // of the record being printed, from 0
    // Runs only for rows that exist, not for the call that finds the data at an end, so a hook may
    // use row as an index below rows.
    std::function<void(int row)> onNeedData;
    // Runs before a row is placed: it may change the band's height for that row, or clear print to
    // skip it.
    std::function<void(int row, Band &band, bool &print)> onDetail;

    // The callbacks set here capture this, so a Timetable must stay where it was built: a copy
    // would go on counting rows in the original.
    Timetable()
    {
        // The sizes are given while the report still counts in millimetres. They have to come
        // before the switch to pixels, or 254 would mean 254 px; after it the page reads as 960 x
        // 480 px.
        report.setPaperSize(PaperSize::Custom);
        report.setPageWidth(254);
        report.setPageHeight(127);
        for (auto set : {&Report::setTopMargin, &Report::setLeftMargin, &Report::setBottomMargin,
                         &Report::setRightMargin})
            (report.*set)(12.7);
        report.setUnits(Units::Pixels);
        report.band(BandKind::PageHeader).setHeight(84);
        Band &detail = report.band(BandKind::Detail);
        detail.setHeight(20);
        // Rewinds to before the first record, since needData increments before it compares. A test
        // that replaces this callback and still wants rows must set row to -1 itself: from the
        // initial 0 the first row fed would be 1, and a second pass would find the data already
        // used up.
        report.beforePrint = [this](bool &) { row = -1; };
        detail.needData = [this](bool &more) {
            // With rows = 40 the 41st call makes row 40 and answers false, which ends the data.
            more = ++row < rows;
            if (more && onNeedData)
                onNeedData(row);
        };
        detail.beforePrint = [this](Band &band, bool &print) {
            if (onDetail)
                onDetail(row, band, print);
        };
    }
};

// Where one band landed, with page and column counted from 1. The defaulted comparison is exact,
// so positions must be rounded before they are stored here.
struct Place
{
    int page, column;
    double top, height;
    bool cut;
    bool operator==(const Place &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Place; without it a failed comparison would print raw bytes.
void PrintTo(const Place &p, std::ostream *os)
{
    *os << "page " << p.page << " column " << p.column << " top " << p.top << " height " << p.height
        << (p.cut ? " cut" : "");
}

// Lists the placements of one kind of band in the order they were made, so for details the index
// counts printed rows, not records: a skipped row has no entry. Positions are rounded to
// thousandths so that 10 mm + 88 px, 125.79527..., equals the literal 125.795.
std::vector<Place> placed(const PreparedReport &prepared, BandKind kind)
{
    std::vector<Place> places;
    for (const PassEvent &e : prepared.placements())
        if (e.band == kind)
            places.push_back({e.page, e.column, std::round(e.top * 1000) / 1000,
                              std::round(e.height * 1000) / 1000, e.cut});
    return places;
}

// Counts the details on each page, page 1 at index 0. The vector is sized by the pages that were
// kept, so a page without details shows as 0, and a placement numbered outside them is ignored
// instead of writing out of bounds.
std::vector<int> detailsPerPage(const PreparedReport &prepared)
{
    std::vector<int> counts(prepared.pages.size());
    for (const Place &p : placed(prepared, BandKind::Detail))
        if (p.page >= 1 && p.page <= int(counts.size()))
            ++counts[p.page - 1];
    return counts;
}

// In the expected places the first row's top is the 48 px margin plus the 84 px header, 132, and
// each row adds 20. Row 14 starts at 412 and ends at 432, exactly where the bottom margin begins,
// so an exact fit must not break the page.
TEST(ReportPages, RowsFlowOverPagesAndColumns)
{
    struct Case
    {
        const char *what;
        std::function<void(Timetable &)> setUp;
        std::vector<int> perPage;
        std::vector<std::pair<int, Place>> rows; // detail index and where it went
    };
    const Case cases[] = {
        {"40 rows fill pages of 15",
         [](Timetable &) {},
         {15, 15, 10},
         {{0, {1, 1, 132, 20, false}}, {14, {1, 1, 412, 20, false}}, {15, {2, 1, 132, 20, false}}}},
        {"a row made taller than what is left goes to the next page",
         [](Timetable &t) {
             // The taller header moves the first row to 142. Thirteen rows end at 402, and the 40
             // px row does not fit in the 30 px up to 432, so it starts page 2 at 142.
             t.rows = 14;
             t.report.band(BandKind::PageHeader).setHeight(94); // 13 rows leave 30 px
             t.onDetail = [](int row, Band &band, bool &) { band.setHeight(row == 13 ? 40 : 20); };
         },
         {13, 1},
         {{12, {1, 1, 382, 20, false}}, {13, {2, 1, 142, 40, false}}}},
        {"a new column asked by the 4th row puts it atop column 2",
         [](Timetable &t) {
             t.rows = 6;
             t.report.setColumns(2);
             t.report.setColumnSpacing(10);
             t.onDetail = [&t](int row, Band &, bool &) {
                 // Asked from before-print, the move applies to the very row that asks: row 3 is
                 // placed at the top of column 2, not row 4.
                 if (row == 3)
                     t.report.newColumn();
             };
         },
         {6},
         {{2, {1, 1, 172, 20, false}}, {3, {1, 2, 132, 20, false}}, {5, {1, 2, 172, 20, false}}}},
        {"a new page asked by the first row makes no blank page",
         [](Timetable &t) {
             t.rows = 3;
             t.onDetail = [&t](int row, Band &, bool &) {
                 if (row == 0)
                     t.report.newPage();
             };
         },
         {3},
         {{0, {1, 1, 132, 20, false}}}},
        {"a new column on the last column starts a page",
         [](Timetable &t) {
             t.rows = 3;
             t.report.setColumns(2);
             // Every row asks for a new column. The first request must not leave column 1 empty,
             // so row 0 stays there, row 1 takes column 2, and row 2 finds no column left and
             // opens page 2.
             t.onNeedData = [&t](int) { t.report.newColumn(); };
         },
         {2, 1},
         {{1, {1, 2, 132, 20, false}}, {2, {2, 1, 132, 20, false}}}},
        {"a 500 px row gets a page of its own, cut",
         [](Timetable &t) {
             t.rows = 3;
             // 500 px is more than the 300 px a fresh page offers, so moving on cannot make it
             // fit. It is placed at the top of page 2, marked cut with its full height kept, and
             // row 2 has to go on to page 3.
             t.onDetail = [](int row, Band &band, bool &) { band.setHeight(row == 1 ? 500 : 20); };
         },
         {1, 1, 1},
         {{1, {2, 1, 132, 500, true}}, {2, {3, 1, 132, 20, false}}}},
        {"A10 with 10 mm margins and an 88 px header: one cut row a page",
         [](Timetable &t) {
             t.rows = 3;
             t.report.setPaperSize(PaperSize::Custom);
             // The page and margins are given in millimetres and the header in pixels, hence the
             // switch and the switch back. The rows' area ends at 27 mm, about 102 px, while the
             // header already reaches 125.795, so no row can ever fit. Each page must still take
             // one cut row, or the layout would never advance.
             t.report.setUnits(Units::Millimetres);
             t.report.setPageWidth(26);
             t.report.setPageHeight(37);
             for (auto set : {&Report::setTopMargin, &Report::setLeftMargin, &Report::setBottomMargin,
                              &Report::setRightMargin})
                 (t.report.*set)(10);
             t.report.setUnits(Units::Pixels);
             t.report.band(BandKind::PageHeader).setHeight(88);
         },
         {1, 1, 1},
         {{0, {1, 1, 125.795, 20, true}}, {2, {3, 1, 125.795, 20, true}}}},
    };
    for (const Case &c : cases) {
        // Names the case in any failure reported from this scope, since the assertions below are
        // shared by the whole table.
        SCOPED_TRACE(c.what);
        Timetable t;
        c.setUp(t);
        const PreparedReport prepared = t.report.prepare();
        EXPECT_EQ(detailsPerPage(prepared), c.perPage);
        const std::vector<Place> details = placed(prepared, BandKind::Detail);
        for (const auto &[index, where] : c.rows) {
            // Guards the indexing on the next line. An ASSERT returns from the whole test, so the
            // remaining cases are not run.
            ASSERT_LT(index, int(details.size()));
            EXPECT_EQ(details[index], where) << "row " << index;
        }
        // One header for each page: neither a column change nor a row that moves on may repeat or
        // lose it.
        EXPECT_EQ(placed(prepared, BandKind::PageHeader).size(), prepared.pages.size());
    }
}

// 25.4 mm is one inch, or 96 px, so a value set in one unit must read as the other number after
// the switch. Page, margin, column spacing and band height are all tried, because a size left
// unconverted would silently change its meaning.
TEST(ReportPages, UnitsSwitchBothWays)
{
    Report report;
    report.setPaperSize(PaperSize::Custom);
    Band &band = report.band(BandKind::Detail);

    report.setUnits(Units::Millimetres);
    report.setPageWidth(25.4);
    report.setLeftMargin(25.4);
    report.setColumnSpacing(25.4);
    band.setHeight(25.4);
    report.setUnits(Units::Pixels);
    EXPECT_DOUBLE_EQ(report.pageWidth(), 96);
    EXPECT_DOUBLE_EQ(report.leftMargin(), 96);
    EXPECT_DOUBLE_EQ(report.columnSpacing(), 96);
    EXPECT_DOUBLE_EQ(band.height(), 96);

    report.setPageHeight(96);
    report.setTopMargin(96);
    band.setHeight(96);
    report.setUnits(Units::Millimetres);
    EXPECT_DOUBLE_EQ(report.pageHeight(), 25.4);
    EXPECT_DOUBLE_EQ(report.topMargin(), 25.4);
    EXPECT_DOUBLE_EQ(band.height(), 25.4);

    report.setPaperSize(PaperSize::A4);
    report.setOrientation(Orientation::Landscape);
    // In landscape the A4 sides, 210 x 297 mm, are swapped. The named size also replaces the
    // custom width and height set above.
    EXPECT_DOUBLE_EQ(report.pageWidth(), 297);
    EXPECT_DOUBLE_EQ(report.pageHeight(), 210);
}

TEST(ReportPages, BandsPrintAcrossAColumnOrTheWholeWidth)
{
    Report report; // A4 portrait, margins of 10 mm
    report.setColumns(2);
    report.setColumnSpacing(10);
    // The header spans the page between its margins, 210 - 20 = 190. A detail spans one column,
    // (190 - 10) / 2 = 90.
    EXPECT_DOUBLE_EQ(report.band(BandKind::PageHeader).width(), 190);
    EXPECT_DOUBLE_EQ(report.band(BandKind::Detail).width(), 90);
    EXPECT_DOUBLE_EQ(report.columnWidth(), 90);
    report.setColumnSpacing(300);
    // The formula would give (190 - 300) / 2 = -55 here; the width is expected to stop at 0 rather
    // than go negative.
    EXPECT_EQ(report.band(BandKind::Detail).width(), 0);
}

QString describe(const PassEvent &e)
{
    // Indexed by the numeric value of BandKind, so the names must stay in the order of that enum,
    // and a new kind needs its entry here.
    static const char *const bands[] = {"header", "title", "detail", "sub", "footer"};
    switch (e.kind) {
    case PassEvent::ReportBeforePrint:
        return QStringLiteral("report");
    case PassEvent::StartPage:
        return QStringLiteral("start %1").arg(e.page);
    case PassEvent::NeedData:
        return QStringLiteral("need %1").arg(bands[int(e.band)]);
    case PassEvent::BeforePrint:
        return QStringLiteral("before %1").arg(bands[int(e.band)]);
    case PassEvent::Placed:
        return QStringLiteral("place %1 %2").arg(bands[int(e.band)]).arg(e.page);
    }
    return {};
}

QStringList describe(const PreparedReport &prepared)
{
    QStringList lines;
    for (const PassEvent &e : prepared.log)
        lines << describe(e);
    return lines;
}

// The first page starts only once a record has been obtained, hence "need detail" before "start
// 1". A page asked by need-data must start, and its header print, before that row's own
// before-print runs; otherwise row 1 would read the values of page 1. The last "need detail" finds
// no data and starts nothing.
TEST(ReportEvents, NewPageFromNeedDataRunsThePageStartFirst)
{
    Timetable t;
    t.rows = 2;
    int started = 0, header = 0;
    std::vector<std::pair<int, int>> seen; // what each row read
    t.report.onStartPage = [&] { started = t.report.pageNumber(); };
    // Derived from started, so the value also shows that onStartPage ran before the header's
    // before-print: 10 on page 1 and 20 on page 2.
    t.report.band(BandKind::PageHeader).beforePrint = [&](Band &, bool &) { header = started * 10; };
    t.onNeedData = [&](int row) {
        if (row == 1)
            t.report.newPage();
    };
    t.onDetail = [&](int, Band &, bool &) { seen.emplace_back(started, header); };

    const PreparedReport prepared = t.report.prepare();
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 10}, {2, 20}}));
    EXPECT_EQ(describe(prepared),
              QStringList({"report", "need detail", "start 1", "before header", "place header 1",
                           "before detail", "place detail 1", "need detail", "start 2", "before header",
                           "place header 2", "before detail", "place detail 2", "need detail"}));
}

TEST(ReportEvents, TitleOnceThenEachRecordWithItsSubDetailsAndFooter)
{
    Timetable t;
    t.rows = 3;
    t.report.band(BandKind::Title).setHeight(30);
    Band &sub = t.report.band(BandKind::SubDetail);
    sub.setHeight(10);
    t.report.band(BandKind::SubDetailFooter).setHeight(5);
    const std::vector<int> subRows = {2, 0, 1}; // of each record
    int subRow = 0;
    // Each new record restarts the count of sub-details; without this the second record would
    // continue from where the first one stopped.
    t.onNeedData = [&](int) { subRow = 0; };
    // For record 0, with 2 sub-rows, the calls compare 0, 1 and 2 with 2 and answer true, true,
    // false. t.row still names the record whose sub-details are being printed.
    sub.needData = [&](bool &more) { more = subRow++ < subRows[t.row]; };

    QStringList placedBands;
    for (const PassEvent &e : t.report.prepare().placements())
        placedBands << describe(e);
    // Record 1 has no sub-details, so it gets no footer either: two "place detail 1" stand side by
    // side.
    EXPECT_EQ(placedBands, QStringList({"place header 1", "place title 1", "place detail 1", "place sub 1",
                                        "place sub 1", "place footer 1", "place detail 1", "place detail 1",
                                        "place sub 1", "place footer 1"}));
}

// Row 15 has its before-print run before it is found not to fit on page 1. Moving it to page 2
// must not run the callback again, or one that counts or adds up would take the record twice: 16
// rows, 16 calls.
TEST(ReportEvents, ABandThatMovesOnRunsItsBeforePrintOnce)
{
    Timetable t;
    t.rows = 16;
    std::vector<int> rows;
    t.onDetail = [&](int row, Band &, bool &) { rows.push_back(row); };
    const PreparedReport prepared = t.report.prepare();
    EXPECT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows.back(), 15);
    EXPECT_EQ(detailsPerPage(prepared), (std::vector<int>{15, 1}));
}

TEST(ReportEvents, ASkippedBandTakesNoRoom)
{
    Timetable t;
    t.rows = 3;
    t.onDetail = [](int row, Band &, bool &print) { print = row != 1; };
    const std::vector<Place> details = placed(t.report.prepare(), BandKind::Detail);
    // Row 1 leaves no gap: row 2 is placed at 152, right under row 0.
    EXPECT_EQ(details, (std::vector<Place>{{1, 1, 132, 20, false}, {1, 1, 152, 20, false}}));
}

TEST(ReportEvents, PrintingFromThePreviewIsANewPassFromTheStart)
{
    QTemporaryDir dir;
    Timetable t;
    t.rows = 3;
    int passes = 0;
    std::vector<int> fed;
    // This replaces the fixture's callback, so it has to rewind the row itself; without that the
    // printing pass would be fed no rows.
    t.report.beforePrint = [&](bool &) {
        ++passes;
        t.row = -1;
    };
    t.onNeedData = [&](int row) { fed.push_back(row); };
    int closed = 0;
    t.report.afterPreview = [&] { ++closed; };

    ScriptedPreviews previews;
    previews.printTo(dir.filePath("impreso.pdf"));
    t.report.preview();

    // One pass for the pages shown and another for printing, each fed rows 0 to 2, while
    // afterPreview still runs just once.
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(fed, (std::vector<int>{0, 1, 2, 0, 1, 2}));
    ASSERT_EQ(previews.previews().size(), 1u);
    EXPECT_EQ(previews.previews()[0].pages.size(), 1u);
    EXPECT_EQ(previews.results(), std::vector<bool>{true});
    EXPECT_TRUE(QFile::exists(dir.filePath("impreso.pdf")));
    EXPECT_EQ(closed, 1);
}

// Expects a page to be kept only if some record was printed on it. A header alone is not enough,
// so a page started for a row that never appears must not come out.
TEST(ReportEvents, PagesWithoutRecordsAreDropped)
{
    struct Case
    {
        const char *what;
        int rows;
        std::function<void(Timetable &)> setUp;
        std::size_t pages;
    };
    const Case cases[] = {
        {"need-data asks a page, then the data ends", 15,
         [](Timetable &t) {
             // Replaces the fixture's need-data because onNeedData is not called at the end of the
             // data, which is when this case asks for its page. The 15 rows fill page 1 exactly
             // and the request has no row to carry.
             t.report.band(BandKind::Detail).needData = [&t](bool &more) {
                 more = ++t.row < t.rows;
                 if (!more)
                     t.report.newPage();
             };
         },
         1},
        {"the page started for the last row, which is skipped", 16,
         [](Timetable &t) {
             t.onNeedData = [&t](int row) {
                 if (row == 15)
                     t.report.newPage();
             };
             t.onDetail = [](int row, Band &, bool &print) { print = row != 15; };
         },
         1},
        {"no row at all", 0, [](Timetable &) {}, 0},
        {"every row skipped", 5, [](Timetable &t) { t.onDetail = [](int, Band &, bool &print) { print = false; }; },
         0},
        {"the report declines to print", 5, [](Timetable &t) { t.report.beforePrint = [](bool &print) { print = false; }; },
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Timetable t;
        // Set before setUp, so a case's own set-up has the last word.
        t.rows = c.rows;
        c.setUp(t);
        EXPECT_EQ(t.report.prepare().pages.size(), c.pages);
    }
}

TEST(ReportEvents, AReportWithoutPagesOpensNoPreviewAndWritesNoFile)
{
    QTemporaryDir dir;
    Report withoutDetail;
    withoutDetail.band(BandKind::PageHeader).setHeight(30);
    Timetable withoutRows;
    withoutRows.rows = 0;

    // Two ways to have no pages: a report whose detail was never configured, and one whose data
    // ends at once. Both must return quietly with false from the export, with no exception and no
    // empty PDF.
    for (Report *report : {&withoutDetail, &withoutRows.report}) {
        ScriptedPreviews previews;
        report->preview();
        EXPECT_TRUE(previews.previews().empty());
        PdfEngine engine;
        engine.setFileName(dir.filePath("vacio"));
        EXPECT_FALSE(exportReport(*report, engine));
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
    }
}

// A page with no printable area must be refused with ReportError by prepare(), preview() and
// exportReport() alike. A bad column count or band height is tolerated, and the perPage lists show
// what it is taken as.
TEST(ReportGeometry, DamagedPagesAreRefusedOrLaidOutSafely)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char *what;
        std::function<void(Timetable &)> damage;
        bool refused;
        std::vector<int> perPage;
    };
    const Case cases[] = {
        {"width 0", [](Timetable &t) { t.report.setPageWidth(0); }, true, {}},
        {"height -5", [](Timetable &t) { t.report.setPageHeight(-5); }, true, {}},
        {"a NaN margin", [nan](Timetable &t) { t.report.setLeftMargin(nan); }, true, {}},
        {"an infinite width", [](Timetable &t) { t.report.setPageWidth(std::numeric_limits<double>::infinity()); },
         true, {}},
        {"margins wider than the page",
         [](Timetable &t) {
             // The fixture counts in pixels here: 500 + 500 is more than the 960 px width.
             t.report.setLeftMargin(500);
             t.report.setRightMargin(500);
         },
         true, {}},
        {"margins taller than the page", [](Timetable &t) { t.report.setTopMargin(432); }, true, {}},
        {"columns 0", [](Timetable &t) { t.report.setColumns(0); }, false, {15, 15, 10}},
        {"columns -3", [](Timetable &t) { t.report.setColumns(-3); }, false, {15, 15, 10}},
        {"a spacing wider than the page",
         [](Timetable &t) {
             t.report.setColumns(2);
             t.report.setColumnSpacing(2000);
         },
         true, {}},
        {"a before-print height of -20",
         [](Timetable &t) { t.onDetail = [](int, Band &band, bool &) { band.setHeight(-20); }; }, false, {40}},
        {"a before-print height that is no number",
         [nan](Timetable &t) { t.onDetail = [nan](int, Band &band, bool &) { band.setHeight(nan); }; }, false,
         {40}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        Timetable t;
        c.damage(t);
        if (!c.refused) {
            EXPECT_EQ(detailsPerPage(t.report.prepare()), c.perPage);
            continue;
        }
        bool ran = false;
        // Shows that the refusal comes before the report's own callbacks run, on each of the three
        // paths tried below.
        t.report.beforePrint = [&](bool &) { ran = true; };
        EXPECT_THROW(t.report.prepare(), ReportError);
        ScriptedPreviews previews;
        EXPECT_THROW(t.report.preview(), ReportError);
        EXPECT_TRUE(previews.previews().empty());
        PdfEngine engine;
        engine.setFileName(dir.filePath("x"));
        EXPECT_THROW(exportReport(t.report, engine), ReportError);
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
        EXPECT_FALSE(ran);
    }
}

// A file that cannot be opened reads as empty, so comparing with non-empty expected bytes also
// fails when the file is gone.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ReportPdf, WrittenWithItsExtensionAndReadable)
{
    QTemporaryDir dir;
    Timetable t;
    PdfEngine engine;
    engine.setFileName(dir.filePath("x"));
    ASSERT_TRUE(exportReport(t.report, engine));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"x.pdf"});

    QProcess pdftoppm;
    // An outside program renders the file, which proves more than its existence. It writes one
    // image per page, so the 40 rows must give 3; the low resolution just keeps it quick.
    pdftoppm.start("pdftoppm", {"-r", "12", "-png", dir.filePath("x.pdf"), dir.filePath("pagina")});
    // waitForFinished() is also false when the program could not be started, hence the hint about
    // the package.
    ASSERT_TRUE(pdftoppm.waitForFinished()) << "pdftoppm (poppler-utils) is needed";
    EXPECT_EQ(pdftoppm.exitCode(), 0);
    EXPECT_EQ(QDir(dir.path()).entryList({"pagina*.png"}).size(), 3);
}

// Whatever stops the write, the folder must list the same entries afterwards, so a partial or
// temporary file counts as a failure, and an older PDF must keep its bytes.
TEST(ReportPdf, AFailedWriteLeavesNoNewFileAndTheOldOneAsItWas)
{
    const QByteArray older = "%PDF-1.4 older file";
    // Returns the name without its extension, as the engine is given it, while the older file
    // already sits at the .pdf path that the write would replace.
    const auto folderWithOlderFile = [&](const QString &folder) {
        QDir().mkpath(folder);
        QFile file(folder + "/x.pdf");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(older);
        return folder + "/x";
    };
    enum Damage { None, ReadOnly, DiskFull };
    struct Case
    {
        const char *what;
        std::function<QString(const QString &dir)> name; // of the file to write
        Damage damage;
    };
    const Case cases[] = {
        {"a folder that does not exist", [](const QString &dir) { return dir + "/no/hay/x"; }, None},
        {"a folder in the way of the file",
         [](const QString &dir) {
             // A directory takes the very name the PDF needs, so the folder is writable but the
             // file cannot be put in place.
             QDir(dir).mkpath("estorbo/x.pdf");
             return dir + "/estorbo/x";
         },
         None},
        {"a read-only folder holding an older file", folderWithOlderFile, ReadOnly},
        {"a full disk and an older file", folderWithOlderFile, DiskFull},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString name = c.name(dir.path() + "/salida");
        const QString folder = QFileInfo(name).path();
        // For the folder that does not exist this list is empty, and it must still be empty after
        // the write.
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        Timetable t;
        // The pages are prepared before any damage is applied, so that only the write can fail.
        const PreparedReport prepared = t.report.prepare();
        PdfEngine engine;
        engine.setFileName(name);
        using P = QFileDevice::Permission;
        const QFileDevice::Permissions soloLectura =
            P::ReadOwner | P::ExeOwner | P::ReadGroup | P::ExeGroup | P::ReadOther | P::ExeOther;
        if (c.damage == ReadOnly) {
            // Opens the temporary directory to other users for reading and traversal, so that a
            // different user can reach the folder inside; the owner keeps write permission there.
            ASSERT_TRUE(QFile::setPermissions(dir.path(), soloLectura | P::WriteOwner));
            ASSERT_TRUE(QFile::setPermissions(folder, soloLectura));
        }
        {
            // Both helpers are confined to this block. They are destroyed before the permissions
            // are given back and the folder is read, so the checks run under normal conditions.
            std::optional<ComoUsuarioCorriente> usuario;
            std::optional<FileSizeLimit> full;
            if (c.damage == ReadOnly)
                usuario.emplace();
            if (c.damage == DiskFull)
                full.emplace(2000);
            EXPECT_FALSE(engine.write(prepared));
        }
        // The owner needs write permission again for the temporary directory to be able to delete
        // its contents. The result is ignored because in the first case there is no folder.
        QFile::setPermissions(folder, soloLectura | P::WriteOwner);
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        if (c.damage != None) {
            EXPECT_EQ(contents(name + ".pdf"), older);
        }
    }
}

TEST(ReportPdf, AnErrorInThePassLeavesNoFileAndReachesTheCaller)
{
    QTemporaryDir dir;
    Timetable t;
    t.onDetail = [](int row, Band &, bool &) {
        // Row 20 falls on the second page, so a full page has already been laid out when the error
        // is thrown. The exception must come out with its own type and leave not even a partial
        // file.
        if (row == 20)
            throw std::runtime_error("roto");
    };
    PdfEngine engine;
    engine.setFileName(dir.filePath("x"));
    EXPECT_THROW(exportReport(t.report, engine), std::runtime_error);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// exportReport() must open nothing even when the engine is set to open its result, and must hand
// the engine back with that setting untouched. A direct write() with the same setting does open
// the file, as the second half shows.
TEST(ReportPdf, TheExportKeepsOpenAfterCreateAndOpensNothing)
{
    QTemporaryDir dir;
    ScriptedPreviews previews;
    for (const bool open : {true, false}) {
        Timetable t;
        PdfEngine engine;
        engine.setFileName(dir.filePath("x"));
        engine.setOpenAfterCreate(open);
        ASSERT_TRUE(exportReport(t.report, engine));
        EXPECT_EQ(engine.openAfterCreate(), open);
    }
    EXPECT_TRUE(previews.previews().empty());
    EXPECT_TRUE(previews.openedDocuments().isEmpty());

    Timetable t;
    PdfEngine engine;
    engine.setFileName(dir.filePath("y"));
    engine.setOpenAfterCreate(true);
    ASSERT_TRUE(engine.write(t.report.prepare()));
    EXPECT_EQ(previews.openedDocuments(), QStringList{dir.filePath("y.pdf")});
}

// Unlike printing from the preview, saving reuses the pages on show, so a single pass is expected.
TEST(ReportPdf, ThePreviewSavesThePagesItShows)
{
    QTemporaryDir dir;
    Timetable t;
    int passes = 0;
    t.report.beforePrint = [&](bool &) {
        ++passes;
        t.row = -1;
    };
    ScriptedPreviews previews;
    previews.saveAs(dir.filePath("guardado"));
    t.report.preview();
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(previews.results(), std::vector<bool>{true});
    EXPECT_TRUE(QFile::exists(dir.filePath("guardado.pdf")));
}

TEST(ReportPdf, SavingFromThePreviewAsksForAPdfFile)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *what;
        std::optional<QString> chosen; // none: the dialog is cancelled
        bool written;
        int messages;
    };
    const Case cases[] = {
        {"a name without extension", dir.filePath("horarios"), true, 0},
        {"cancelled", std::nullopt, false, 0},
        {"a folder that does not exist", dir.filePath("no/hay/horarios"), false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Timetable t;
        ScriptedFileDialogs dialogs;
        ScriptedMessages messages;
        if (c.chosen)
            dialogs.choose(*c.chosen);
        else
            dialogs.cancel();
        // An answer is queued only where a message is expected; the count of messages and the
        // empty problems() checked below keep the script and the real behaviour in step.
        if (c.messages)
            messages.answer(IDOK);
        // The user presses the save button of the preview.
        const ReportPresenter replaced = setReportPresenter({[](ReportPreview &preview) { preview.saveAs(); }, {}});
        t.report.preview();
        // Restored before the assertions, because a failed ASSERT returns from the test and would
        // leave this presenter installed for the tests that follow.
        setReportPresenter(replaced);

        ASSERT_EQ(dialogs.shown().size(), 1u);
        const FileDialogRequest &asked = dialogs.shown()[0];
        EXPECT_EQ(asked.kind, FileDialogRequest::Save);
        EXPECT_TRUE(asked.filter.startsWith("Archivos PDF|*.pdf")) << asked.filter.toStdString();
        EXPECT_EQ(asked.defaultExt, "pdf");
        EXPECT_EQ(QFile::exists(dir.filePath("horarios.pdf")), c.written);
        EXPECT_EQ(int(messages.shown().size()), c.messages);
        EXPECT_TRUE(dialogs.problems().isEmpty());
        EXPECT_TRUE(messages.problems().isEmpty());
        // The directory is shared by the cases, so the file saved by the first one has to go;
        // otherwise the cancelled case would find it and seem to have written it.
        QFile::remove(dir.filePath("horarios.pdf"));
    }
}

} // namespace
