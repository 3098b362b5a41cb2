/*
 * Ties two tables to a detail band and its sub-detail, linked by ABREV, and offers helpers to
 * place texts on both. Table1 gets no file name here, so it needs one before AbrirTablas.
 */
#include "printing/ListaConLineas.h"

#include "core/Centro.h"
#include "platform/Cp1252.h"

using namespace report;

ListaConLineas::ListaConLineas(double altoTitulo, double xMarca)
    : InformeLista(altoTitulo, xMarca), QRSubDetail1(QR.band(BandKind::SubDetail))
{
    QR.setFont(FuenteArial(8));
    BandaDetalle.setTable(&Table1);
    QRSubDetail1.setTable(&Table2);
    QRSubDetail1.setMasterLink(Table1, "ABREV");
    QRSysData1.setKind(SystemData::Date);
    // Read when printing starts, so the header shows the centre's name of that moment.
    QR.beforePrint = [this](bool &) { LabelCentro.setCaption(fromCp1252(NombreCentro())); };
}

ListaConLineas::~ListaConLineas()
{
    CerrarTablas();
}

void ListaConLineas::AbrirTablas()
{
    Table1.open();
    Table2.open();
}

void ListaConLineas::CerrarTablas()
{
    // The linked table closes before its master.
    Table2.close();
    Table1.close();
}

Label &ListaConLineas::TituloEn(double x, double top, const QString &titulo, double derecha)
{
    Label &etiqueta = TextoAjustado<Label>(BandaDetalle, x, top, QR.font(), AltoTexto);
    etiqueta.setCaption(titulo);
    // With x 100 and derecha 160 the text gets 60 pixels, right-aligned; the default 0 keeps its
    // own width.
    if (derecha > x) {
        etiqueta.setAutoSize(false);
        etiqueta.setWidth(derecha - x);
        etiqueta.setAlignment(Qt::AlignRight);
    }
    return etiqueta;
}

DatabaseText &ListaConLineas::CampoDeLinea(double x, double top, double ancho, const QByteArray &campo)
{
    DatabaseText &texto = CampoEn<DatabaseText>(x, top, ancho);
    texto.setField(Table2, campo);
    return texto;
}
