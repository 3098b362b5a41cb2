/*
 * Gives the components of a band their geometry, their text and their drawing. A band's draw
 * passes each one a context holding the report and the band's corner; placed() shifts the stored
 * pixel box by that corner, and the component paints itself there. Text components share one
 * draw(), which asks the subclass for its text at that moment, so fields, page numbers and dates
 * are those current when the band prints.
 */
#include "platform/report/Component.h"

#include "platform/Cp1252.h"
#include "platform/dbase/Table.h"
#include "platform/report/Band.h"
#include "platform/report/PageCanvas.h"
#include "platform/report/Report.h"
#include "platform/report/TextMeasure.h"

#include <QFile>
#include <QImageReader>

namespace report {

Component::Component(Band &band) : m_band(&band) {}

Component::~Component() = default;

void Component::moveToBand(Band &band)
{
    // A move to the same band is skipped, as it would put the component on top. Otherwise the old
    // band gives up ownership before the new one takes it; the pixel geometry stays, and the z is
    // set anew by adopt().
    if (&band != m_band)
        band.adopt(m_band->release(*this));
}

Units Component::units() const
{
    return m_band->report().units();
}

double Component::left() const { return fromPixels(m_geometry.left(), units()); }
double Component::top() const { return fromPixels(m_geometry.top(), units()); }
double Component::width() const { return fromPixels(m_geometry.width(), units()); }
double Component::height() const { return fromPixels(m_geometry.height(), units()); }
// moveLeft and moveTop shift the box with its size kept; QRectF::setLeft would hold the right edge
// and change the width.
void Component::setLeft(double left) { m_geometry.moveLeft(toPixels(left, units())); }
void Component::setTop(double top) { m_geometry.moveTop(toPixels(top, units())); }
void Component::setWidth(double width) { m_geometry.setWidth(toPixels(width, units())); }
void Component::setHeight(double height) { m_geometry.setHeight(toPixels(height, units())); }

void Component::setGeometry(double left, double top, double width, double height)
{
    m_geometry = QRectF(toPixels(left, units()), toPixels(top, units()), toPixels(width, units()),
                        toPixels(height, units()));
}

void Component::raise()
{
    // Only the number changes here; the band sorts at its next draw.
    m_z = m_band->nextTop();
}

void Component::lower()
{
    m_z = m_band->nextBottom();
}

QFont TextComponent::font() const
{
    // Looked up at each call, so a component without its own font follows a later change of the
    // report's.
    return m_font ? *m_font : band().report().font();
}

QRectF TextComponent::box(const DrawContext &context) const
{
    QRectF box = placed(context);
    // The box grows or shrinks from its top left, whatever the alignment. A 100 by 20 box with
    // text measuring 60 by 15 becomes 60 by 15, or 60 by 20 when wrapped.
    if (m_autoSize) {
        const QSizeF size = measureText(font(), text(context));
        box.setWidth(size.width());
        if (!m_wordWrap)
            box.setHeight(size.height());
    }
    return box;
}

void TextComponent::draw(PageCanvas &canvas, const DrawContext &context) const
{
    // With auto size, box() asks for text() again, so an override must answer the same twice
    // within one draw.
    const QString shown = text(context);
    const QFont printed = font();
    const QRectF box = this->box(context);
    // The background and the edge lines print even when the text is empty.
    if (!m_transparent)
        canvas.drawRect(box, Qt::NoPen, m_background);
    if (!shown.isEmpty()) {
        int flags = int(m_alignment) | Qt::AlignTop;
        if (m_wordWrap)
            flags |= Qt::TextWordWrap;
        // CR LF breaks a line; a lone CR would print as a box.
        QString lines = shown;
        // The pair goes first: replacing lone CRs before it would turn one CR LF into two line
        // breaks.
        lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        canvas.drawText(box, flags, lines, printed, m_color);
    }
    const QPen pen(Qt::black, 1);
    if (m_frame.top)
        canvas.drawLine(QLineF(box.topLeft(), box.topRight()), pen);
    if (m_frame.bottom)
        canvas.drawLine(QLineF(box.bottomLeft(), box.bottomRight()), pen);
    if (m_frame.left)
        canvas.drawLine(QLineF(box.topLeft(), box.bottomLeft()), pen);
    if (m_frame.right)
        canvas.drawLine(QLineF(box.topRight(), box.bottomRight()), pen);
}

Memo::Memo(Band &band) : TextComponent(band)
{
    setWordWrap(true);
}

QString DatabaseText::text(const DrawContext &) const
{
    // With no field set the text is empty; otherwise it comes from the row the table stands on
    // now.
    if (!m_table)
        return {};
    return fromCp1252(m_table->fieldByName(m_field).asBytes());
}

void ExpressionText::setExpression(dbase::Table &table, const QString &expression)
{
    m_table = &table;
    m_terms.clear();
    QString term;
    bool quoted = false;
    // Quotes are still in the term here and tell a literal from a field name. TURNO+' - '+NIVEL
    // gives the field TURNO, the literal " - " with its blanks, and the field NIVEL. Blanks
    // outside quotes are trimmed, and empty terms dropped. The size check keeps a lone quote from
    // counting as both the opening and the closing one.
    const auto endTerm = [&] {
        const QString trimmed = term.trimmed();
        if (trimmed.size() >= 2 && trimmed.startsWith(u'\'') && trimmed.endsWith(u'\''))
            m_terms.push_back({true, trimmed.mid(1, trimmed.size() - 2)});
        else if (!trimmed.isEmpty())
            m_terms.push_back({false, trimmed});
        term.clear();
    };
    for (const QChar c : expression) {
        if (c == u'\'')
            quoted = !quoted;
        // A '+' inside quotes belongs to the literal and does not split.
        if (c == u'+' && !quoted)
            endTerm();
        else
            term += c;
    }
    // The last term has no '+' after it to end it.
    endTerm();
}

QString ExpressionText::text(const DrawContext &) const
{
    QString joined;
    // Terms exist only once setExpression() has set m_table, so the loop never meets a null table.
    for (const Term &term : m_terms)
        joined += term.literal ? term.text : fromCp1252(m_table->fieldByName(term.text.toLatin1()).asBytes());
    return joined;
}

QString SystemData::text(const DrawContext &context) const
{
    // The number or date follows the leading text directly: "P.: " on page 3 gives "P.: 3". Dates
    // and times come from the report's print time, not from the clock at each draw.
    const Report &report = context.report;
    switch (m_kind) {
    case PageNumber:
        return m_leading + QString::number(report.pageNumber());
    case RecordNumber:
        return m_leading + QString::number(report.recordNumber());
    case Date:
        return m_leading + report.printDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    case Time:
        return m_leading + report.printDateTime().time().toString(QStringLiteral("HH:mm:ss"));
    case DateTime:
        return m_leading + report.printDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    return m_leading;
}

bool Image::load(const QString &path)
{
    QImageReader reader(path);
    // A failed load also discards the picture held before.
    m_image = reader.read(); // null for a file that is missing, cut or no picture
    return !m_image.isNull();
}

void Image::draw(PageCanvas &canvas, const DrawContext &context) const
{
    if (!m_image.isNull())
        canvas.drawImage(placed(context), m_image);
}

namespace {

Qt::BrushStyle brushStyle(Shape::BrushStyle style)
{
    switch (style) {
    case Shape::Solid: return Qt::SolidPattern;
    case Shape::Clear: return Qt::NoBrush;
    case Shape::Horizontal: return Qt::HorPattern;
    case Shape::Vertical: return Qt::VerPattern;
    case Shape::ForwardDiagonal: return Qt::BDiagPattern; // rising to the right
    case Shape::BackwardDiagonal: return Qt::FDiagPattern;
    case Shape::Cross: return Qt::CrossPattern;
    case Shape::DiagonalCross: return Qt::DiagCrossPattern;
    }
    // Reached only by a value outside the enumerators.
    return Qt::SolidPattern;
}

} // namespace

void Shape::draw(PageCanvas &canvas, const DrawContext &context) const
{
    QPen pen(m_penColor, 1);
    // With neither a solid nor a dotted pen the outline is left out, but the brush still fills the
    // box.
    pen.setStyle(m_pen == FramePen::Solid ? Qt::SolidLine : m_pen == FramePen::Dotted ? Qt::DotLine : Qt::NoPen);
    canvas.drawRect(placed(context), pen, QBrush(m_brushColor, brushStyle(m_brushStyle)));
}

} // namespace report
