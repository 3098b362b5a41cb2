#pragma once

// Read-only measures over slot patterns, conditions and occupancy grids, and
// the weekly class time of groups, teachers and rooms. Times are in
// half-hour slots throughout.

#include "core/Patrones.h"
#include "core/Registros.h"
#include "core/Tablas.h"

#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Slots cuad permits, a room counting its capacity; with pref, after its
// plain codes are merged in and with the free days its day counts ask for
// taken off.
int ContarPermitidas(const char (&cuad)[TamCuad]);
int ContarPermitidas(const char (&cuad)[TamCuad], const char (&pref)[TamPref]);

struct Huecos
{
    int Huecos = 0;         // free slots between classes of one stretch of a day
    int EnProhibidas = 0;   // class slots on 'x' or 'z'
    int EnNoPreferidas = 0; // class slots on 'p', 'x' or 'z'

    struct Huecos &operator+=(const struct Huecos &otros)
    {
        Huecos += otros.Huecos;
        EnProhibidas += otros.EnProhibidas;
        EnNoPreferidas += otros.EnNoPreferidas;
        return *this;
    }
};
// Over layer 0 of the entity's grid, against its Cuad with its Pref applied.
Huecos ContarHuecos(const Entidad &entidad, const Ocupacion &ocupacion);

// ContarHuecos a day at a time. The stretches of a day are worked out once
// for the week as it stands; a day's figures then depend on nothing but the
// entity's marks and the first layer's taken cells of that day.
class MedidorHuecos
{
public:
    MedidorHuecos();

    // The marks ContarHuecos reads under the cells: the entity's own, or
    // when it has conditions, conCondiciones filled with them applied.
    static const char *marcas(const Entidad &entidad, char (&conCondiciones)[TamCuad]);
    // The first layer's taken cells of day d, its first slot at bit 0.
    static std::uint64_t tomadasDia(const Ocupacion &ocupacion, int d);
    // The figures of day d whose first layer holds clasesDia (as
    // tomadasDia) over marks.
    Huecos dia(const char *marcas, std::uint64_t clasesDia, int d) const;

private:
    std::array<int, 2 * MaxHoras + 1> m_limite; // stretch j is [m_limite[j], m_limite[j + 1])
    int m_tramos = 0;
};

// How many classes a room holds at once over count slots from desde: the
// lowest capacity met, 9 when nothing limits it.
int CapacidadAula(const char (&cuad)[TamCuad], int desde, int cuantas);

// How far the grid falls short of pref if a piece starts at posicion; 0 when
// every condition holds. Day counts are weighed only when their kind is at
// or above nivel ('p', 'x' or 'z'). A cell is taken when either of the first
// two layers holds a piece.
//
// Stretch ('B') and window-pair ('I') codes for one weekday are measured on
// that weekday only, each window of a pair on its own day; a day count on
// them means nothing and is ignored.
int IncumplePref(const Ocupacion &ocupacion, const char (&pref)[TamPref], int posicion, char nivel);
// The same over the grid of the session's effective group, else teacher,
// else room, where only the pieces of the session's own class line take a
// cell; window pairs are weighed wherever the piece would start.
int IncumplePrefSesion(const Sesion &sesion, const char (&pref)[TamPref], int posicion, char nivel);
// The violation of pref by the whole grid, never below 0.
int IncumplePrefTotal(const Ocupacion &ocupacion, const char (&pref)[TamPref]);

// Per hour of the week (day x NumHoras + hour): the first half-hour
// permitted, forbidden, the second half-hour permitted, forbidden.
using ResumenHora = std::array<std::int32_t, 4>;
using ResumenSemana = std::array<ResumenHora, MaxDias * MaxHoras>;

void SumarCuadPorHora(const char (&cuad)[TamCuad], ResumenSemana &resumen);
// The grid of class line i as the summary sees it: the patterns of its
// teacher, group and room with the conditions of the class line, or of every
// class line of its connection. Marks in marcas the class lines it covers.
void CuadResumenAsig(int i, QByteArrayView grup, QByteArrayView prof, QByteArrayView aula,
                     char (&grid)[TamCuad], std::span<std::uint8_t> marcas);
// tipo 0: the class lines whose subject, group, teacher and one of whose
// rooms match the wildcard texts; 1, 2, 3: the own patterns of the groups,
// teachers or rooms whose abbreviation matches grup, prof or aula.
void ResumenPreferencias(QByteArrayView asig, QByteArrayView grup, QByteArrayView prof,
                         QByteArrayView aula, int tipo, ResumenSemana &resumen);

// Weekly class time; a connection adds its grid time once, however many of
// the entity's class lines it holds.
int HorasClase(int tipo, int indice); // 1 group, 2 teacher, 3 room; else 0
int HorasClaseGrupo(int g);
int HorasClaseProf(int t);
int HorasClaseAula(int a);
// HorasClase(tipo, i) of every i below cuenta, the class lines walked once.
std::vector<std::int32_t> HorasClaseDeTodas(int tipo, int cuenta);
// The hours of subject asig of a level and course when its teacher is still
// to be chosen, from the first such group that has one.
double DuracionAsigNivelCurso(QByteArrayView asig, QByteArrayView nivel, QByteArrayView curso);

// The weighted class time of a group, in steps of divisor, plus 1.
int PonderarHorasGrupo(int g, int divisor);
// PonderarHorasGrupo(g, divisores[g]) of every group g below
// divisores.size(), the class lines walked once.
std::vector<int> PonderarHorasGrupos(std::span<const std::int32_t> divisores);

// One line of fixed columns: subject, group, teacher, room, length in
// periods, type letter and connection. Empty for an unused session.
inline constexpr int TamDescripcionSesion = 60;
void DescribirSesion(const Sesion &sesion, char (&texto)[TamDescripcionSesion]);
