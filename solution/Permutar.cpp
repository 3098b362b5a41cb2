/*
 * Keeps a list of sessions with the cells they were marked in, and rotates them through those
 * cells. MarcarPermutar fills the list and PermutarSesiones uses it: it takes the listed rings
 * out, checks and places them one at a time, then keeps the result or restores everything.
 */
#include "solution/Permutar.h"

#include "solution/CambioMano.h"
#include "solution/PonerSesion.h"

#include "core/Colocacion.h"
#include "core/Tablas.h"

#include <algorithm>

std::array<EntradaPermutar, MaxPermutar> ListaPermutar;

namespace {

// The last entry used, 0 when none.
int ultimaEntrada()
{
    int n = 0;
    for (int k = 1; k < MaxPermutar; ++k)
        if (ListaPermutar[std::size_t(k)].Sesion >= 0)
            n = k;
    return n;
}

} // namespace

void LimpiarPermutar()
{
    ListaPermutar.fill({});
}

void MarcarPermutar(int sesion, int posicion)
{
    for (int k = 1; k < MaxPermutar; ++k) {
        const int listada = ListaPermutar[std::size_t(k)].Sesion;
        if (listada >= 0 && MismoAnillo(listada, sesion)) {
            // Closing the gap keeps the used entries contiguous from 1, which the rotation needs
            // when it reads entry i + 1.
            std::shift_left(ListaPermutar.begin() + k, ListaPermutar.end(), 1);
            ListaPermutar.back() = {};
            return;
        }
    }
    for (int k = 1; k < MaxPermutar; ++k)
        if (ListaPermutar[std::size_t(k)].Sesion < 0) {
            ListaPermutar[std::size_t(k)] = {sesion, posicion};
            return;
        }
}

std::array<int, MaxPermutar> SesionesPermutar()
{
    std::array<int, MaxPermutar> sesiones;
    std::ranges::transform(ListaPermutar, sesiones.begin(), [](const EntradaPermutar &e) { return e.Sesion; });
    return sesiones;
}

int PermutarSesiones(QWidget *padre)
{
    Modificado = 1;
    const int n = ultimaEntrada();
    if (std::ranges::count_if(ListaPermutar, [](const EntradaPermutar &e) { return e.Sesion >= 0; }) < 2)
        return PonerNadaQueHacer;

    VistaCambio vista(padre);
    LimpiarMarcasBusqueda();
    AnillosRetirados retirados;
    // All listed rings come out before the first check, so none blocks a cell that another is
    // about to take.
    for (int k = 1; k <= n; ++k)
        retirados.retirar(ListaPermutar[std::size_t(k)].Sesion);
    std::int32_t abortar = 0, avisar = 0;
    bool desplazadas = false;
    std::array<std::int32_t, 2 * MaxMover> lista;
    for (int i = 1; i <= n && !abortar; ++i) {
        const int s = ListaPermutar[std::size_t(i)].Sesion;
        // With three entries, 1 goes to the cell of 2, 2 to that of 3, and 3 to that of 1.
        const int destino = ListaPermutar[std::size_t(i < n ? i + 1 : 1)].Posicion;
        ComprobarMovimiento(vista, s, destino, abortar, avisar, lista);
        if (abortar)
            break;
        for (const std::int32_t e : lista)
            if (e >= 0) {
                desplazadas = true;
                // Displaced rings join the same record, so a refusal returns them too.
                retirados.retirar(e);
            }
        ColocarAnillo(s, destino);
    }
    const int respuesta = vista.responder(abortar, desplazadas || abortar);
    if (abortar || respuesta == PonerRechazado) {
        retirados.devolver();
        return PonerRechazado;
    }
    LimpiarPermutar();
    PonerDesplazadasSi(respuesta);
    return respuesta;
}
