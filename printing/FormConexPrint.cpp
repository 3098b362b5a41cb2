/*
 * Lays out the connections report and links each connection to its class lines. The constructor
 * places the bands, titles and fields and hangs QRBand1BeforePrint on the detail band. That hook
 * asks EsFlexible about the current ABREV as the band is about to print, and sets the heading and
 * the Table2 index to match.
 */
#include "printing/FormConexPrint.h"

#include "core/Tablas.h"
#include "platform/Cp1252.h"

using namespace report;

namespace {

// The line's fields and their titles: title left (and right edge when
// right-aligned), field left and width, all at the designed tops.
struct ColumnaConex
{
    double titulo, derecha;
    QString texto;
    const char *campo;
    double x, ancho;
};

// Whether the connection named by abrev is flexible: only a number from 1 to
// 999 names a connection; any other text names none and counts as ordinary.
bool EsFlexible(const QByteArray &abrev)
{
    bool numero = false;
    const int n = abrev.trimmed().toInt(&numero);
    // The range tests come before the lookup, so a number past the end of Conexiones counts as
    // ordinary instead of reading outside it: " 12 " looks at entry 12, "A3" at none.
    return numero && n >= 1 && n < MaxConexiones && std::size_t(n) < Conexiones.size() &&
           Conexiones[std::size_t(n)].Tipo != 0;
}

} // namespace

TFormConexPrint::TFormConexPrint()
    : ListaConLineas(76, 606), QRLabel2(TextoAjustado<Label>(BandaDetalle, 6, 11, FuenteArial(9, true)))
{
    Table1.setTableName(QStringLiteral("conex.dbf"));
    QRImage1.setGeometry(0, 0, 65, 73);
    LabelTitulo.setLeft(87);
    QRSysData1.setLeft(341);
    LabelCentro.setLeft(86);
    LabelCentro.setTop(29);
    BandaDetalle.setHeight(55);
    BandaDetalle.setLines({false, false, true, false});
    QRSubDetail1.setHeight(25);
    Table2.setIndexName(QStringLiteral("NCON"));

    TextoAjustado<DatabaseText>(BandaDetalle, 148, 11, FuenteArial(9, true)).setField(Table1, "ABREV");
    // The lambda keeps this, so the form must stay in place for as long as the band can print.
    BandaDetalle.beforePrint = [this](Band &, bool &) { QRBand1BeforePrint(); };

    ElegirPapel();
    LabelTitulo.setCaption(TextoInforme("SConexiones", "Conexi\xF3nes"));
    const QString sesiones = TextoInforme("SSesiones", "Sesiones");
    const QString con = TextoInforme("SCon", "Con");
    const ColumnaConex columnas[] = {
        {3, 33, TextoInforme("SNum", "N\xBA"), "N", 1, 32},
        {38, 0, TextoInforme("SAsig", "Asig."), "ASIG", 38, 85},
        {122, 0, TextoInforme("SGrup", "Grup"), "GRUP", 122, 85},
        {204, 0, TextoInforme("SProf", "Prof."), "PROF", 207, 85},
        {293, 0, TextoInforme("SAula", "Aula"), "AULA0", 292, 85},
        {378, 0, QStringLiteral("NALUM"), "NALUM", 377, 29},
        {407, 0, QStringLiteral("N\u00BAH"), "NHORAS", 408, 22},
        {430, 0, sesiones, "SESI", 432, 77},
        {507, 0, QStringLiteral("TIPO"), "TIPO", 504, 14},
        {518, 0, con, "NCON", 517, 33},
        {549, 0, con + TextoInforme("SFlex", "Flex"), "NCONFLEX", 550, 33},
        {593, 0, TextoInforme("SNiv", "Niv") + con, "NIVELCON", 593, 33},
        {640, 0, sesiones, "SESICON", 638, 76},
    };
    for (const ColumnaConex &c : columnas) {
        TituloEn(c.titulo, 35, c.texto, c.derecha);
        DatabaseText &campo = CampoDeLinea(c.x, 4, c.ancho, c.campo);
        // A right-aligned field shares its right edge with its title: the N title ends at 33, and
        // its field runs from 1 for 32, also to 33. A derecha of 0 leaves the field's alignment
        // alone.
        if (c.derecha > 0)
            campo.setAlignment(Qt::AlignRight);
    }
    CargarLogo();
    QR.setUnits(Units::Millimetres);
}

void TFormConexPrint::QRBand1BeforePrint()
{
    const bool flexible = EsFlexible(Table1.fieldByName("ABREV").asBytes());
    QRLabel2.setCaption(flexible ? TextoInforme("SConexionFlex", "Conexi\xF3n flexible") + QStringLiteral(" n\u00BA:")
                                 : TextoInforme("SConexion", "Conexi\xF3n") + QStringLiteral(" n\u00BA:"));
    // Set for both kinds, since the index left by a flexible connection would otherwise carry over
    // to an ordinary one.
    Table2.setIndexName(flexible ? QStringLiteral("NCONFLEX") : QStringLiteral("NCON"));
}
