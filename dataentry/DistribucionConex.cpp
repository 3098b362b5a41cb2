/*
 * Handles one connection as a grid of cells, levels by columns, and lets blocks of pieces be
 * dragged between columns. CargarConex selects the connection and marks the cells whose pieces
 * already have a session. Pulsar then chooses the block to drag, leaving its first column, width
 * and first cell in members, and Soltar checks the target, moves the block and regroups the
 * columns. Cells are changed in place through pointers, and ColumnaArrastre at -1 means that
 * nothing is being dragged. After a drop DistribucionCargada is false until CargarConex runs
 * again.
 */
#include "dataentry/DistribucionConex.h"

#include "dataentry/ComunDatos.h"

#include "core/Conexiones.h"
#include "core/Estructura.h"
#include "core/Tablas.h"

#include <algorithm>
#include <utility>

namespace {

bool conexOrdinaria(int ncon)
{
    return ncon >= 1 && ncon < MaxConexiones;
}

} // namespace

bool DistribucionConex::Cargada() const
{
    // The size test guards the indexing in cabecera; number 0 is no connection here.
    return ConexActual >= 1 && ConexActual < MaxConexiones && std::size_t(ConexActual) < Conexiones.size();
}

Conex *DistribucionConex::cabecera() const
{
    return Cargada() ? &Conexiones[std::size_t(ConexActual)] : nullptr;
}

bool DistribucionConex::Flexible() const
{
    const Conex *c = cabecera();
    return c && c->Tipo > 0;
}

bool DistribucionConex::Fijada() const
{
    const Conex *c = cabecera();
    return c && c->Tipo == 2;
}

// Tipo 0 is a plain connection and stays so; otherwise the value switches between 2, fixed, and 1,
// flexible but not fixed.
void DistribucionConex::Fijar(bool fijar)
{
    if (Conex *c = cabecera(); c && c->Tipo != 0)
        c->Tipo = fijar ? 2 : 1;
}

CeldaConex *DistribucionConex::Celda(int nivel, int columna) const
{
    return Cargada() ? ObtenerCeldaConex(ConexActual, nivel, columna) : nullptr;
}

int DistribucionConex::Capacidad() const
{
    const Conex *c = cabecera();
    return c ? std::max(c->Columnas, 0) : 0;
}

// Reservado[0] at -1 means not placed. The level is bounded because the row after the last level
// holds the column groups, not pieces.
bool DistribucionConex::colocada(int nivel, int columna) const
{
    const CeldaConex *c = nivel >= 0 && nivel < NivelesConex ? Celda(nivel, columna) : nullptr;
    return c && c->Reservado[0] != -1;
}

// The group number of a column sits in Unidad of the row just below the last level.
int DistribucionConex::grupo(int columna) const
{
    const CeldaConex *c = Celda(NivelesConex, columna);
    return c ? c->Unidad : -1;
}

int DistribucionConex::ContarColumnasUsadas() const
{
    // An empty connection still counts one column. Gaps count too: with pieces in columns 0 and 3
    // only, the result is 4.
    int usadas = 1;
    for (int x = 0; x < Capacidad(); ++x)
        for (int k = 0; k < NivelesConex; ++k)
            if (const CeldaConex *c = Celda(k, x); c && c->Asig != Ninguno)
                usadas = x + 1;
    return usadas;
}

bool DistribucionConex::HayPiezasColocadas() const
{
    for (int x = 0; x < Capacidad(); ++x)
        for (int k = 0; k < NivelesConex; ++k)
            if (colocada(k, x))
                return true;
    return false;
}

void DistribucionConex::CargarConex(int c)
{
    ConexActual = c;
    ColumnaArrastre = -1;
    if (!Cargada())
        return;
    NivelesConex = std::max(cabecera()->Filas, 0);
    ColumnasUsadas = ContarColumnasUsadas();
    if (Flexible()) {
        m_niveles.assign(std::size_t(NivelesConex), {});
        for (EstadoNivel &estado : m_niveles)
            reiniciarNivel(estado);
    }
    // A level kept from a connection with more of them is no level here: the
    // history waits for one, the placed pieces are marked all the same.
    if (NivelActual >= 0 && NivelActual < NivelesConex)
        sembrarHistorial(NivelActual);
    // A session belongs here through either number, as a piece of a flexible connection may also
    // carry a plain one. Its start and its own index are noted in the cell, where colocada and
    // TextoDiaHora read them.
    for (int s = 0; s <= UltimaSesion; ++s) {
        const Sesion *p = ObtenerSesion(s);
        if (!p || (p->NCONFLEX != c && p->NCON != c))
            continue;
        if (CeldaConex *celda = p->Fila < NivelesConex ? Celda(p->Fila, p->Columna) : nullptr) {
            celda->Reservado[0] = p->Inicio;
            celda->Reservado[1] = s;
        }
    }
    DistribucionCargada = true;
}

