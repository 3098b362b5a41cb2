/*
 * Lays a report's bands out on pages and paints the result. Report holds the settings, bands and
 * events; prepare() checks the page geometry and runs a ReportPass, which fetches records, fires
 * the events, places bands on the current canvas and moves finished canvases into a
 * PreparedReport. Events call back into Report, which reaches the running pass through m_pass; a
 * break asked for there is only noted and takes effect at a later band. paintPages() then draws
 * the prepared pages, scaled from report pixels to the device.
 */
#include "platform/report/Report.h"

#include "platform/dbase/DbError.h"
#include "platform/dbase/Table.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPreview.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace report {

namespace {

constexpr double A4Width = 210, A4Height = 297, A3Width = 297, A3Height = 420; // mm

// Lengths come from millimetres and may miss a whole pixel by a rounding.
constexpr double Slack = 1e-6;

bool isBody(BandKind kind)
{
    return kind == BandKind::Detail || kind == BandKind::SubDetail;
}

// A height set by an event that is no length prints as nothing.
double printableHeight(double height)
{
    return std::isfinite(height) && height > 0 ? height : 0;
}

// Limits detail to the rows whose current index field holds master's
// masterField, read as that field's type; false when no row can: an empty
// value, or no number for a numeric index.
bool linkToMaster(dbase::Table &detail, dbase::Table &master, const QByteArray &masterField)
{
    const QByteArray value = master.fieldByName(masterField).asBytes().trimmed();
    const dbase::TableDef def = detail.tableDef();
    // The index name is matched without regard to case. A table whose current index is not found
    // throws, which ends the pass, rather than printing unrelated rows.
    const auto index = std::find_if(def.indexes.begin(), def.indexes.end(), [&](const dbase::IndexDef &i) {
        return QString::fromLatin1(i.name).compare(detail.indexName(), Qt::CaseInsensitive) == 0;
    });
    if (index == def.indexes.end())
        throw dbase::DatabaseError(QStringLiteral("The table %1 has no index to follow %2")
                                       .arg(detail.tableName(), QString::fromLatin1(masterField)));
    // Only the first field of a compound index is matched: with CODE+LINE the range is set on CODE
    // alone.
    const QByteArray fieldName = index->expression.split('+').first().trimmed();
    const dbase::Field &field = detail.fieldByName(fieldName);
    if (value.isEmpty())
        return false;
    dbase::KeyValue key(value);
    if (field.type() == dbase::FieldType::Numeric || field.type() == dbase::FieldType::Float) {
        bool number = false;
        const double converted = value.toDouble(&number);
        if (!number || !std::isfinite(converted))
            return false;
        key = dbase::KeyValue(converted);
    }
    // The same key at both ends leaves just the rows equal to it.
    detail.setRange({key}, {key});
    return true;
}

} // namespace

class ReportPass
{
public:
    // Registering here lets events use newPage(), pageNumber() and the like during the pass; the
    // destructor unregisters even when an event throws.
    ReportPass(Report &report, PageGeometry geometry)
        : m_report(report), m_geometry(geometry)
    {
        m_report.m_pass = this;
    }
    ~ReportPass() { m_report.m_pass = nullptr; }

    PreparedReport run();

    int pageNumber() const { return m_page; }
    int recordNumber() const { return m_record; }
    const QDateTime &started() const { return m_started; }
    // Requests merge into one, and a page break outranks a column break whichever was asked first.
    void askBreak(bool column)
    {
        if (m_pending != Break::Page)
            m_pending = column ? Break::Column : Break::Page;
    }

private:
    enum class Break { None, Column, Page };

    void log(PassEvent::Kind kind, BandKind band = BandKind::Detail)
    {
        m_out.log.push_back({kind, band, m_page, m_column + 1});
    }
    void printRecord(Band &detail);
    void printRecords(Band &band, const std::function<void()> &printOne);
    void printRows(Band &band, const std::function<void()> &printOne);
    bool printBand(Band &band);
    void applyBreak();
    void ensurePage();
    void startPage();
    void finishPage();
    void advance();
    void place(Band &band, double left, double width, bool fitted);

    Report &m_report;
    const PageGeometry m_geometry;
    PreparedReport m_out;
    PageCanvas m_canvas;
    int m_page = 0; // 0: none open
    int m_column = 0;
    // m_y is where the next band's top goes; m_columnTop is where each column of the page begins,
    // just below the page header.
    double m_y = 0, m_columnTop = 0;
    bool m_columnHasBands = false; // besides the page header
    // The body flags decide whether a requested break has anything to break and whether the page
    // is kept; m_columnHasBands decides whether a band that does not fit may move on.
    bool m_columnHasBody = false, m_pageHasBody = false;
    bool m_titleDone = false;
    Break m_pending = Break::None;
    int m_record = 0;
    QDateTime m_started;
};

