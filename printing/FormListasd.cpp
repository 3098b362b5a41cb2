/*
 * Prints the session table behind the report tab that the solution window shows. The constructor
 * matches the tab's name to a report and its title, runs the set-up, takes hold of the table and
 * lays out one database text and one title per column from a fixed list. The detail band then
 * walks the table by itself, so there are no print-time handlers here. The destructor gives the
 * table back with the saved position, and does so only if the constructor got as far as choosing
 * one.
 */
#include "printing/FormListasd.h"

#include "database/DataMod.h"
#include "shell/MarcosTrabajo.h"
#include "solution/Informes.h"

#include <algorithm>
#include <iterator>

using namespace report;

namespace {

struct TituloInforme
{
    Informe informe;
    const char *clave, *defecto;
};

const TituloInforme TitulosInformes[] = {
    {Informe::NoColocadas, "SSesSinColoc", "Sesiones sin colocar"},
    {Informe::Colocadas, "SSesColocadas", "Sesiones colocadas"},
    {Informe::Reasig, "SSesReasig", "Sesiones reasignadas"},
    {Informe::Marcadas, "SSesMarcadas", "Sesiones marcadas"},
    {Informe::Fijas, "SSesFijadas", "Sesiones fijadas"},
    {Informe::NoPref, "SSesNoPref", "Sesiones que no cumplen preferencias"},
    {Informe::NoProhib, "SSesNoProhib", "Sesiones que no cumplen prohibiciones"},
    {Informe::NoAlter, "SSesNoAlter", "Sesiones que no cumplen alternancia"},
};

// A printed field: its text's left and width, its title's left; a title of
// two lines has its own box, broken at blanks.
struct ColumnaSesion
{
    // The field's name serves twice: it binds the printed text to the table and selects the title
    // in TituloSesiones, so a new column needs an entry in both places.
    const char *campo;
    double x, ancho, xTitulo;
    double anchoTitulo = 0, yTitulo = 94, altoTitulo = 17;
};

const ColumnaSesion ColumnasSesiones[] = {
    {"NUM", 2, 41, 0},
    {"ASIG", 43, 55, 44},
    {"PROF", 97, 55, 97},
    {"PROFR", 152, 55, 153, 51, 80, 31},
    {"GRUP", 207, 55, 207},
    {"GRUPR", 262, 55, 262, 51, 80, 31},
    {"AULA", 317, 55, 317},
    {"AULAR", 372, 55, 372, 50, 78, 35},
    {"SESION", 426, 41, 427},
    {"TIPO", 474, 41, 475},
    {"CON", 522, 41, 523},
    {"CONFLEX", 573, 41, 571},
    {"NIVELCON", 618, 28, 619},
    {"DIAHORA", 654, 71, 657},
};

// The column title over a printed field, as the current language gives it.
QString TituloSesiones(const QByteArray &campo)
{
    // The fields ending in R share the title of their plain field with this word added after a
    // blank, which is where the two-line titles break: PROF gives "Prof." and PROFR "Prof. Reasig"
    // in the default texts.
    const QString reasig = u' ' + TextoInforme("SReasig", "Reasig");
    if (campo == "NUM")
        return TextoInforme("SNum", "N\xBA");
    if (campo == "ASIG")
        return TextoInforme("SAsig", "Asig.");
    if (campo == "PROF" || campo == "PROFR")
        return TextoInforme("SProf", "Prof.") + (campo == "PROFR" ? reasig : QString());
    if (campo == "GRUP" || campo == "GRUPR")
        return TextoInforme("SGrup", "Grup") + (campo == "GRUPR" ? reasig : QString());
    if (campo == "AULA" || campo == "AULAR")
        return TextoInforme("SAula", "Aula") + (campo == "AULAR" ? reasig : QString());
    if (campo == "SESION")
        return TextoInforme("SSesiones", "Sesiones");
    if (campo == "TIPO")
        return TextoInforme("STipo", "Tipo");
    if (campo == "CON")
        return TextoInforme("SConexion", "Conexi\xF3n");
    if (campo == "CONFLEX")
        return TextoInforme("SCon", "Con") + TextoInforme("SFlex", "Flex");
    if (campo == "NIVELCON")
        return TextoInforme("SNivel", "Nivel");
    // The literal is split after \xED because a hexadecimal escape takes in every hex digit that
    // follows, and the "a" would be read as part of it.
    if (campo == "DIAHORA")
        return TextoInforme("SDia", "D\xED" "a") + QStringLiteral(" (") + TextoInforme("SHora", "Hora") + u')';
    return {};
}

} // namespace

TFormListasd::TFormListasd() : InformeLista(114, 493)
{
    QRImage1.setGeometry(0, 0, 51, 55);
    CargarLogo();
    VentanaSoluc *ventana = ventanaSolucDe(MarcoSoluc);
    if (!ventana || !DataMod)
        return;
    const std::optional<Informe> informe = InformePorNombre(ventana->InformeActual().toLatin1());
    // An empty optional equals no report, so an unknown tab name and a report without a title here
    // leave by the same exit, before the set-up runs.
    const auto titulo = std::find_if(std::begin(TitulosInformes), std::end(TitulosInformes),
                                     [&](const TituloInforme &t) { return informe == t.informe; });
    if (titulo == std::end(TitulosInformes))
        return;
    ConfigurarInforme();
    TablaInforme = &TablaDeInforme(*DataMod, titulo->informe);
    LabelTitulo.setCaption(TextoInforme(titulo->clave, titulo->defecto));

    // The returned bookmark is what the destructor hands to SoltarTabla; the hold comes before the
    // band is bound to the table and moves through it.
    PosicionGuardada = SujetarTabla(*TablaInforme);
    BandaDetalle.setTable(TablaInforme);
    for (const ColumnaSesion &c : ColumnasSesiones) {
        auto &texto = BandaDetalle.add<DatabaseText>();
        texto.setFont(FuenteArial(7));
        texto.setAutoSize(false);
        texto.setWordWrap(false);
        texto.setGeometry(c.x, 0, c.ancho, 17);
        texto.setField(*TablaInforme, c.campo);

        auto &rotulo = BandaTitulo.add<Label>();
        rotulo.setCaption(TituloSesiones(c.campo));
        // A title width of 0 means one line that grows with its text, as for NUM. PROFR has 51, so
        // its title is wrapped inside a box 51 wide and 31 high, starting higher up at 80.
        const bool dosLineas = c.anchoTitulo > 0;
        rotulo.setAutoSize(!dosLineas);
        rotulo.setWordWrap(dosLineas);
        rotulo.setGeometry(c.xTitulo, c.yTitulo, c.anchoTitulo, c.altoTitulo);
    }
}

TFormListasd::~TFormListasd()
{
    if (TablaInforme)
        SoltarTabla(*TablaInforme, PosicionGuardada);
}