// Tells whether a class line can stand in a column: no level may hold a placed piece there, and no
// other level may share its Prof or Aula. Ninguno in either field clashes with nothing. The
// current level is left out of the comparison; soltarPermitido checks separately that the target
// cell is empty.
bool DistribucionConex::SinChoqueConex(int linea, int columna) const
{
    const Asig *x = ObtenerAsig(linea);
    for (int i = 0; i < NivelesConex; ++i) {
        const CeldaConex *c = Celda(i, columna);
        if (!c)
            continue;
        if (c->Reservado[0] != -1)
            return false;
        const Asig *y = i != NivelActual ? ObtenerAsig(c->Asig) : nullptr;
        if (x && y && ((x->Prof != Ninguno && x->Prof == y->Prof) || (x->Aula != Ninguno && x->Aula == y->Aula)))
            return false;
    }
    return true;
}

QString DistribucionConex::TextoDiaHora(int nivel, int columna) const
{
    const CeldaConex *c = nivel >= 0 && nivel < NivelesConex ? Celda(nivel, columna) : nullptr;
    if (!c)
        return {};
    // A piece of a flexible connection seen in one of its plain connections.
    if (const Sesion *s = ObtenerSesion(c->Reservado[1]);
        s && s->NCON == ConexActual && s->NCONFLEX >= 1 && s->NCONFLEX < MaxConexiones)
        return {};
    const int inicio = c->Reservado[0];
    if (inicio < 0)
        return {};
    // Starts count half hours from 0. With NumHoras 6 a day has 12 of them, so start 15 is day 15
    // / 12 + 1 = 2 and hour (3 + 2) / 2 = 2.5. The minimum of 1 avoids dividing by zero.
    const int porDia = 2 * std::max(NumHoras, 1);
    return texto("SDia", "D\xED" "a") + QString::asprintf(": %d, ", inicio / porDia + 1) + texto("SHora", "Hora")
        + QString::asprintf(": %1.1f", double(inicio % porDia + 2) / 2);
}

// --- dragging

void DistribucionConex::Pulsar(int nivel, int columna)
{
    if (!Cargada())
        return;
    ColumnaArrastre = -1;
    if (nivel < 0 || NivelesConex < 1)
        return;
    ColumnasUsadas = ContarColumnasUsadas();
    // The level is selected even when no drag can begin, as in a plain connection or on an unused
    // column.
    NivelActual = std::clamp(nivel, 0, NivelesConex - 1);
    if (!Flexible() || columna < 0 || columna > ColumnasUsadas - 1)
        return;
    const CeldaConex *celda = Celda(NivelActual, columna);
    if (!celda || colocada(NivelActual, columna))
        return;
    ColumnaArrastre = columna;
    CeldaArrastre = *celda;
    AnchoArrastre = 1;
    if (conexOrdinaria(celda->NCON)) {
        bloqueConexOrdinaria(celda->NCON);
        return;
    }
    // A longer class is dragged whole: walk back to its piece 0 and take its full length. Pressing
    // piece 2 of a length of 3 in column 5 gives first column 3 and width 3. One placed piece
    // cancels the drag.
    if (celda->Longitud > 1) {
        while (ColumnaArrastre > 0 && Celda(NivelActual, ColumnaArrastre)->Pieza > 0)
            --ColumnaArrastre;
        CeldaArrastre = *Celda(NivelActual, ColumnaArrastre);
        AnchoArrastre = std::max<int>(CeldaArrastre.Longitud, 1);
        for (int m = 0; m < AnchoArrastre; ++m)
            if (colocada(NivelActual, ColumnaArrastre + m))
                ColumnaArrastre = -1;
    }
}

// Widens the drag to the whole block of ordinary connection g, whose classes may start and end in
// different columns on different levels. It grows left while some level is past its first piece
// and right while some level is short of its last. With lengths of 2 at column 3 and 3 at column
// 4, the block covers columns 3 to 6, width 4.
void DistribucionConex::bloqueConexOrdinaria(int g)
{
    const auto enAlgunNivel = [&](int x, auto &&cumple) {
        for (int k = 0; k < NivelesConex; ++k)
            if (const CeldaConex *c = Celda(k, x); c && c->Asig != Ninguno && c->NCON == g && cumple(*c))
                return true;
        return false;
    };
    while (ColumnaArrastre > 0 && enAlgunNivel(ColumnaArrastre, [](const CeldaConex &c) { return c.Pieza > 0; }))
        --ColumnaArrastre;
    int fin = ColumnaArrastre;
    while (fin + 1 < ColumnasUsadas
           && enAlgunNivel(fin, [](const CeldaConex &c) { return c.Pieza < c.Longitud - 1; }))
        ++fin;
    AnchoArrastre = fin - ColumnaArrastre + 1;
    CeldaArrastre = *Celda(NivelActual, ColumnaArrastre);
    // A placed piece on any level of the block cancels the drag. The loop bounds are already
    // fixed, so resetting the column does not disturb them.
    for (int x = ColumnaArrastre; x <= fin; ++x)
        for (int k = 0; k < NivelesConex; ++k)
            if (const CeldaConex *c = Celda(k, x); c && c->NCON == g && colocada(k, x))
                ColumnaArrastre = -1;
}