PreparedReport ReportPass::run()
{
    // Read once, so everything printed in this pass shows the same time, even if the pass is long.
    m_started = m_report.m_clock ? m_report.m_clock() : QDateTime::currentDateTime();
    m_out.pageSizeMm = QSizeF(m_geometry.width / PixelsPerMillimetre, m_geometry.height / PixelsPerMillimetre);
    bool print = true;
    log(PassEvent::ReportBeforePrint);
    if (m_report.beforePrint)
        m_report.beforePrint(print);
    if (!print)
        return std::move(m_out);
    if (Band *detail = m_report.findBand(BandKind::Detail))
        printRecords(*detail, [&] { printRecord(*detail); });
    // The last page is still open when the records run out.
    finishPage();
    return std::move(m_out);
}

// A band fed by code has a record while its need-data says so, a band over a
// table one per row; a band fed by nothing has one.
void ReportPass::printRecords(Band &band, const std::function<void()> &printOne)
{
    // A need-data event takes precedence: a band that has both it and a table is fed by the event.
    if (band.table() && !band.needData) {
        printRows(band, printOne);
        return;
    }
    if (!band.needData) {
        printOne();
        return;
    }
    for (;;) {
        // Reset on every round, so an event that leaves it alone ends the records.
        bool more = false;
        log(PassEvent::NeedData, band.kind());
        band.needData(more);
        if (!more)
            return;
        printOne();
    }
}

void ReportPass::printRows(Band &band, const std::function<void()> &printOne)
{
    dbase::Table &table = *band.table();
    if (band.master() && !linkToMaster(table, *band.master(), band.masterField()))
        return;
    // Starts from the first row on each call, so a sub-detail runs through its own rows again for
    // every detail record.
    for (table.first(); !table.eof(); table.next())
        printOne();
}

void ReportPass::printRecord(Band &detail)
{
    // Counted before the band's own event runs, so that event sees the current number and a record
    // left out still counts.
    ++m_record;
    // The title waits for the first record, so a report without records prints none.
    if (!m_titleDone) {
        m_titleDone = true;
        if (Band *title = m_report.findBand(BandKind::Title))
            printBand(*title);
    }
    printBand(detail);
    Band *sub = m_report.findBand(BandKind::SubDetail);
    if (!sub)
        return;
    int printed = 0;
    // Counts only the bands really printed; when events left all of them out, the footer is left
    // out too.
    printRecords(*sub, [&] { printed += printBand(*sub) ? 1 : 0; });
    if (printed > 0)
        if (Band *footer = m_report.findBand(BandKind::SubDetailFooter))
            printBand(*footer);
}

// Prints one band unless it is disabled or its event clears print, and tells whether it did. The
// event can also turn on a disabled band, since isEnabled() only gives the starting value.
bool ReportPass::printBand(Band &band)
{
    applyBreak(); // asked by need-data or by an earlier band
    ensurePage();
    bool print = band.isEnabled();
    log(PassEvent::BeforePrint, band.kind());
    if (band.beforePrint)
        band.beforePrint(band, print);
    if (!print)
        return false; // a break it asked for waits for the next band
    // A break asked for by this band's own event moves this band. The column's left edge is worked
    // out after it because m_column may have changed.
    applyBreak();
    place(band, m_geometry.columnLeft(m_column), m_geometry.columnWidth, true);
    return true;
}

void ReportPass::applyBreak()
{
    // The request is taken off before acting on it, because startPage() runs events that may ask
    // for another. One that finds nothing to break is dropped.
    const Break pending = std::exchange(m_pending, Break::None);
    if (pending == Break::None || m_page == 0)
        return;
    // In the last column a column break falls through to the page branch: with two columns, the
    // first goes on to the second and the second to a new page.
    if (pending == Break::Column && m_column + 1 < m_geometry.columns) {
        if (m_columnHasBody)
            advance();
    } else if (m_pageHasBody) {
        finishPage();
        startPage();
    }
}

void ReportPass::ensurePage()
{
    if (m_page == 0)
        startPage();
}

