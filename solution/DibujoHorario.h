#pragma once

// Painting the timetable of one teacher, group or room: the headers, the
// hour labels and, per day, the sessions as blocks over the rows they take,
// free texts, the selection, fixed and marked frames, permutation digits and
// cut lines. The grid asks for its cells; only row 0 and the cells of the
// top visible row paint anything, each day column painted whole down the
// visible height. The all-teachers, all-groups and all-rooms grids turn the
// axes: one row per listed owner, the week running left to right, each row
// painted whole from its left visible cell.

#include "solution/ContenidoCelda.h"
#include "solution/RejillaHorario.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>

#include <array>
#include <functional>
#include <vector>

class Lienzo;

// The colours of the timetables.
namespace colores {
inline const QColor Crema(255, 239, 205);
inline const QColor Granate(128, 0, 0);
inline const QColor Rojo(255, 0, 0);
inline const QColor Verde(0, 255, 0);
inline const QColor Cian(0, 255, 255);
inline const QColor FondoMarco1(234, 227, 215);
} // namespace colores

// What the grid shows of itself while it is painted.
struct GridVisible
{
    int FilaSuperior = 1; // the first scrolled row in sight
    int AltoCabecera = 0; // row 0
    int AltoVisible = 0;  // from the top visible row's top to the last row's bottom
    int ColumnaIzquierda = 1; // the first scrolled column in sight
    int AnchoColumna0 = 0;
    int AnchoVisible = 0; // from the left visible column's left to the last column's right
};

class PintorHorario
{
public:
    // Built once per paint: gathers the owner's free texts and fonts.
    PintorHorario(const EstadoVista &vista, const QPalette &paleta, const GridVisible &grid);

    // Sessions marked for permuting, shown as the digits 1 to 9; -1 none.
    std::array<int, 10> Permutar;

    void DibujarCeldaHorario(Lienzo &lienzo, int columna, int fila, const QRect &celda);

private:
    void columnaHoras(Lienzo &lienzo, const QRect &celda);
    void columnaDia(Lienzo &lienzo, int dia, const QRect &celda);
    void celdasVacias(Lienzo &lienzo, int dia, const QRect &celda);
    void sesionYTexto(Lienzo &lienzo, int dia, int slot, int marco, const QRect &celda);

    // Frame f's cell of slot s in the column of celda.
    QRect celdaMarco(int f, int s, const QRect &celda) const;
    int texto(int dia, int slot) const;
    int marcoDelTexto(int t) const;
    int capaOcupante(int capa, int slot) const;
    bool equivalentes(int a, int b, int dia, int slotA, int slotB) const;
    void lineasTexto(Lienzo &lienzo, int t, int n, int top, const QRect &bloque, const QColor &fondo);

    const EstadoVista &m_vista;
    QPalette m_paleta;
    GridVisible m_grid;
    ContenidoCelda m_contenido;
    QFont m_fuente;
    QColor m_caraBoton;
    QColor m_textoGris;
    int m_paso;
    int m_primerSlot; // of the top visible row
    int m_finSlots;
    int m_maxLineas;
    // The owner's free text at each cell of the week, -1 none.
    std::vector<int> m_textos;
};

// Paints the grid of a single-owner view: row 0, then the hour column and
// each day column from the top visible row. rectCelda gives a cell's
// rectangle, empty when it is out of sight.
void PintarHorario(Lienzo &lienzo, PintorHorario &pintor, int numColumnas, int filaSuperior,
                   const std::function<QRect(int columna, int fila)> &rectCelda);

class PintorHorarios
{
public:
    // Built once per paint: gathers every owner's free texts and the fonts.
    PintorHorarios(const EstadoVista &vista, const QPalette &paleta, const GridVisible &grid);

    // Sessions marked for permuting, shown as the digits 1 to 9; -1 none.
    std::array<int, 10> Permutar;

    void DibujarCeldaHorarios(Lienzo &lienzo, int columna, int fila, const QRect &celda);

private:
    // A grid column: its entry of PosFranja, its day and in-day slot.
    struct Columna
    {
        int Entrada = 0;
        int Dia = 0;
        int Slot = 0;
    };

    Columna columna(int k) const;
    // The columns from the left visible one whose left edge is in sight.
    std::vector<Columna> columnasVisibles(const QRect &celda) const;
    void cabecera(Lienzo &lienzo, const QRect &fila);
    void filaDueno(Lienzo &lienzo, int fila, int dueno, const QRect &rect);
    void celdasVacias(Lienzo &lienzo, int fila, int dueno, const std::vector<Columna> &columnas,
                      const QRect &rect);
    void sesionYTexto(Lienzo &lienzo, int fila, int dueno, const Columna &col, int marco, const QRect &rect);
    // Frame f's cell of entry e in the row of rect.
    QRect celdaMarco(int f, int e, const QRect &rect) const;
    int ocupante(int capa, int dia, int slot) const;
    bool equivalentes(int dueno, int a, int b, int dia, int slotA, int slotB) const;
    void lineasTexto(Lienzo &lienzo, int t, const QRect &caja, const QRect &bloque, const QColor &fondo);

    const EstadoVista &m_vista;
    GridVisible m_grid;
    ContenidoCelda m_contenido;
    QFont m_fuente;
    QColor m_caraBoton;
    QColor m_textoGris;
    int m_paso;
    int m_maxLineas;
    // Free texts by the identifier of their owner of this view's kind.
    std::vector<std::pair<std::int32_t, int>> m_textos;
    // The painted row's free text at each cell of the week, -1 none.
    std::vector<int> m_textosFila;
};

// Paints the grid of an all-owners view: row 0 and each visible row from
// filaSuperior to ultimaFila, each at column 0 and the left visible column.
void PintarHorarios(Lienzo &lienzo, PintorHorarios &pintor, int filaSuperior, int ultimaFila,
                    int columnaIzquierda, const std::function<QRect(int columna, int fila)> &rectCelda);
