#pragma once

// What the connection-distribution tool decides, without its window: which
// connection it shows, the level the user works on, dragging blocks of
// columns within a flexible connection, and the search for another
// arrangement of one level. Every change goes straight into the
// connection's grid in the core.

#include "dataentry/HistorialConex.h"

#include "core/Registros.h"
#include "core/Tablas.h"

#include <QString>

#include <array>
#include <utility>
#include <cstdint>
#include <vector>

class DistribucionConex
{
public:
    // Columns exchanged at a time by the search of one level.
    static constexpr int ColumnasACambiar = 2;

    // Shows connection c: the used columns and levels counted, the placed
    // sessions written into their cells, the search of every level of a
    // flexible connection started again and the history seeded with the
    // current level. Nothing more for c outside 1..999.
    void CargarConex(int c);
    // A connection 1..999 is shown.
    bool Cargada() const;
    bool Flexible() const;
    bool Fijada() const;
    // Kind 2 when fijar, 1 otherwise; nothing for a plain connection.
    void Fijar(bool fijar);

    // The cell at level nivel (0 = first level row) and column of the
    // connection's grid, or its summary row for nivel == NivelesConex; null
    // outside the grid.
    CeldaConex *Celda(int nivel, int columna) const;
    // How many columns the grid of the connection holds.
    int Capacidad() const;
    // One past the last column holding a line in any level; 1 when none.
    int ContarColumnasUsadas() const;
    // The grid holds a placed piece.
    bool HayPiezasColocadas() const;

    // Pointer press on level nivel (-1 for none: outside the level rows) and
    // column (-1 outside the connection's columns): selects the level and,
    // in a flexible connection, picks the block to drag.
    void Pulsar(int nivel, int columna);
    // Pointer release over column (-1 outside; ColumnasUsadas is the free
    // column after the last) with sobreNiveles false when outside the level
    // rows: drops the dragged block when the drop is allowed. True when
    // something moved. The drag ends either way.
    bool Soltar(int columna, bool sobreNiveles);

    // Line linea may go to column: no placed piece in that column in any
    // level, and no other level holds there a line of the same teacher or room.
    bool SinChoqueConex(int linea, int columna) const;

    // "Día: d, Hora: h.h" of the piece at level nivel, column; empty for an
    // empty or unplaced cell, and for a piece of a flexible connection seen
    // in a plain one.
    QString TextoDiaHora(int nivel, int columna) const;

    // One press of "Otra combinación por nivel" on NivelActual: true when
    // the level took an arrangement not seen before.
    bool OtraPorNivel();
    const HistorialConex &Historial() const { return m_historial; }

    int ConexActual = Ninguno;
    int NivelActual = 0;
    int ColumnasUsadas = 1;
    int NivelesConex = 0;
    bool DistribucionCargada = false;
    int ColumnaArrastre = -1;
    int AnchoArrastre = 1;
    CeldaConex CeldaArrastre{};

private:
    // The search of one level over the pairs of its columns.
    struct EstadoNivel
    {
        std::array<std::uint8_t, ColumnasACambiar> seleccion{};
        std::array<std::uint8_t, ColumnasACambiar> permutacion{};
        std::uint32_t numPermutacion = 0;
        std::uint32_t numCombinacion = 0;
        std::uint32_t totalPermutaciones = 0;
        std::uint32_t totalCombinaciones = 0;
    };

    Conex *cabecera() const;
    bool colocada(int nivel, int columna) const;
    int grupo(int columna) const;

    void reiniciarNivel(EstadoNivel &estado) const;
    void sembrarHistorial(int nivel);
    // Columns the search works over: the used ones, as many as an 8-bit
    // column index reaches.
    int columnasBusqueda() const;
    // Reads, at the start of a press on level nivel, what the search keeps
    // beside the grid; false when the grid holds fewer cells than its
    // header says.
    bool prepararBusqueda(int nivel);
    // A cell of the grid prepared for the search, inside the used columns.
    CeldaConex &celdaBusqueda(int nivel, int columna) const
    {
        return m_filas[std::size_t(nivel) * std::size_t(m_ancho) + std::size_t(columna)];
    }
    // SinChoqueConex for the search, from what it read at its start: while
    // one level changes, the others and the placed pieces stay as they are.
    bool sinChoqueBusqueda(const Asig *linea, int columna) const;
    // A cell the search may move: empty, or the unplaced first piece of a
    // line without a plain connection.
    bool movible(int nivel, int columna) const;
    // The next valid pair of the level; false once the pairs have run out.
    bool siguienteSeleccion(int nivel);
    bool SeleccionValida(int nivel) const;
    // How many columns the chosen blocks span: the longest session among
    // the chosen cells holding a line.
    int anchoBloques(int nivel) const;
    bool intercambioPosible(int nivel, int w) const;
    void intercambiar(int nivel, int w);
    bool BuscarOtraPorNivel(int nivel);
    bool repiteLinea(int nivel) const;

    // The block of plain connection g around ColumnaArrastre.
    void bloqueConexOrdinaria(int g);
    bool soltarPermitido(int f, int g) const;
    void mover(int f, int g);

    std::vector<EstadoNivel> m_niveles;
    HistorialConex m_historial;
    // Working rows of the search, kept from one step to the next.
    std::vector<CeldaConex> m_copia;
    mutable std::vector<std::pair<int, int>> m_primeras;

    // What the search keeps beside the grid during one press.
    struct Ocupante
    {
        int prof, aula;
    };
    CeldaConex *m_filas = nullptr;
    int m_ancho = 0;
    // The level's arrangement and the line of each of its used columns,
    // kept as the exchanges change them.
    DisposicionNivel m_actual;
    std::vector<const Asig *> m_lineas;
    // Per used column: a placed piece in some level, the greatest piece
    // number in the other levels, and the teacher and room of the other
    // levels' lines (from m_inicioOcupantes[x] to m_inicioOcupantes[x + 1]).
    std::vector<std::uint8_t> m_colocadas;
    std::vector<std::int16_t> m_piezaOtros;
    std::vector<Ocupante> m_ocupantes;
    std::vector<int> m_inicioOcupantes;
};
