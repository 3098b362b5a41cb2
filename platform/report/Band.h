#pragma once

#include "platform/report/Units.h"

#include "platform/report/Component.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <vector>

namespace dbase {
class Table;
}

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

    // A component made on this band, above the others.
    template <class T>
    T &add()
    {
        auto component = std::make_unique<T>(*this);
        T &made = *component;
        adopt(std::move(component));
        return made;
    }
    const std::vector<std::unique_ptr<Component>> &components() const { return m_components; }

    // Detail and sub-detail fed by a table: one record per row, from the
    // first to the last in its current index, range and filter.
    dbase::Table *table() const { return m_table; }
    void setTable(dbase::Table *table) { m_table = table; }
    // Sub-detail over a table: only the rows whose current index field
    // holds the master's masterField, read again for every master row, so
    // that the index may be switched between them. The master's value, its
    // blanks trimmed, is read as the index field's type; an empty value, or
    // one that is no number for a numeric index, gives no rows.
    void setMasterLink(dbase::Table &master, const QByteArray &masterField)
    {
        m_master = &master;
        m_masterField = masterField;
    }
    dbase::Table *master() const { return m_master; }
    const QByteArray &masterField() const { return m_masterField; }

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
    void draw(PageCanvas &canvas, double left, double top, double width, double height);
    friend class Component;
    void adopt(std::unique_ptr<Component> component);
    std::unique_ptr<Component> release(Component &component);
    qint64 nextTop() { m_orderValid = false; return ++m_topZ; }
    qint64 nextBottom() { m_orderValid = false; return --m_bottomZ; }

    Report &m_report;
    std::vector<std::unique_ptr<Component>> m_components; // kept in drawing order when m_orderValid
    bool m_orderValid = true;
    qint64 m_topZ = 0, m_bottomZ = 0;
    dbase::Table *m_table = nullptr;
    dbase::Table *m_master = nullptr;
    QByteArray m_masterField;
    BandKind m_kind;
    double m_height = 0; // report pixels
    bool m_enabled = true;
    BandLines m_lines;
};

} // namespace report
