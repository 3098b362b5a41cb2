#pragma once

// The timetables of a solution window as tab-separated text for the
// clipboard, to be pasted into a word processor or spreadsheet as a table.
// Built in the 8-bit code page of stored text (cp1252); lines end with a
// line feed alone, cells are separated by tabs. A word-processor macro reads
// this text, so its layout does not change.

#include "core/Tablas.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace dbase {
class Table;
}
struct ModeloCelda;

// What the selection dialog asks for.
struct OpcionesClip
{
    // Running numbers of the first and last timetable; below 1: no bound.
    int Desde = 0;
    int Hasta = 0;
    // Empty, or the abbreviations wanted as ",A,B," (exact case).
    QByteArray Lista;
    // A teacher's department, compared ignoring case; teachers only, and
    // only without a list.
    QByteArray Depart;
    bool HorActual = false; // only the window's current owner
    bool Ident = false;     // an identifier line before each timetable
    bool Dias = false;      // the day names' header
    bool Horas = false;     // the hour labels
    bool Marcas = true;     // ZINICIO and ZFIN around each timetable
};

// What the copy reads of the window.
struct OrigenClip
{
    int Vista = 0; // 1..3 one teacher, group or room; 4..6 all of them
    const ModeloCelda *Modelo = nullptr;
    // The IDs of the view's working table's rows, in its order.
    std::vector<std::int32_t> Ids;
    // The window's current owner, -1 none.
    int Actual = -1;
};

// The ID field of every row of tabla's file, in the order of its index:
// read through a table object of its own, so tabla keeps its row. Empty
// when the file does not open.
std::vector<std::int32_t> IdsEnOrden(const dbase::Table &tabla);

// What TextoCeldaClip answers besides 1 (text appended).
inline constexpr int ClipSinPieza = -1;     // the owner has fewer than i + 1 pieces at the cell
inline constexpr int ClipGruposJuntos = -2; // a teacher's accumulated groups take one line only

// Line i of the cell of owner dueno at day dia, in-day slot slot, whose
// first-layer occupant is sesion: the fields the model's elements name,
// each cut or padded to its width and followed by a blank, the last blank
// turned into a tab, appended to texto.
int TextoCeldaClip(const OrigenClip &origen, int dueno, int sesion, int i, int slot, int dia, QByteArray &texto);

// The timetables chosen of a single-owner view, one block each, and a last
// line of tabs; empty without a current owner.
QByteArray CopiarHorarioClip(const OrigenClip &origen, const OpcionesClip &opciones);
// The headers, then one row per line of a cell for each owner chosen of an
// all-owners view, the hours of every day side by side.
QByteArray CopiarHorariosClip(const OrigenClip &origen, const OpcionesClip &opciones);
