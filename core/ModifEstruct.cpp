#include "core/ModifEstruct.h"

#include "core/Colocacion.h"
#include "core/Disgregar.h"
#include "core/Estructura.h"
#include "core/Patrones.h"
#include "core/Regenerar.h"
#include "core/Tablas.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// Where the half-hour `media` of day `dia` of the old week goes in the new
// one; -1 when it is dropped with its period or day.
using Traslado = std::function<int(int dia, int media)>;
// Where a bound of a condition's in-day range goes; desde tells the start
// from the end of the range.
using TrasladoRango = std::function<int(int bound, bool desde)>;

// The new position of an old one, -1 when it is dropped or falls outside
// the new week. horasAntes: the periods of the old day.
int nuevaPosicion(int posicion, int horasAntes, const Traslado &traslado)
{
    if (posicion < 0)
        return -1;
    const int nueva = traslado(posicion / (2 * horasAntes), posicion % (2 * horasAntes));
    return nueva >= 0 && nueva < SlotsSemana() ? nueva : -1;
}

// A pattern moves cell by cell to the new week; new cells and cells past
// the week are permitted. Its conditions follow a moved period.
void trasladarPatron(char (&cuad)[TamCuad], char (&pref)[TamPref], int celdasAntes, int horasAntes,
                     const Traslado &traslado, const TrasladoRango *rango)
{
    char antes[TamCuad];
    std::memcpy(antes, cuad, TamCuad);
    std::fill(std::begin(cuad), std::end(cuad), '.');
    for (int x = 0; x < celdasAntes; ++x) {
        const int nueva = nuevaPosicion(x, horasAntes, traslado);
        if (nueva >= 0)
            cuad[nueva] = antes[x];
    }
    if (rango)
        TrasladarRangosPref(pref, *rango);
}

// The patterns of every group, teacher and room, and the class lines' own,
// move to the new week; the grids are emptied: the sessions are placed
// again afterwards. A class line's pattern is laid out like an entity's, so
// leaving it behind would shift its permitted and forbidden cells onto other
// periods or days.
void trasladarEntidades(int diasAntes, int horasAntes, const Traslado &traslado, const TrasladoRango *rango)
{
    const struct
    {
        std::vector<Entidad> &tabla;
        std::vector<Ocupacion> &ocupacion;
        int n;
    } tablas[] = {{Grupos, OcupacionGrupos, NGrupos}, {Profes, OcupacionProfes, NProfes}, {Aulas, OcupacionAulas, NAulas}};
    const int celdasAntes = std::min(diasAntes * 2 * horasAntes, TamCuad);
    for (const auto &t : tablas) {
        for (int i = 0; i < std::min(t.n, int(t.tabla.size())); ++i) {
            Entidad &e = t.tabla[std::size_t(i)];
            if (std::size_t(i) < t.ocupacion.size())
                t.ocupacion[std::size_t(i)].vaciar();
            trasladarPatron(e.Cuad, e.Pref, celdasAntes, horasAntes, traslado, rango);
        }
    }
    for (int i = 0; i < std::min(NAsigs, int(Asigs.size())); ++i) {
        Asig &a = Asigs[std::size_t(i)];
        if (a.ID != Ninguno)
            trasladarPatron(a.Cuad, a.Pref, celdasAntes, horasAntes, traslado, rango);
    }
}

// The cells of a connection grid that the user fixed to a slot keep it in
// the first of the two int32 at the end of the cell; -1 = none.
std::int32_t &posicionFijada(CeldaConex &celda)
{
    return celda.Reservado[0];
}

void trasladarPosiciones(int horasAntes, const Traslado &traslado)
{
    for (int c = 0; c < int(Conexiones.size()); ++c) {
        const Conex &conex = Conexiones[std::size_t(c)];
        for (int columna = 0; columna < conex.Columnas; ++columna) {
            for (int fila = 0; fila < conex.Filas; ++fila) {
                CeldaConex *celda = ObtenerCeldaConex(c, fila, columna);
                if (celda && celda->Asig != Ninguno && posicionFijada(*celda) >= 0 && celda->NCON == Ninguno)
                    posicionFijada(*celda) = nuevaPosicion(posicionFijada(*celda), horasAntes, traslado);
            }
        }
    }
    for (int i = 0; i <= UltimaSesion; ++i) {
        Sesion *s = ObtenerSesion(i);
        if (!s || s->Inicio < 0 || !PiezaReal(*s))
            continue;
        const int nueva = nuevaPosicion(s->Inicio, horasAntes, traslado);
        if (nueva >= 0)
            s->Inicio = nueva;
        else
            QuitarAnillo(i);
    }
    // A removed text leaves a free record anywhere in the table.
    for (int i = 0; i < MaxTextosLibres; ++i) {
        TextoLibre *t = ObtenerTextoLibre(i);
        if (!t || t->Slot == -1)
            continue;
        const int nueva = nuevaPosicion(t->Slot, horasAntes, traslado);
        if (nueva >= 0)
            t->Slot = std::int16_t(nueva);
        else
            *t = TextoLibreVacio();
    }
}

