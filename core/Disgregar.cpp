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

// Every piece of connection p.NCON split, each column's pieces one ring,
// and each piece's cell brought in line by alinear.
void disgregarConexion(const Sesion &p, void (*alinear)(const Sesion &))
{
    std::map<int, std::vector<int>> columnas;
    for (int i = 0; i <= UltimaSesion; ++i) {
        Sesion &s = Sesiones[std::size_t(i)];
        if (s.NCON != p.NCON)
            continue;
        desagregar(s);
        columnas[s.Columna].push_back(i);
        alinear(s);
    }
    for (const auto &[columna, piezas] : columnas)
        enlazar(piezas);
}

void disgregarAnillo(int pieza)
{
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

void disgregar(int pieza, void (*alinear)(const Sesion &))
{
    if (pieza < 0 || pieza > UltimaSesion || !ObtenerSesion(pieza))
        return;
    const Sesion p = Sesiones[std::size_t(pieza)];
    if (enConexion(p.NCON))
        disgregarConexion(p, alinear);
    else if (!enConexion(p.NCONFLEX))
        disgregarAnillo(pieza);
    AnotarAnillos();
    Modificado = 1;
}

// The cell of a split piece: in its flexible connection's grid when it has
// one, else in its connection's; a filler's cell is left alone.
void alinearCelda(const Sesion &s)
{
    const bool flexible = enConexion(s.NCONFLEX);
    if (!flexible && s.Asig == Ninguno)
        return;
    if (CeldaConex *celda = ObtenerCeldaConex(flexible ? s.NCONFLEX : s.NCON, s.Fila, s.Columna)) {
        celda->Pieza = 0;
        celda->Longitud = 1;
        celda->Agrupacion = 0;
    }
}

// The editor's rule: every piece's cell of the connection's own grid takes
// the piece's numbers, fillers too; the cell keeps its column offset.
void alinearCeldaEditor(const Sesion &s)
{
    if (CeldaConex *celda = ObtenerCeldaConex(s.NCON, s.Fila, s.Columna)) {
        celda->Pieza = s.Pieza;
        celda->Longitud = s.Unidades;
    }
}

} // namespace

void DisgregarSesion(int pieza)
{
    disgregar(pieza, alinearCelda);
}

void DisgregarSesionEditor(int pieza)
{
    disgregar(pieza, alinearCeldaEditor);
}
