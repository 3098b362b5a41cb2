#pragma once

#include "platform/report/Band.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Units.h"

#include <QDateTime>
#include <QFont>

#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;

namespace report {

enum class PaperSize { Custom, A4, A3 };

// The page as a pass lays it out, in report pixels.
struct PageGeometry
{
    double width, height;
    double left, top, bottom; // edges of what the margins leave
    double contentWidth;
    int columns;
    double columnWidth, spacing;

    double columnLeft(int column) const { return left + column * (columnWidth + spacing); }
};
enum class Orientation { Portrait, Landscape };

// A banded report: a page and its bands, filled by the caller's events as
// each pass runs (the preview, a print from it, an export). Lengths are read
// and written in the units in force at the call and kept in report pixels,
// so the units can be switched at any time.
class Report
{
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    Units units() const { return m_units; }
    void setUnits(Units units) { m_units = units; }

    // A4 and A3 take their size from the paper and the orientation; a custom
    // page the width and height given, as they are.
    PaperSize paperSize() const { return m_paper; }
    void setPaperSize(PaperSize paper) { m_paper = paper; }
    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation) { m_orientation = orientation; }
    double pageWidth() const;
    void setPageWidth(double width);
    double pageHeight() const;
    void setPageHeight(double height);

    double topMargin() const { return fromPixels(m_top, m_units); }
    void setTopMargin(double margin) { m_top = toPixels(margin, m_units); }
    double leftMargin() const { return fromPixels(m_left, m_units); }
    void setLeftMargin(double margin) { m_left = toPixels(margin, m_units); }
    double bottomMargin() const { return fromPixels(m_bottom, m_units); }
    void setBottomMargin(double margin) { m_bottom = toPixels(margin, m_units); }
    double rightMargin() const { return fromPixels(m_right, m_units); }
    void setRightMargin(double margin) { m_right = toPixels(margin, m_units); }

    // Below 1 the page has one column.
    int columns() const { return m_columns; }
    void setColumns(int columns) { m_columns = columns; }
    double columnSpacing() const { return fromPixels(m_spacing, m_units); }
    void setColumnSpacing(double spacing) { m_spacing = toPixels(spacing, m_units); }
    // The width of one page column; 0 when the page leaves none.
    double columnWidth() const;
    // The page laid out for a pass; none, and why, when it leaves no room.
    std::optional<PageGeometry> pageGeometry(QString *problem = nullptr) const;

    // Whether the first page has the page header too.
    bool firstPageHeader() const { return m_firstPageHeader; }
    void setFirstPageHeader(bool on) { m_firstPageHeader = on; }

    // The font of every text component without a font of its own.
    const QFont &font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }

    // Where a pass reads the date and time it prints; the system clock when
    // none is given.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // One band of each kind; asking again gives the same band.
    Band &band(BandKind kind);
    Band *findBand(BandKind kind) const;

    // Before every pass; clearing print leaves the pass without pages.
    std::function<void(bool &print)> beforePrint;
    // As each page starts, before its page header.
    std::function<void()> onStartPage;
    // Once the preview has closed.
    std::function<void()> afterPreview;

    // While a pass runs: the next band printed starts a new page, or a new
    // column (the next page after the last column). Nothing happens while
    // the page or column holds no record yet.
    void newPage();
    void newColumn();
    // The page being filled, from 1; 0 outside a pass.
    int pageNumber() const;
    // The detail records the pass has reached, printed or left out, from 1.
    int recordNumber() const;
    // The date and time the pass started at.
    QDateTime printDateTime() const;

    // Runs a pass and keeps its pages, for a preview or an export. A page
    // that cannot hold a band throws ReportError before any event runs;
    // whatever an event throws ends the pass and reaches the caller.
    PreparedReport prepare();
    // A modal preview of a new pass through the preview hook
    // (ReportPreview.h); none when the pass gives no page.
    void preview();
    // A new pass painted on device, which is set to the report's page. False
    // when the device could not be painted on.
    bool print(QPagedPaintDevice &device);

private:
    friend class Band;
    friend class ReportPass;

    double pagePixelWidth() const;
    double pagePixelHeight() const;

    Units m_units = Units::Millimetres;
    PaperSize m_paper = PaperSize::A4;
    Orientation m_orientation = Orientation::Portrait;
    double m_width, m_height; // custom page, report pixels
    double m_top, m_left, m_bottom, m_right;
    int m_columns = 1;
    double m_spacing = 0;
    bool m_firstPageHeader = true;
    QFont m_font;
    std::function<QDateTime()> m_clock;
    std::unique_ptr<Band> m_bands[5];
    class ReportPass *m_pass = nullptr;
};

// Paints prepared pages on device, set to their page size; false when the
// device cannot be painted on or fails while painting.
bool paintPages(const PreparedReport &prepared, QPagedPaintDevice &device);

} // namespace report