// The set cuts packed to the left in increasing order, each a break inside
// the day and none twice.
void ordenarCortes()
{
    std::int32_t cortes[NumCortes] = {};
    int n = 0;
    for (const std::int32_t c : Cortes) {
        std::int32_t *sitio = std::lower_bound(cortes, cortes + n, c);
        if (c <= 0 || c >= NumHoras || (sitio != cortes + n && *sitio == c))
            continue;
        std::copy_backward(sitio, cortes + n, cortes + n + 1);
        *sitio = c;
        ++n;
    }
    std::copy(std::begin(cortes), std::end(cortes), Cortes);
    ReconstruirBloques();
}

// A session that starts on the new period, or runs on over it, is split so
// that its pieces move on their own.
void disgregarEn(int media, int horasAntes)
{
    for (int i = 0; i <= UltimaSesion; ++i) {
        const Sesion &s = Sesiones[std::size_t(i)];
        if (PiezaReal(s) && s.Inicio >= 0 && !s.Desagregada && s.Inicio % (2 * horasAntes) == media
            && s.Unidades > 1) {
            SesionActual = i;
            DisgregarSesion(i);
        }
    }
}

} // namespace

void InsertarHora(int p)
{
    const int horas = NumHoras;
    if (horas >= MaxHoras || p < 0 || p > horas)
        return;
    const int h = 2 * p;
    NumHoras = horas + 1;
    const Traslado traslado = [&](int dia, int media) { return IndiceSlot(dia, media < h ? media : media + 2); };
    const TrasladoRango rango = [&](int x, bool desde) { return (desde ? x >= h : x > h) ? x + 2 : x; };
    trasladarEntidades(NumDias, horas, traslado, &rango);
    for (std::int32_t &c : Cortes)
        if (c > 0 && c >= p)
            ++c;
    ordenarCortes();
    disgregarEn(h, horas);
    trasladarPosiciones(horas, traslado);
    Regenerar();
}

void EliminarHora(int p)
{
    const int horas = NumHoras;
    if (p < 0 || p >= horas || horas <= 1)
        return;
    const int h = 2 * p;
    NumHoras = horas - 1;
    const Traslado traslado = [&](int dia, int media) {
        return media < h ? IndiceSlot(dia, media) : media < h + 2 ? -1 : IndiceSlot(dia, media - 2);
    };
    const TrasladoRango rango = [&](int x, bool) { return x <= h ? x : x < h + 2 ? h : x - 2; };
    trasladarEntidades(NumDias, horas, traslado, &rango);
    for (std::int32_t &c : Cortes)
        if (c > p)
            --c;
    ordenarCortes();
    trasladarPosiciones(horas, traslado);
    Regenerar();
}

void InsertarDia(int d)
{
    const int dias = NumDias;
    if (dias >= MaxDias || d < 0 || d > dias)
        return;
    NumDias = dias + 1;
    const Traslado traslado = [&](int dia, int media) { return IndiceSlot(dia < d ? dia : dia + 1, media); };
    trasladarEntidades(dias, NumHoras, traslado, nullptr);
    trasladarPosiciones(NumHoras, traslado);
    Regenerar();
}

void EliminarDia(int d)
{
    const int dias = NumDias;
    if (d < 0 || d >= dias || dias <= 1)
        return;
    NumDias = dias - 1;
    const Traslado traslado = [&](int dia, int media) {
        return dia == d ? -1 : IndiceSlot(dia < d ? dia : dia - 1, media);
    };
    trasladarEntidades(dias, NumHoras, traslado, nullptr);
    trasladarPosiciones(NumHoras, traslado);
    Regenerar();
}
