/*
 * Describes dBase tables by their columns, widths and index tags, and opens none of them itself.
 * Small helpers fix the width of each kind of number, the table functions build a TableDef, and
 * trabajo and plantilla pair the definitions with file names. The two catalogues are each built on
 * their first call and then shared by reference, so nothing in them may depend on a setting that
 * changes later. CamposAsigSinUso works differently: it reads the current switches on each call
 * and names columns of asig.
 */
#include "database/Catalogo.h"

#include "database/TablasMarcos.h"

#include "core/Estructura.h"

#include <initializer_list>

using dbase::FieldDef;
using dbase::IndexDef;
using dbase::TableDef;

namespace {

// A dBase "number" read as a floating value; ten digits hold every count and index of the core.
FieldDef numero(const char *nombre)
{
    return FieldDef::numeric(nombre, 10);
}

// Hours with the half hour (2.5): one decimal.
FieldDef horas(const char *nombre)
{
    // The width counts the point and the decimal, as dBase does, so the largest value is 9999.9.
    return FieldDef::numeric(nombre, 6, 1);
}

// Read as a 16-bit integer: six characters hold -32768.
FieldDef entero16(const char *nombre)
{
    return FieldDef::numeric(nombre, 6);
}

// Read as a 32-bit integer.
FieldDef entero32(const char *nombre)
{
    // Eleven characters hold -2147483648, sign included.
    return FieldDef::numeric(nombre, 11);
}

FieldDef texto(const char *nombre, int ancho)
{
    return FieldDef::text(nombre, ancho);
}

FieldDef logico(const char *nombre)
{
    return FieldDef::logical(nombre);
}

QByteArray numerado(const char *prefijo, int n)
{
    return QByteArray(prefijo) + QByteArray::number(n);
}

// One tag per field, named as the field.
QList<IndexDef> indices(std::initializer_list<const char *> campos)
{
    // Each name serves as both tag name and key expression, so it must be spelt as a field of the
    // same table.
    QList<IndexDef> lista;
    for (const char *campo : campos)
        lista.append(IndexDef{campo, campo});
    return lista;
}

const char DiasSemana[] = "LMXJVSD";
constexpr int HorasDia = 20;

// L1 .. L20, M1 .. M20, ... D1 .. D20: one character per day and hour.
QList<FieldDef> camposDiaHora()
{
    QList<FieldDef> campos;
    // The view stops before the array's terminator; a loop over the array itself would add an
    // eighth day named by a NUL. Days are the outer loop, so M1 follows L20: with days and columns
    // counted from 0, hour h of day d is column 20 * d + h - 1 of the 140 in this list.
    for (const char dia : QByteArrayView(DiasSemana))
        for (int hora = 1; hora <= HorasDia; ++hora)
            campos.append(FieldDef::text(QByteArray(1, dia) + QByteArray::number(hora), 1));
    return campos;
}

// ABREV is 10 wide like the ASIG columns of the tables below; keep these widths equal so that an
// abbreviation fits in each of them.
TableDef nomAsg()
{
    return {{numero("N"), numero("N2"), numero("ID"), texto("ABREV", 10), texto("ABREV8", 10), texto("NOMBRE", 80),
             numero("POND"), numero("ACTIV"), texto("DENIVEL", 5), texto("DECURSO", 3), texto("COLORFUENT", 10),
             texto("COLORFONDO", 10), numero("ESTILOFOND")},
            indices({"ACTIV", "POND", "DECURSO", "DENIVEL", "NOMBRE", "ABREV8", "ABREV", "N2", "N"})};
}

// The teachers' table and its bulk-add copy, which has no EMAIL.
TableDef prof(bool conEmail)
{
    TableDef def{{numero("N"), numero("ID"), texto("NOMBRE", 80), texto("ABREV", 10), numero("MAXHDIA"),
                  numero("MINHDIA"), texto("DEPART", 40), texto("PREF", 80), texto("CUAD1", 200), texto("CUAD2", 200)},
                 indices({"DEPART", "ABREV", "NOMBRE", "N"})};
    // Appended last so that the ten columns before it have the same positions in both tables.
    if (conEmail)
        def.fields.append(texto("EMAIL", 100));
    return def;
}

// Joins four text fields into one key of 1 + 5 + 3 + 1 = 10 characters. Fields are padded with
// blanks to their width, so TURNO D, NIVEL ESO, CURSO 1 and GRUPO A give "DESO  1  A", and records
// sort by TURNO first, then NIVEL, CURSO and GRUPO.
const IndexDef IndiceTNCG{"TNCG", "TURNO+NIVEL+CURSO+GRUPO"};

TableDef grup()
{
    return {{numero("N"), numero("ID"), texto("ABREV", 10), texto("TURNO", 1), texto("NIVEL", 5), texto("CURSO", 3),
             texto("GRUPO", 1), numero("MAXALUM"), texto("DESCRIP", 80), texto("TUTOR", 10), texto("PREF", 80),
             texto("CUAD1", 200), texto("CUAD2", 200), texto("BANDAH", 1)},
            {IndiceTNCG, {"ABREV", "ABREV"}, {"N", "N"}}};
}

// Like grup without DESCRIP, TUTOR and BANDAH. PREF is the ninth column here and the eleventh
// there, so records can be carried between the two by column name but not by position.
TableDef grupTemp()
{
    return {{numero("N"), numero("ID"), texto("ABREV", 10), texto("TURNO", 1), texto("NIVEL", 5), texto("CURSO", 3),
             texto("GRUPO", 1), numero("MAXALUM"), texto("PREF", 80), texto("CUAD1", 200), texto("CUAD2", 200)},
            {IndiceTNCG, {"ABREV", "ABREV"}, {"N", "N"}}};
}

// Serves aula.DBF and aulatemp.dbf alike, so a change here alters both files.
TableDef aula()
{
    return {{numero("N"), numero("ID"), texto("ABREV", 10), texto("NOMBRE", 40), numero("MAXALUM"),
             texto("EDIFICIO", 1), texto("PREF", 80), texto("CUAD1", 200), texto("CUAD2", 200)},
            indices({"EDIFICIO", "NOMBRE", "ABREV", "N"})};
}

// The names CamposAsigSinUso gives must be spelt as these columns. Apart from CCONCIERTO they also
// have a tag here, which matters to a caller that leaves such a column out.
TableDef asig()
{
    return {{entero16("N"),         entero16("N2"),      entero16("ID"),         texto("ASIG", 10),
             texto("NOMASIG", 80),  texto("GRUP", 10),   texto("PROF", 10),      texto("AULA0", 10),
             texto("AULA1", 10),    texto("AULA2", 10),  texto("AULA3", 10),     texto("AULA4", 10),
             texto("ACTIV", 10),    texto("NALUM", 4),   texto("NHORAS", 3),     texto("SESI", 28),
             texto("TIPO", 1),      texto("NCON", 3),    texto("SESICON", 28),   texto("NCONFLEX", 3),
             texto("NIVELCON", 2),  texto("EDIFICIO", 1), texto("PREF", 80),     entero16("PROFN"),
             entero16("GRUPN"),     entero16("AULAN"),   texto("CUAD1", 200),    texto("CUAD2", 200),
             logico("MARCA"),       texto("CCONCIERTO", 20)},
            indices({"N", "N2", "ID", "ASIG", "NOMASIG", "GRUP", "PROF", "AULA0", "AULA1", "AULA2", "AULA3", "AULA4",
                     "ACTIV", "NCON", "NCONFLEX", "NIVELCON", "EDIFICIO", "PROFN", "GRUPN", "AULAN"})};
}

TableDef asigProf()
{
    TableDef def{{numero("N"), numero("N2"), numero("ID"), texto("ASIG", 10), texto("NIVEL", 5), texto("CURSO", 3)},
                 indices({"CURSO", "NIVEL", "ASIG", "N2", "N"})};
    // The pairs are interleaved: with columns counted from 0, PRi is 6 + 2 * (i - 1) and NGRi the
    // one after it, so PR3 is column 10. NGR is a two-character text here but a number in
    // asigDepart.
    for (int i = 1; i <= 10; ++i) {
        def.fields.append(FieldDef::text(numerado("PR", i), 10));
        def.fields.append(FieldDef::text(numerado("NGR", i), 2));
    }
    return def;
}

TableDef asigDepart()
{
    TableDef def{{numero("N"), numero("ID"), logico("MARCA"), texto("DEPART", 40), texto("ASIG", 10),
                  texto("NIVEL", 5), texto("CURSO", 3), texto("NHORAS", 3), texto("SESI", 28), texto("TIPO", 1),
                  numero("NGRUPOS"), horas("THORAS"), texto("GRUPOS", 40), logico("PROFINDET")},
                 indices({"N"})};
    // Three separate runs instead of pairs: after 14 fixed columns, counted from 0, PR1 to PR10
    // take 14 to 23, NGR1 to NGR10 take 24 to 33 and GR1 to GR10 take 34 to 43. Merging the loops
    // would reorder the columns.
    for (int i = 1; i <= 10; ++i)
        def.fields.append(FieldDef::text(numerado("PR", i), 10));
    for (int i = 1; i <= 10; ++i)
        def.fields.append(FieldDef::numeric(numerado("NGR", i), 10));
    for (int i = 1; i <= 10; ++i)
        def.fields.append(FieldDef::text(numerado("GR", i), 20));
    return def;
}

// Shared by eight files in trabajo, so a new column reaches all of them. Each of the 16 columns
// has a tag; a new one needs its own entry in the second list to have one too.
TableDef listaSesiones()
{
    return {{numero("POSICION"), numero("NUM"), texto("ASIG", 10), texto("ASIGL", 10), texto("PROF", 10),
             texto("PROFR", 10), texto("GRUP", 10), texto("GRUPR", 10), texto("AULA", 10), texto("AULAR", 10),
             texto("SESION", 3), texto("TIPO", 1), texto("CON", 3), texto("CONFLEX", 3), texto("NIVELCON", 2),
             texto("DIAHORA", 15)},
            indices({"DIAHORA", "CONFLEX", "NIVELCON", "CON", "TIPO", "SESION", "AULAR", "AULA", "GRUPR", "GRUP",
                     "PROFR", "PROF", "ASIGL", "ASIG", "NUM", "POSICION"})};
}

// Every column of the teacher figures can be sorted by a click on its title;
// the figures are hours with their halves.
TableDef infoProf()
{
    return {{numero("NUM"), texto("PROF", 10), texto("NOMPROF", 40), horas("PUESTAS"), horas("SINPONER"),
             horas("HUECOS"), horas("PERMANEN"), horas("HDISPEXT"), texto("MAXMIN", 10)},
            indices({"NUM", "PROF", "NOMPROF", "PUESTAS", "SINPONER", "HUECOS", "PERMANEN", "HDISPEXT", "MAXMIN"})};
}

// The free-teachers grid sorts by its first three columns and by hours 1 to 8
// of Monday to Friday; the other day-hour columns refuse the click.
TableDef profDisp()
{
    TableDef def{{numero("NUM"), texto("PROF", 10), texto("NOMPROF", 40)}, indices({"NUM", "PROF", "NOMPROF"})};
    def.fields += camposDiaHora();
    // Five days of eight hours add 40 tags to the first three, 43 in all, for a table with 140
    // day-hour columns. The names must match those camposDiaHora builds, day letter first.
    for (const char dia : QByteArrayView("LMXJV"))
        for (int hora = 1; hora <= 8; ++hora) {
            const QByteArray campo = QByteArray(1, dia) + QByteArray::number(hora);
            def.indexes.append(IndexDef{campo, campo});
        }
    return def;
}

TableDef aulasDisp()
{
    TableDef def{{numero("NUM"), texto("AULA", 10), texto("NOMAULA", 80)}, indices({"NUM"})};
    def.fields += camposDiaHora();
    return def;
}

TableDef horasMarco()
{
    return {{texto("N", 4), texto("TEXTO", 20), texto("HORA", 10), texto("DURA", 10)}};
}

TableDef diasMarco()
{
    TableDef def{{texto("N", 4)}};
    // The columns follow CamposDias, so a day added there widens both diashoras files.
    for (const char *dia : CamposDias)
        def.fields.append(texto(dia, 20));
    return def;
}

// The exchange export writes whole abbreviations and concert codes, as long as
// the class-line fields they come from. The converter tools read the table
// with its dBase production index, so its tags are kept in SOLUC.MDX too.
TableDef soluc()
{
    TableDef def{{texto("ASIG", 10), texto("PROF", 10), texto("CODGRUPO", 10), texto("TURNO", 1), texto("NIVEL", 5),
             texto("CURSO", 3), texto("GRUPO", 1), texto("AULA", 10), texto("TAREA", 10), texto("CCONCIERTO", 20),
             numero("DIA"), horas("HORA"), horas("SESIONES"), numero("NALUM"), texto("MARCO", 1)},
            indices({"PROF", "ASIG"})};
    def.productionIndex = true;
    return def;
}

QList<ArchivoCatalogo> trabajo()
{
    // Names must differ in more than case, since ArchivoDeTrabajo ignores case and takes the first
    // match.
    QList<ArchivoCatalogo> lista{
        {QStringLiteral("Nomasg.dbf"), nomAsg()},
        {QStringLiteral("prof.dbf"), prof(true)},
        {QStringLiteral("grup.DBF"), grup()},
        {QStringLiteral("aula.DBF"), aula()},
        {QStringLiteral("asig.dbf"), asig()},
        {QStringLiteral("AsigProf.DBF"), asigProf()},
        {QStringLiteral("AsigDepart.DBF"), asigDepart()},
        {QStringLiteral("Concierto.dbf"),
         {{numero("N"), numero("N2"), numero("ID"), texto("CODCONC", 20), texto("DESCCONC", 50)},
          indices({"CODCONC", "N"})}},
        {QStringLiteral("conex.dbf"),
         {{texto("ABREV", 4), texto("COLORFUENT", 10), texto("COLORFONDO", 10), numero("ESTILOFOND")},
          indices({"ABREV"})}},
        {QStringLiteral("Depart.dbf"),
         {{texto("DEP", 40), numero("NPROFES"), horas("THORAS"), texto("CLAVE", 20)}, indices({"DEP"})}},
        {QStringLiteral("NivCur.DBF"),
         {{entero16("N"), texto("NIVEL", 5), texto("CURSO", 3)}, indices({"NIVEL", "CURSO"})},
         false},
        {QStringLiteral("textocel.dbf"), {{texto("TEXTO", 25)}, indices({"TEXTO"})}},
        // The general parameters make these four anew each time they open.
        {QStringLiteral("horat1.DBF"), horasMarco(), false},
        {QStringLiteral("horat2.DBF"), horasMarco(), false},
        {QStringLiteral("diashoras1.DBF"), diasMarco(), false},
        {QStringLiteral("diashoras2.DBF"), diasMarco(), false},
        // Written by the generation, which creates it when it is missing.
        {QStringLiteral("Inciden.dbf"), {{numero("NASIG"), texto("TEXTO", 200)}, indices({"NASIG"})}, false},
        {QStringLiteral("errores.dbf"), {{texto("TEXTO", 150), texto("TABLA", 20), numero("LINEA"), numero("ITEM")}}},
        // The weight sets the user and the generation wizard keep: they outlive
        // documents and starts, so the reset makes the file only when it is
        // missing. The wizard writes descriptions of up to 141 characters.
        {QStringLiteral("confgen.DBF"),
         {{texto("DESCRIP", 141), numero("HUECOS"), numero("PROHIB"), numero("PREFER"), numero("ALTER"),
           numero("PONDER")}},
         false},
        {QStringLiteral("soluc.DBF"), soluc()},
    };
    for (const char *nombre : {"SinColoc.DBF", "Coloc.DBF", "Fijas.DBF", "Marcadas.DBF", "Reasig.DBF", "noprefer.DBF",
                               "noprohib.DBF", "noalter.DBF"})
        lista.append(ArchivoCatalogo{QString::fromLatin1(nombre), listaSesiones()});
    // asigtemp.dbf has the 30 columns of asig in the same order, but its numbers are ten wide and
    // its last column is named CONCIERTO, not CCONCIERTO, so that one does not pair up by name.
    lista += QList<ArchivoCatalogo>{
        {QStringLiteral("infoprof.DBF"), infoProf()},
        {QStringLiteral("profdisp.DBF"), profDisp()},
        {QStringLiteral("aulasdisp.DBF"), aulasDisp()},
        // ABREV holds a room's whole abbreviation, which the session window takes from here.
        {QStringLiteral("stocup.DBF"),
         {{numero("N"), numero("ID"), texto("OCUP", 4), texto("ABREV", 10), texto("NOMBRE", 40)},
          indices({"OCUP", "NOMBRE", "ABREV", "N"})}},
        {QStringLiteral("proftemp.dbf"), prof(false)},
        {QStringLiteral("gruptemp.dbf"), grupTemp()},
        {QStringLiteral("aulatemp.dbf"), aula()},
        {QStringLiteral("asigtemp.dbf"),
         {{numero("N"),        numero("N2"),        numero("ID"),        texto("ASIG", 10),     texto("NOMASIG", 80),
           texto("GRUP", 10),  texto("PROF", 10),   texto("AULA0", 10),  texto("AULA1", 10),    texto("AULA2", 10),
           texto("AULA3", 10), texto("AULA4", 10),  texto("ACTIV", 10),  texto("NALUM", 4),     texto("NHORAS", 3),
           texto("SESI", 28),  texto("TIPO", 1),    texto("NCON", 3),    texto("SESICON", 28),  texto("NCONFLEX", 3),
           texto("NIVELCON", 2), texto("EDIFICIO", 1), texto("PREF", 80), numero("PROFN"),      numero("GRUPN"),
           numero("AULAN"),    texto("CUAD1", 200), texto("CUAD2", 200), logico("MARCA"),       texto("CONCIERTO", 20)},
          indices({"AULAN", "GRUPN", "PROFN", "EDIFICIO", "NIVELCON", "NCONFLEX", "NCON", "ACTIV", "AULA4", "AULA3",
                   "AULA2", "AULA1", "AULA0", "PROF", "GRUP", "ASIG", "ID", "N2", "N"})}},
    };
    return lista;
}

QList<ArchivoCatalogo> plantilla()
{
    // Narrower than the working tables: ABREV is 4 against 10 in nomAsg, NOMBRE 40 against 80.
    // Texts from here fit there, but not always the other way round. NIVCUR, 8 wide, has room for
    // NIVEL and CURSO together, 5 + 3.
    return {
        {QStringLiteral("NomAsgpl.dbf"),
         {{numero("N"), texto("ABREV", 4), texto("ABREV8", 8), texto("NOMBRE", 40), numero("POND"),
           texto("COLORFUENT", 10), texto("COLORFONDO", 10), numero("ESTILOFOND")},
          indices({"N", "ABREV", "ABREV8", "NOMBRE"})}},
        {QStringLiteral("NivCurPl.dbf"),
         {{texto("NIVCUR", 8), texto("NIVEL", 5), texto("CURSO", 3)}, indices({"NIVCUR"})}},
        {QStringLiteral("AsigCurPl.DBF"),
         {{entero32("N"), texto("NIVCUR", 8), texto("ABREV", 4), texto("BLOQUE", 1), texto("NHORAS", 3),
           texto("SESIONES", 28)},
          indices({"ABREV", "NIVCUR", "N", "BLOQUE", "NHORAS", "SESIONES"})}},
    };
}

} // namespace