void ReportPass::startPage()
{
    // Numbered from the pages kept so far, and set before onStartPage runs so that the event
    // already sees the new page.
    m_page = m_out.pages.size() + 1;
    m_column = 0;
    m_canvas = PageCanvas();
    m_y = m_geometry.top;
    m_columnHasBands = m_columnHasBody = m_pageHasBody = false;
    log(PassEvent::StartPage);
    if (m_report.onStartPage)
        m_report.onStartPage();
    Band *header = m_report.findBand(BandKind::PageHeader);
    if (header && (m_page > 1 || m_report.firstPageHeader())) {
        bool print = header->isEnabled();
        log(PassEvent::BeforePrint, BandKind::PageHeader);
        if (header->beforePrint)
            header->beforePrint(*header, print);
        // The header spans all columns and is placed with fitted false, so it stays on the page
        // being started instead of moving on.
        if (print)
            place(*header, m_geometry.left, m_geometry.contentWidth, false);
    }
    m_columnTop = m_y;
    m_columnHasBands = false;
}

void ReportPass::finishPage()
{
    // Only a page that received a detail or sub-detail band is kept, so a pass whose events leave
    // out every record gives no pages.
    if (m_page != 0 && m_pageHasBody)
        m_out.pages.push_back(std::move(m_canvas));
    m_page = 0;
}

void ReportPass::advance()
{
    if (m_column + 1 < m_geometry.columns) {
        ++m_column;
        // The next column starts below the page header, which is printed once per page, not once
        // per column.
        m_y = m_columnTop;
        m_columnHasBands = m_columnHasBody = false;
    } else {
        finishPage();
        startPage();
    }
}

// A band that does not fit goes to the next column or page; on a fresh one
// (nothing but the page header) it prints anyway, cut at the bottom margin,
// so that every pass ends.
void ReportPass::place(Band &band, double left, double width, bool fitted)
{
    // Read after the band's before-print event, so a height set there counts for this band.
    const double height = printableHeight(band.heightInPixels());
    // With the bottom at 1000 and m_y at 900, a height of 100 fits and 101 moves on. The left edge
    // has to be taken again afterwards, since the column has changed.
    if (fitted && m_y + height > m_geometry.bottom + Slack && m_columnHasBands) {
        advance();
        left = m_geometry.columnLeft(m_column);
    }
    // Tested again because advance() may have changed m_y. The clip cuts at the bottom margin
    // only; drawing into the side margins stays possible.
    const bool cut = m_y + height > m_geometry.bottom + Slack;
    if (cut)
        m_canvas.setClip(QRectF(0, 0, m_geometry.width, m_geometry.bottom));
    band.draw(m_canvas, left, m_y, width, height);
    if (cut)
        m_canvas.setClip(std::nullopt);
    m_out.log.push_back({PassEvent::Placed, band.kind(), m_page, m_column + 1, m_y, height, cut});
    // After a cut band m_y lies below the bottom margin, which sends the next band with any height
    // to a new column or page.
    m_y += height;
    if (band.kind() != BandKind::PageHeader)
        m_columnHasBands = true;
    if (isBody(band.kind()))
        m_columnHasBody = m_pageHasBody = true;
}

Report::Report()
    : m_width(toPixels(A4Width, Units::Millimetres)), m_height(toPixels(A4Height, Units::Millimetres)),
      m_top(toPixels(10, Units::Millimetres)), m_left(m_top), m_bottom(m_top), m_right(m_top)
{
}

Report::~Report() = default;

// For A4 and A3 the stored width is ignored and landscape swaps the sides, so A4 landscape is 297
// mm wide. pagePixelHeight() mirrors this and the two must stay in step.
double Report::pagePixelWidth() const
{
    switch (m_paper) {
    case PaperSize::A4:
        return toPixels(m_orientation == Orientation::Portrait ? A4Width : A4Height, Units::Millimetres);
    case PaperSize::A3:
        return toPixels(m_orientation == Orientation::Portrait ? A3Width : A3Height, Units::Millimetres);
    case PaperSize::Custom:
        break;
    }
    return m_width;
}

double Report::pagePixelHeight() const
{
    switch (m_paper) {
    case PaperSize::A4:
        return toPixels(m_orientation == Orientation::Portrait ? A4Height : A4Width, Units::Millimetres);
    case PaperSize::A3:
        return toPixels(m_orientation == Orientation::Portrait ? A3Height : A3Width, Units::Millimetres);
    case PaperSize::Custom:
        break;
    }
    return m_height;
}

double Report::pageWidth() const
{
    return fromPixels(pagePixelWidth(), m_units);
}

void Report::setPageWidth(double width)
{
    m_width = toPixels(width, m_units);
}

double Report::pageHeight() const
{
    return fromPixels(pagePixelHeight(), m_units);
}

void Report::setPageHeight(double height)
{
    m_height = toPixels(height, m_units);
}

