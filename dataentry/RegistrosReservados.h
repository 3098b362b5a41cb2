#pragma once

// The core records that rows written past the data module's row events will
// take at the commit after a dialog: until then such a record is still free
// in the core, so the writer remembers which ones it has given out.

#include "core/Tablas.h"

#include <functional>
#include <vector>

class ReservaRegistros
{
public:
    // Records 0 .. limite - 1, of which libre tells the ones free in the core.
    ReservaRegistros(int limite, std::function<bool(int)> libre);

    // The records free in the core and not given out.
    int disponibles() const;
    // The lowest of them, now given out; -1 when none is left.
    int tomar();
    // Record id may be given out again: released, or freed in the core
    // while the reservation lives (it looks no lower than the last record
    // given out otherwise).
    void soltar(int id);

private:
    bool disponible(int id) const;

    int m_limite;
    std::function<bool(int)> m_libre;
    std::vector<bool> m_reservado;
    // No record below this one was available when last looked at.
    int m_desde = 0;
};

// A reservation over a core table, whose free records carry the ID Ninguno.
template <class R>
ReservaRegistros ReservaDe(const std::vector<R> &tabla, int limite)
{
    return ReservaRegistros(limite,
                            [&tabla](int i) { return std::size_t(i) < tabla.size() && tabla[std::size_t(i)].ID == Ninguno; });
}

// Tells the user that faltan rows find no free record and none was added.
void AvisarSinRegistros(int faltan);
