#pragma once

#include "platform/report/Units.h"

#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace dbase {
class Table;
}

namespace report {

class Band;
class PageCanvas;
class Report;

// What a component reads of the pass while it is drawn.
struct DrawContext
{
    const Report &report;
    QPointF origin; // the band's top left on the page, report pixels
};

// Something a band prints: a plain object, not a widget, since a report may
// hold tens of thousands. Its band owns it; moving it to another band hands
// it over. Geometry is read and written in the report's units.
class Component
{
public:
    explicit Component(Band &band);
    virtual ~Component();
    Component(const Component &) = delete;
    Component &operator=(const Component &) = delete;

    Band &band() const { return *m_band; }
    void moveToBand(Band &band);

    // Prints only while enabled and shown.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    double left() const;
    double top() const;
    double width() const;
    double height() const;
    void setLeft(double left);
    void setTop(double top);
    void setWidth(double width);
    void setHeight(double height);
    void setGeometry(double left, double top, double width, double height);
    const QRectF &pixelGeometry() const { return m_geometry; }

    // Above, or below, everything else on its band.
    void raise();
    void lower();

    virtual void draw(PageCanvas &canvas, const DrawContext &context) const = 0;

protected:
    Units units() const;
    QRectF placed(const DrawContext &context) const { return m_geometry.translated(context.origin); }
    QRectF m_geometry; // report pixels, from the band's top left

private:
    friend class Band;
    Band *m_band;
    bool m_enabled = true;
    bool m_visible = true;
    qint64 m_z = 0;
};

enum class FramePen { Solid, Dotted, None };

// A text in a box: font (the report's when it has none of its own), colour,
// transparent or on a background, lines along its edges, alignment, a fixed
// or an automatic size, and lines broken at blanks or at CR LF.
class TextComponent : public Component
{
public:
    using Component::Component;

    // The font printed: the component's own, else the report's.
    QFont font() const;
    bool hasOwnFont() const { return m_font.has_value(); }
    void setFont(const QFont &font) { m_font = font; }
    const QColor &color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }

    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool transparent) { m_transparent = transparent; }
    const QColor &background() const { return m_background; }
    void setBackground(const QColor &color) { m_background = color; }

    // Lines along the edges; all four make a frame.
    struct Lines
    {
        bool top = false, left = false, bottom = false, right = false;
    };
    void setFrame(const Lines &lines) { m_frame = lines; }

    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    // With auto size the box takes the text's width (and height, unless
    // wrapped) each time it prints.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize) { m_autoSize = autoSize; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap) { m_wordWrap = wrap; }

    // What prints, at the moment it prints, and the box it prints in.
    virtual QString text(const DrawContext &context) const = 0;
    QRectF box(const DrawContext &context) const;
    void draw(PageCanvas &canvas, const DrawContext &context) const override;

private:
    std::optional<QFont> m_font;
    QColor m_color = Qt::black;
    bool m_transparent = true;
    QColor m_background = Qt::white;
    Lines m_frame;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_autoSize = false;
    bool m_wordWrap = false;
};

class Label : public TextComponent
{
public:
    using TextComponent::TextComponent;
    const QString &caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    QString text(const DrawContext &) const override { return m_caption; }

private:
    QString m_caption;
};

// The lines of a text, printed word-wrapped in its box.
class Memo : public TextComponent
{
public:
    explicit Memo(Band &band);
    const QStringList &lines() const { return m_lines; }
    void setLines(const QStringList &lines) { m_lines = lines; }
    QString text(const DrawContext &) const override { return m_lines.join(QStringLiteral("\r\n")); }

private:
    QStringList m_lines;
};

// A field of a table's current row (a memo field prints whole).
class DatabaseText : public TextComponent
{
public:
    using TextComponent::TextComponent;
    void setField(dbase::Table &table, const QByteArray &field)
    {
        m_table = &table;
        m_field = field;
    }
    QString text(const DrawContext &) const override;

private:
    dbase::Table *m_table = nullptr;
    QByteArray m_field;
};

// Fields and quoted texts of a table's current row joined by '+', as
// TURNO+' - '+NIVEL; a text field enters without its trailing blanks.
class ExpressionText : public TextComponent
{
public:
    using TextComponent::TextComponent;
    void setExpression(dbase::Table &table, const QString &expression);
    QString text(const DrawContext &) const override;

private:
    struct Term
    {
        bool literal;
        QString text; // the literal, or the field's name
    };
    dbase::Table *m_table = nullptr;
    std::vector<Term> m_terms;
};

// Data of the pass after a leading text such as "P.: ".
class SystemData : public TextComponent
{
public:
    enum Kind { PageNumber, Date, Time, DateTime, RecordNumber };

    using TextComponent::TextComponent;
    Kind kind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }
    const QString &leadingText() const { return m_leading; }
    void setLeadingText(const QString &text) { m_leading = text; }
    QString text(const DrawContext &context) const override;

private:
    Kind m_kind = PageNumber;
    QString m_leading;
};

// A JPEG or BMP picture stretched over its box; a file that is missing or
// no picture leaves it empty.
class Image : public Component
{
public:
    using Component::Component;
    // False when the file gave no picture; the image is then empty.
    bool load(const QString &path);
    bool isEmpty() const { return m_image.isNull(); }
    void draw(PageCanvas &canvas, const DrawContext &context) const override;

private:
    QImage m_image;
};

// A rectangle: pen solid, dotted or none; brush colour and style.
class Shape : public Component
{
public:
    enum BrushStyle { Solid, Clear, Horizontal, Vertical, ForwardDiagonal, BackwardDiagonal, Cross, DiagonalCross };

    using Component::Component;
    void setPen(FramePen pen, const QColor &color = Qt::black)
    {
        m_pen = pen;
        m_penColor = color;
    }
    FramePen pen() const { return m_pen; }
    const QColor &penColor() const { return m_penColor; }
    void setBrush(const QColor &color, BrushStyle style)
    {
        m_brushColor = color;
        m_brushStyle = style;
    }
    const QColor &brushColor() const { return m_brushColor; }
    BrushStyle style() const { return m_brushStyle; }
    void draw(PageCanvas &canvas, const DrawContext &context) const override;

private:
    FramePen m_pen = FramePen::Solid;
    QColor m_penColor = Qt::black;
    QColor m_brushColor = Qt::white;
    BrushStyle m_brushStyle = Solid;
};

} // namespace report
