/*
 * Prints one database table as a list, the table depending on which window or data page is in use
 * when the report is constructed. FuenteDeLista settles the source, TablaDe finds its table and
 * ColumnasLista decides fields, widths and titles; the constructor then places a heading and a
 * bound field for each column from left to right. The source value ties these lookups together, so
 * a new source needs an entry in FuenteDeLista, TablaDe and ListadoDe. The table is held from the
 * end of construction until the destructor releases it.
 */
#include "printing/FormListas.h"

#include "generationwindow/FormIncidencias.h"

#include "core/Estructura.h"
#include "database/DataMod.h"
#include "database/VentanaDatos.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

using namespace report;

namespace {

// A field of a column selection: its width in characters and its title.
struct CampoSeleccion
{
    const char *campo;
    int ancho;
    const char *titulo;
};

const CampoSeleccion DBGridFictProfes[] = {
    {"ABREV", 4, "Abrev."}, {"NOMBRE", 40, "Nombre"}, {"MAXHDIA", 10, "MaxHDia"},
    {"MINHDIA", 10, "MinHDia"}, {"PREF", 80, "Preferencias"},
};
const CampoSeleccion DBGridFictGrupos[] = {
    {"ABREV", 4, "Abrev"}, {"TURNO", 4, "Turno"},     {"NIVEL", 5, "Nivel"},          {"CURSO", 4, "Curso"},
    {"GRUPO", 4, "Grupo"}, {"MAXALUM", 10, "MaxAlum"}, {"PREF", 80, "Preferencias"},
};
const CampoSeleccion DBGridFictAula[] = {
    {"ABREV", 4, "Abrev."}, {"NOMBRE", 40, "Nombre"}, {"MAXALUM", 10, "MaxAlum"}, {"PREF", 80, "Preferencias"},
};

// The spans view arrays that last as long as the program. EsEntidad takes an empty span to mean a
// source other than teachers, groups or rooms, so giving another source a selection also gives it
// the fixed ABREV and NIVEL widths.
std::span<const CampoSeleccion> Seleccion(FuenteLista fuente)
{
    switch (fuente) {
    case FuenteLista::Prof: return DBGridFictProfes;
    case FuenteLista::Grup: return DBGridFictGrupos;
    case FuenteLista::Aula: return DBGridFictAula;
    default: return {};
    }
}

bool EsEntidad(FuenteLista fuente)
{
    return !Seleccion(fuente).empty();
}

// The source's title and the fields it leaves out.
struct Listado
{
    FuenteLista fuente;
    const char *clave;
    const char *defecto;
    QByteArrayList fuera;
};

const Listado &ListadoDe(FuenteLista fuente)
{
    static const Listado listados[] = {
        {FuenteLista::Incidencias, "SListaInciden", "Lista de incidencias", {"NASIG"}},
        {FuenteLista::Errores, "SListaErrores", "Errores", {}},
        {FuenteLista::NomAsg, "SListaNomAsig", "Lista de nombres de asignaturas",
         {"COLORFUENT", "COLORFONDO", "ESTILOFOND", "ID", "N2"}},
        {FuenteLista::Asig, "SListaAsig", "Lista de asignaturas",
         {"PREF", "ID", "N2", "PROFN", "GRUPN", "AULAN", "CUAD1", "CUAD2"}},
        {FuenteLista::Prof, "SListaProf", "Lista de profesores", {"ID", "N", "CUAD1", "CUAD2", "PREF"}},
        {FuenteLista::Grup, "SListaGrup", "Lista de grupos", {"ID", "N", "CUAD1", "CUAD2", "PREF"}},
        {FuenteLista::Aula, "SListaAulas", "Lista de aulas", {"ID", "N", "CUAD1", "CUAD2", "PREF"}},
        {FuenteLista::AsigProf, "SListaAsigProf", "Lista de asignaturas de profesores", {"N2", "ID"}},
        {FuenteLista::Ninguna, "", "", {}},
    };
    // The search leaves out the last entry, so an unmatched source yields that one, with its empty
    // title, instead of a reference past the array. The Ninguna entry must therefore stay last.
    return *std::find_if(std::begin(listados), std::end(listados) - 1,
                         [fuente](const Listado &l) { return l.fuente == fuente; });
}

bool FueraDeLista(FuenteLista fuente, const QByteArray &campo)
{
    if (ListadoDe(fuente).fuera.contains(campo))
        return true;
    // The alternative rooms of the class lines print only while the document uses them.
    return fuente == FuenteLista::Asig && !AulasAlter && campo.startsWith("AULA") && campo != "AULA0";
}

// The translated title of a field the program names.
std::optional<QString> TituloDeCampo(const QByteArray &campo)
{
    static const struct
    {
        const char *campo, *clave, *defecto;
    } titulos[] = {
        {"N", "SNum", "N\xBA"},         {"ABREV", "SAbrev", "Abrev"},  {"ABREV8", "SAbrevLarga", "Abrev.2"},
        {"NOMBRE", "SNombre", "Nombre"}, {"POND", "SPond", "Pond."},     {"ASIG", "SAsig", "Asig."},
        {"GRUP", "SGrupo", "Grupo"},     {"PROF", "SProf", "Prof."},     {"ACTIV", "SActiv", "Activ"},
        {"NALUM", "SAlum", "Alum"},      {"NHORAS", "SHoras", "Horas"},
        {"TIPO", "STipo", "Tipo"},       {"NCON", "SConex", "Conex"},    {"NIVEL", "SNivel", "Nivel"},
        {"EDIFICIO", "SEdif", "Edif"},   {"CURSO", "SCurso", "Curso"},
    };
    for (const auto &t : titulos)
        if (campo == t.campo)
            return TextoInforme(t.clave, t.defecto);
    // SESI stands apart: in the table its name would pass for a key of the language file.
    if (campo == "SESI")
        return TextoInforme("SSesiones", "Sesiones");
    if (campo == "SESICON")
        return TextoInforme("SSesiones", "Sesiones") + TextoInforme("SCon", "Con");
    if (campo == "NCONFLEX")
        return TextoInforme("SConex", "Conex") + TextoInforme("SFlex", "Flex");
    // Rooms are numbered from one in print: AULA0 gets the number 1 and AULA4 gets 5. The digit
    // test keeps out AULAN, which has the same length.
    if (campo.size() == 5 && campo.startsWith("AULA") && campo[4] >= '0' && campo[4] <= '4')
        return TextoInforme("SAula", "Aula") + QChar(u'1' + (campo[4] - '0'));
    return std::nullopt;
}

dbase::Table *TablaDe(FuenteLista fuente)
{
    // The incidents table belongs to its own window, so it is looked up before the test on DataMod
    // and does not depend on it.
    if (fuente == FuenteLista::Incidencias)
        return FormIncidencias ? &FormIncidencias->wwTableIncidencias : nullptr;
    if (!DataMod)
        return nullptr;
    switch (fuente) {
    case FuenteLista::Errores: return &DataMod->TablaErrores;
    case FuenteLista::NomAsg: return &DataMod->TablaNomAsg;
    case FuenteLista::Asig: return &DataMod->TablaAsig;
    case FuenteLista::Prof: return &DataMod->TablaProf;
    case FuenteLista::Grup: return &DataMod->TablaGrup;
    case FuenteLista::Aula: return &DataMod->TablaAula;
    case FuenteLista::AsigProf: return &DataMod->TablaAsigProf;
    default: return nullptr;
    }
}

} // namespace

