#pragma once

#include "core/Tablas.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The pieces of a ring lie at consecutive session indexes, each linked to
// the one below it and the lowest linked back to the top.

// The index just below the ring that holds piece n, so that a walk from the
// top reaches every ring once; -1 when no ring lies below or n is past the
// table. A negative n is returned unchanged.
int AnilloAnterior(int n);

// The ends of the ring that holds piece s, found by walking it from s. Only
// real pieces count (a class line, not a filler). PrimeraPiezaAnillo gives
// the one that starts earliest in its ring (an offset from 1000 on is not a
// position), UltimaPiezaAnillo the last one met; s when none qualifies. -1
// when s is not a piece of the table.
int PrimeraPiezaAnillo(int s);
int UltimaPiezaAnillo(int s);
// The real pieces of the ring that holds piece s, met walking from s.
int PiezasReales(int s);

// Each piece's ring, the first piece PrimeraPiezaAnillo finds from it and
// its count of real pieces, noted from the links, class lines and offsets
// so that MismoAnillo, PrimeraPiezaAnillo and PiezasReales need not walk the
// ring; in memory only, never stored.
// Whatever builds, splits, joins or reads rings notes them again once its
// pieces are final; emptying the sessions forgets them, and a piece not
// noted is answered by walking.
void AnotarAnillos();
void OlvidarAnillos();
// By piece: the lowest piece of its closed ring, or -1. Written by
// AnotarAnillos and OlvidarAnillos alone; read through AnilloNotado, which
// the tests on cells ask millions of times a run.
extern std::vector<std::int32_t> AnillosNotados;
// The noted ring of pieza: the same number for every piece of one closed
// ring. -1 when nothing is noted for it, or it lies on no closed ring.
inline int AnilloNotado(int pieza)
{
    return pieza >= 0 && std::size_t(pieza) < AnillosNotados.size() ? AnillosNotados[std::size_t(pieza)] : -1;
}

// Calls f(index, piece) on s and on each piece after it until f returns
// false or the ring comes back to s. A link out of the table ends the walk,
// and so does a broken ring after as many steps as the table has pieces.
template <typename F>
void RecorrerAnillo(int s, F &&f)
{
    int i = s;
    for (std::size_t paso = 0; paso <= Sesiones.size() && i >= 0 && std::size_t(i) < Sesiones.size(); ++paso) {
        if (!f(i, Sesiones[std::size_t(i)]))
            return;
        i = Sesiones[std::size_t(i)].Siguiente;
        if (i == s)
            return;
    }
}
