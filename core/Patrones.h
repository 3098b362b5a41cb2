#pragma once

// Slot patterns (Cuad) and conditions (Pref).
//
// A Cuad has one character per half-hour slot of the week: '.' free,
// 'p' permitted but not preferred, 'x' forbidden, 'z' forbidden and
// strongest, the marks 'o', 'a', 'd', and for rooms '1'..'9' a capacity.
//
// A Pref holds up to ten codes of four characters (day, kind, from, to),
// packed from the start. The day is '@' every day, 'A'..'G' Monday..Sunday
// or '1'..'9' a number of days; from and to are '0' + an in-day slot, the
// range ending before 'to'. Kind 'B' keeps '0' + n stretches of the day
// free (fourth character '@'); 'I' is a window whose partner, the next code,
// has kind 'i': one of the two windows stays free; "T@@@" asks for
// alternate days.

#include "core/Estructura.h"
#include "core/Registros.h"

#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

inline constexpr int TamPref = 41;
inline constexpr int MaxCodigosPref = 10;
inline constexpr int TamTextoPref = 80; // the display text with its terminator
inline constexpr int TamCuad = MaxSlots;

struct CodigoPref
{
    char Dia;
    char Tipo;
    char Desde;
    char Hasta;

    // The range in in-day slots, always within the day; empty when the
    // stored range is reversed or out of the day.
    int desde() const;
    int hasta() const;
    // 0..6 for a weekday letter, -1 for anything else.
    int diaSemana() const;
    // The day is '1'..'9' and the code asks for its range to stay free on
    // that many days. Stretch and window codes never count days.
    bool esCuentaDias() const { return diaEsCifra() && Tipo != 'B' && Tipo != 'I' && Tipo != 'i'; }
    bool diaEsCifra() const { return Dia >= '1' && Dia <= '9'; }
    // A kind that is written into a Cuad cell.
    bool esTipoCuad() const;
};

// The codes written at the start of pref: the list ends at the first code
// with a byte not written.
int NumCodigosPref(const char (&pref)[TamPref]);
CodigoPref CodigoDePref(const char (&pref)[TamPref], int i);

// The display text of pref: "Lx(1,3),3p(2\xBD,4\xBD)", "LB(2)", "Alt", a window
// pair as "LI(4,5)M(5,6)". Every third code starts a new line. Ten long codes
// may not fit: the text then ends before the first condition (a window pair
// being one) that would pass the field.
void PrefATexto(const char (&pref)[TamPref], char (&texto)[TamTextoPref]);

// Reads a display text back into codes, stopping for good at the first piece
// it cannot read. Only the first 80 characters count. The day letters it reads
// are upper-cased in texto, so that the page shows them as stored.
void TextoAPref(char (&pref)[TamPref], char *texto);

// Every code with a range takes the new bounds rango gives (desde tells the
// start from the end of the range); a code whose range is left empty goes,
// a window pair goes whole, and the codes left are packed. Stretch codes hold
// a count and the alternation code no range: they stay.
void TrasladarRangosPref(char (&pref)[TamPref], const std::function<int(int bound, bool desde)> &rango);

// Writes the kind of each code that names every day or one day of the week
// into its range of cuad. The marks 'a', 'd' and 'o' only with todos.
void AplicarPref(char (&cuad)[TamCuad], const char (&pref)[TamPref], bool todos);

// Merges cuad into grid over the week's cells. Mode 0 keeps the stronger of
// '.' < 'p' < 'x' < 'z'; mode 1 merges only the marks; mode 2 does both.
void FundirCuad(char (&grid)[TamCuad], const char (&cuad)[TamCuad], int modo);
void FundirPref(char (&grid)[TamCuad], const char (&pref)[TamPref], int modo);

// Merges into grid the patterns and conditions of class line asig and of its
// teacher, group and room; for a class line in an ordinary connection, those
// of every class line of the connection.
void CalcularCuadAsig(int asig, char (&grid)[TamCuad], int modo);
// Merges into grid the patterns and conditions of each class line of lineas
// and of its teacher, group and room, line after line.
void CalcularCuadLineas(std::span<const std::int32_t> lineas, char (&grid)[TamCuad], int modo);

// The grids CalcularCuadAsig merges over an all-'.' grid, for class line
// after class line while the lines and their teachers, groups and rooms stay
// as they are. The lines of each ordinary connection are listed in one walk,
// and the grid of a connection, the same for all of its lines, is merged once.
// In mode 0 every merge keeps the stronger of '.' < 'p' < 'x' < 'z' cell by
// cell, so the order of the merges does not matter: the pattern and
// conditions of each teacher, group and room are merged once into a grid of
// their own, which the lines then merge, or skip when it is all '.'.
class CuadrosDeLineas
{
public:
    explicit CuadrosDeLineas(int modo);
    void calcular(int asig, char (&grid)[TamCuad]);

private:
    struct Cuadro
    {
        char c[TamCuad];
    };
    struct CuadroTitular
    {
        bool hecho;
        bool soloPuntos;
        Cuadro cuadro;
    };
    void fundir(const Asig &a, char (&grid)[TamCuad]);
    // The merged grid of tabla's record indice; nullptr when there is none or
    // it is all '.'.
    const Cuadro *cuadroTitular(std::vector<CuadroTitular> &cuadros, const std::vector<Entidad> &tabla,
                                std::int32_t indice);

    int m_modo;
    std::vector<std::vector<int>> m_lineasConexion; // by connection number
    std::unordered_map<int, Cuadro> m_cuadrosConexion;
    std::vector<CuadroTitular> m_cuadrosProf, m_cuadrosGrupo, m_cuadrosAula;
};

// The record at indice when indice is a valid index into tabla; else nullptr.
const Entidad *EntidadValida(const std::vector<Entidad> &tabla, std::int32_t indice);
// NCON names an ordinary connection, 1..999.
bool EnConexionOrdinaria(const Asig &a);