// Checks run from the page to the margins to the columns, each relying on the ones before; the
// first that fails fills problem, if given, and ends the call.
std::optional<PageGeometry> Report::pageGeometry(QString *problem) const
{
    const auto refuse = [&](const char *text) {
        if (problem)
            *problem = QString::fromUtf8(text);
        return std::nullopt;
    };
    const double width = pagePixelWidth(), height = pagePixelHeight();
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0)
        return refuse("El tamaño de la página no es válido.");
    for (const double margin : {m_top, m_left, m_bottom, m_right})
        if (!std::isfinite(margin) || margin < 0)
            return refuse("Los márgenes de la página no son válidos.");
    if (m_left + m_right >= width || m_top + m_bottom >= height)
        return refuse("Los márgenes no dejan sitio en la página.");
    PageGeometry geometry{width, height, m_left, m_top, height - m_bottom, width - m_left - m_right,
                          std::max(m_columns, 1), 0, 0};
    // Spacing is checked and used only with several columns, so a bad value does no harm to a
    // one-column page.
    if (geometry.columns > 1) {
        if (!std::isfinite(m_spacing) || m_spacing < 0)
            return refuse("La separación entre columnas no es válida.");
        geometry.spacing = m_spacing;
    }
    // The gaps are taken off first: 700 pixels with three columns and a spacing of 20 give (700 -
    // 40) / 3 = 220, and the columns start 240 apart.
    geometry.columnWidth = (geometry.contentWidth - geometry.spacing * (geometry.columns - 1)) / geometry.columns;
    // Spacing can use up the whole width: 400 between three columns on 700 pixels would give a
    // negative width.
    if (!(geometry.columnWidth > 0))
        return refuse("La separación entre columnas no deja sitio a las columnas.");
    return geometry;
}

double Report::columnWidth() const
{
    const std::optional<PageGeometry> geometry = pageGeometry();
    return geometry ? fromPixels(geometry->columnWidth, m_units) : 0;
}

Band &Report::band(BandKind kind)
{
    // Bands are made on first request and keep their address for the life of the report.
    // findBand() makes none, so a kind never asked for is null and the pass skips it.
    std::unique_ptr<Band> &slot = m_bands[int(kind)];
    if (!slot)
        slot = std::make_unique<Band>(*this, kind);
    return *slot;
}

Band *Report::findBand(BandKind kind) const
{
    return m_bands[int(kind)].get();
}

void Report::newPage()
{
    if (m_pass)
        m_pass->askBreak(false);
}

void Report::newColumn()
{
    if (m_pass)
        m_pass->askBreak(true);
}

int Report::pageNumber() const
{
    return m_pass ? m_pass->pageNumber() : 0;
}

int Report::recordNumber() const
{
    return m_pass ? m_pass->recordNumber() : 0;
}

QDateTime Report::printDateTime() const
{
    return m_pass ? m_pass->started() : QDateTime();
}

PreparedReport Report::prepare()
{
    QString problem;
    const std::optional<PageGeometry> geometry = pageGeometry(&problem);
    if (!geometry)
        throw ReportError(problem);
    // Constructed only once the geometry is known to be good, so no event runs for a page that
    // cannot be printed.
    ReportPass pass(*this, *geometry);
    return pass.run();
}

void Report::preview()
{
    const PreparedReport prepared = prepare();
    // Without pages afterPreview is not called either, as no preview was shown.
    if (prepared.pages.empty())
        return;
    ReportPreview preview(*this, prepared);
    showPreview(preview);
    if (afterPreview)
        afterPreview();
}

bool Report::print(QPagedPaintDevice &device)
{
    // The pass runs to its end before the device is touched, so an exception from an event leaves
    // the device as it was.
    return paintPages(prepare(), device);
}

bool paintPages(const PreparedReport &prepared, QPagedPaintDevice &device)
{
    if (auto *printer = dynamic_cast<QPrinter *>(&device))
        printer->setFullPage(true); // the report draws its own margins
    // An exact match keeps a custom size from being rounded to a standard paper close to it.
    const QPageSize size(prepared.pageSizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    // The size already has its sides in place, 297 x 210 for A4 landscape, so the orientation
    // stays Portrait; Landscape would turn the page a second time. It is set before painting
    // begins so that the first page has it too.
    if (!device.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF())))
        return false;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double scaleX = device.logicalDpiX() / PixelsPerInch;
    const double scaleY = device.logicalDpiY() / PixelsPerInch;
    for (std::size_t i = 0; i < prepared.pages.size(); ++i) {
        // begin() has already opened the first page, so a new one is needed only from the second
        // on.
        if (i > 0 && !device.newPage())
            return false;
        // Saved and restored around each page so that the scale does not build up from one page to
        // the next.
        painter.save();
        painter.scale(scaleX, scaleY);
        prepared.pages[i].paint(painter, device.logicalDpiY());
        painter.restore();
    }
    // Ending the painter completes the output, so a failure there counts as a failed print.
    return painter.end();
}

} // namespace report
