#pragma once

// The read-only grid of a solution window's report: whole rows selected,
// a two-line title row of buttons, pale rows alternating with yellow ones,
// and its table's cursor on the row the user picks.

#include "platform/dbase/TableModel.h"

#include <QByteArray>
#include <QMap>
#include <QTableView>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class DelegadoDatos;

// A report table's rows with the grid's own column titles: a tilde breaks a
// title into two lines; a day-hour column shows its day letter over its
// hour ("L~1").
class ModeloInforme : public dbase::TableModel
{
    Q_OBJECT

public:
    using dbase::TableModel::TableModel;

    // The titles of the columns by field name; others show the field's label.
    void ponerTitulo(const QByteArray &campo, const QString &titulo);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QMap<QByteArray, QString> m_titulos;
};

// A field named by a day letter and an hour, "L1" to "D20".
bool EsCampoDiaHora(QByteArrayView campo);

class RejillaInforme : public QTableView
{
    Q_OBJECT

public:
    // Column widths in characters by field name; a day-hour column is 2.
    using Anchos = std::vector<std::pair<const char *, int>>;
    // When the view takes its model. Setting a model up in a Qt view costs as
    // much as making the view; a window of many report pages, most never
    // looked at, puts it off until each grid is first shown. Until then the
    // view has no model: the rows are read through modelo().
    enum class Vista { Enseguida, AlMostrarse };

    RejillaInforme(QWidget *parent, const char *nombre, dbase::Table &tabla, Anchos anchos,
                   Vista vista = Vista::Enseguida);

    ModeloInforme &modelo() const { return *m_modelo; }
    dbase::Table &tabla() const { return m_modelo->table(); }
    // The title font, kept apart from the cells' font.
    void ponerFuenteTitulos(const QFont &fuente);
    // The columns laid out again in the font of the cells.
    void ponerColumnas();

    // The letter colour of a column's title, by field name.
    std::function<QColor(const QByteArray &campo)> colorTitulo;
    // The letter colour of the cells; the style's when it answers nothing.
    std::function<std::optional<QColor>()> colorTexto;

signals:
    void tituloPulsado(const QByteArray &campo);

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool conModelo() const { return model() != nullptr; }
    void ponerModelo();
    void filaElegida(const QModelIndex &actual);
    // The table's row, where the view goes after each reading of the rows;
    // -1 for none.
    int filaDeTabla() const;
    // The row made current without moving the table; nothing for -1.
    void situar(int fila);

    ModeloInforme *m_modelo;
    Anchos m_anchos;
    bool m_situando = false;
    // Where the last reading of the rows before the view took its model
    // would have taken it.
    int m_filaPendiente = -1;
};
