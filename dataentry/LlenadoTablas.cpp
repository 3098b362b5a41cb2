/*
 * Brackets the refilling of a table and the walking of its rows, so that controls stay frozen
 * meanwhile and are released even when an exception leaves the scope.
 */
#include "dataentry/LlenadoTablas.h"

#include "dataentry/ComunDatos.h"

#include <QScopeGuard>

LlenadoTabla::LlenadoTabla(dbase::Table &tabla) : m_tabla(tabla)
{
    TDataMod &d = dm();
    m_tabla.close();
    d.VaciarTabla(m_tabla);
    m_tabla.open();
    m_tabla.disableControls();
    d.CargandoTablas = 1;
}

LlenadoTabla::~LlenadoTabla()
{
    dm().CargandoTablas = 0;
    m_tabla.first();
    m_tabla.enableControls();
}

void CadaFila(dbase::Table &tabla, const std::function<void()> &fila)
{
    if (!tabla.isActive())
        tabla.open();
    if (tabla.state() != dbase::Table::State::Browse)
        tabla.post();
    const dbase::Table::Bookmark marca = tabla.bookmark();
    tabla.disableControls();
    const auto fin = qScopeGuard([&] {
        // The callback may have removed the row, so the bookmark is checked before returning to
        // it.
        if (!marca.isNull() && tabla.bookmarkValid(marca))
            tabla.gotoBookmark(marca);
        tabla.enableControls();
    });
    for (tabla.first(); !tabla.eof(); tabla.next())
        fila();
}
