/*
 * Builds the common skeleton of the list reports, with helpers for their texts and tables. The
 * constructor makes the page header and the detail band; ConfigurarInforme then asks for the
 * paper, sets the general font and measures its letter "O". Columns can be placed only after that,
 * because their height is hO. SujetarTabla and SoltarTabla are used as a pair around a run over a
 * shared table.
 */
#include "printing/InformeLista.h"

#include "printing/FormConfImp.h"

#include "core/Centro.h"
#include "core/Idioma.h"
#include "core/Programa.h"
#include "platform/Cp1252.h"
#include "platform/dbase/DbError.h"
#include "platform/EjecutorDialogo.h"
#include "platform/report/TextMeasure.h"
#include "shell/Config.h"
#include "shell/Fuentes.h"
#include "shell/Main.h"

#include <QFileInfo>

using namespace report;

namespace {

// The report measured in pixels from the start: the header is laid out so.
Report &EnPixeles(Report &informe)
{
    // Called from the initialiser list, so the units are already pixels when the first band and
    // its texts receive their positions.
    informe.setUnits(Units::Pixels);
    return informe;
}

} // namespace

// Members are initialised in the order the class declares them: QR, the bands, then the components
// placed on the bands. Moving a component's declaration above its band would use a reference not
// yet bound.
InformeLista::InformeLista(double altoTitulo, double xMarca)
    : BandaTitulo(EnPixeles(QR).band(BandKind::PageHeader)),
      BandaDetalle(QR.band(BandKind::Detail)),
      QRImage1(BandaTitulo.add<Image>()),
      LabelTitulo(TextoAjustado<Label>(BandaTitulo, 79, 0, FuenteArial(8, true))),
      LabelCentro(TextoAjustado<Label>(BandaTitulo, 80, 25, FuenteArial(8))),
      QRSysData1(TextoAjustado<SystemData>(BandaTitulo, 378, 2, FuenteArial(8))),
      QRLabel7(TextoAjustado<Label>(BandaTitulo, xMarca, 1, FuenteArial(8)))
{
    BandaTitulo.setHeight(altoTitulo);
    BandaTitulo.setLines({false, false, true, false});
    BandaDetalle.setHeight(20);
    QRImage1.setGeometry(0, 0, 65, 71);
    QRSysData1.setKind(SystemData::DateTime);
    QRLabel7.setCaption(QStringLiteral("ZentoWin O18"));
}

void InformeLista::CargarLogo()
{
    CargarLogoZW(QRImage1);
}

void InformeLista::ElegirPapel()
{
    TFormConfImp dialogo(nullptr);
    TMainForm::TraducirForm(dialogo);
    dialogo.setOrientacion(0);
    dialogo.setPapel(0);
    Tag = EjecutarDialogo(dialogo) == QDialog::Accepted ? 1 : 0;
    // Code 1 means landscape and, for the paper, A3; any other answer falls back to portrait and
    // A4.
    QR.setOrientation(dialogo.orientacion() == 1 ? Orientation::Landscape : Orientation::Portrait);
    QR.setPaperSize(dialogo.papel() == 1 ? PaperSize::A3 : PaperSize::A4);
}

void InformeLista::ConfigurarInforme()
{
    ElegirPapel();
    QR.setUnits(Units::Pixels);
    // The font has to be set before the measuring below, which takes it from QR.
    QR.setFont(QFontDe(FuenteGeneral));
    const QSizeF o = measureText(QR.font(), QStringLiteral("O"));
    hO = o.height();
    wO = o.width();
    LabelCentro.setCaption(fromCp1252(NombreCentro()));
}

Label &InformeLista::TituloColumna(double x, double ancho, const QString &titulo)
{
    Label &etiqueta = BandaTitulo.add<Label>();
    // Leaves 2 pixels under the title: a header 100 high with hO 13 puts its top at 85 and its
    // foot at 98.
    fijar(etiqueta, x, BandaTitulo.height() - hO - 2, ancho);
    etiqueta.setCaption(titulo);
    return etiqueta;
}

void InformeLista::fijar(TextComponent &texto, double x, double y, double ancho) const
{
    // Sizing to the text and wrapping are turned off so that a long text keeps the column's width
    // and its single line.
    texto.setAutoSize(false);
    texto.setWordWrap(false);
    texto.setGeometry(x, y, ancho, hO);
}

void CargarLogoZW(Image &logo)
{
    // The first file that exists ends the search, so the bmp is tried only when there is no jpg.
    for (const char *extension : {"jpg", "bmp"}) {
        const QString ruta = CarpetaPrograma + QStringLiteral("/logozw.") + QLatin1String(extension);
        if (QFileInfo::exists(ruta)) {
            logo.load(ruta);
            return;
        }
    }
}

QString TextoInforme(const char *clave, const char *defecto)
{
    return fromCp1252(TextoTraducido(clave, defecto));
}

QFont FuenteArial(int puntos, bool negrita)
{
    SustituirFuentesAusentes();
    QFont arial(QStringLiteral("Arial"), puntos);
    arial.setBold(negrita);
    return arial;
}

dbase::Table::Bookmark SujetarTabla(dbase::Table &tabla)
{
    // Done for a closed table too, so every call needs its SoltarTabla. The null bookmark of a
    // closed table tells that one not to move.
    tabla.disableControls();
    return tabla.isActive() ? tabla.bookmark() : dbase::Table::Bookmark{};
}

void SoltarTabla(dbase::Table &tabla, const dbase::Table::Bookmark &posicion)
{
    // The error is caught so that enableControls is reached even when the record cannot be found
    // again; otherwise the attached controls would stay frozen.
    try {
        if (tabla.isActive() && !posicion.isNull())
            tabla.gotoBookmark(posicion);
    } catch (const dbase::DatabaseError &) {
    }
    tabla.enableControls();
}

QString TituloEnUnaLinea(const QString &titulo)
{
    // Just the first break goes, and no space takes its place: "A~B~C" becomes "AB~C".
    for (qsizetype i = 0; i < titulo.size(); ++i)
        if (titulo[i] == u'~' || titulo[i] == u'\n')
            return titulo.left(i) + titulo.mid(i + 1);
    return titulo;
}
