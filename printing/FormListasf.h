#pragma once

// The removed-sessions list: the lines of the removed-sessions window
// printed as numbered lines under its column titles, from the first to the
// last that has text, at most 101.

#include "printing/InformeLista.h"

class QListWidget;
class QWidget;

class TFormListasf : public InformeLista
{
public:
    // The last line index printed, from 0.
    static constexpr int UltimaFilaPosible = 100;

    // Builds the whole report, set-up dialog included, over the list box
    // ListBoxQuitadas and the column titles LabelTitulos of ventana, which
    // must outlive the report.
    explicit TFormListasf(QWidget &ventana);

    void QRBeforePrint();
    void QRNeedData(bool &more);
    void BandaDetalleBeforePrint();

    const QListWidget *ListaImpresa = nullptr;
    int FilaImpresa = 0;
    // -1 when no line has text.
    int UltimaFilaLlena = -1;
    report::Label &EtiquetaTitulos;
    report::Label &EtiquetaLinea;
};
