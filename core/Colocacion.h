#pragma once

// Placing and removing rings of pieces on the occupancy grids of groups,
// teachers and rooms, and the tests on rings that the search, the hand moves
// and the reports share. Every placement in the program goes through
// ColocarAnillo and QuitarAnillo, the search calls them millions of times:
// they touch only the cells of the ring's pieces and never allocate.

#include "core/Registros.h"
#include "core/Tablas.h"

#include <array>

#include <cstdint>
#include <vector>

// A piece that was placed again at another start without being taken out
// first leaves its old cells held by its ring. Removal then has to look for
// them over the whole week. Kept in memory only: the document keeps bits 0
// and 1 of the flags, and a document read back holds no such cells.
inline constexpr std::uint8_t FlagCeldasAntiguas = 8;

// Per room, the occupied cells of its first layer over the week, kept by
// every placement and removal of a piece so that the search can weigh rooms
// by use without scanning them. Writers of the grids that pass by
// ColocarPieza and QuitarPieza (reading a document, emptying, rebuilding the
// sessions) leave it stale: recount after them.
extern std::array<std::int32_t, MaxAulas> CeldasUsadasAula;
void RecontarCeldasUsadasAulas();

// The unplaced real pieces by session index, kept by every placement and
// removal of a piece, so that a run's progress counts them without scanning
// the session table for every ring. Stale in the same way as
// CeldasUsadasAula: recount after the sessions are rebuilt or read.
class PiezasSinColocar
{
public:
    void recontar();
    // How many real pieces are unplaced: all of them, or those with an
    // index above k.
    int total() const { return m_total; }
    int porEncimaDe(int k) const;

    // A real piece's start went from unplaced to placed, or back.
    void colocada(int sesion) { sumar(sesion, -1); }
    void quitada(int sesion) { sumar(sesion, 1); }

private:
    void sumar(int sesion, int cambio);
    // A Fenwick tree over the indexes: prefix sums in a logarithmic number of steps.
    std::vector<std::int32_t> m_arbol;
    int m_total = 0;
};
extern PiezasSinColocar SinColocar;

// The pieces whose start a placement or a removal wrote, in order, kept in
// a ring of the latest Capacidad notes: a reader that keeps a figure per
// piece remembers how many notes it has read and brings up to date only the
// pieces noted since. Writers that bypass ColocarPieza and QuitarPieza are
// not noted: a reader counts everything again after them.
class PiezasMovidas
{
public:
    static constexpr std::uint64_t Capacidad = 8192;

    void anotar(int sesion) { m_notas[m_escritas++ % Capacidad] = sesion; }
    std::uint64_t escritas() const { return m_escritas; }
    // Calls f(sesion) for every note from number desde on; false, calling
    // nothing, when some of them were already overwritten.
    template <class F>
    bool desde(std::uint64_t desde, F &&f) const
    {
        if (desde > m_escritas || m_escritas - desde > Capacidad)
            return false;
        for (std::uint64_t i = desde; i < m_escritas; ++i)
            f(m_notas[i % Capacidad]);
        return true;
    }

private:
    std::array<std::int32_t, Capacidad> m_notas{};
    std::uint64_t m_escritas = 0;
};
extern PiezasMovidas Movidas;

// Places the ring of sesion with its first piece at posicion; only the first
// piece is placed strictly, and a refusal takes the whole ring out again.
// Sets Modificado, also when the placement was refused.
void ColocarAnillo(int sesion, int posicion);

// Places piece a (pieza is its record) for a ring starting at posicion.
// False when a is not a session in use, or when, with estricta, a cell is
// held by another ring: the whole ring has then been taken out. Without
// estricta a clashing cell keeps its occupant.
bool ColocarPieza(Sesion &pieza, int a, int posicion, bool estricta);

// Whether slot x belongs to a piece whose ring starts at posicion: a piece
// running past the end of the ring's day, or of the week, keeps only the
// cells on that day.
bool CeldaEnDia(int posicion, int x);

// Takes every real piece of the ring of sesion out of the grids; returns the
// old start of the first placed real piece met from sesion, -1 when none was
// placed. Fixed and marked pieces lose their flags. Sets Modificado.
int QuitarAnillo(int sesion);

// Takes piece a (pieza is its record) out: clears its start and flags and
// the cells its ring holds in the grids of its group, teacher and room.
// Returns anterior, or the piece's old start when anterior is -1.
int QuitarPieza(Sesion &pieza, int a, int anterior);

// Applies the moves of Combinaciones[n]: every ring is taken out first, then
// every ring is placed at its new start.
void AplicarCombinacion(int n);

bool MismoAnillo(int a, int b);

// True when the real pieces of ring a starting at posA and those of ring b
// starting at posB carry the same class lines.
bool MismasAsigsEnPosiciones(int a, int b, int posA, int posB);

// True when the pieces of ring a at posA and of ring b at posB that involve
// entity `entidad` of `tabla` (Grupos, Profes or Aulas) pair off one to one
// with the same class line and the same effective group, teacher and room.
bool SesionesEquivalentes(int a, int b, int posA, int posB, const std::vector<Entidad> &tabla,
                          int entidad);
// The same without comparing rooms.
bool SesionesEquivalentesSinAula(int a, int b, int posA, int posB,
                                 const std::vector<Entidad> &tabla, int entidad);

// The verdict of the alternate-days rule for piece s starting at posicion,
// from the days on which other sessions of its subject and group lie:
// 3 the rule does not apply; with modo 2 or more, -1 the day breaks the rule
// and a positive value otherwise; with modo 1, 0 the day breaks it and 1 or
// more it is kept. A class line whose conditions hold a 'T' always gets the
// strict rule (modo 3).
int ComprobarAlternancia(const Sesion &s, int posicion, int modo);

// True when the two placed pieces overlap in time.
bool MismaPosicion(const Sesion &a, const Sesion &b);
// True when pieza placed at posicion and otra at its own start overlap
// within a day; the days themselves are not compared.
bool SolapanHoras(const Sesion &pieza, const Sesion &otra, int posicion);
// True when in-day slot slotA of time frame bandaA overlaps slotB of bandaB.
bool SolapanMarcos(int bandaA, int slotA, int bandaB, int slotB);
