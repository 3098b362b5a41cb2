/*
 * Holds the field layouts of the exchange tables in one list and makes or deletes their files in a
 * folder from it. The list is built on first use and then shared, read-only, by every lookup.
 * Creating a table looks its name up, clears away the old files and writes an empty table with the
 * listed fields. Deleting works from the name alone and does not consult the list.
 */
#include "transfertool/TablasIntercambio.h"

#include "platform/dbase/Database.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/ProductionIndex.h"

#include <QFile>
#include <QFileInfo>

using dbase::FieldDef;

namespace {

FieldDef texto(const char *nombre, int ancho)
{
    return FieldDef::text(nombre, ancho);
}

FieldDef logico(const char *nombre)
{
    return FieldDef::logical(nombre);
}

// A 32-bit integer needs 11 places with its sign.
FieldDef entero(const char *nombre)
{
    // The sign counts in the width: -2147483648 is ten digits and a minus, which fills the 11
    // places exactly.
    return FieldDef::numeric(nombre, 11, 0);
}

// The widest number a version 3 table holds, with six decimals.
FieldDef flotante(const char *nombre)
{
    // The point and the six decimals take 7 of the 19 places, so 12 remain for the whole part and
    // a minus sign.
    return FieldDef::numeric(nombre, 19, 6);
}

// The order of the fields here is the order they get in the file, so inserting or moving one
// changes the layout other programs read.
QList<TablaIntercambio> definirTablas()
{
    // CURSOST and CURSOST2 share this one list, so a change here alters both tables alike.
    const QList<FieldDef> cursos{texto("ABREV", 3), texto("TURNO", 1),  texto("NIVEL", 5),
                                 texto("CURSO", 3), texto("CLAVE", 10), texto("ESTUD", 80)};
    return {
        {QStringLiteral("ASIGNOMT"),
         {texto("COD", 10), texto("CODLARGO", 10), texto("NOMBRE", 80), texto("CODTAREA", 10), logico("ESTAREA"),
          texto("R_UNI_MAT", 4)}},
        {QStringLiteral("PROFT"),
         {texto("ABREV", 10), texto("NOMBRE", 80), texto("DEPART", 40), entero("DNI"), texto("X_EMPLEADO", 10),
          texto("F_TOMAPOS", 10), texto("EMAIL", 100)}},
        {QStringLiteral("AULAT"),
         {texto("ABREV", 10), texto("NOMBRE", 80), texto("EDIFICIO", 1), entero("MAXALUM"), texto("DEPCENTRO", 10)}},
        {QStringLiteral("GRUPOST"),
         {texto("ABREV", 10), texto("TURNO", 1), texto("NIVEL", 5), texto("CURSO", 3), texto("GRUPO", 2),
          texto("CLAVE", 10), texto("CLAVECURSO", 10), texto("DESCRIP", 80), texto("MARCO", 1)}},
        {QStringLiteral("ASIGT"),
         {texto("CASIG", 10),      texto("CPROF", 10),      texto("CGRUP", 10),      texto("CAULA", 10),
          texto("TURNO", 1),       texto("NIVEL", 5),       texto("CURSO", 3),       texto("GRUPO", 2),
          flotante("HORAS"),       texto("SESIONES", 20),   texto("NCONEX", 4),      texto("CLAVE", 10),
          texto("CLAVECURSO", 10), texto("CLAVEGRUPO", 10), texto("CTAREA", 10),     texto("CORIGEN", 20),
          entero("X_NIVCONPAGLEG")}},
        {QStringLiteral("DIASHORAST"),
         {texto("DIHO", 10), texto("CODDIHO", 10), texto("DIA", 20), texto("TEXTODIA", 20), texto("HORA", 8),
          texto("TEXTOHOR", 15), texto("HORADESDE", 8), texto("HORAHASTA", 8), texto("MINUTOS", 8),
          texto("MARCO", 1), texto("MARCOXML", 10)}},
        {QStringLiteral("ORIGENES_C"), {entero("X_CATORIHOR"), texto("C_ORIHOR", 20), texto("D_ORIHOR", 50)}},
        {QStringLiteral("PERIODOS"), {texto("CURSOANNO", 4), texto("F_INICIO", 10), texto("F_FIN", 10)}},
        {QStringLiteral("CURSOST"), cursos},
        {QStringLiteral("CURSOST2"), cursos},
        {QStringLiteral("ASIGNOMT2"),
         {texto("COD", 10), texto("CODLARGO", 10), texto("NOMBRE", 80), texto("MATERIA", 20),
          texto("OFERTAMATRI", 20), texto("CODTAREA", 10), logico("ESTAREA")}},
        {QStringLiteral("NIVELES_C"), {entero("X_NIVCONPAGLEG"), texto("C_NIVCON", 30), texto("D_NIVCON", 55)}},
        {QStringLiteral("CUR_NIV_C"), {entero("X_OFERTAMATRIG"), entero("X_NIVCONPAGLEG")}},
        {QStringLiteral("AUTORIZA_C"),
         {entero("X_ORIHORACTETP"), entero("X_ACTIVIDAD"), entero("X_CATORIHOR"), entero("X_NIVCONPAGLEG")}},
    };
}

} // namespace

const QList<TablaIntercambio> &TablasIntercambio()
{
    // Built once, at the first call, and not changed afterwards, so references to it and pointers
    // to its entries stay valid between calls.
    static const QList<TablaIntercambio> tablas = definirTablas();
    return tablas;
}

// The pointer returned belongs to the shared list; the caller must not delete it. "proft" finds
// the entry PROFT.
const TablaIntercambio *BuscarTablaIntercambio(const QString &nombre)
{
    for (const TablaIntercambio &tabla : TablasIntercambio())
        if (tabla.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &tabla;
    return nullptr;
}

void BorrarTablaIntercambio(dbase::Database &carpeta, const QString &nombre)
{
    // The name must come without extension: "PROFT" gives PROFT.DBF, and the index path is derived
    // from that.
    const QString archivo = nombre + QStringLiteral(".DBF");
    if (carpeta.tableExists(archivo))
        carpeta.deleteTable(archivo);
    // An index left without its table goes too: the next table of the name
    // must not meet it.
    const QString indice = dbase::productionIndexPath(carpeta.filePath(archivo));
    // A missing index is no error; one that cannot be removed is, and by then the table itself is
    // already gone.
    if (QFileInfo::exists(indice) && !QFile::remove(indice))
        throw dbase::DatabaseError(QStringLiteral("Cannot delete the index file %1.").arg(indice));
}

void CrearTablaIntercambio(dbase::Database &carpeta, const QString &nombre)
{
    // The lookup comes before any deletion, so an unknown name throws with the folder untouched.
    const TablaIntercambio *tabla = BuscarTablaIntercambio(nombre);
    if (!tabla)
        throw dbase::DatabaseError(QStringLiteral("Unknown exchange table %1.").arg(nombre));
    // From here on the list's spelling replaces the caller's, so "proft" still creates PROFT.DBF.
    // The old rows are lost even if the creation below fails.
    BorrarTablaIntercambio(carpeta, tabla->nombre);
    carpeta.createTable(tabla->nombre + QStringLiteral(".DBF"), {tabla->campos, {}});
}
