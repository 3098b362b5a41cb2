#include "core/Anillos.h"

#include "core/Tablas.h"

int AnilloAnterior(int n)
{
    if (n < 0)
        return n;
    if (std::size_t(n) >= Sesiones.size())
        return -1;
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

namespace {

bool enTabla(int pieza)
{
    return pieza >= 0 && std::size_t(pieza) < Sesiones.size();
}

bool esReal(const Sesion &pieza)
{
    return pieza.Asig >= 0 && pieza.Asig < MaxAsigs;
}

// Calls visitar on s and on each piece after it until the ring comes back
// to s. A broken ring never does: the walk then ends at a link out of the
// table, or after as many steps as the table has pieces.
template <class F>
void recorrerAnillo(int s, F &&visitar)
{
    int pieza = s;
    for (std::size_t paso = 0; paso < Sesiones.size(); ++paso) {
        const Sesion &p = Sesiones[std::size_t(pieza)];
        visitar(pieza, p);
        pieza = p.Siguiente;
        if (pieza == s || !enTabla(pieza))
            return;
    }
}

} // namespace

int PrimeraPiezaAnillo(int s)
{
    if (!enTabla(s))
        return -1;
    int primera = s;
    int menor = 1000;
    recorrerAnillo(s, [&](int pieza, const Sesion &p) {
        const int desde = p.Desplazamiento + p.Pieza;
        if (esReal(p) && desde < menor) {
            menor = desde;
            primera = pieza;
        }
    });
    return primera;
}

int UltimaPiezaAnillo(int s)
{
    if (!enTabla(s))
        return -1;
    int ultima = s;
    recorrerAnillo(s, [&](int pieza, const Sesion &p) {
        if (esReal(p))
            ultima = pieza;
    });
    return ultima;
}