const QList<ArchivoCatalogo> &CatalogoTrabajo()
{
    // Initialised once, on the first call, even when threads call it together. The list then lives
    // until the program ends, so references and pointers into it stay valid while it runs.
    static const QList<ArchivoCatalogo> catalogo = trabajo();
    return catalogo;
}

const QList<ArchivoCatalogo> &CatalogoPlantilla()
{
    static const QList<ArchivoCatalogo> catalogo = plantilla();
    return catalogo;
}

const ArchivoCatalogo *ArchivoDeTrabajo(const QString &nombre)
{
    // A linear search through the working catalogue, which holds neither the template files nor
    // the import table. The pointer leads into the shared list, so the caller must not free it,
    // and must expect null for an unknown name.
    for (const ArchivoCatalogo &archivo : CatalogoTrabajo())
        if (archivo.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &archivo;
    return nullptr;
}

const TableDef &DefinicionAsigImport()
{
    // Belongs to neither catalogue, so ArchivoDeTrabajo does not find it. Its text columns are as
    // wide as their namesakes in asig, so values fit across; it has a single AULA where asig has
    // AULA0 to AULA4, and a TIPOCON that asig lacks.
    static const TableDef def{
        {entero16("N"), texto("ASIG", 10), texto("GRUP", 10), texto("PROF", 10), texto("AULA", 10), texto("NALUM", 4),
         texto("NHORAS", 3), texto("SESI", 28), texto("TIPO", 1), texto("NCON", 3), texto("SESICON", 28),
         texto("TIPOCON", 1), texto("NIVELCON", 2), texto("EDIFICIO", 1), texto("PREF", 80)},
        indices({"N", "ASIG", "GRUP", "PROF", "AULA", "NCON", "EDIFICIO"})};
    return def;
}

QList<QByteArray> CamposAsigSinUso()
{
    // Built anew on each call, since a static list would keep the first answer after a switch
    // changed. It is empty with all four switches on and has 1 + 2 + 4 + 1 = 8 names with all of
    // them off.
    QList<QByteArray> campos;
    if (!UsarNombresAsig)
        campos << "NOMASIG";
    if (!ConexFlex)
        campos << "NCONFLEX" << "NIVELCON";
    // AULA0 is not among these: it counts as used whatever the switch says.
    if (!AulasAlter)
        campos << "AULA1" << "AULA2" << "AULA3" << "AULA4";
    if (!UsarConcierto)
        campos << "CCONCIERTO";
    return campos;
}
