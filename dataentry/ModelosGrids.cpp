#include "dataentry/ModelosGrids.h"

#include "platform/dbase/TableModel.h"

#include <QTableView>

void ModelosGrids::preparar(QTableView &grid, dbase::TableModel &modelo)
{
    m_rejillas.push_back({&grid, &modelo});
}

void ModelosGrids::alEnlazar(QTableView &grid, Paso paso)
{
    Rejilla *r = buscar(&grid);
    if (!r)
        return;
    if (r->enlazada)
        paso(*r->modelo);
    else
        r->pasos.push_back(std::move(paso));
}

dbase::TableModel *ModelosGrids::modelo(QTableView *grid)
{
    Rejilla *r = buscar(grid);
    if (!r)
        return nullptr;
    enlazar(*r);
    return r->modelo;
}

void ModelosGrids::enlazarEn(const QWidget *pagina)
{
    for (Rejilla &r : m_rejillas)
        if (pagina && pagina->isAncestorOf(r.grid))
            enlazar(r);
}

ModelosGrids::Rejilla *ModelosGrids::buscar(const QTableView *grid)
{
    for (Rejilla &r : m_rejillas)
        if (r.grid == grid)
            return &r;
    return nullptr;
}

void ModelosGrids::enlazar(Rejilla &r)
{
    if (r.enlazada)
        return;
    // A step that asks for the model again finds it attached.
    r.enlazada = true;
    dbase::TableModel &modelo = *r.modelo;
    r.grid->setModel(&modelo);
    // The steps are taken out first: one of them may register another, which runs at once.
    const std::vector<Paso> pasos = std::move(r.pasos);
    r.pasos.clear();
    for (const Paso &paso : pasos)
        paso(modelo);
}
