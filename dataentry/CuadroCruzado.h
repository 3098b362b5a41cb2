#pragma once

// The cross table of teachers, groups and subject names over the core class
// lines, without widgets: one kind of entity in the rows, another in the
// columns, and in each cell one class line of that pair. Table coordinates
// count the heading row and column as 0, the cells from 1.

#include "database/VentanaDatos.h"

#include "core/Registros.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// What the edit panel holds for the line of the current cell, as typed.
struct PanelLinea
{
    QString aula, activ, nalum, nhoras, sesi, tipo, edificio, ncon, nconflex, nivelcon, sesicon;
};

class CuadroCruzado
{
public:
    CuadroCruzado();

    // An entity of a kind's list: its core index and its abbreviation.
    struct Entrada
    {
        int id;
        QString abrev;
    };
    // The list of kind tipo ('P', 'G' or 'A') in the order given; entries
    // whose index is not below the kind's core limit are left out.
    void PonerLista(char tipo, const std::vector<Entrada> &entradas);

    // The kinds and lists, as printing reads them.
    const CuadroPGA &Estado() const { return m_estado; }
    char FilasPGA() const { return m_estado.FilasPGA; }
    char ColumnasPGA() const { return m_estado.ColumnasPGA; }
    // The row or column kind changed when the other does not show it; false
    // for a refused choice.
    bool PonerFilas(char tipo);
    // Teachers in the rows, groups in the columns.
    void TiposIniciales();
    bool PonerColumnas(char tipo);
    // The kind that is neither the rows' nor the columns'.
    char Tercero() const;
    // H and W: how many rows and columns of cells.
    int Alto() const { return cuantos(m_estado.FilasPGA); }
    int Ancho() const { return cuantos(m_estado.ColumnasPGA); }
    int cuantos(char tipo) const;
    // The core index of entry pos of kind tipo's list; Ninguno outside it.
    int EntidadEn(char tipo, int pos) const;
    // The abbreviation copied into the list; empty outside it.
    QString AbrevEn(char tipo, int pos) const;
    // The position of core index indice in kind tipo's list; -1 when absent.
    int Posicion(char tipo, int indice) const;
    // The core abbreviation of the entity of a cell's row or column.
    QByteArray AbrevFila(int fila) const;
    QByteArray AbrevColumna(int columna) const;

    // The store sized H x W for the current kinds, every cell Ninguno, then
    // each line in its cell by its resolved indices, a later line over an
    // earlier one. The current cell goes back to (1, 1) and TerceroPGA is
    // emptied.
    void LlenarMatrizPGA();
    // The line stored for a cell; Ninguno outside rows 1..H, columns 1..W.
    int AsigEnCeldaPGA(int fila, int columna) const;
    // Stores valor in a cell of rows 1..H, columns 1..W; nothing elsewhere.
    void PonerAsigEnCeldaPGA(int valor, int fila, int columna);
    // The next line after the shown one, in circular order over the lines,
    // with the cell's row and column texts; Ninguno when there is none.
    void OtraAsigEnCeldaPGA(int fila, int columna);
    // How many lines carry the texts of a cell's row and column entities.
    int LineasDeCelda(int fila, int columna) const;

    // The text of a cell: the heading of a row in column 0, the shown
    // line's third-kind abbreviation in the others.
    QString Texto(int fila, int columna) const;
    // Background and letters of a cell, Windows colours 0x00BBGGRR.
    struct Colores
    {
        std::uint32_t fondo, letra;
    };
    Colores ColoresCelda(int fila, int columna) const;
    // The current cell's line count kept for its colours: run after every
    // change of the current cell or of the lines.
    void ContarCeldaActual();

    // TerceroPGA for an empty cell: abrev when it names an entity of the
    // third kind, else nothing.
    void PonerTercero(const QByteArray &abrev);
    // The third kind's entity of line a named abrev.
    void PonerTerceroEnLinea(int a, const QByteArray &abrev);
    // The panel written into the line of a cell (the cell's line, else a
    // new one with TerceroPGA). The line written; -1 when no record was free
    // for a new one; Ninguno when nothing was written.
    int EscribirCelda(int fila, int columna, const PanelLinea &panel);
    // The line shown in the drag origin moved to the cell (fila, columna);
    // false when nothing moved.
    bool Arrastrar(int fila, int columna);
    // The edit commands on the current cell. Pegar gives false when no
    // line record is free; Borrar whether a line was freed.
    void Cortar();
    void Copiar();
    bool Pegar();
    bool Borrar();
    bool HayCopia() const { return AsigCopiadaPGA.ASIG[0] != '\0'; }

    int FilaPGA = 0, ColumnaPGA = 0;
    int FilaOrigenPGA = 0, ColumnaOrigenPGA = 0;
    // The third-kind abbreviation chosen for an empty cell.
    QByteArray TerceroPGA;
    // The next press on the table is not taken as a selection.
    bool SaltarClicPGA = false;
    bool ArrastrePGA = false;
    Asig AsigCopiadaPGA{};

private:
    struct Lista
    {
        std::vector<QString> abrevs;
        std::vector<int> posicion; // per core index, -1 = not listed
    };
    std::vector<std::int32_t> &ids(char tipo);
    const std::vector<std::int32_t> &ids(char tipo) const;
    const Lista *lista(char tipo) const;
    // The row and column entities of a cell written into line a, texts and
    // indices.
    void ponerEntidades(Asig &a, int fila, int columna) const;
    bool enCelda(int fila, int columna) const;

    CuadroPGA m_estado;
    std::array<Lista, 3> m_listas;
    std::vector<std::int16_t> m_matriz;
    int m_lineasCeldaActual = 0;
};

// The lowest class-line record that is free (ID Ninguno); -1 when none is.
int LineaLibre();
// A line record emptied the way the core frees one.
void LiberarLinea(int indice);
