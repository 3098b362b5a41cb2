#pragma once

// The two walks every transfer of a page makes over its working table.

#include <functional>

namespace dbase {
class Table;
}

// A working table being refilled from the core: emptied and opened, its
// controls frozen and the data module's CargandoTablas raised while the
// object lives; then the table stands on its first row.
class LlenadoTabla
{
public:
    explicit LlenadoTabla(dbase::Table &tabla);
    ~LlenadoTabla();
    LlenadoTabla(const LlenadoTabla &) = delete;
    LlenadoTabla &operator=(const LlenadoTabla &) = delete;

private:
    dbase::Table &m_tabla;
};

// Every row of tabla handed to fila in the table's order, the table opened
// and its pending row written first, its controls frozen meanwhile; the
// table returns to the row it stood on.
void CadaFila(dbase::Table &tabla, const std::function<void()> &fila);
