#pragma once

// The cross tables of the page "Pr/Gr/As": the entities of one kind
// (teachers, groups or subject names) down the rows, those of another
// across the columns, and in each cell the third of the class line that
// joins them. Every column is built; those past the page are cut by it.

#include "printing/InformeLista.h"

#include <vector>

struct CuadroPGA;

// The title of the table with rows of kind filas and columns of kind
// columnas ('P', 'G' or 'A').
QString TituloCuadro(char filas, char columnas);

class TFormListasc : public InformeLista
{
public:
    TFormListasc();

    void QRBeforePrint();
    void QRNeedData(bool &more);
    void BandaDetalleBeforePrint();

    int FilaImpresa = -1;
    int NumFilasCuadro = 0;
    report::Label *EtiquetaFila = nullptr;
    // One per column.
    std::vector<report::Label *> EtiquetasCelda;

private:
    const CuadroPGA &m_cuadro;
};
