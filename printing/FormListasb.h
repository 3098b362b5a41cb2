#pragma once

// The preference count: the grid of the page "Resumen de pref." printed as
// the screen shows it, its first row as the column titles and its further
// rows, down to the last whose first cell is filled, as the lines.

#include "printing/InformeLista.h"

#include <vector>

class VentanaDatos;

class TFormListasb : public InformeLista
{
public:
    // The grid's columns, at most this many, each as wide as on screen and
    // at least 3 pixels.
    static constexpr int MaxColumnas = 501;

    TFormListasb();

    void QRBeforePrint();
    void QRNeedData(bool &more);
    void BandaDetalleBeforePrint();

    // The window whose grid is printed; null on any other page.
    const VentanaDatos *RejillaListada = nullptr;
    int FilaImpresa = 0;
    int UltimaFilaLlena = 0;
    std::vector<report::Label *> EtiquetasCelda;
};
