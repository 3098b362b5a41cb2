#pragma once

// The report tables of the solution windows, filled from the core: eight
// lists of sessions (unplaced, placed, fixed, marked, reassigned, and those
// that break a prohibition, a preference or the alternate days), the free
// hours of teachers and of rooms, and the teachers' figures. Plain functions
// over the data module's tables: the windows, the tests and the bench share
// them.

#include "core/Registros.h"
#include "core/Tablas.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

class TDataMod;
namespace dbase {
class Table;
}

enum class Informe {
    NoColocadas,
    Colocadas,
    Fijas,
    Marcadas,
    Reasig,
    NoProhib,
    NoPref,
    NoAlter,
    InfoProf,
    ProfDisp,
    AulasDisp,
};
inline constexpr int NumInformes = 11;
// The first eight list sessions.
inline constexpr int NumInformesSesiones = 8;

inline bool DeSesiones(Informe informe)
{
    return int(informe) < NumInformesSesiones;
}

struct DatosInforme
{
    const char *nombre; // the window's InformeActual: "sincolocar", "colocadas", ...
    const char *tabla;  // the data module's component: "TablaSinColocar", ...
    dbase::Table TDataMod::*miembro;
};
const DatosInforme &DatosDe(Informe informe);
// The report a window's InformeActual names; none for another name.
std::optional<Informe> InformePorNombre(QByteArrayView nombre);
dbase::Table &TablaDeInforme(TDataMod &datos, Informe informe);

// Non-zero while a session report is being filled: the grids' change
// handler then keeps the session information window as it is.
extern int LlenandoInforme;

// Whether the session belongs to the session report (a filler piece or a
// later piece of a session is sorted out before, by the fill).
bool FilaDeInforme(Informe informe, const Sesion &sesion);

// Appends the row of session `sesion` to a session report's table, numbered
// fila + 1.
void AnadirFilaInforme(dbase::Table &tabla, int sesion, int fila);
// The same row as the session information window lists an unplaced
// session: without ASIGL, the reassigned entities and DIAHORA.
void AnadirSinColocar(dbase::Table &tabla, int sesion, int fila);

// MAXMIN of a teacher: whether the busiest day keeps the daily maximum (0
// sets none) and the quietest the daily minimum, as "Si / No".
QByteArray MaxMinProfesor(const Entidad &profesor, const Ocupacion &ocupacion);

// Empties the report's table and fills it from the core, in the order of
// the tag NUM, the grids kept still meanwhile. A table the layer cannot
// open or write is told once and left closed: the report shows nothing.
// False then.
bool LlenarInforme(TDataMod &datos, Informe informe);
