#include "platform/report/Band.h"

#include "platform/report/PageCanvas.h"
#include "platform/report/Report.h"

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
    if (m_kind != BandKind::PageHeader)
        return m_report.columnWidth();
    const double pixels = m_report.pagePixelWidth() - toPixels(m_report.leftMargin(), m_report.units())
                          - toPixels(m_report.rightMargin(), m_report.units());
    return fromPixels(std::max(0.0, pixels), m_report.units());
}

void Band::draw(PageCanvas &canvas, double left, double top, double width, double height) const
{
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
