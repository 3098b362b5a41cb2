/*
 * Keeps a page as a list of drawing operations and replays them on a painter. The setter and draw
 * methods only append to m_ops; nothing is painted until paint() walks the list in the order
 * recorded, so a clip affects just the operations after it. paint() leaves the list as it was, and
 * the same page can be painted again at another resolution.
 */
#include "platform/report/PageCanvas.h"

#include "platform/report/Units.h"

#include <QPainter>

namespace report {

void PageCanvas::setClip(const std::optional<QRectF> &clip)
{
    m_ops.emplace_back(Clip{clip});
}

void PageCanvas::drawRect(const QRectF &rect, const QPen &pen, const QBrush &brush)
{
    m_ops.emplace_back(Rect{rect, pen, brush});
}

void PageCanvas::drawLine(const QLineF &line, const QPen &pen)
{
    m_ops.emplace_back(Line{line, pen});
}

void PageCanvas::drawText(const QRectF &rect, int flags, const QString &text, const QFont &font,
                          const QColor &color)
{
    m_ops.emplace_back(Text{rect, flags, text, font, color});
}

void PageCanvas::drawImage(const QRectF &rect, const QImage &image)
{
    m_ops.emplace_back(Image{rect, image});
}

namespace {

// The painter is scaled from report pixels to the device, and a point size
// would be scaled a second time: the font is shrunk by the same factor.
class FontsOnDevice
{
public:
    explicit FontsOnDevice(double deviceDpiY) : m_factor(PixelsPerInch / deviceDpiY) {}

    // The last scaled font is kept, so a run of texts in one font scales it once. The reference
    // returned is to that cached copy and changes with the next different font. On a device with
    // four times PixelsPerInch, 12 pt becomes 3 pt and the painter's scale brings it back to 12.
    const QFont &operator()(const QFont &font)
    {
        if (m_hasLast && font == m_lastGiven)
            return m_lastScaled;
        m_lastGiven = font;
        m_lastScaled = font;
        // A font sized in pixels reports a point size of -1; the painter's scale alone sizes it.
        if (font.pointSizeF() > 0)
            m_lastScaled.setPointSizeF(font.pointSizeF() * m_factor);
        m_hasLast = true;
        return m_lastScaled;
    }

private:
    double m_factor;
    bool m_hasLast = false;
    QFont m_lastGiven, m_lastScaled;
};

bool isHatch(Qt::BrushStyle style)
{
    // Relies on Qt numbering its six hatch styles consecutively between these two.
    return style >= Qt::HorPattern && style <= Qt::DiagCrossPattern;
}

// Devices lay Qt's hatches out in their own pixels, too fine to see on paper:
// they are drawn as lines 8 report pixels apart, as on screen.
void drawHatch(QPainter &painter, const QRectF &rect, const QBrush &brush)
{
    constexpr double Step = 8;
    const Qt::BrushStyle style = brush.style();
    const bool horizontal = style == Qt::HorPattern || style == Qt::CrossPattern;
    const bool vertical = style == Qt::VerPattern || style == Qt::CrossPattern;
    const bool rising = style == Qt::BDiagPattern || style == Qt::DiagCrossPattern;
    const bool falling = style == Qt::FDiagPattern || style == Qt::DiagCrossPattern;
    painter.save();
    // Intersecting keeps the page's own clip in force; replacing it would let the hatch run past a
    // band cut at the margin.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setPen(QPen(brush.color(), 1));
    if (horizontal)
        for (double y = rect.top() + Step; y < rect.bottom(); y += Step)
            painter.drawLine(QLineF(rect.left(), y, rect.right(), y));
    if (vertical)
        for (double x = rect.left() + Step; x < rect.right(); x += Step)
            painter.drawLine(QLineF(x, rect.top(), x, rect.bottom()));
    // Each diagonal crosses the full height and may start or end beyond the sides, where the clip
    // trims it. For a 40 x 20 rectangle the span is 60, so d takes 8 to 56, seven lines each way.
    const double span = rect.width() + rect.height();
    for (double d = Step; d < span; d += Step) {
        if (rising)
            painter.drawLine(QLineF(rect.left() + d, rect.top(), rect.left() + d - rect.height(), rect.bottom()));
        if (falling)
            painter.drawLine(QLineF(rect.left() + d - rect.height(), rect.top(), rect.left() + d, rect.bottom()));
    }
    painter.restore();
}

} // namespace

void PageCanvas::paint(QPainter &painter, double deviceDpiY) const
{
    FontsOnDevice onDevice(deviceDpiY);
    painter.save();
    for (const Op &op : m_ops) {
        if (const auto *clip = std::get_if<Clip>(&op)) {
            if (clip->rect)
                painter.setClipRect(*clip->rect);
            else
                painter.setClipping(false);
        } else if (const auto *rect = std::get_if<Rect>(&op)) {
            // The hatch goes first and the outline is then drawn without a brush, so the border
            // lies on top.
            if (isHatch(rect->brush.style())) {
                drawHatch(painter, rect->rect, rect->brush);
                painter.setBrush(Qt::NoBrush);
            } else {
                painter.setBrush(rect->brush);
            }
            painter.setPen(rect->pen);
            painter.drawRect(rect->rect);
        } else if (const auto *line = std::get_if<Line>(&op)) {
            painter.setPen(line->pen);
            painter.drawLine(line->line);
        } else if (const auto *text = std::get_if<Text>(&op)) {
            painter.setFont(onDevice(text->font));
            painter.setPen(text->color);
            painter.drawText(text->rect, text->flags, text->text);
        } else if (const auto *image = std::get_if<Image>(&op)) {
            painter.drawImage(image->rect, image->image);
        }
    }
    painter.restore();
}

} // namespace report
