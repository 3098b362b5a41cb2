/*
 * Builds the report of one subject's week: a page header with title, centre, date, logo and day
 * names, and a detail band per table record with the hour and five day texts. The constructor does
 * all the work and leaves the table open for printing; the destructor closes it. The band height
 * is fixed from maxLineas, so the caller must know the fullest cell beforehand.
 */
#include "printing/FormHorarioPorAsig.h"

#include "printing/HorarioAsignatura.h"
#include "printing/InformeLista.h"

#include "core/Ajustes.h"
#include "core/Centro.h"
#include "platform/Cp1252.h"

using namespace report;

namespace {

// Hour, four days and the narrower last day add up to 1029 pixels.
constexpr double AnchoHora = 72, AnchoDia = 192, AnchoUltimoDia = 189;

// Hands the same report back so that the initialiser list can set units and paper before it takes
// the first band.
Report &Apaisado(Report &informe)
{
    informe.setUnits(Units::Pixels);
    informe.setPaperSize(PaperSize::A4);
    informe.setOrientation(Orientation::Landscape);
    return informe;
}

template <class T>
T &TextoCabecera(Band &banda, double x, double y, bool negrita = false)
{
    return TextoAjustado<T>(banda, x, y, FuenteArial(10, negrita), 16);
}

// Days count from 0: day 2 starts at 72 + 384 = 456.
double IzquierdaDia(int dia)
{
    return AnchoHora + dia * AnchoDia;
}

} // namespace

TFormHorarioPorAsig::TFormHorarioPorAsig(const QString &nombreAsig, int maxLineas)
    : BandaTitulo(Apaisado(QR).band(BandKind::PageHeader)), BandaDetalle(QR.band(BandKind::Detail)),
      QRSysData1(TextoCabecera<SystemData>(BandaTitulo, 600, 2)),
      QRLabel7(TextoCabecera<Label>(BandaTitulo, 880, 2)),
      LabelTitulo(TextoCabecera<Label>(BandaTitulo, 90, 2, true)),
      LabelCentro(TextoCabecera<Label>(BandaTitulo, 90, 28)),
      QRImage1(BandaTitulo.add<Image>()),
      Table1(QStringLiteral("Zentos"), QLatin1String(TablaHorarioAsig))
{
    BandaTitulo.setHeight(100);
    BandaTitulo.setLines({false, false, true, false});
    QRSysData1.setKind(SystemData::DateTime);
    QRLabel7.setCaption(QStringLiteral("ZentoWin O18"));
    QRImage1.setGeometry(0, 0, 65, 73);
    LabelCentro.setCaption(fromCp1252(NombreCentro()));
    LabelTitulo.setCaption(fieldText(TerminoHorario) + QStringLiteral(" - ") + nombreAsig);
    for (int dia = 0; dia < 5; ++dia) {
        QRLabelDia[std::size_t(dia)] = &TextoCabecera<Label>(BandaTitulo, IzquierdaDia(dia) + 4, 80);
        QRLabelDia[std::size_t(dia)]->setCaption(fieldText(NombresDias[dia]));
    }

    BandaDetalle.setTable(&Table1);
    BandaDetalle.setLines(BandLines::frame());
    // Six lines give texts 60 high in a band of 61.
    BandaDetalle.setHeight(maxLineas * 10 + 1);
    // Index 0 is the hour; index c from 1 on reads field "Dia" plus c and sits at day c - 1, so
    // Dia1 starts at 72.
    for (std::size_t c = 0; c < QRDBText.size(); ++c) {
        DatabaseText &texto = BandaDetalle.add<DatabaseText>();
        const bool hora = c == 0;
        const double ancho = hora ? AnchoHora : c == QRDBText.size() - 1 ? AnchoUltimoDia : AnchoDia;
        texto.setGeometry(hora ? 0 : IzquierdaDia(int(c) - 1), 0, ancho, maxLineas * 10);
        texto.setFont(FuenteArial(hora ? 8 : 6));
        texto.setWordWrap(true);
        // The last column draws no line of its own, as the band already has a frame.
        if (c + 1 < QRDBText.size())
            texto.setFrame({false, false, false, true});
        texto.setField(Table1, hora ? QByteArray("Hora") : "Dia" + QByteArray::number(c));
        QRDBText[c] = &texto;
    }
    Table1.open();
    CargarLogoZW(QRImage1);
}

TFormHorarioPorAsig::~TFormHorarioPorAsig()
{
    Table1.close();
}
