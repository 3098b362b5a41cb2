#pragma once

#include <functional>
#include <vector>

class QTableView;
class QWidget;

namespace dbase {
class TableModel;
}

// The models of the data-entry window's grids. A grid is given its model, and
// is set up with it, the first time its page comes into view or anything asks
// for the model: the window opens with only the grid in view attached, the
// others wait with their models following their tables on their own.
class ModelosGrids
{
public:
    using Paso = std::function<void(dbase::TableModel &)>;

    // grid shows modelo once attached; the steps given so far run after
    // setModel, in the order given.
    void preparar(QTableView &grid, dbase::TableModel &modelo);
    // Runs paso on the grid's model once attached: at once if it already is.
    void alEnlazar(QTableView &grid, Paso paso);
    // The grid's model, attached now if it was not yet; nullptr for a grid
    // never prepared with one.
    dbase::TableModel *modelo(QTableView *grid);
    // Attaches every waiting grid inside pagina.
    void enlazarEn(const QWidget *pagina);

private:
    struct Rejilla
    {
        QTableView *grid;
        dbase::TableModel *modelo;
        bool enlazada = false;
        std::vector<Paso> pasos;
    };
    Rejilla *buscar(const QTableView *grid);
    void enlazar(Rejilla &r);

    std::vector<Rejilla> m_rejillas;
};
