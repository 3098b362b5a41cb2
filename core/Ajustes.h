#pragma once

// Settings the core and the work windows share, kept in the settings files.

#include "core/Estructura.h"

#include <cstdint>

// The renamable terms of the current language and the day names, Monday
// first; cp1252, zero-terminated.
extern char TerminoHorario[21];
extern char TerminoProfe[21];
extern char TerminoGrupo[21];
extern char TerminoAula[21];
extern char NombresDias[MaxDias][21];

// The weights, 0..100 each, by which the search totals what a timetable
// fails: teachers' gaps, forbidden cells, cells not preferred, the weight
// rule, the alternation rule.
enum PesoGeneracion { PesoHuecos, PesoProhib, PesoPrefer, PesoPonder, PesoAlter, NumPesos };
extern std::int32_t PesosGeneracion[NumPesos];
// The weights a fresh program starts with.
inline constexpr std::int32_t PesosIniciales[NumPesos] = {50, 20, 10, 5, 50};

// 1: the sessions are rebuilt from the class lines whenever a window needs
// them and the data have changed since.
extern std::uint8_t ReorganizarAuto;

// The folder of the template in use, and the splitter positions of the
// template window.
extern char NombrePlantilla[41];
extern std::int32_t PosSplitNomAsgPl;
extern std::int32_t PosSplitCursosPl;
