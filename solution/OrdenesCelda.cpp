/*
 * Resolves a timetable cell to its session and changes the flags or the placement of that
 * session's ring. The cell commands go through SesionDeCelda, which reads the owner's occupancy
 * grid, and a result of -1 leaves the sessions untouched. Flags are written ring by ring through
 * ponerEstado, except in FijarHorario, which walks the session array. QuitarSesion also returns
 * the teacher's group count through LiberarGrupoProf and CupoProfesor. Owner tables are recognised
 * by address, so callers must pass Profes, Grupos or Aulas themselves, never a copy.
 */
#include "solution/OrdenesCelda.h"

#include "solution/Soluc2.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Estructura.h"

#include <cstring>
#include <set>
#include <utility>

namespace {

// What every command leaves of a piece's flags: the search's mark and the
// in-memory note of cells left behind.
constexpr std::uint8_t FlagsConservados = FlagMovida | FlagCeldasAntiguas;

// Another table counts 0 records, which makes SesionDeCelda refuse every index in it.
int cuentaDe(const std::vector<Entidad> &tabla)
{
    return &tabla == &Profes ? NProfes : &tabla == &Grupos ? NGrupos : &tabla == &Aulas ? NAulas : 0;
}

bool enSemana(int dia, int slot)
{
    // Slots are half-hours: with NumHoras at 6, slots 0 to 11 are valid.
    return dia >= 0 && dia < NumDias && slot >= 0 && slot < 2 * NumHoras;
}

bool esSesion(int s)
{
    return s >= 0 && s <= UltimaSesion && std::size_t(s) < Sesiones.size();
}

// The slots piece p lies after the start of its ring.
int desfaseEnAnillo(const Sesion &p)
{
    // With Desplazamiento 2, Pieza 1 and a PasoSlots() of 2, the piece lies (2 + 1) * 2 = 6 slots
    // after the start.
    return (p.Desplazamiento + p.Pieza) * PasoSlots();
}

// The ring of s given `estado` (FlagFijada, FlagMarcada or none) in place
// of its stored flags.
void ponerEstado(int s, std::uint8_t estado)
{
    RecorrerAnillo(s, [estado](int, Sesion &p) {
        // The mask drops both the fixed and the marked bit before estado goes in, which is what
        // keeps the two exclusive.
        p.Flags = std::uint8_t((p.Flags & FlagsConservados) | estado);
        return true;
    });
}

// The cell session's ring with `bit` set when it was clear, else with
// neither stored bit.
void alternar(const std::vector<Entidad> &tabla, int titular, int dia, int slot, int marco, std::uint8_t bit)
{
    const int s = SesionDeCelda(tabla, titular, dia, slot, marco);
    // The cell's piece decides for the whole ring. Marking a fixed ring finds the marked bit
    // clear, so the ring ends marked and no longer fixed.
    if (s >= 0)
        ponerEstado(s, Sesiones[std::size_t(s)].Flags & bit ? 0 : bit);
}

// Every session of the owner's week given the cell session's `bit`.
void copiarATitular(const std::vector<Entidad> &tabla, int titular, int dia, int slot, int marco, std::uint8_t bit)
{
    const int s = SesionDeCelda(tabla, titular, dia, slot, marco);
    if (s < 0)
        return;
    // Either bit or 0: copying from a session without the bit clears both states across the week.
    const std::uint8_t estado = Sesiones[std::size_t(s)].Flags & bit;
    // Can be dereferenced because SesionDeCelda found a session, which it can't do without a grid.
    const Ocupacion &rejilla = *OcupacionDe(tabla, titular);
    // A session filling several slots is met several times; writing the same state again changes
    // nothing.
    for (int capa = 0; capa < rejilla.capas(); ++capa)
        for (int x = 0; x < SlotsSemana(); ++x)
            if (const int ocupante = rejilla.celda(capa, x); esSesion(ocupante))
                ponerEstado(ocupante, estado);
}

} // namespace

// The index is checked against the vector's size only; SesionDeCelda adds the test against the
// records in use.
const Ocupacion *OcupacionDe(const std::vector<Entidad> &tabla, int indice)
{
    const std::vector<Ocupacion> *rejillas = &tabla == &Profes ? &OcupacionProfes
        : &tabla == &Grupos                                     ? &OcupacionGrupos
        : &tabla == &Aulas                                      ? &OcupacionAulas
                                                                : nullptr;
    if (!rejillas || indice < 0 || std::size_t(indice) >= rejillas->size())
        return nullptr;
    return &(*rejillas)[std::size_t(indice)];
}

int SesionDeCelda(const std::vector<Entidad> &tabla, int titular, int dia, int slot, int marco)
{
    const Ocupacion *rejilla = titular < cuentaDe(tabla) ? OcupacionDe(tabla, titular) : nullptr;
    if (!rejilla || rejilla->capas() == 0 || !enSemana(dia, slot))
        return -1;
    const int x = IndiceSlot(dia, slot);
    if (&tabla != &Aulas) {
        const int s = marco >= 0 && marco < rejilla->capas() ? rejilla->celda(marco, x) : -1;
        return esSesion(s) ? s : -1;
    }
    // A room's layers don't stand for time frames, so each layer's session is compared by its
    // Banda.
    for (int capa = 0; capa < rejilla->capas(); ++capa)
        if (const int s = rejilla->celda(capa, x); esSesion(s) && Sesiones[std::size_t(s)].Banda == marco)
            return s;
    return -1;
}