FuenteLista FuenteDeLista()
{
    if (FormIncidencias && QApplication::activeWindow() == FormIncidencias)
        return FuenteLista::Incidencias;
    const VentanaDatos &datos = ventanaDatos();
    if (datos.ErroresConFoco())
        return FuenteLista::Errores;
    static const struct
    {
        const char *pagina;
        FuenteLista fuente;
    } paginas[] = {
        {"TabNomAsg", FuenteLista::NomAsg}, {"TabAsig", FuenteLista::Asig}, {"TabProfes", FuenteLista::Prof},
        {"TabGrupos", FuenteLista::Grup},   {"TabAulas", FuenteLista::Aula}, {"TabAsigProf", FuenteLista::AsigProf},
    };
    const QString pagina = datos.Pagina();
    for (const auto &p : paginas)
        if (pagina == QLatin1String(p.pagina))
            return p.fuente;
    // For this source TablaDe answers null, and the constructor stops before it lays out any
    // column.
    return FuenteLista::Ninguna;
}

std::vector<ColumnaLista> ColumnasLista(dbase::Table &tabla, FuenteLista fuente)
{
    // The selection's fields first, in its order, then the others in the table's.
    std::vector<std::pair<dbase::Field *, const CampoSeleccion *>> campos;
    for (const CampoSeleccion &s : Seleccion(fuente))
        if (dbase::Field *f = tabla.findField(s.campo))
            campos.emplace_back(f, &s);
    for (int i = 0; i < tabla.fieldCount(); ++i) {
        dbase::Field *f = &tabla.field(i);
        // Fields are compared by address, which relies on findField and field(i) giving the same
        // object. Without this test ABREV would print twice for teachers, once from the selection
        // and once in table order.
        if (std::none_of(campos.begin(), campos.end(), [f](const auto &c) { return c.first == f; }))
            campos.emplace_back(f, nullptr);
    }

    std::vector<ColumnaLista> columnas;
    for (const auto &[campo, seleccion] : campos) {
        const QByteArray &nombre = campo->name();
        if (FueraDeLista(fuente, nombre))
            continue;
        // A selection's width replaces the field's own, and the fixed widths below replace both:
        // for groups ABREV goes from 4 to 12 and NIVEL from 5 to 7, while CURSO keeps its 4.
        int caracteres = seleccion ? seleccion->ancho : campo->displayWidth();
        if (EsEntidad(fuente) && nombre == "ABREV")
            caracteres = 12;
        else if (EsEntidad(fuente) && nombre == "NIVEL")
            caracteres = 7;
        // Used only when TituloDeCampo has no title for the field: MAXHDIA prints the selection's
        // MaxHDia, but ABREV prints the translated text.
        const QString rotulo = seleccion ? QString::fromLatin1(seleccion->titulo) : campo->displayLabel();
        columnas.push_back({nombre, std::max(caracteres, 3), TituloDeCampo(nombre).value_or(TituloEnUnaLinea(rotulo))});
    }
    return columnas;
}

