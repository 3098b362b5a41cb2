/*
 * Puts off the layout of hidden grids, lets the window colour cells and titles, paints a title
 * shared by neighbouring columns, remembers measured row headers and keeps the selected rows. The
 * colours and common titles come from std::function members, and one left unset keeps Qt's own
 * behaviour. The selection is a list of bookmarks, and extending it walks the table's cursor with
 * the table's controls disabled.
 */
#include "shell/GridDatos.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>

namespace {

bool misma(const dbase::Table::Bookmark &a, const dbase::Table::Bookmark &b)
{
    return a.row == b.row && a.epoch == b.epoch;
}

} // namespace

void RejillaDatos::updateGeometries()
{
    // While hidden, the grid just notes that a layout is owed. Qt already counts the widget as
    // visible when showEvent runs, so the call made from there does the layout and clears the
    // mark.
    m_pendiente = !isVisible();
    if (!m_pendiente)
        QTableView::updateGeometries();
}

void RejillaDatos::showEvent(QShowEvent *e)
{
    // Qt lays a view out again on being shown when it has put off a layout
    // of its own, and its headers ask for one when shown; the layout skipped
    // here is owed whatever Qt happens to do.
    if (m_pendiente)
        updateGeometries();
    QTableView::showEvent(e);
}

void DelegadoDatos::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base class fills the option from the model first; colores runs after it, so its changes
    // are the ones painted.
    QStyledItemDelegate::initStyleOption(option, index);
    if (colores)
        colores(*option, index);
}

CabeceraDatos::CabeceraDatos(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
}

void CabeceraDatos::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    if (colorTitulo)
        option->palette.setColor(QPalette::ButtonText, colorTitulo(logicalIndex));
}

void CabeceraDatos::paintSection(QPainter *painter, const QRect &rect, int seccion) const
{
    const QString comun = tituloComun ? tituloComun(seccion) : QString();
    if (comun.isEmpty()) {
        QHeaderView::paintSection(painter, rect, seccion);
        return;
    }
    const auto delGrupo = [this, &comun](int visual) { return tituloComun(logicalIndex(visual)) == comun; };
    // Neighbours are those seen side by side, so the search runs on visual positions and delGrupo
    // turns each into a logical index. With the titles A, B, B, B, C and the section at position
    // 2, primera ends at 1 and ultima at 3.
    int primera = visualIndex(seccion);
    int ultima = primera;
    while (primera > 0 && delGrupo(primera - 1))
        --primera;
    while (ultima + 1 < count() && delGrupo(ultima + 1))
        ++ultima;
    // The band is measured over the whole group, which centres its text across all of it. Three
    // sections of 60 pixels starting at 40 give derecha = 160 + 60 = 220 and a width of 180.
    const int izquierda = sectionViewportPosition(logicalIndex(primera));
    const int derecha = sectionViewportPosition(logicalIndex(ultima)) + sectionSize(logicalIndex(ultima));
    const int mitad = rect.height() / 2;
    // Each section paints its own part of the band.
    QStyleOptionHeader banda;
    initStyleOption(&banda);
    banda.rect = QRect(izquierda, rect.top(), derecha - izquierda, mitad);
    banda.text = comun;
    banda.textAlignment = Qt::AlignCenter;
    banda.section = seccion;
    banda.position = QStyleOptionHeader::OnlyOneSection;
    painter->save();
    // Without the clip each section would paint over its neighbours' part; the restore lifts it
    // before the section's own title is drawn in the lower half.
    painter->setClipRect(rect.intersected(banda.rect));
    style()->drawControl(QStyle::CE_Header, &banda, painter, this);
    painter->restore();
    QHeaderView::paintSection(painter, rect.adjusted(0, mitad, 0, 0), seccion);
}

