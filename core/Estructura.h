#pragma once

// The shape of the school week, the option flags of the data and the state
// flags of the document in hand.

#include "core/Registros.h"

#include <cstdint>

inline constexpr int MaxDias = 7;
inline constexpr int MaxHoras = 20;
// Half-hour slots of the largest week: the width of every Cuad and grid layer.
inline constexpr int MaxSlots = MaxDias * MaxHoras * 2;
inline constexpr int NumMarcos = 2; // time frames; groups and teachers keep one layer each
inline constexpr int FilasMarco = 40; // one row per half-hour slot of a day
inline constexpr int NumCortes = 6;

extern std::int32_t NumDias;     // 1..7, from Monday
extern std::int32_t NumHoras;    // periods a day, 1..20
extern std::int32_t MaxHorasDia; // most hours a teacher teaches in a day
extern std::int32_t MinHorasDia; // fewest hours on a teacher's working day
extern std::int32_t Cortes[NumCortes]; // cut hours of the day, 0 = not set
extern std::int32_t MediasHoras;       // half-hour mode
extern std::int32_t SesionesMitadHora; // kept 0 outside half-hour mode
extern std::int32_t UsarBandas;        // groups belong to time frame 0 or 1

// The stretches of a day between cuts: stretch j covers the in-day slots
// from Limite[j] up to but not including Limite[j + 1].
struct TramosDia
{
    std::int32_t Num;
    std::int32_t Limite[10];
};
extern TramosDia Bloques;

extern FilaMarco MarcosHorarios[NumMarcos][FilasMarco];
// The name each period takes on each weekday, rows as in MarcosHorarios.
extern char DiasHoras[NumMarcos][MaxDias][FilasMarco][21];

// Options of the general parameters, 0 or 1.
extern std::int32_t VistaPrGrAs;
extern std::int32_t ProfIndet;
extern std::int32_t AulaIndet;
extern std::int32_t AulasAlter;
extern std::int32_t ConexFlex;
extern std::int32_t MacrosPref;
extern std::int32_t NoNuevosNomasgProfGrupAula;
extern std::int32_t UsarNombresAsig;
extern std::int32_t UsarConcierto;

// State of the core and of the document, 0 or 1.
extern std::uint8_t SesionesCreadas;   // the sessions of the current data are built
extern std::uint8_t ClavesPendientes;  // the class lines' abbreviations need resolving again
extern std::uint8_t Modificado;        // a placement or removal changed the solution
extern std::uint8_t ArchivoModificado; // the data have unsaved changes
extern std::uint8_t HorarioAbierto;    // a document is loaded
extern std::uint8_t SesionesAlDia;     // the sessions were rebuilt from the current data
extern std::uint8_t ComprobarActivo;   // the section checks may run
// The version letter of the document the data and the sessions come from.
extern char LetraVersion;

// The week every new set of tables starts with: 5 days of 6 hours, no cuts,
// 2 to 5 hours a day per teacher.
void EstructuraPorDefecto();

void ReconstruirBloques();

// Slot patterns, occupancy grids and session starts all use this compact
// index, so only the first SlotsSemana() cells of each are meaningful.
inline int IndiceSlot(int dia, int mediaHora)
{
    return dia * 2 * NumHoras + mediaHora;
}

inline int SlotsSemana()
{
    return IndiceSlot(NumDias, 0);
}

// Half-hour slots per unit of a piece: a piece moves by whole periods
// unless half-hour mode is on.
inline int PasoSlots()
{
    return 2 - MediasHoras;
}
