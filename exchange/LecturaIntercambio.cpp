/*
 * Turns the tables of the exchange folder into working tables, one reader per table. The readers
 * for master data, class lines and concerts hand CopiarTabla a callback that fills the target row
 * s from the source row e and the row index i. leerEstructura differs: it writes day names,
 * periods and time frames straight into the core's variables. LeerTablasIntercambio runs the four
 * master-data readers alone, so that another importer can share them; ImportardatosGestion empties
 * the core before it and runs the remaining readers and the parameters after it.
 */
#include "exchange/DialogoParametros.h"
#include "exchange/Importadores.h"
#include "exchange/TablasImportacion.h"
#include "exchange/ValoresCampo.h"

#include "core/Ajustes.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Tablas.h"
#include "core/Textos.h"
#include "shell/TextosIdioma.h"

#include "platform/Cp1252.h"
#include "platform/MainWindowServices.h"
#include "platform/Mensaje.h"
#include "platform/dbase/DbError.h"

#include <algorithm>
#include <cstring>

namespace {

using dbase::Table;

void copiarTexto(Table &salida, const char *destino, Table &entrada, const char *fuente)
{
    // The bytes go across undecoded. fuente has to exist: a missing field raises the table layer's
    // error and ends the import, where copiarOpcional leaves the target alone.
    salida.fieldByName(destino).setBytes(entrada.fieldByName(fuente).asBytes());
}

// Copies fuente when the source has it.
void copiarOpcional(Table &salida, const char *destino, Table &entrada, const char *fuente)
{
    if (dbase::Field *campo = entrada.findField(fuente))
        salida.fieldByName(destino).setBytes(campo->asBytes());
}

void leerNombresAsignaturas(dbase::Database &ztemp)
{
    CopiarTabla(ztemp, QStringLiteral("ASIGNOMT"), QStringLiteral("Nomasg.dbf"), [](Table &e, Table &s, int i) {
        // N counts from one and ID from zero: i = 2 gives N 3 and ID 2. Class lines and concerts
        // are numbered the same way.
        s.fieldByName("N").setInt(i + 1);
        s.fieldByName("ID").setInt(i);
        copiarTexto(s, "NOMBRE", e, "NOMBRE");
        copiarTexto(s, "ABREV", e, "COD");
        copiarTexto(s, "ABREV8", e, "CODLARGO");
        s.fieldByName("COLORFONDO").setBytes(TextoEntero(ColorDefecto(i)));
        s.fieldByName("COLORFUENT").setBytes(TextoEntero(0));
        s.fieldByName("ESTILOFOND").setInt(5);
        s.fieldByName("POND").setInt(1);
        const dbase::Field *tarea = e.findField("ESTAREA");
        s.fieldByName("ACTIV").setInt(tarea && tarea->asBool() ? 1 : 0);
        copiarOpcional(s, "DENIVEL", e, "DENIVEL");
        copiarOpcional(s, "DECURSO", e, "DECURSO");
    });
}

// A group belongs to one of the two time frames.
int marcoDelGrupo(Table &grupos)
{
    // Without a MARCO column the group goes to frame 0. A number other than 0 or 1 throws, which
    // ends the whole import and not just this row.
    const dbase::Field *marco = grupos.findField("MARCO");
    if (!marco)
        return 0;
    const int banda = EnteroComprobado(*marco, QStringLiteral("GRUPOST"));
    if (banda != 0 && banda != 1) {
        char texto[TamTextoIdioma];
        FormatoIdioma(texto, "SMarcoGrupoIncorr", "Marco horario incorrecto (%s) en el grupo %s de GRUPOST.",
                      marco->asBytes().constData(), grupos.fieldByName("ABREV").asBytes().constData());
        throw dbase::DatabaseError(fromCp1252(texto));
    }
    return banda;
}

void leerGrupos(dbase::Database &ztemp)
{
    CopiarTabla(ztemp, QStringLiteral("GRUPOST"), QStringLiteral("grup.DBF"), [](Table &e, Table &s, int i) {
        // N runs in tens here, as for teachers and rooms, while ID still runs in ones: i = 2 gives
        // N 30 and ID 2.
        s.fieldByName("N").setInt(10 * (i + 1));
        s.fieldByName("ID").setInt(i);
        for (const char *campo : {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"})
            copiarTexto(s, campo, e, campo);
        s.fieldByName("BANDAH").setBytes(TextoEntero(marcoDelGrupo(e)));
        if (const dbase::Field *maxAlum = e.findField("MAXALUM"))
            s.fieldByName("MAXALUM").setInt(EnteroComprobado(*maxAlum, QStringLiteral("GRUPOST")));
        s.fieldByName("CUAD1").setBytes(PatronVacio());
        s.fieldByName("CUAD2").setBytes(PatronVacio());
        copiarOpcional(s, "DESCRIP", e, "DESCRIP");
        copiarOpcional(s, "TUTOR", e, "TUTOR");
    });
}

void leerProfesores(dbase::Database &ztemp)
{
    CopiarTabla(ztemp, QStringLiteral("PROFT"), QStringLiteral("prof.dbf"), [](Table &e, Table &s, int i) {
        s.fieldByName("N").setInt(10 * (i + 1));
        s.fieldByName("ID").setInt(i);
        for (const char *campo : {"ABREV", "NOMBRE", "DEPART", "EMAIL"})
            copiarTexto(s, campo, e, campo);
        s.fieldByName("MAXHDIA").setInt(5);
        s.fieldByName("MINHDIA").setInt(2);
        s.fieldByName("CUAD1").setBytes(PatronVacio());
        s.fieldByName("CUAD2").setBytes(PatronVacio());
    });
}

void leerAulas(dbase::Database &ztemp)
{
    CopiarTabla(ztemp, QStringLiteral("AULAT"), QStringLiteral("aula.DBF"), [](Table &e, Table &s, int i) {
        s.fieldByName("N").setInt(10 * (i + 1));
        s.fieldByName("ID").setInt(i);
        for (const char *campo : {"ABREV", "NOMBRE", "EDIFICIO"})
            copiarTexto(s, campo, e, campo);
        if (const dbase::Field *maxAlum = e.findField("MAXALUM"))
            s.fieldByName("MAXALUM").setInt(EnteroComprobado(*maxAlum, QStringLiteral("AULAT")));
        s.fieldByName("CUAD1").setBytes(PatronVacio());
        s.fieldByName("CUAD2").setBytes(PatronVacio());
    });
}

void leerLineasClase(dbase::Database &ztemp)
{
    CopiarTabla(ztemp, QStringLiteral("ASIGT"), QStringLiteral("asig.dbf"), [](Table &e, Table &s, int i) {
        s.fieldByName("N").setInt(i + 1);
        s.fieldByName("ID").setInt(i);
        copiarTexto(s, "ASIG", e, "CASIG");
        copiarTexto(s, "PROF", e, "CPROF");
        copiarTexto(s, "GRUP", e, "CGRUP");
        copiarTexto(s, "AULA0", e, "CAULA");
        copiarOpcional(s, "ACTIV", e, "CTAREA");
        s.fieldByName("NALUM").setBytes(TextoEntero(0));
        // HORAS decides whether SESIONES counts. From one whole hour up, the first 14 characters
        // of SESIONES are kept; below that the line becomes one single session. HORAS 4 with
        // SESIONES 22 gives NHORAS 4 and SESI 22; HORAS 0 gives 1 and 1 whatever SESIONES says.
        const int horas = HorasEnteras(NumeroComprobado(e.fieldByName("HORAS"), QStringLiteral("ASIGT")));
        const QByteArray sesiones = e.fieldByName("SESIONES").asBytes();
        const QByteArray sesi = horas >= 1 ? sesiones.left(14) : QByteArray("1");
        s.fieldByName("NHORAS").setBytes(TextoEntero(std::max(horas, 1)));
        s.fieldByName("SESI").setBytes(sesi);
        const dbase::Field *conexion = e.findField("NCONEX");
        // A missing column and an empty field are treated alike: NCON is written empty and SESICON
        // is not written. A connected line repeats its own sessions in SESICON.
        const QByteArray ncon = conexion ? conexion->asBytes() : QByteArray();
        s.fieldByName("NCON").setBytes(ncon);
        if (!ncon.isEmpty())
            s.fieldByName("SESICON").setBytes(sesi);
        copiarOpcional(s, "CCONCIERTO", e, "CORIGEN");
    });
}

void leerConciertos(dbase::Database &ztemp)
{
    CopiarTabla(ztemp, QStringLiteral("ORIGENES_C"), QStringLiteral("Concierto"), [](Table &e, Table &s, int i) {
        s.fieldByName("N").setInt(i + 1);
        s.fieldByName("ID").setInt(i);
        copiarTexto(s, "CODCONC", e, "C_ORIHOR");
        copiarTexto(s, "DESCCONC", e, "D_ORIHOR");
    });
}

// A counted text of the core: at most capacity characters, no terminator.
template <std::size_t N>
void ponerContado(char (&destino)[N], std::uint8_t &longitud, const QByteArray &texto)
{
    // The extra byte is for the terminator, so that a text of the full N characters fits and
    // strlen finds its end.
    char convertido[N + 1];
    CopiarAnsi(convertido, fromCp1252(texto));
    longitud = std::uint8_t(std::strlen(convertido));
    std::memset(destino, 0, N);
    std::memcpy(destino, convertido, longitud);
}

// A whole number written as text; nullopt-like -1 for anything else.
int enteroDeTexto(const QByteArray &texto)
{
    // Empty text fails the conversion too. The callers accept numbers from 1 up, so -1 drops out
    // in their range checks just as a written negative does.
    bool ok = false;
    const int n = texto.toInt(&ok);
    return ok ? n : -1;
}

// Fills the periods of one frame from the whole table. When an hour appears for several days, the
// last non-empty value wins and an empty one leaves the earlier value standing. NumHoras must be
// set before the call, as it bounds the hours accepted.
void leerHorasDelMarco(Table &tabla, int marco)
{
    const QByteArray codigo = TextoEntero(marco);
    const dbase::Field *textoHora = tabla.findField("TEXTOHOR");
    for (tabla.first(); !tabla.eof(); tabla.next()) {
        const int hora = enteroDeTexto(tabla.fieldByName("HORA").asBytes());
        if (hora < 1 || hora > NumHoras || tabla.fieldByName("MARCO").asBytes() != codigo)
            continue;
        // Periods sit on the even rows of the frame: hour 1 is row 0, hour 3 is row 4. The odd
        // rows are not touched here.
        FilaMarco &fila = MarcosHorarios[marco][2 * (hora - 1)];
        if (textoHora && !textoHora->asBytes().isEmpty())
            CopiarAnsi(fila.TEXTO, fromCp1252(textoHora->asBytes()));
        if (const QByteArray desde = tabla.fieldByName("HORADESDE").asBytes(); !desde.isEmpty())
            ponerContado(fila.HORA, fila.LongHora, desde);
        if (const QByteArray minutos = tabla.fieldByName("MINUTOS").asBytes(); !minutos.isEmpty())
            ponerContado(fila.DURA, fila.LongDura, minutos);
    }
}

// Without DIASHORAST the structure in the core stays as it is; an empty table sets 6 periods and 5
// days and leaves UsarBandas alone. Otherwise the periods are counted before the hours are read,
// because leerHorasDelMarco checks against NumHoras.
void leerEstructura(dbase::Database &ztemp)
{
    if (!ztemp.tableExists(QStringLiteral("DIASHORAST")))
        return;
    {
        Table tabla(ztemp.name(), QStringLiteral("DIASHORAST"));
        tabla.open();
        if (tabla.isEmpty()) {
            NumHoras = 6;
            NumDias = 5;
            return;
        }
        // One row of frame 1 is enough to switch the second frame on.
        UsarBandas = 0;
        for (tabla.first(); !tabla.eof(); tabla.next())
            if (tabla.fieldByName("MARCO").asBytes() == "1")
                UsarBandas = 1;

        for (tabla.first(); !tabla.eof(); tabla.next()) {
            const QByteArray nombre = tabla.fieldByName("TEXTODIA").asBytes();
            // Days outside 1 to MaxDias are skipped before dia - 1 becomes an index. Of several
            // rows naming the same day, the last non-empty name stands.
            const int dia = enteroDeTexto(tabla.fieldByName("DIA").asBytes());
            if (dia >= 1 && dia <= MaxDias && !nombre.isEmpty())
                CopiarAnsi(NombresDias[dia - 1], fromCp1252(nombre));
        }

        // The frames hold MaxHoras periods: a longer day keeps its first ones.
        int horas = 0;
        // Day 1 of frame 0 sets the count for the whole week and for both frames: seven such rows
        // make seven periods, however many the other days have.
        for (tabla.first(); !tabla.eof(); tabla.next())
            if (tabla.fieldByName("DIA").asBytes() == "1" && tabla.fieldByName("MARCO").asBytes() == "0")
                ++horas;
        NumHoras = std::min(horas, MaxHoras);

        leerHorasDelMarco(tabla, 0);
        leerHorasDelMarco(tabla, 1);
    }
    // Shown only after tabla has gone out of scope, so the table object does not live on while the
    // message waits.
    if (UsarBandas)
        Mensaje(TextoTraducido("SDosMarcos", "Sus datos importados pertenecen a 2 marcos horarios distintos. Indique "
                                             "para cada Grupo el marco al que pertenece."),
                TituloAtencion, MB_OK | MB_ICONSTOP);
}

} // namespace

void LeerTablasIntercambio()
{
    CarpetaIntercambio ztemp;
    leerNombresAsignaturas(ztemp);
    leerGrupos(ztemp);
    leerProfesores(ztemp);
    leerAulas(ztemp);
}

int ImportardatosGestion()
{
    // Has to come before leerEstructura, which puts its results straight into the core.
    VaciarNucleo();
    AbrirDocumentoImportado();
    {
        BusyStatus ocupado(TextoImportando());
        LeerTablasIntercambio();
        CarpetaIntercambio ztemp;
        leerLineasClase(ztemp);
        leerConciertos(ztemp);
        leerEstructura(ztemp);
        // The parameters come last, so that they follow the structure just read. SesionesCreadas
        // is cleared on both sides of the call, so it ends as 0 whatever happens in between.
        SesionesCreadas = 0;
        ConfirmarParametros();
        SesionesCreadas = 0;
    }
    return 1;
}
