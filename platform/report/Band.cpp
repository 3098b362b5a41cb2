/*
 * Converts a band's measures between pixels and the report's units, keeps the components the band
 * owns, and paints them with its edge lines. Sizes are stored in pixels and converted at each
 * call. Adding, raising or lowering a component only marks the order stale; the sort waits until
 * draw() needs it.
 */
#include "platform/report/Band.h"

#include "platform/report/PageCanvas.h"
#include "platform/report/Report.h"

#include <algorithm>

namespace report {

double Band::height() const
{
    return fromPixels(m_height, m_report.units());
}

void Band::setHeight(double height)
{
    m_height = toPixels(height, m_report.units());
}

double Band::width() const
{
    const std::optional<PageGeometry> page = m_report.pageGeometry();
    if (!page)
        return 0;
    return fromPixels(m_kind == BandKind::PageHeader ? page->contentWidth : page->columnWidth, m_report.units());
}

void Band::adopt(std::unique_ptr<Component> component)
{
    component->m_band = this;
    // A z from another band means nothing here, so the newcomer gets the next top one: two
    // components added get 1 and 2, and one then lowered gets -1.
    component->m_z = nextTop();
    m_components.push_back(std::move(component));
}

std::unique_ptr<Component> Band::release(Component &component)
{
    const auto it = std::find_if(m_components.begin(), m_components.end(),
                                 [&](const std::unique_ptr<Component> &held) { return held.get() == &component; });
    // Ownership moves out before the erase, which would otherwise destroy the component. The
    // others keep their relative order, so m_orderValid may stand.
    std::unique_ptr<Component> released = std::move(*it);
    m_components.erase(it);
    return released;
}

void Band::draw(PageCanvas &canvas, double left, double top, double width, double height)
{
    if (!m_orderValid) {
        // Ascending z: the highest is painted last, over the others.
        std::stable_sort(m_components.begin(), m_components.end(),
                         [](const auto &a, const auto &b) { return a->m_z < b->m_z; });
        m_orderValid = true;
    }
    const DrawContext context{m_report, QPointF(left, top)};
    for (const std::unique_ptr<Component> &component : m_components)
        if (component->isEnabled() && component->isVisible())
            component->draw(canvas, context);

    // Drawn after the components, so the edge lines lie over them.
    const QPen pen(Qt::black, 1);
    const double right = left + width;
    const double bottom = top + height;
    if (m_lines.top)
        canvas.drawLine(QLineF(left, top, right, top), pen);
    if (m_lines.bottom)
        canvas.drawLine(QLineF(left, bottom, right, bottom), pen);
    if (m_lines.left)
        canvas.drawLine(QLineF(left, top, left, bottom), pen);
    if (m_lines.right)
        canvas.drawLine(QLineF(right, top, right, bottom), pen);
}

} // namespace report
