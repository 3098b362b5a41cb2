#pragma once

#include "platform/report/Band.h"
#include "platform/report/PageCanvas.h"

#include <QSizeF>

#include <vector>

namespace report {

// One step of a pass, in the order it happened. Pages and columns count from
// 1; tops and heights are report pixels from the top of the page.
struct PassEvent
{
    enum Kind {
        ReportBeforePrint,
        StartPage,
        NeedData,    // of band
        BeforePrint, // of band
        Placed,      // band, page, column, top, height, cut
    };

    Kind kind;
    BandKind band = BandKind::Detail;
    int page = 0;
    int column = 0;
    double top = 0;
    double height = 0;
    bool cut = false; // placed across the bottom margin and cut there
};

// The outcome of one pass: the pages to show, print or save, and what the
// pass did to make them.
struct PreparedReport
{
    QSizeF pageSizeMm;
    std::vector<PageCanvas> pages;
    std::vector<PassEvent> log;

    std::vector<PassEvent> placements() const
    {
        std::vector<PassEvent> placed;
        for (const PassEvent &event : log)
            if (event.kind == PassEvent::Placed)
                placed.push_back(event);
        return placed;
    }
};

} // namespace report