// Checks a drop at column f inside the used columns. Without an ordinary connection, g is Ninguno
// and only the current level moves; otherwise the cells of g on every level do.
bool DistribucionConex::soltarPermitido(int f, int g) const
{
    const int origen = ColumnaArrastre;
    if (colocada(NivelActual, origen))
        return false;
    for (int k = 0; k < NivelesConex; ++k) {
        const CeldaConex *enOrigen = Celda(k, origen);
        const bool comprobado = k == NivelActual || (g != Ninguno && enOrigen->Asig != Ninguno && enOrigen->NCON == g);
        for (int m = 0; m < AnchoArrastre; ++m) {
            const CeldaConex *fuente = Celda(k, origen + m);
            const bool semueve = g == Ninguno ? k == NivelActual : fuente->Asig != Ninguno && fuente->NCON == g;
            if (!comprobado && !semueve)
                continue;
            // The grid still holds the block at its origin, so a target overlapping it is refused:
            // a block of width 2 at column 3 cannot drop at 2 or 4.
            if (Celda(k, f + m)->Asig != Ninguno)
                return false;
            if (fuente->Asig != Ninguno && (comprobado || semueve) && !SinChoqueConex(fuente->Asig, f + m))
                return false;
        }
    }
    const Asig *arrastrada = ObtenerAsig(CeldaArrastre.Asig);
    if (arrastrada->TIPO == 'B' || grupo(origen) == grupo(f))
        return true;
    // A column group may not receive a second first piece of the same line on this level. Moves
    // within one group return earlier, since the block's own first piece would be found here.
    for (int x = 0; x < ColumnasUsadas; ++x)
        if (const CeldaConex *c = Celda(NivelActual, x);
            grupo(x) == grupo(f) && c->Asig == CeldaArrastre.Asig && c->Pieza == 0)
            return false;
    return true;
}

void DistribucionConex::mover(int f, int g)
{
    struct Traslado
    {
        int nivel, columna;
        CeldaConex celda;
    };
    // All cells are lifted out and emptied before any is written, so the order of the writes
    // cannot destroy a piece still to be moved.
    std::vector<Traslado> traslados;
    for (int k = 0; k < NivelesConex; ++k)
        for (int m = 0; m < AnchoArrastre; ++m) {
            CeldaConex *fuente = Celda(k, ColumnaArrastre + m);
            const bool semueve = g == Ninguno ? k == NivelActual : fuente->Asig != Ninguno && fuente->NCON == g;
            if (!semueve)
                continue;
            traslados.push_back({k, f + m, *fuente});
            VaciarCeldaConex(*fuente);
        }
    for (const Traslado &t : traslados)
        *Celda(t.nivel, t.columna) = t.celda;
}

bool DistribucionConex::Soltar(int columna, bool sobreNiveles)
{
    if (!Cargada())
        return false;
    bool movido = false;
    if (Flexible() && ColumnaArrastre >= 0 && sobreNiveles && columna >= 0 && columna != ColumnaArrastre
        && ObtenerAsig(CeldaArrastre.Asig)) {
        // The class line's own connection number decides whether one level or a whole block moves.
        const int g = conexOrdinaria(ObtenerAsig(CeldaArrastre.Asig)->NCON) ? ObtenerAsig(CeldaArrastre.Asig)->NCON
                                                                           : Ninguno;
        // Past the last used column the block goes right after it. Whatever
        // the column, a block that would run past the grid's last column
        // stays where it is: no cell beyond it is read or written.
        const int f = std::min(columna, ColumnasUsadas);
        // Columns from ColumnasUsadas on are empty, so a drop there needs only room. With 5 used
        // columns, a drop at 9 lands at 5, and a width of 2 needs a capacity of 7.
        if (f + AnchoArrastre <= Capacidad() && (f == ColumnasUsadas || soltarPermitido(f, g))) {
            mover(f, g);
            movido = true;
        }
    }
    // From here on the steps run whether or not something moved, so the drag ends and the columns
    // are counted before they are regrouped.
    ColumnaArrastre = -1;
    ColumnasUsadas = ContarColumnasUsadas();
    AgruparColumnasConex(ConexActual);
    DistribucionCargada = false;
    return movido;
}
