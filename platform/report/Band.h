#pragma once

#include "platform/report/Units.h"

#include <functional>

namespace report {

class PageCanvas;
class Report;

enum class BandKind { PageHeader, Title, Detail, SubDetail, SubDetailFooter };

// Lines drawn along a band's edges; all four make a frame.
struct BandLines
{
    bool top = false;
    bool left = false;
    bool bottom = false;
    bool right = false;

    static BandLines frame() { return {true, true, true, true}; }
};

// A horizontal strip of the page that the report places as it runs: the page
// header on top of every page, the title once before the first record, the
// detail once per record, the sub-detail once per record of its own under
// each detail, and the sub-detail's footer after those.
class Band
{
public:
    Band(Report &report, BandKind kind) : m_report(report), m_kind(kind) {}
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    BandKind kind() const { return m_kind; }
    Report &report() const { return m_report; }

    // In the report's units at the moment of the call.
    double height() const;
    void setHeight(double height);
    // The width the band prints across: a page column, or the whole width
    // between the margins for the page header.
    double width() const;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    const BandLines &lines() const { return m_lines; }
    void setLines(const BandLines &lines) { m_lines = lines; }

    // Runs before the band is placed, once each time it comes round: may
    // clear print to leave the band out (it then takes no room), set the
    // band's height, or ask the report for a new page or column, which the
    // band then starts.
    std::function<void(Band &band, bool &print)> beforePrint;
    // Detail and sub-detail fed by code: runs before each record; clearing
    // more ends the records.
    std::function<void(bool &more)> needData;

private:
    friend class ReportPass;

    double heightInPixels() const { return m_height; }
    void draw(PageCanvas &canvas, double left, double top, double width, double height) const;

    Report &m_report;
    BandKind m_kind;
    double m_height = 0; // report pixels
    bool m_enabled = true;
    BandLines m_lines;
};

} // namespace report