// Fuente is declared before TablaListada in the class, so it is already set when TablaDe reads it.
// Swapping the declarations would break this.
TFormListas::TFormListas() : InformeLista(99, 493), Fuente(FuenteDeLista()), TablaListada(TablaDe(Fuente))
{
    if (!TablaListada)
        return;
    CargarLogo();
    ConfigurarInforme();
    const Listado &listado = ListadoDe(Fuente);
    LabelTitulo.setCaption(TextoInforme(listado.clave, listado.defecto));
    BandaDetalle.setTable(TablaListada);
    double x = 5;
    for (const ColumnaLista &columna : ColumnasLista(*TablaListada, Fuente)) {
        // Heading and field share x and width, so they line up. With wO at 8.5, a column of 7
        // characters is 45.5 wide and x moves on by 45, which keeps each start a whole number.
        const double ancho = columna.caracteres * (wO - 2);
        TituloColumna(x, ancho, columna.titulo);
        TextoDetalle<DatabaseText>(x, ancho).setField(*TablaListada, columna.campo);
        x += std::floor(ancho);
    }
    // Matches the release in the destructor; the early return above skips both, since the pointer
    // is then null.
    PosicionGuardada = SujetarTabla(*TablaListada);
}

TFormListas::~TFormListas()
{
    if (TablaListada)
        SoltarTabla(*TablaListada, PosicionGuardada);
}
