#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPen>
#include <QRectF>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

class QPainter;

namespace report {

// One prepared page: what the bands drew on it, in report pixels, kept so
// that the preview, a save and the PDF engine paint the same page on any
// device. Fonts keep their point sizes; paint() draws them at the size they
// have on paper.
class PageCanvas
{
public:
    // Everything drawn until the next setClip is cut to clip (none: uncut).
    void setClip(const std::optional<QRectF> &clip);
    void drawRect(const QRectF &rect, const QPen &pen, const QBrush &brush);
    void drawLine(const QLineF &line, const QPen &pen);
    // flags: Qt::AlignmentFlag | Qt::TextWordWrap and the like.
    void drawText(const QRectF &rect, int flags, const QString &text, const QFont &font, const QColor &color);
    void drawImage(const QRectF &rect, const QImage &image);

    // painter's coordinates are report pixels; deviceDpiY is the vertical
    // resolution of the painter's device, which point sizes are measured in.
    void paint(QPainter &painter, double deviceDpiY) const;

    bool isEmpty() const { return m_ops.empty(); }

private:
    struct Clip { std::optional<QRectF> rect; };
    struct Rect { QRectF rect; QPen pen; QBrush brush; };
    struct Line { QLineF line; QPen pen; };
    struct Text { QRectF rect; int flags; QString text; QFont font; QColor color; };
    struct Image { QRectF rect; QImage image; };
    using Op = std::variant<Clip, Rect, Line, Text, Image>;

    std::vector<Op> m_ops;
};

} // namespace report