QSize CabeceraDatos::sectionSizeFromContents(int logicalIndex) const
{
    QSize tamano = QHeaderView::sectionSizeFromContents(logicalIndex);
    // Twice the height leaves one title's height for the band and one for the section's own title.
    if (tituloComun && !tituloComun(logicalIndex).isEmpty())
        tamano.setHeight(2 * tamano.height());
    return tamano;
}

CabeceraFilas::CabeceraFilas(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
{
    setSectionsClickable(true);
    setHighlightSections(true);
}

CabeceraFilas::Contexto CabeceraFilas::contexto() const
{
    return {model(), font()};
}

QSize CabeceraFilas::sizeHint() const
{
    // Hidden rows change which numbers are measured; the data grids hide none.
    if (hiddenSectionCount() > 0)
        return QHeaderView::sizeHint();
    const int secciones = count();
    if (contexto() == m_contexto)
        if (const auto medida = m_tamanos.constFind(secciones); medida != m_tamanos.cend())
            return *medida;
    const QSize tamano = QHeaderView::sizeHint();
    // The context is taken after measuring, which polishes the header.
    if (const Contexto ahora = contexto(); !(ahora == m_contexto) || m_tamanos.size() >= MedidasGuardadas) {
        // Sizes measured for another model or font are of no use. The map is also emptied when it
        // already holds MedidasGuardadas counts, so a ninth count starts it afresh.
        m_tamanos.clear();
        m_contexto = ahora;
    }
    m_tamanos.insert(secciones, tamano);
    return tamano;
}

bool CabeceraFilas::event(QEvent *e)
{
    // A new style can change the measure while model and font stay equal, which the comparison of
    // contexts would not notice.
    if (e->type() == QEvent::StyleChange)
        m_tamanos.clear();
    return QHeaderView::event(e);
}

bool SeleccionFilas::contiene(const dbase::Table::Bookmark &marca) const
{
    return std::any_of(m_marcas.begin(), m_marcas.end(), [&](const auto &m) { return misma(m, marca); });
}

void SeleccionFilas::anadir(const dbase::Table::Bookmark &marca)
{
    // Keeps the list free of repeats, which extenderHasta relies on as it passes over rows already
    // selected.
    if (!contiene(marca))
        m_marcas.push_back(marca);
}

void SeleccionFilas::alternar(const dbase::Table::Bookmark &marca)
{
    const auto m = std::find_if(m_marcas.begin(), m_marcas.end(), [&](const auto &x) { return misma(x, marca); });
    if (m != m_marcas.end())
        m_marcas.erase(m);
    else
        m_marcas.push_back(marca);
}

void SeleccionFilas::extenderHasta(dbase::Table &tabla, int c)
{
    // Bookmarks that no longer hold are dropped before the sort and the jumps use them; this may
    // leave nothing to extend from.
    std::erase_if(m_marcas, [&](const auto &m) { return !tabla.bookmarkValid(m); });
    if (m_marcas.empty())
        return;
    tabla.disableControls();
    // Gives the controls back on each of the returns below.
    const auto reanudar = qScopeGuard([&tabla] { tabla.enableControls(); });
    std::sort(m_marcas.begin(), m_marcas.end(),
              [&](const auto &a, const auto &b) { return tabla.compareBookmarks(a, b) < 0; });
    const auto n = [&tabla] { return tabla.fieldByName("N").asInt(); };
    tabla.gotoBookmark(m_marcas.front());
    // With rows 3 and 7 selected, c = 5 starts at 3 and selects 3, 4 and 5; c = 1 starts at 7 and
    // goes back down to 1.
    if (n() <= c) {
        for (; !tabla.eof(); tabla.next()) {
            anadir(tabla.bookmark());
            if (n() >= c)
                return;
        }
        return;
    }
    tabla.gotoBookmark(m_marcas.back());
    // Both ends can fail the test only when the table's order does not follow N; the selection
    // then stays as it is.
    if (n() < c)
        return;
    for (; !tabla.bof(); tabla.prior()) {
        anadir(tabla.bookmark());
        if (n() <= c)
            return;
    }
}
