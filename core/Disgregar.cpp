#include "core/Disgregar.h"

#include "core/Anillos.h"
#include "core/Estructura.h"
#include "core/Tablas.h"

#include <map>
#include <vector>

namespace {

bool enConexion(std::int16_t ncon)
{
    return ncon >= 1 && ncon < MaxConexiones;
}

void desagregar(Sesion &s)
{
    s.Pieza = 0;
    s.Unidades = 1;
    s.Serie = std::int16_t(Ninguno);
    s.Desplazamiento = 0;
    s.Desagregada = 1;
}

// The pieces of a ring lie at consecutive indexes: the lowest links to the
// top, every other one to the one below it.
void enlazar(const std::vector<int> &piezas)
{
    for (std::size_t k = 0; k < piezas.size(); ++k)
        Sesiones[std::size_t(piezas[k])].Siguiente = k == 0 ? piezas.back() : piezas[k - 1];
}

} // namespace

void DisgregarSesion(int pieza)
{
    if (pieza < 0 || pieza > UltimaSesion || !ObtenerSesion(pieza))
        return;
    Sesion &p = Sesiones[std::size_t(pieza)];
    if (enConexion(p.NCON)) {
        std::map<int, std::vector<int>> columnas;
        for (int i = 0; i <= UltimaSesion; ++i) {
            Sesion &s = Sesiones[std::size_t(i)];
            if (s.NCON != p.NCON)
                continue;
            desagregar(s);
            columnas[s.Columna].push_back(i);
        }
        for (const auto &[columna, piezas] : columnas)
            enlazar(piezas);
        const int rejilla = enConexion(p.NCONFLEX) ? p.NCONFLEX : p.NCON;
        if (CeldaConex *celda = ObtenerCeldaConex(rejilla, p.Fila, p.Columna)) {
            celda->Pieza = p.Pieza;
            celda->Longitud = p.Unidades;
            celda->Agrupacion = p.Desplazamiento;
        }
    } else if (!enConexion(p.NCONFLEX)) {
        int k = pieza;
        for (int paso = 0; paso <= UltimaSesion; ++paso) {
            Sesion &s = Sesiones[std::size_t(k)];
            const int siguiente = s.Siguiente;
            desagregar(s);
            s.Siguiente = k;
            if (siguiente == pieza || siguiente < 0 || siguiente > UltimaSesion)
                break;
            k = siguiente;
        }
    }
    AnotarAnillos();
    Modificado = 1;
}
