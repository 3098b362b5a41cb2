/*
 * Prints the table behind one of three report pages of the timetable window, chosen by the page's
 * name when the report is constructed. Pestanas links the page to its report and title, and the
 * constructor turns the table's fields into columns from left to right. In the availability
 * reports the fields from the fourth on form a narrow grid, with DiaHora reading day and hour out
 * of their labels. The table is held once the columns stand, and the destructor releases it.
 */
#include "printing/FormListasE.h"

#include "core/Ajustes.h"
#include "core/Estructura.h"
#include "database/DataMod.h"
#include "platform/Cp1252.h"
#include "platform/report/TextMeasure.h"
#include "shell/MarcosTrabajo.h"
#include "solution/Informes.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace report;

namespace {

struct PestanaInforme
{
    const char *pestana;
    Informe informe;
    const char *clave, *defecto;
};

const PestanaInforme Pestanas[] = {
    {"TabInfHorProf", Informe::InfoProf, "SInfoProf", "Informe de horarios de profesores"},
    {"TabProfDisp", Informe::ProfDisp, "SProfDisp", "Disponibilidad de horas de profesores"},
    {"TabAulasDisp", Informe::AulasDisp, "SAulasDisp", "Disponibilidad de horas de aulas"},
};

// The day letters of the availability tables, days 1 to 7.
constexpr QStringView LetrasDias = u"LMXJVSD";

// A day-hour field's display label "L~1": its day letter and its hour as text.
struct DiaHora
{
    QChar dia;
    QString hora;

    // "X~12" gives day X and hour 12. The empty test is needed because rotulo[0] requires a
    // character.
    explicit DiaHora(const QString &rotulo) : dia(rotulo.isEmpty() ? QChar() : rotulo[0]), hora(rotulo.mid(2, 2)) {}

    // Beyond the timetable's days or hours.
    bool fueraDeSemana() const
    {
        // The letter's position counts days from 0, so in a week of 5 days S, at 5, falls outside.
        // An unknown letter gives -1 and is not counted as outside, which is why titulo tests d
        // before indexing NombresDias.
        return hora.toInt() > NumHoras || LetrasDias.indexOf(dia) >= NumDias;
    }
    // The weekday's name, a line break and "1" above the first hour; the
    // hour alone above the others.
    QString titulo(const QString &rotulo) const
    {
        const qsizetype d = LetrasDias.indexOf(dia);
        // The length is capped at the array's size, so a name that fills it with no closing null
        // is not read past its end.
        if (hora == u"1" && d >= 0)
            return fromCp1252(QByteArrayView(NombresDias[d], qstrnlen(NombresDias[d], sizeof NombresDias[d])))
                + QStringLiteral("\r\n") + hora;
        return TextoTrasTilde(rotulo);
    }

    // The text after a label's first "~"; the whole label without one.
    static QString TextoTrasTilde(const QString &rotulo)
    {
        const qsizetype tilde = rotulo.indexOf(u'~');
        return tilde < 0 ? rotulo : rotulo.mid(tilde + 1);
    }
};

QFont Tamano(QFont fuente, int puntos)
{
    fuente.setPointSize(puntos);
    return fuente;
}

} // namespace

TFormListasE::TFormListasE() : InformeLista(100, 493)
{
    CargarLogo();
    VentanaSoluc *ventana = ventanaSolucDe(MarcoSoluc);
    if (!ventana || !DataMod)
        return;
    const QString pestana = ventana->PaginaOtros();
    const auto elegida = std::find_if(std::begin(Pestanas), std::end(Pestanas),
                                      [&](const PestanaInforme &p) { return pestana == QLatin1String(p.pestana); });
    if (elegida == std::end(Pestanas))
        return;
    Disponibilidad = elegida->informe != Informe::InfoProf;
    ConfigurarInforme();
    if (Disponibilidad) {
        BandaDetalle.setLines({false, false, true, false});
        QR.setFont(FuenteArial(8));
    }
    TablaListada = &TablaDeInforme(*DataMod, elegida->informe);
    LabelTitulo.setCaption(TextoInforme(elegida->clave, elegida->defecto));
    BandaDetalle.setTable(TablaListada);

    // Fields show only once the table is open.
    if (!TablaListada->isActive())
        TablaListada->open();
    // Both fonts derive from the report font, so they must be taken after the availability reports
    // switch it to Arial.
    const QFont fuenteHora = Tamano(QR.font(), 4);
    const QFont fuenteCelda = Tamano(QR.font(), 6);
    const double hL = measureText(fuenteHora, QStringLiteral("O")).height();
    const double alto = BandaTitulo.height();
    double x = 5;
    for (int j = 0; j < TablaListada->fieldCount(); ++j) {
        const dbase::Field &campo = TablaListada->field(j);
        const QString rotulo = campo.displayLabel();
        const bool diaHora = Disponibilidad && j >= 3;
        const DiaHora dh(rotulo);
        if (diaHora && dh.fueraDeSemana())
            continue;
        int n = campo.displayWidth();
        if (diaHora)
            n = 10;
        else if (!Disponibilidad && j >= 3)
            n = 8;
        n = std::min(n, 20);

        QString titulo = !Disponibilidad ? TituloEnUnaLinea(rotulo)
                         : diaHora      ? dh.titulo(rotulo)
                                        : DiaHora::TextoTrasTilde(rotulo);
        if (campo.name() == "NOMPROF" || campo.name() == "NOMAULA")
            titulo = TextoInforme("SNombre", "Nombre");
        Label &etiqueta = TituloColumna(x, n * wO, titulo);
        if (diaHora) {
            etiqueta.setFont(fuenteHora);
            const bool primera = dh.hora == u"1";
            // Both kinds of heading end 2 above the band's bottom, so the hours line up and the
            // day name sits a line higher. With alto 40 and hL 8, a first hour runs from 22 to 38
            // and the others from 30 to 38. The width of 100 lets the day name run on over the
            // hours that follow.
            etiqueta.setGeometry(x, alto - (primera ? 2 : 1) * hL - 2, primera ? 100 : 10, (primera ? 2 : 1) * hL);
            etiqueta.setAlignment(Qt::AlignLeft);
        }
        auto &texto = TextoDetalle<DatabaseText>(x, n * wO);
        texto.setField(*TablaListada, campo.name());
        if (diaHora)
            texto.setFont(fuenteCelda);
        // Day-hour columns advance by a fixed 8 whatever their field's width, so 5 days of 6 hours
        // take 240.
        x += diaHora ? 8 : std::floor(n * wO);
    }
    PosicionGuardada = SujetarTabla(*TablaListada);
}

TFormListasE::~TFormListasE()
{
    // A report whose constructor stopped early holds no table, so this relies on the pointer being
    // null then.
    if (TablaListada)
        SoltarTabla(*TablaListada, PosicionGuardada);
}
