#pragma once

// The tables of the school's data and of the timetable. In every table the
// identifier of a record in use equals its index, and records refer to each
// other by index. The tables stay empty until they are allocated at their
// full limit; none grows afterwards.

#include "core/Estructura.h"
#include "core/Registros.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <vector>

// In every identifier and index field: a value below Indeterminado is a
// valid index, and a record is in use when its identifier is below Ninguno.
inline constexpr std::int32_t Ninguno = 29999;       // no entity, unused record, empty cell
inline constexpr std::int32_t Indeterminado = 29998; // still to be chosen, or a wildcard match

inline constexpr int MaxNomAsgs = 4000;
inline constexpr int MaxGrupos = 1000;
inline constexpr int MaxProfes = 1000;
inline constexpr int MaxAulas = 1000;
inline constexpr int MaxAsigs = 10000;
inline constexpr int MaxAsigProfs = 1000;
inline constexpr int MaxAsigDeparts = 1000;
inline constexpr int MaxConciertos = 100;
inline constexpr int MaxSesiones = 20000;
inline constexpr int MaxTextosLibres = 3000;
inline constexpr int MaxConexiones = 1000; // numbers 1..999; index = number
inline constexpr int MaxComentariosEnt = MaxGrupos + MaxProfes + MaxAulas + 2;
inline constexpr int NumCombinaciones = 205;
inline constexpr int MaxPasosDeshacer = 1000;
inline constexpr int CapasAula = 10; // simultaneous uses of a room
inline constexpr int TamComentarioSoluc = 1200;

// Which piece occupies each slot of an entity's week, layer by layer;
// -1 = free. Never stored: a reader rebuilds it from the placed pieces.
// Groups and teachers have one layer per time frame; a room has one layer
// per simultaneous use, kept packed downwards.
class Ocupacion
{
public:
    Ocupacion() = default; // an entity without a grid
    explicit Ocupacion(int capas) : m_celdas(std::size_t(capas) * MaxSlots, -1) {}

    int capas() const { return int(m_celdas.size() / MaxSlots); }

    std::int32_t &celda(int capa, int slot)
    {
        Q_ASSERT(capa >= 0 && capa < capas() && slot >= 0 && slot < MaxSlots);
        return m_celdas[std::size_t(capa) * MaxSlots + std::size_t(slot)];
    }
    std::int32_t celda(int capa, int slot) const
    {
        Q_ASSERT(capa >= 0 && capa < capas() && slot >= 0 && slot < MaxSlots);
        return m_celdas[std::size_t(capa) * MaxSlots + std::size_t(slot)];
    }

private:
    std::vector<std::int32_t> m_celdas;
};

extern std::vector<NomAsg> NomAsgs;
extern int NNomAsgs;

// The grids of the entities sit beside their tables, index for index.
extern std::vector<Entidad> Grupos;
extern std::vector<Ocupacion> OcupacionGrupos;
extern int NGrupos;
extern std::vector<Entidad> Profes;
extern std::vector<Ocupacion> OcupacionProfes;
extern int NProfes;
extern std::vector<Entidad> Aulas;
extern std::vector<Ocupacion> OcupacionAulas;
extern int NAulas;

extern std::vector<Asig> Asigs;
extern int NAsigs;
extern std::vector<AsigProf> AsigProfs;
extern int NAsigProfs;
extern std::vector<AsigDepart> AsigDeparts;
extern int NAsigDeparts;
extern std::vector<Concierto> Conciertos;
extern int NConciertos;

extern std::vector<Sesion> Sesiones;
extern int UltimaSesion; // index of the last piece in use, not a count

// A free record has slot -1 and may lie anywhere in the table.
extern std::vector<TextoLibre> TextosLibres;
extern int NTextosLibres; // records in use, recounted by the document writer

// Headers by connection number, with what each one owns beside it: its
// class lines in class-line order followed by -1, and its grid of
// (Filas + 1) rows, the last being the summary row.
extern std::vector<Conex> Conexiones;
extern std::vector<std::vector<std::int32_t>> MiembrosConex;
extern std::vector<std::vector<CeldaConex>> RejillasConex;
extern std::vector<std::uint8_t> NMiembrosConex;

extern std::vector<ComentarioEnt> ComentariosEnt;
// [0] the comment of the solution, [1] the comment of the data.
extern char ComentarioSoluc[2][TamComentarioSoluc];

extern std::vector<Combinacion> Combinaciones;

// The undo log of hand changes; the first entry with a negative step number
// ends the used part.
extern std::vector<PasoDeshacer> ListaDeshacer;
extern int NumPasos;
extern int PasoActual;

extern ConfiguracionEmail ConfigEmail;

// Sessions selected in the solution windows and the session information
// window; -1 = none.
extern int SesionEditada;
extern int SesionActual;
extern int SesionAPoner;
