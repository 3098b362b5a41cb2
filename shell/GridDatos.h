#pragma once

// What every data grid of the data-entry window shares beyond its model: the
// cell and title colours the window decides, and the rows the user selected
// with Ctrl and Shift, which the editing commands act on.

#include "platform/dbase/Table.h"

#include <QHash>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <vector>

// A data grid. The window opens and closes the grid's table many times while
// it builds itself or while the grid's page is out of view, and every time Qt
// lays the grid out again, measuring its titles and row numbers; a hidden
// grid is laid out once, when it is shown.
class RejillaDatos : public QTableView
{
public:
    using QTableView::QTableView;

protected:
    void updateGeometries() override;
    void showEvent(QShowEvent *e) override;

private:
    bool m_pendiente = false;
};

// A grid's cell painter; the window colours each cell through colores.
class DelegadoDatos : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    std::function<void(QStyleOptionViewItem &opcion, const QModelIndex &index)> colores;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

// A grid's title row; the window gives each title its letter colour.
class CabeceraDatos : public QHeaderView
{
public:
    explicit CabeceraDatos(QWidget *parent);

    std::function<QColor(int seccion)> colorTitulo;
    // The common title of a section, empty for none: neighbouring sections
    // of one title show it once across them, over their own titles.
    std::function<QString(int seccion)> tituloComun;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
};

// A grid's row numbers, as Qt's own row header shows them for a model whose
// row titles are the numbers of the rows. Qt measures up to 200 sections
// again after every reset of the model, and a table closed and opened again
// resets it twice; the numbers of one row count measure the same in one font
// and style, so each count is measured once.
class CabeceraFilas : public QHeaderView
{
public:
    explicit CabeceraFilas(QWidget *parent);

    QSize sizeHint() const override;

protected:
    bool event(QEvent *e) override;

private:
    // What besides the row count the measure depends on.
    struct Contexto
    {
        const QAbstractItemModel *modelo = nullptr;
        QFont letra;
        bool operator==(const Contexto &) const = default;
    };
    Contexto contexto() const;

    // A grid's rows while it is edited come in a few counts at a time.
    static constexpr qsizetype MedidasGuardadas = 8;
    mutable Contexto m_contexto;
    mutable QHash<int, QSize> m_tamanos;
};

// The rows a grid has selected, as bookmarks of its table.
class SeleccionFilas
{
public:
    bool vacia() const { return m_marcas.empty(); }
    const std::vector<dbase::Table::Bookmark> &marcas() const { return m_marcas; }
    bool contiene(const dbase::Table::Bookmark &marca) const;
    // Ctrl-click: the row leaves the selection when it is in it, else joins it.
    void alternar(const dbase::Table::Bookmark &marca);
    void limpiar() { m_marcas.clear(); }
    // Shift-click on the row numbered c (field N): from the first selected
    // row forwards when its N is at most c, else from the last one backwards
    // when its N is at least c, each row selected before it is tested, until
    // a row that reaches c has been selected or the table ends. Nothing
    // with an empty selection. Moves the table's cursor.
    void extenderHasta(dbase::Table &tabla, int c);

private:
    void anadir(const dbase::Table::Bookmark &marca);

    std::vector<dbase::Table::Bookmark> m_marcas;
};
