#pragma once

// The small grid of both session dialogs that draws how the sessions of the
// shown session's class line, or of its connection, are laid out: one cell
// per unit, the cells of one multi-unit session joined, and in the
// information window a red mark on the placed pieces, which a click picks.
// Without widgets: the dialogs' DGConex asks it for sizes, cells and picks.

#include "solution/VentanaSesion.h"

#include "core/Registros.h"

#include <QRect>

#include <cstdint>
#include <vector>

class Lienzo;

// The connection whose grid is drawn (the flexible one first), or Ninguno.
extern std::int32_t ConexMostrada;
// 1 while a dialog resizes its grid: the picks the grid then reports are not the user's.
extern int DimensionandoRejilla;

struct TamanoRejillaConex
{
    int Filas = 1;
    int Columnas = 1;
    int AltoFila0 = 0; // the other rows are TamCelda high
    bool Oculta = false;
};

class RejillaConex
{
public:
    explicit RejillaConex(VentanaSesion ventana) : m_ventana(ventana) {}

    // Default cells, square, in pixels.
    int TamCelda() const { return m_ventana == VentanaSesion::InfoSesion ? 14 : 9; }
    static constexpr int AnchoLinea = 2;

    // Prepares the grid for session sesion (the information window's
    // SesionActual, the editor's SesionMostrada): ConexMostrada, the
    // sessions and start slots of the cells (the editor also rewrites a
    // flexible connection's cells from its sessions) and the size.
    TamanoRejillaConex Preparar(int sesion);

    // Draws cell (col, row) into rect.
    void DibujarCelda(Lienzo &lienzo, int col, int row, const QRect &rect) const;

    // Information window: the pick of cell (col, row) becomes SesionActual
    // and SesionEditada. False when it picks nothing, SesionActual unchanged.
    bool SeleccionarCelda(int col, int row) const;

    int SesionMostrada() const { return m_sesion; }

private:
    struct Pieza
    {
        std::int32_t Inicio = -1;
        std::int32_t Indice = -1; // the session
    };
    // The session and start slot of a cell of ConexMostrada's grid; null
    // outside it.
    const Pieza *piezaEn(int fila, int columna) const;
    void anotarPiezas(std::int16_t Sesion::*numero, std::int32_t conex, bool reescribirCeldas);
    TamanoRejillaConex tamano(bool ocultable) const;
    bool muestraSesion() const;

    VentanaSesion m_ventana;
    int m_sesion = -1;
    int m_columnas = 0; // of ConexMostrada's grid
    std::vector<Pieza> m_piezas;
};
