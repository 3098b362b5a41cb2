#include "shell/GridDatos.h"

#include <QStyleOptionHeader>

#include <algorithm>

namespace {

bool misma(const dbase::Table::Bookmark &a, const dbase::Table::Bookmark &b)
{
    return a.row == b.row && a.epoch == b.epoch;
}

} // namespace

void DelegadoDatos::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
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

bool SeleccionFilas::contiene(const dbase::Table::Bookmark &marca) const
{
    return std::any_of(m_marcas.begin(), m_marcas.end(), [&](const auto &m) { return misma(m, marca); });
}

void SeleccionFilas::anadir(const dbase::Table::Bookmark &marca)
{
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
    std::erase_if(m_marcas, [&](const auto &m) { return !tabla.bookmarkValid(m); });
    if (m_marcas.empty())
        return;
    tabla.disableControls();
    const auto reanudar = qScopeGuard([&tabla] { tabla.enableControls(); });
    std::sort(m_marcas.begin(), m_marcas.end(),
              [&](const auto &a, const auto &b) { return tabla.compareBookmarks(a, b) < 0; });
    const auto n = [&tabla] { return tabla.fieldByName("N").asInt(); };
    tabla.gotoBookmark(m_marcas.front());
    if (n() <= c) {
        for (; !tabla.eof(); tabla.next()) {
            anadir(tabla.bookmark());
            if (n() >= c)
                return;
        }
        return;
    }
    tabla.gotoBookmark(m_marcas.back());
    if (n() < c)
        return;
    for (; !tabla.bof(); tabla.prior()) {
        anadir(tabla.bookmark());
        if (n() <= c)
            return;
    }
}
