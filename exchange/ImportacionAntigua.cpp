/*
 * Imports the five tables ASIG, NOMASG, GRUP, PROF and AULA from the Import folder into the
 * program's working tables. ImportarDatosGestionM10 first empties the core, confirms the
 * parameters and opens the imported document, then runs one reader per table. Each reader gives
 * CopiarTabla a function that fills a target record s from a source record e and its index i,
 * numbering the records anew and supplying defaults for what the source lacks.
 */
#include "exchange/DialogoParametros.h"
#include "exchange/Importadores.h"
#include "exchange/TablasImportacion.h"
#include "exchange/ValoresCampo.h"

#include "core/Programa.h"
#include "core/Tablas.h"

#include "platform/MainWindowServices.h"
#include "platform/Paths.h"

#include <algorithm>

namespace {

using dbase::Table;

const QString AliasImport = QStringLiteral("ZentosImportar");

// Copies bytes unchanged between fields of the same name. Meant for columns the source is expected
// to have; copiarOpcional is for those that may be absent.
void copiar(Table &salida, Table &entrada, std::initializer_list<const char *> nombres)
{
    for (const char *campo : nombres)
        salida.fieldByName(campo).setBytes(entrada.fieldByName(campo).asBytes());
}

// An availability pattern, every cell permitted when the source leaves it empty.
void copiarPatrones(Table &salida, Table &entrada)
{
    for (const char *campo : {"CUAD1", "CUAD2"}) {
        const dbase::Field *patron = entrada.findField(campo);
        // A missing column counts as an empty one, so both end in the default pattern.
        const QByteArray valor = patron ? patron->asBytes() : QByteArray();
        salida.fieldByName(campo).setBytes(valor.isEmpty() ? PatronVacio() : valor);
    }
}

// The two names may differ, as with CORIGEN, which goes into CCONCIERTO. If the source has no such
// column, the target field is not touched.
void copiarOpcional(Table &salida, const char *destino, Table &entrada, const char *fuente)
{
    if (const dbase::Field *campo = entrada.findField(fuente))
        salida.fieldByName(destino).setBytes(campo->asBytes());
}

// N goes up in tens and ID counts from zero: the fourth record, i = 3, gets N 40 and ID 3. Lessons
// and subject names do not use this; their N is i + 1.
void numerarEntidad(Table &salida, int i)
{
    salida.fieldByName("N").setInt(10 * (i + 1));
    salida.fieldByName("ID").setInt(i);
}

void leerLineasClase(dbase::Database &import)
{
    CopiarTabla(import, QStringLiteral("ASIG"), QStringLiteral("asig.dbf"), [](Table &e, Table &s, int i) {
        s.fieldByName("N").setInt(i + 1);
        s.fieldByName("ID").setInt(i);
        copiar(s, e, {"ASIG", "PROF", "GRUP"});
        s.fieldByName("AULA0").setBytes(e.fieldByName("AULA").asBytes());
        s.fieldByName("NALUM").setBytes(TextoEntero(0));
        const int horas = HorasEnteras(NumeroComprobado(e.fieldByName("NHORAS"), QStringLiteral("ASIG")));
        // A lesson has at least one hour. A source value of 0 is stored as one hour with the
        // single session "1", replacing its SESI; 3 hours stay 3 and keep their SESI.
        s.fieldByName("NHORAS").setBytes(TextoEntero(std::max(horas, 1)));
        s.fieldByName("SESI").setBytes(horas >= 1 ? e.fieldByName("SESI").asBytes().left(14) : QByteArray("1"));
        copiar(s, e, {"TIPO", "NCON"});
        // Cut to 14 bytes like SESI, but with no replacement when the hours were raised to 1.
        s.fieldByName("SESICON").setBytes(e.fieldByName("SESICON").asBytes().left(14));
        copiarOpcional(s, "NCONFLEX", e, "NCONFLEX");
        copiar(s, e, {"EDIFICIO", "PREF"});
        copiarPatrones(s, e);
        copiarOpcional(s, "CCONCIERTO", e, "CORIGEN");
    });
}

void leerNombresAsignaturas(dbase::Database &import)
{
    CopiarTabla(import, QStringLiteral("NOMASG"), QStringLiteral("Nomasg.dbf"), [](Table &e, Table &s, int i) {
        s.fieldByName("N").setInt(i + 1);
        s.fieldByName("ID").setInt(i);
        copiar(s, e, {"NOMBRE", "ABREV", "ABREV8"});
        // The colour follows from the record's position, not from the source; the other display
        // fields and POND get the same values in every record.
        s.fieldByName("COLORFONDO").setBytes(TextoEntero(ColorDefecto(i)));
        s.fieldByName("COLORFUENT").setBytes(TextoEntero(0));
        s.fieldByName("ESTILOFOND").setInt(5);
        s.fieldByName("POND").setInt(1);
    });
}

void leerGrupos(dbase::Database &import)
{
    CopiarTabla(import, QStringLiteral("GRUP"), QStringLiteral("grup.DBF"), [](Table &e, Table &s, int i) {
        numerarEntidad(s, i);
        copiar(s, e, {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "PREF"});
        s.fieldByName("MAXALUM").setInt(EnteroComprobado(e.fieldByName("MAXALUM"), QStringLiteral("GRUP")));
        copiarPatrones(s, e);
        copiarOpcional(s, "DESCRIP", e, "DESCRIP");
    });
}

// A teacher's limit of hours a day; 0 means none was set.
int horasDia(Table &profesores, const char *campo, int defecto)
{
    // Each limit is decided by itself: a MAXHDIA of 0 becomes 5 and a MINHDIA of 0 becomes 2,
    // while a 6 stays 6.
    const int horas = EnteroComprobado(profesores.fieldByName(campo), QStringLiteral("PROF"));
    return horas == 0 ? defecto : horas;
}

void leerProfesores(dbase::Database &import)
{
    CopiarTabla(import, QStringLiteral("PROF"), QStringLiteral("prof.dbf"), [](Table &e, Table &s, int i) {
        numerarEntidad(s, i);
        copiar(s, e, {"ABREV", "NOMBRE", "DEPART", "PREF"});
        s.fieldByName("MAXHDIA").setInt(horasDia(e, "MAXHDIA", 5));
        s.fieldByName("MINHDIA").setInt(horasDia(e, "MINHDIA", 2));
        copiarPatrones(s, e);
    });
}

void leerAulas(dbase::Database &import)
{
    CopiarTabla(import, QStringLiteral("AULA"), QStringLiteral("aula.DBF"), [](Table &e, Table &s, int i) {
        numerarEntidad(s, i);
        copiar(s, e, {"ABREV", "NOMBRE", "EDIFICIO", "PREF"});
        s.fieldByName("MAXALUM").setInt(EnteroComprobado(e.fieldByName("MAXALUM"), QStringLiteral("AULA")));
        copiarPatrones(s, e);
    });
}

} // namespace

int ImportarDatosGestionM10()
{
    // The order counts: the old data goes before the new document is opened, and the readers fill
    // the tables only after that.
    VaciarNucleo();
    ConfirmarParametros();
    AbrirDocumentoImportado();
    // Created after the parameters are confirmed and kept until the function returns, so it spans
    // all five readers.
    BusyStatus ocupado(TextoImportando());
    dbase::Database import(AliasImport, nativePath(CarpetaPrograma + QStringLiteral("/Import")));
    leerLineasClase(import);
    leerNombresAsignaturas(import);
    leerGrupos(import);
    leerProfesores(import);
    leerAulas(import);
    // The readers return no result, so reaching this point is what 1 stands for.
    return 1;
}
