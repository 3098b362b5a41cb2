/*
 * Arranges child items for Qt either in rows that wrap at the given width or stacked in one shared
 * place. Both layouts keep their items in the base's list, which owns them until takeAt hands one
 * back. Qt asks for sizes first and calls setGeometry afterwards; in the flow layout the height
 * for a width and the placing both come from disponer, so measuring and placing follow the same
 * rules.
 */
#include "shell/FlowLayout.h"

#include <QWidget>

#include <algorithm>

ItemListLayout::ItemListLayout(QWidget *parent) : QLayout(parent) {}

ItemListLayout::~ItemListLayout()
{
    // Deletes the items still held; the widget of a widget item is not deleted with it.
    for (QLayoutItem *item : elementos)
        delete item;
}

void ItemListLayout::addItem(QLayoutItem *item)
{
    elementos.push_back(item);
    invalidate();
}

int ItemListLayout::count() const
{
    return int(elementos.size());
}

QLayoutItem *ItemListLayout::itemAt(int index) const
{
    // Qt walks a layout by raising the index until it gets null, so an index past the end must be
    // answered, not asserted.
    return index >= 0 && index < count() ? elementos[std::size_t(index)] : nullptr;
}

// The caller owns the returned item from here on, and the destructor no longer sees it.
QLayoutItem *ItemListLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem *item = elementos[std::size_t(index)];
    elementos.erase(elementos.begin() + index);
    invalidate();
    return item;
}

Qt::Orientations ItemListLayout::expandingDirections() const
{
    return {};
}

bool ItemListLayout::hasHeightForWidth() const
{
    // Without this Qt would not ask heightForWidth, and wrapped rows would get no height of their
    // own.
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return disponer(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    QSize minimo;
    // The largest single item is enough, not the sum, because the others can wrap to further rows.
    for (const QLayoutItem *item : elementos)
        if (!item->isEmpty())
            minimo = minimo.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return minimo + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// All on one row.
QSize FlowLayout::sizeHint() const
{
    int ancho = 0;
    int alto = 0;
    int visibles = 0;
    for (const QLayoutItem *item : elementos)
        if (!item->isEmpty()) {
            const QSize tam = item->sizeHint().expandedTo(QSize(0, 0));
            ancho += tam.width();
            alto = std::max(alto, tam.height());
            ++visibles;
        }
    const QMargins m = contentsMargins();
    // Three visible items 40 wide with a gap of 6 give 120 + 12 = 132 plus margins; max keeps an
    // empty bar from subtracting a gap.
    return {ancho + std::max(visibles - 1, 0) * hueco() + m.left() + m.right(), alto + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    disponer(rect, true);
}

int FlowLayout::hueco() const
{
    // spacing() may be negative when the style gives no single value; that counts as no gap.
    return std::max(spacing(), 0);
}

// With width 100, gap 5, no margins and items of 40x20, 50x30 and 30x10, the first two end at 95
// and share a row; the third would start at 100 and wraps to y = 35. The first is centred at y =
// 5, and the result is 30 + 5 + 10 = 45.
int FlowLayout::disponer(const QRect &rect, bool colocar) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    const int anchoFila = std::max(area.width(), 0);

    struct Colocado
    {
        QLayoutItem *item;
        int x;
        QSize tam;
    };
    std::vector<Colocado> fila;
    int x = area.x();
    int y = area.y();
    int altoFila = 0;
    // A row is placed only once it is complete, since centring needs the height of its highest
    // item.
    const auto cerrarFila = [&] {
        if (fila.empty())
            return;
        if (colocar)
            for (const Colocado &c : fila)
                c.item->setGeometry(QRect(QPoint(c.x, y + (altoFila - c.tam.height()) / 2), c.tam));
        y += altoFila + hueco();
        x = area.x();
        altoFila = 0;
        fila.clear();
    };

    for (QLayoutItem *item : elementos) {
        if (item->isEmpty())
            continue;
        const QSize pedido = item->sizeHint().expandedTo(item->minimumSize()).expandedTo(QSize(0, 0));
        QSize tam = pedido;
        if (tam.width() > anchoFila) {
            // Never narrower than the item's minimum, so such an item may still reach past the
            // row.
            tam.setWidth(std::max(anchoFila, item->minimumSize().width()));
            if (item->hasHeightForWidth())
                tam.setHeight(item->heightForWidth(tam.width()));
        }
        if (!fila.empty() && x + tam.width() > area.x() + anchoFila)
            cerrarFila();
        fila.push_back({item, x, tam});
        x += tam.width() + hueco();
        altoFila = std::max(altoFila, tam.height());
    }
    cerrarFila();
    // Each closed row added a gap below itself; the one after the last row is taken off again.
    const int alto = y > area.y() ? y - area.y() - hueco() : 0;
    return alto + m.top() + m.bottom();
}

AlternatingLayout::AlternatingLayout(QWidget *parent) : ItemListLayout(parent)
{
    // The sizes below add no margins and the shown widget gets the whole rectangle, so the margins
    // must be 0.
    setContentsMargins(0, 0, 0, 0);
}

bool AlternatingLayout::algunoVisible() const
{
    return std::ranges::any_of(elementos, [](const QLayoutItem *item) { return !item->isEmpty(); });
}

// A hidden widget's item answers for nothing: its widget is asked instead.
int AlternatingLayout::heightForWidth(int width) const
{
    if (!algunoVisible())
        return 0;
    int alto = 0;
    for (const QLayoutItem *item : elementos)
        if (const QWidget *w = item->widget())
            alto = std::max(alto, w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height());
    return alto;
}

QSize AlternatingLayout::minimumSize() const
{
    QSize minimo(0, 0);
    if (algunoVisible())
        for (const QLayoutItem *item : elementos)
            if (const QWidget *w = item->widget())
                minimo = minimo.expandedTo(w->minimumSizeHint());
    return minimo;
}

QSize AlternatingLayout::sizeHint() const
{
    QSize tam(0, 0);
    if (algunoVisible())
        for (const QLayoutItem *item : elementos)
            if (const QWidget *w = item->widget())
                tam = tam.expandedTo(w->sizeHint());
    return tam;
}

void AlternatingLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    // Only the item on show is placed; hidden ones count as empty.
    for (QLayoutItem *item : elementos)
        if (!item->isEmpty())
            item->setGeometry(rect);
}