void FijarSesion(const std::vector<Entidad> &tabla, int titular, int dia, int slot, int marco)
{
    alternar(tabla, titular, dia, slot, marco, FlagFijada);
}

void MarcarSesion(const std::vector<Entidad> &tabla, int titular, int dia, int slot, int marco)
{
    alternar(tabla, titular, dia, slot, marco, FlagMarcada);
}

void FijarTodo(const std::vector<Entidad> &tabla, int titular, int dia, int slot, int marco)
{
    copiarATitular(tabla, titular, dia, slot, marco, FlagFijada);
}

void MarcarTodo(const std::vector<Entidad> &tabla, int titular, int dia, int slot, int marco)
{
    copiarATitular(tabla, titular, dia, slot, marco, FlagMarcada);
}

void FijarHorario(const std::vector<Entidad> &tabla, int titular, int dia, int slot, int marco)
{
    const int s = SesionDeCelda(tabla, titular, dia, slot, marco);
    if (s < 0)
        return;
    const std::uint8_t estado = Sesiones[std::size_t(s)].Flags & FlagFijada;
    for (int i = 0; i <= UltimaSesion; ++i) {
        Sesion &p = Sesiones[std::size_t(i)];
        // Unplaced sessions keep their flags.
        if (p.Inicio >= 0)
            p.Flags = std::uint8_t((p.Flags & FlagsConservados) | estado);
    }
}

int QuitarSesion(const std::vector<Entidad> &tabla, int titular, int dia, int slot, int marco, int sesion)
{
    // Only -1 asks for the cell's session; another value is used as given, whatever the cell
    // holds.
    const int s = sesion == -1 ? SesionDeCelda(tabla, titular, dia, slot, marco) : sesion;
    if (s < 0) {
        if (const int t = enSemana(dia, slot) ? BuscarTextoLibre(dia, slot, tabla, titular) : -1; t >= 0) {
            TextoLibre &texto = TextosLibres[std::size_t(t)];
            std::memset(&texto, 0, sizeof texto);
            // After the zero fill, slot 0 would still name a real cell, so -1 marks the entry as
            // empty.
            texto.Slot = -1;
        }
        return -1;
    }
    if (!esSesion(s))
        return -1;
    Modificado = 1;
    // Read before the ring is taken out and written back to all its pieces afterwards.
    const std::uint8_t flags = Sesiones[std::size_t(s)].Flags;
    // The quota is given back once for each class line and chosen teacher
    // of the ring, and only when the ring was placed: its pieces share one
    // count.
    std::set<std::pair<std::int32_t, std::int32_t>> lineas;
    std::vector<int> porLiberar;
    // Each piece lies at the ring's start plus its own offset.
    int inicio = -1;
    RecorrerAnillo(s, [&](int i, const Sesion &p) {
        if (lineas.insert({p.Asig, p.ProfElegido}).second)
            porLiberar.push_back(i);
        // Must be worked out while the ring is still placed. A piece at slot 26 with an offset of
        // 4 gives a start of 22.
        if (inicio < 0 && PiezaReal(p) && p.Inicio >= 0)
            inicio = p.Inicio - desfaseEnAnillo(p);
        return true;
    });
    const bool colocada = QuitarAnillo(s) >= 0;
    RecorrerAnillo(s, [flags](int, Sesion &p) {
        p.AulaElegida = Ninguno;
        p.Flags = flags;
        return true;
    });
    if (!colocada)
        return -1;
    for (const int i : porLiberar)
        LiberarGrupoProf(i);
    return inicio;
}

// With an offset of 4, media 7 gives 3; media 2 would give -2, so 2 itself is returned.
int InicioAnilloEnDia(int s, int media)
{
    if (!esSesion(s))
        return media;
    const int inicio = media - desfaseEnAnillo(Sesiones[std::size_t(s)]);
    return inicio >= 0 ? inicio : media;
}

std::uint8_t *CupoProfesor(int p)
{
    if (!esSesion(p))
        return nullptr;
    const Sesion &pieza = Sesiones[std::size_t(p)];
    if (!PiezaReal(pieza) || pieza.Prof < Indeterminado || pieza.ProfElegido < 0 || pieza.ProfElegido >= Indeterminado)
        return nullptr;
    // Another ring of the same class line and teacher still needs the group, so no count is
    // offered.
    for (int i = 0; i <= UltimaSesion; ++i) {
        const Sesion &otra = Sesiones[std::size_t(i)];
        if (otra.Inicio >= 0 && otra.Asig == pieza.Asig && otra.ProfElegido == pieza.ProfElegido && !MismoAnillo(i, p))
            return nullptr;
    }
    if (pieza.FilaAsigProf < 0 || pieza.FilaAsigProf >= MaxAsigProfs || std::size_t(pieza.FilaAsigProf) >= AsigProfs.size())
        return nullptr;
    AsigProf &fila = AsigProfs[std::size_t(pieza.FilaAsigProf)];
    // Prof and GruposDados run in parallel. The pointer leads into AsigProfs itself, so the caller
    // changes the stored count.
    for (int k = 0; k < 10; ++k)
        if (fila.Prof[k] == pieza.ProfElegido)
            return &fila.GruposDados[k];
    return nullptr;
}

void LiberarGrupoProf(int p)
{
    // The count is an unsigned byte: taking one from 0 would wrap to 255.
    if (std::uint8_t *grupos = CupoProfesor(p); grupos && *grupos > 0)
        --*grupos;
}
