/*
 * Prints the lines of a list box as numbered lines under a copy of its title label. The
 * constructor finds both widgets by name in the window it is given and works out the last line to
 * print; the counter starts at 0 and, unlike a plain data request, it is the band's before-print
 * step that moves it on.
 */
#include "printing/FormListasf.h"

#include "core/Idioma.h"
#include "platform/Cp1252.h"

#include <QLabel>
#include <QListWidget>

#include <algorithm>

using namespace report;

TFormListasf::TFormListasf(QWidget &ventana)
    : InformeLista(99, 493), EtiquetaTitulos(BandaTitulo.add<Label>()), EtiquetaLinea(BandaDetalle.add<Label>())
{
    CargarLogo();
    ConfigurarInforme();
    ListaImpresa = ventana.findChild<QListWidget *>(QStringLiteral("ListBoxQuitadas"));
    for (int fila = ListaImpresa ? ListaImpresa->count() - 1 : -1; fila >= 0 && UltimaFilaLlena < 0; --fila)
        if (!ListaImpresa->item(fila)->text().isEmpty())
            UltimaFilaLlena = std::min(fila, UltimaFilaPosible);
    LabelTitulo.setCaption(fromCp1252(TextoTraducido("SSesQuitadas", "Lista de sesiones quitadas")));

    const auto *titulos = ventana.findChild<QLabel *>(QStringLiteral("LabelTitulos"));
    for (Label *etiqueta : {&EtiquetaTitulos, &EtiquetaLinea}) {
        etiqueta->setAutoSize(false);
        etiqueta->setWordWrap(false);
    }
    EtiquetaTitulos.setGeometry(5, BandaTitulo.height() - hO - 2, 500, hO);
    EtiquetaTitulos.setCaption(titulos ? titulos->text() : QString());
    EtiquetaLinea.setGeometry(5, 2, 500, hO);

    QR.beforePrint = [this](bool &) { QRBeforePrint(); };
    BandaDetalle.needData = [this](bool &more) { QRNeedData(more); };
    BandaDetalle.beforePrint = [this](Band &, bool &) { BandaDetalleBeforePrint(); };
}

void TFormListasf::QRBeforePrint()
{
    FilaImpresa = 0;
}

void TFormListasf::QRNeedData(bool &more)
{
    // Only compares, since the line about to print still needs this index.
    more = FilaImpresa <= UltimaFilaLlena;
}

void TFormListasf::BandaDetalleBeforePrint()
{
    if (!ListaImpresa)
        return;
    const QListWidgetItem *linea = ListaImpresa->item(FilaImpresa);
    EtiquetaLinea.setCaption(QString::number(FilaImpresa + 1) + QStringLiteral(" - ") + (linea ? linea->text() : QString()));
    ++FilaImpresa;
}
