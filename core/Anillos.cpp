#include "core/Anillos.h"

#include "core/Tablas.h"

int AnilloAnterior(int n)
{
    if (n < 0)
        return n;
    int pieza = n;
    for (;;) {
        const int debajo = pieza - 1;
        // A link that points above the index below leaves the ring: the
        // piece just left was the lowest one, linked back to the top.
        if (debajo < 0 || Sesiones[std::size_t(pieza)].Siguiente > debajo)
            return debajo;
        pieza = debajo;
    }
}
