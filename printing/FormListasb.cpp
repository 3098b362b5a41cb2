/*
 * Prints a grid of the data window, one detail line per grid row. The constructor finds the last
 * row to print and makes a title and a label per column. While printing, the report's start resets
 * the row counter, each request for data advances it, and the band's before-print step copies that
 * row into the labels.
 */
#include "printing/FormListasb.h"

#include "core/Idioma.h"
#include "database/VentanaDatos.h"
#include "platform/Cp1252.h"

#include <algorithm>
#include <cmath>

using namespace report;

TFormListasb::TFormListasb() : InformeLista(99, 493)
{
    CargarLogo();
    const VentanaDatos &datos = ventanaDatos();
    if (datos.Pagina() == QLatin1String("TabResPref"))
        RejillaListada = &datos;
    ConfigurarInforme();
    QR.beforePrint = [this](bool &) { QRBeforePrint(); };
    BandaDetalle.needData = [this](bool &more) { QRNeedData(more); };
    BandaDetalle.beforePrint = [this](Band &, bool &) { BandaDetalleBeforePrint(); };
    if (!RejillaListada)
        return;
    // Searching upwards keeps blank rows that lie between filled ones: with first cells filled in
    // rows 1, 2 and 4 the result is 4. It stays 0 when only the titles are there, and no line
    // prints.
    for (int fila = RejillaListada->FilasResPref() - 1; fila > 0 && UltimaFilaLlena == 0; --fila)
        if (!RejillaListada->CeldaResPref(0, fila).isEmpty())
            UltimaFilaLlena = fila;
    LabelTitulo.setCaption(fromCp1252(TextoTraducido("SRecPref", "Recuento de preferencias")));
    double x = 5;
    const int columnas = std::min(RejillaListada->ColumnasResPref(), MaxColumnas);
    for (int c = 0; c < columnas; ++c) {
        const double ancho = std::max(RejillaListada->AnchoColumnaResPref(c), 3);
        TituloColumna(x, ancho, RejillaListada->CeldaResPref(c, 0));
        EtiquetasCelda.push_back(&TextoDetalle<Label>(x, ancho));
        x += std::floor(ancho);
    }
}

void TFormListasb::QRBeforePrint()
{
    FilaImpresa = 0;
}

void TFormListasb::QRNeedData(bool &more)
{
    more = FilaImpresa < UltimaFilaLlena;
    if (more)
        ++FilaImpresa;
}

void TFormListasb::BandaDetalleBeforePrint()
{
    if (!RejillaListada)
        return;
    for (std::size_t c = 0; c < EtiquetasCelda.size(); ++c)
        EtiquetasCelda[c]->setCaption(RejillaListada->CeldaResPref(int(c), FilaImpresa));
}
