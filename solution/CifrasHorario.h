#pragma once

// The figures of one teacher, group or room that a solution window shows
// beside its timetable, counted in half-hour cells.

#include "core/Registros.h"

#include <QByteArray>

#include <vector>

struct CifrasHorario
{
    int Puestas = 0;       // occupied cells over every layer
    int SinPoner = 0;      // class time still to place, never below 0
    int HuecosHorario = 0; // empty cells inside the blocks of each day
    int Permanencia = 0;   // first to last occupied cell of each block
};

// The figures of record indice of tabla (Profes, Grupos or Aulas). A day's
// blocks lie between its start, each cut hour and its end. An empty record
// or an index outside the table leaves cifras as they are.
void CalcularCifras(const std::vector<Entidad> &tabla, int indice, CifrasHorario &cifras);
// The same with the owner's class time in half-hours given, as
// HorasClaseDeTodas counts it for a whole table at once.
void CalcularCifras(const std::vector<Entidad> &tabla, int indice, int horasClase, CifrasHorario &cifras);

// What one scan of the sessions tells about an owner.
struct SesionesDelTitular
{
    // Sessions that hold a real reassignment of this owner's kind.
    int Reasignadas = 0;
    // The highest session whose own teacher, group or room is the owner; -1
    // when none.
    int Ultima = -1;
};
SesionesDelTitular RecorrerSesiones(const std::vector<Entidad> &tabla, int indice);

// The figures as the information window shows them for view vista (1 to
// 6), in the current language, '.' as the decimal point in any locale.
QByteArray TextoCifras(int vista, const Entidad &titular, const CifrasHorario &cifras, int reasignadas);
