#pragma once

// Placing and removing rings of pieces on the occupancy grids of groups,
// teachers and rooms, and the tests on rings that the search, the hand moves
// and the reports share. Every placement in the program goes through
// ColocarAnillo and QuitarAnillo, the search calls them millions of times:
// they touch only the cells of the ring's pieces and never allocate.

#include "core/Anillos.h"
#include "core/Estructura.h"
#include "core/Registros.h"
#include "core/Tablas.h"

#include <algorithm>
#include <array>

#include <cstdint>
#include <vector>

// A piece that was placed again at another start without being taken out
// first leaves its old cells held by its ring. Removal then has to look for
// them over the whole week. Kept in memory only: the document keeps bits 0
// and 1 of the flags, and a document read back holds no such cells.
inline constexpr std::uint8_t FlagCeldasAntiguas = 8;

// Whether s indexes a record of the session table.
inline bool EsSesion(std::int32_t s)
{
    return s >= 0 && s < int(Sesiones.size());
}

// The layer of a grid a piece takes: 1 for the second time frame, else 0.
inline int CapaDeBanda(const Sesion &p)
{
    return p.Banda == 1 ? 1 : 0;
}

// Per room, the occupied cells of its first layer over the week, kept by
// every placement and removal of a piece so that the search can weigh rooms
// by use without scanning them. Writers of the grids that pass by
// ColocarPieza and QuitarPieza (reading a document, emptying, rebuilding the
// sessions) leave it stale: recount after them.
extern std::array<std::int32_t, MaxAulas> CeldasUsadasAula;
void RecontarCeldasUsadasAulas();

// The unplaced real pieces by session index, kept by every placement and
// removal of a piece, so that a run's progress counts them without reading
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
    // By index: placement counts a piece in one step, and only the window's
    // progress, once a ring, sums a part of them.
    std::vector<std::int32_t> m_cuentas;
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

// Whether pieces a and b lie on one ring. Asked for every cell a placement
// or a removal touches: the pieces noted on closed rings are answered here,
// the others by walking the ring of a.
bool MismoAnilloRecorrido(int a, int b);
inline bool MismoAnillo(int a, int b)
{
    if (a < 0 || b < 0)
        return false;
    if (a == b)
        return true;
    // Pieces noted on closed rings are told apart by the notes alone: a piece
    // linked to itself is a ring of its own.
    if (const int anilloA = AnilloNotado(a), anilloB = AnilloNotado(b); anilloA >= 0 && anilloB >= 0)
        return anilloA == anilloB;
    return MismoAnilloRecorrido(a, b);
}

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

// What the alternate-days rule needs of a piece besides the days in use.
// aplica: false when the verdict is 3 whatever the grids hold. The days in
// use are read on rejillas[indice], the piece's group, else its teacher,
// else its room: the first of its fields that names one (rejillas null when
// none does); the verdict is 3 too when that grid does not exist or has no
// layers. fija: that field is one a run never changes (the group, the
// reassigned or the class line's teacher), not a teacher or room the search
// picked.
struct ReglaAlternancia
{
    bool aplica = false;
    const std::vector<Ocupacion> *rejillas = nullptr;
    std::int32_t indice = -1;
    bool fija = false;
    bool codigoT = false;
    int sesionesSemana = 0;
    int modo = 0;

    // The grid the days are read on; null when there is none to read.
    const Ocupacion *rejilla() const
    {
        if (!rejillas || std::size_t(indice) >= rejillas->size())
            return nullptr;
        const Ocupacion &r = (*rejillas)[std::size_t(indice)];
        return r.capas() > 0 ? &r : nullptr;
    }
};
ReglaAlternancia ReglaDeAlternancia(const Sesion &s, int modo);

// The verdict of ComprobarAlternancia for a piece the rule applies to
// starting at posicion, usado(dia) telling whether a ring of the same
// subject and group holds an hour of that day; usado is asked only about
// days of the week, at most once each.
template <class Usado>
int VeredictoAlternancia(const ReglaAlternancia &regla, int posicion, Usado &&usado);

// True when the two placed pieces overlap in time.
bool MismaPosicion(const Sesion &a, const Sesion &b);
// True when pieza placed at posicion and otra at its own start overlap
// within a day; the days themselves are not compared.
bool SolapanHoras(const Sesion &pieza, const Sesion &otra, int posicion);
// True when in-day slot slotA of time frame bandaA overlaps slotB of bandaB.
bool SolapanMarcos(int bandaA, int slotA, int bandaB, int slotB);

template <class Usado>
int VeredictoAlternancia(const ReglaAlternancia &regla, int posicion, Usado &&usado)
{
    const int n = regla.sesionesSemana;
    const int d = posicion / (2 * NumHoras);

    // A day is asked about only when the verdict needs it, and only once:
    // -1 not yet asked. Days outside the week are never used.
    std::int8_t usados[MaxDias];
    std::fill_n(usados, MaxDias, std::int8_t(-1));
    const auto u = [&](int dia) {
        if (dia < 0 || dia >= NumDias || dia >= MaxDias)
            return false;
        if (usados[dia] < 0)
            usados[dia] = usado(dia) ? 1 : 0;
        return usados[dia] == 1;
    };

    if (regla.modo >= 2) {
        const int permitido = regla.codigoT ? 2 : 3;
        if (NumDias - n == 2 && NumDias % 2 != 0)
            return d % 2 != 0 ? -1 : 3;
        if (NumDias - n == 1) {
            if (d == 0 || d == NumDias - 1)
                return permitido;
            for (int dia = 1; dia <= NumDias - 2; ++dia) {
                if (dia != d && !u(dia))
                    return NumDias - 1;
            }
            return -1;
        }
        return u(d - 1) || u(d + 1) ? -1 : permitido;
    }

    if (d > 1 && u(d - 1) && !u(d - 2))
        return 0;
    if (d < NumDias - 2) {
        if (u(d + 1))
            return u(d + 2) ? d : 0;
    } else {
        if (d == 0 || d >= NumDias - 1)
            return 1;
        if (u(d - 1) && u(d + 1))
            return 0;
    }
    if (d > 1 && u(d - 1) && u(d - 2))
        return d;
    // The cases left are those at the edges of the week, decided as the ones
    // above: a session next to a used day makes a pair of consecutive days.
    return u(d - 1) || u(d + 1) ? 0 : 1;
}
