#pragma once

// One line of a timetable cell: a session piece drawn element by element as
// the window's cell-layout model places them, or the pattern character of an
// empty slot. Built once per paint; the owner's pattern is built once per
// owner, not per line.

#include "solution/ElementoCelda.h"
#include "solution/RejillaHorario.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class Lienzo;

// The occupants of the day being painted: 10 layers x 40 in-day slots of
// session indices, -1 empty. Teachers and groups: layer f is time frame f;
// rooms: the uses of each slot packed in layer order. Shared scratch of the
// painters, valid while one day is painted.
extern std::int32_t TablaDia[CapasAula][FilasMarco];

// Loads TablaDia with day dia of owner indice of tabla (Profes, Grupos or
// Aulas); everything -1 for an owner without a grid.
void LlenarTablaDia(const std::vector<Entidad> &tabla, int indice, int dia);

// The occupants of the owner whose row of an all-owners view is being
// painted: the layers of TablaDia for every day of the week. Shared scratch,
// valid while one row is painted.
extern std::int32_t TablaSemana[CapasAula][MaxDias][FilasMarco];

// Loads TablaSemana with every day of owner indice of tabla, as LlenarTablaDia
// loads one.
void LlenarTablaSemana(const std::vector<Entidad> &tabla, int indice);

// The owner's free text at each cell of the week, -1 none: one pass over the
// free-text table, the first record of each cell, as a lookup by cell finds.
std::vector<int> TextosDelDueno(const std::vector<Entidad> &tabla, int indice);

// The owner's availability over the week: its conditions laid over '.',
// then its own pattern wherever no condition speaks.
void PatronSemana(const Entidad &dueno, char (&patron)[MaxSlots]);

// The lowest index of the ring of piece s: where the painters start every
// walk, so that a ring's lines come in one order whatever piece sits in the
// grid.
int PrimeraDelAnillo(int s);

// The teacher, group and room a piece shows: what hand editing reassigned,
// else what its class line says, else (teachers and rooms) what the
// generation chose; Ninguno when none. MostradoDeVista is the one of the
// view kind's owners (1 and 4 teachers, 2 and 5 groups, else rooms).
std::int32_t ProfMostrado(const Sesion &p);
std::int32_t GrupoMostrado(const Sesion &p);
std::int32_t AulaMostrada(const Sesion &p);
std::int32_t MostradoDeVista(const Sesion &p, int vista);
// The piece's subject when it is one in use, else null.
const NomAsg *MateriaEnUso(const Sesion &p);

// Whose timetable a text is for: owner dueno of tabla; acumular joins the
// groups a teacher has at once on one line.
struct DuenoTextos
{
    const std::vector<Entidad> *Tabla = nullptr;
    int Indice = -1;
    bool Acumular = false;
    // The owner's layers are in TablaSemana (an all-owners row), not TablaDia.
    bool Semana = false;
};

// The text of element e for piece sesion at day dia, in-day slot slot, on
// line n of its cell (the first-line elements only on line 0). Needs
// TablaDia of that day, or TablaSemana for dueno.Semana. Pref is the caller's: it has the owner's pattern.
QString TextoElemento(ElementoCelda e, int sesion, int n, int dia, int slot, const DuenoTextos &dueno);

// What DibujarContenidoCelda answers.
inline constexpr int LineaDibujada = 1;
inline constexpr int PiezaDeOtro = -1;   // the piece is not the drawn owner's: nothing drawn
inline constexpr int FinDeLineas = -2;   // no more lines for this session

class ContenidoCelda
{
public:
    // paleta turns stored system colours into colours on screen.
    ContenidoCelda(const EstadoVista &vista, const QPalette &paleta);

    // Line n of piece sesion at day dia, slot slot, in block bloque; linea is
    // the line's rectangle, fila the grid row (its owner in the all-owners
    // views). sesion -1 draws the pattern character of an empty slot.
    int DibujarContenidoCelda(Lienzo &lienzo, const QRect &linea, int fila, int n, int slot, int dia, int sesion,
                              const QRect &bloque);

    // The pattern character of the owner at that cell.
    char CaracterPatron(int dueno, int dia, int slot);

private:
    struct Elemento
    {
        ElementoCelda Codigo = ElementoCelda::NoUsado;
        QFont Fuente;
    };

    QRect rectElemento(int j, const QRect &linea, const QRect &bloque) const;
    void barras(Lienzo &lienzo, const Sesion &p, const QRect &linea, int n, const QRect &bloque) const;

    const EstadoVista &m_vista;
    QPalette m_paleta;
    std::array<Elemento, NumElementosCelda> m_elementos;
    int m_duenoPatron = -1;
    char m_patron[MaxSlots];
};
