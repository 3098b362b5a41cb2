#pragma once

// The timetable grids of the solution windows in proportion to clock time:
// where every slot of each time frame lies in pixels, the sizes of the grid's
// rows and columns, and which day, slot, time frame and owner a point or the
// current cell stands for. Plain functions over the core tables and the state
// a window hands in, so that tests run them without a window.

#include "core/Estructura.h"
#include "core/ModeloCelda.h"
#include "core/Registros.h"
#include "core/Tablas.h"

#include <QFont>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class QPaintDevice;

// One entry per in-day slot in the single-owner views; in the all-owners
// views the days follow one another, 2 x HorasVistas entries each.
inline constexpr int EntradasFranja = MaxSlots;

// Pixel position and extent of entry i of time frame f along the time axis;
// -1 where the entry is not in use. They describe the grid laid out last.
extern std::int32_t PosFranja[NumMarcos][EntradasFranja];
extern std::int32_t TamFranja[NumMarcos][EntradasFranja];
extern float PixelesMinuto;      // single-owner views, down the rows
extern float PixelesMinutoTodos; // all-owners views, across the columns
extern std::int32_t AnchoEtiquetas; // x of the frame-1 hour labels
// PosFranja of the first visible row or column, set by the painters;
// whoever turns pixels into slots subtracts it.
extern std::int32_t DesplazamientoVista;

// What a solution window shows, as its layout, hit test and painters read it.
struct EstadoVista
{
    int Vista = 1; // 1..3 one teacher, group, room; 4..6 all of them
    std::vector<Entidad> *Tabla = nullptr; // Profes, Grupos or Aulas
    int IndiceEntidad = 0;
    ModeloCelda *Modelo = nullptr;
    const FuentesModelo *Fuentes = nullptr;
    // The window's "Ver Marcos:" boxes: time frame f is shown while
    // VerMarco[f]; only teachers and rooms in two-frames mode look at them.
    std::array<bool, NumMarcos> VerMarco = {true, true};
    // The owners of the rows of the all-owners views, -1 past the listed ones.
    std::span<const std::int32_t> Listadas;

    // Written by the layout.
    int HorasVistas = 0;
    int NumColumnas = 0;
    int NumFilas = 0;
    int AltoLetra = 0;

    bool unDueno() const { return Vista >= 1 && Vista <= 3; }
    bool deProfes() const { return Tabla == &Profes; }
    bool deGrupos() const { return Tabla == &Grupos; }
    bool deAulas() const { return Tabla == &Aulas; }
};

// The fonts kept beside a model of ModelosCelda.
const FuentesModelo *FuentesDe(const ModeloCelda &modelo);

// The grids beside an owner table: OcupacionProfes, OcupacionGrupos or
// OcupacionAulas; nullptr for any other table.
const std::vector<Ocupacion> *OcupacionesDe(const std::vector<Entidad> &tabla);

// The records in use of an owner table: NProfes, NGrupos or NAulas.
int CuentaDe(const std::vector<Entidad> &tabla);
// The owner at row fila (from 1) of an all-owners view; -1 when none.
int EntidadListada(const EstadoVista &v, int fila);

// Frame f is laid out: in use by some group, and frame 1 only with two frames.
bool MarcoActivo(int f);
// The time frame of a free text, kept in the last byte of its fifth line.
int MarcoDeTexto(const TextoLibre &t);

// The first shown in-day slot of a model, and one past its last.
int PrimerSlotVisto(const ModeloCelda &m);
int FinSlotsVistos(const ModeloCelda &m);

// The pixel height of a text line of font at ppi dots per inch.
int AltoLetraDe(const QFont &font, int ppi);

// The grid's font: the model's font for other texts.
QFont FuenteRejilla(const EstadoVista &v);

struct TamanosRejilla
{
    std::vector<int> AnchoColumna;
    std::vector<int> AltoFila;
};

// Lays out the grid of v's view and model: the position tables, the pixels
// per minute, AnchoEtiquetas, v's HorasVistas, NumColumnas, NumFilas and
// AltoLetra, and the sizes the grid takes. Texts are measured in the grid's
// font on dispositivo. A model showing hours past NumHoras is corrected.
TamanosRejilla PrepararRejilla(EstadoVista &v, const QPaintDevice &dispositivo, int numListadas);

// Where a point of the grid lies, as the grid widget sees it.
struct PuntoRejilla
{
    int Columna = -1; // the cell under the point, -1 when off the visible cells
    int Fila = -1;
    int AltoFila0 = 0;
    int AnchoColumna0 = 0;
    int PrimeraColumna = 1; // visible columns past the fixed one
    int UltimaColumna = 1;
};

// The day, slot, time frame and owner of point (x, y): 1 with the model's
// selection fields set, 0 when the point names no cell of a used owner.
// marco -1 searches both time frames for what is there, 0 or 1 only that
// frame. The all-owners views also make the row's owner v.IndiceEntidad.
int CeldaDelPunto(EstadoVista &v, int marco, const PuntoRejilla &punto, int x, int y);

// The time frames a press searches, from the "Ver Marcos:" boxes: one frame
// when only its box is checked, else -1 for both. Groups search both.
int MarcoElegido(const EstadoVista &v);

struct CeldaElegida
{
    int Dia = 0;
    int Slot = 0;
    int Entidad = 0;
};

// The cell the grid's current cell (columna, fila) stands for; false off
// the week, off the shown hours or without a used owner. enHorario: a
// timetable tab is the active page; horaPulsada: the in-day slot last
// pressed, which the single-owner views take as their row.
bool CeldaActual(const EstadoVista &v, bool enHorario, int columna, int fila, int horaPulsada,
                 CeldaElegida &celda);
