/*
 * Checks the timetable data and decides whether it may become sessions. Pruebas clears the error
 * list, saves pending rows, renumbers the class lines, runs the section checks, measures the lines
 * and, if the user agrees, goes on to Advertencias, which compares class time with permitted time.
 * The steps share the core arrays, the Linea of each class line and HayErrores, which is set back
 * to zero several times on the way, so errors found early are carried in a local flag. Renumbering
 * comes before the checks because findings name lines by Linea.
 */
#include "database/Pruebas.h"

#include "database/Comprobar.h"
#include "database/ComprobarSeccion.h"
#include "database/DataMod.h"
#include "database/EscrituraAplazada.h"
#include "database/Error.h"
#include "database/VentanaDatos.h"
#include "database/VentanaPrincipal.h"

#include "core/Ajustes.h"
#include "core/AsignaClav.h"
#include "core/CompletarAsigProf.h"
#include "core/Duraciones.h"
#include "core/Idioma.h"
#include "core/Medidas.h"
#include "core/Patrones.h"
#include "core/Preparacion.h"
#include "core/Tablas.h"

#include "platform/MainWindowServices.h"
#include "platform/Mensaje.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/RowView.h"
#include "platform/dbase/Table.h"
#include "platform/dbase/WholeTableWrite.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

// Upper bound for walking ListaSesi, whose zero end mark may be absent when the list is full.
constexpr int MaxElementosLista = 14;

// A heading goes into the same list as the findings, with an empty table name and -1 for row and
// column, so it points at no record.
void encabezar(const QByteArray &texto)
{
    AnotarError(texto.constData(), "", -1, -1);
}

// A finding made of a translated text, a blank and a name or number.
void anotarCon(const char *clave, const char *defecto, const QByteArray &cola, const char *tabla, int linea)
{
    const QByteArray texto = TextoTraducido(clave, defecto) + ' ' + cola;
    AnotarError(texto.constData(), tabla, linea, -1);
}

// A row being edited in the page reaches the file before the file is read.
void guardarFila(dbase::Table &tabla)
{
    if (tabla.isActive() && (tabla.state() == dbase::Table::State::Edit || tabla.state() == dbase::Table::State::Insert))
        tabla.post();
}

void guardarAsigEstruct()
{
    // Comprobando is up only while the row is posted, and Pruebas calls this before any table is
    // closed or walked.
    DataMod->Comprobando = 1;
    guardarFila(DataMod->TablaAsigEstruct);
    DataMod->Comprobando = 0;
}

// N and N2 renumbered 1, 2, ... in the order the class-line page shows.
// Returns the ID of every row in that order.
std::vector<int> NumerarEnOrdenDePagina(dbase::Table &tabla)
{
    // Both numberings reach the file together, in one write.
    EscrituraEntera escritura(dbase::Database::get(tabla.databaseName()), tabla.tableName());
    // Each row's place in the page's order, by its record number.
    tabla.setIndexName(ventanaDatos().IndiceAsig());
    // Record numbers start at 1, so one extra element lets them index directly. A zero marks a
    // record the walk did not meet, and such a record gets no number.
    std::vector<int> lugar(std::size_t(tabla.recordCount()) + 1);
    std::vector<int> ids;
    ids.reserve(lugar.size());
    const dbase::Field &id = tabla.fieldByName("ID");
    for (tabla.first(); !tabla.eof(); tabla.next()) {
        const std::size_t registro = std::size_t(tabla.recNo());
        // A record number can pass the count taken before the walk, so the vector grows instead of
        // being written out of bounds.
        if (registro >= lugar.size())
            lugar.resize(registro + 1);
        ids.push_back(dbase::RowView(tabla).asInt(id));
        lugar[registro] = int(ids.size());
    }
    // The table is left in file order, whatever order the numbers give.
    tabla.setIndexName(QString());
    // Pairs of record number and place, in rising record order. If the page shows records 3, 1, 2,
    // lugar holds 2, 3, 1 for records 1 to 3 and the pairs are (1,2), (2,3), (3,1).
    std::vector<std::pair<int, double>> numeros;
    numeros.reserve(ids.size());
    for (std::size_t registro = 1; registro < lugar.size(); ++registro)
        if (lugar[registro] > 0)
            numeros.emplace_back(int(registro), lugar[registro]);
    const int campos[] = {tabla.fieldByName("N2").index(), tabla.fieldByName("N").index()};
    escritura.escritura().setNumbers(campos, numeros);
    escritura.commit();
    return ids;
}

// The rows renumbered as the page shows them, and Linea of every class line
// from linea on in that order. False when the key assignment failed.
bool RenumerarAsig(dbase::Table &tabla, int &linea)
{
    // The new numbers are committed before AsignaClav runs, and the IDs are kept because the table
    // is back in file order by then.
    const std::vector<int> ids = NumerarEnOrdenDePagina(tabla);
    if (!AsignaClav())
        return false;
    if (AuxAsigs.empty())
        return true;
    for (const int id : ids)
        if (id >= 0 && id < MaxAsigs)
            AuxAsigs[std::size_t(id)].Linea = linea++;
    return true;
}

// The page's table may be filtered or sorted by the user: a table of its own
// walks the whole file. It is open from before the page's tables close until
// they are open again, so the rows are read from the file once.
bool RenumerarEnTemporal(int &linea)
{
    // The result is held in hecho so that both page tables are opened again even when the key
    // assignment fails.
    TDataMod &datos = *DataMod;
    dbase::Table temporal(datos.Database.name(), QStringLiteral("ASIG"));
    temporal.open();
    datos.TablaAsig.close();
    datos.TablaAsigEstruct.close();
    const bool hecho = RenumerarAsig(temporal, linea);
    datos.TablaAsig.open();
    datos.TablaAsigEstruct.open();
    return hecho;
}

// A section check that found something; HayErrores tells.
bool conErrores(const auto &comprobar)
{
    // Starting from zero ties the answer to this one check. It also wipes what an earlier check
    // left, so callers must combine the returned values.
    HayErrores = 0;
    comprobar();
    return HayErrores != 0;
}

bool SeccionesConErrores()
{
    // The results are joined with |=, which does not short-circuit: every section runs and the
    // user gets all findings in one pass. HayErrores itself ends up telling about the last section
    // alone.
    bool error = conErrores(ComprobarNomAsg);
    error |= conErrores(ComprobarAsig);
    error |= conErrores([] {
        CompletarAsigProf();
        ComprobarAsigProf();
    });
    for (const char *tipo : {"Grup", "Prof", "Aula"})
        error |= conErrores([tipo] { ComprobarEntidades(tipo, -1); });
    return error;
}

bool hacerComprobaciones()
{
    char pregunta[TamTextoIdioma];
    qstrncpy(pregunta, " \xBF HACER COMPROBACIONES ? ", sizeof pregunta);
    TextoIdioma("SHacerComprob", " \xBF HACER COMPROBACIONES ? ", pregunta);
    return Mensaje(pregunta, TextoTraducido("SAtencion", "Atenci\xF3n"), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The arguments of one ComprobarCargas call. The members are references and a span into the core
// arrays, so it must not outlive them; carga is the one that gets written.
struct SeccionCarga
{
    const std::vector<Entidad> &tabla;
    int cuenta;
    const std::vector<std::int32_t> &horas;
    std::vector<float> &carga;
    std::span<const std::int32_t> filas;
    const char *clave;
    const char *defecto;
    const char *nombreTabla;
};

// Class time against the time the record's pattern and conditions permit.
void ComprobarCargas(const SeccionCarga &s)
{
    // The count and the arrays may differ in length, and the smallest bounds the loop. The row
    // list is left out because a missing row is handled below.
    const int n = std::min({s.cuenta, int(s.tabla.size()), int(s.horas.size()), int(s.carga.size())});
    for (int w = 0; w < n; ++w) {
        const Entidad &e = s.tabla[std::size_t(w)];
        const int h = s.horas[std::size_t(w)];
        const int p = ContarPermitidas(e.Cuad, e.Pref);
        // With 20 slots of class and 25 permitted the load is 0.8. Without permitted slots the old
        // load stays, which avoids dividing by zero.
        if (p > 0)
            s.carga[std::size_t(w)] = float(h) / float(p);
        // Exactly full is accepted: 20 in 20 passes, 20 in 18 is reported. A record with no
        // permitted slot is reported even when it has no classes.
        if (p <= 0 || p < h) {
            // Rows are kept from 1 and findings take them from 0, so an unknown row becomes -1,
            // the value for no row.
            const int fila = std::size_t(w) < s.filas.size() ? s.filas[std::size_t(w)] : 0;
            anotarCon(s.clave, s.defecto, QByteArray(e.ABREV), s.nombreTabla, fila - 1);
        }
    }
}

// Days of the week with at least one permitted cell.
int diasConHueco(const char (&grid)[TamCuad])
{
    int dias = 0;
    for (int d = 0; d < NumDias; ++d) {
        const char *dia = grid + IndiceSlot(d, 0);
        // A day is 2 * NumHoras half-hour cells in a row, and a character below 'x' counts as
        // permitted, which takes in both '.' and 'p'.
        if (std::any_of(dia, dia + 2 * NumHoras, [](char c) { return c < 'x'; }))
            ++dias;
    }
    return dias;
}

// Looks for an unbroken run of medias permitted half-hours within one day; the run may begin on
// any half-hour.
bool cabeSesion(const char (&grid)[TamCuad], int medias)
{
    // The run restarts with each day, so a session cannot be split over two days. For medias 3,
    // the cells . . x . . . count 1, 2, 0, 1, 2, 3 and the session fits.
    for (int d = 0; d < NumDias; ++d) {
        int racha = 0;
        for (int s = 0; s < 2 * NumHoras; ++s) {
            racha = grid[IndiceSlot(d, s)] < 'x' ? racha + 1 : 0;
            if (racha >= medias)
                return true;
        }
    }
    return false;
}

// The longest session of the line in half-hours; separators are no sessions.
int sesionMasLarga(const AuxAsig &x)
{
    // A list without session lengths gives 1, which ComprobarLinea treats as nothing to look for.
    int mayor = 1;
    for (int i = 0; i < MaxElementosLista && x.ListaSesi[i] != 0; ++i)
        if (EsLongitudSesion(x.ListaSesi[i]))
            mayor = std::max(mayor, int(x.ListaSesi[i]));
    return mayor;
}

// Numbers from Indeterminado up do not stand for one definite teacher or room, so comparing them
// would report false clashes.
bool conProfYAula(const Asig &a)
{
    return a.Prof < Indeterminado && a.Aula < Indeterminado;
}

// Judges one class line by its own grid and by its connection with earlier lines. It needs Linea
// from the renumbering and Dificultades from the measuring, and u must be a valid index in all of
// these arrays.
void ComprobarLinea(int u, CuadrosDeLineas &cuadros)
{
    const Asig &a = Asigs[std::size_t(u)];
    const AuxAsig &x = AuxAsigs[std::size_t(u)];
    char grid[TamCuad];
    cuadros.calcular(u, grid);
    const int d = DuracionEnMedias(TextoCampo(a.NHORAS));
    const int fila = x.Linea - 1;
    const QByteArray numero = QByteArray::number(x.Linea);
    char texto[TamTextoIdioma];

    const int permitidas = Dificultades[std::size_t(u)].Permitidas;
    // The first test catches a line with no permitted place even if its duration is zero; the
    // second catches, say, 3 permitted half-hours for a duration of 4.
    if (permitidas < 1 || permitidas < d)
        anotarCon("SNumHueInsuf", "N\xBA de huecos insuficiente para asig. n\xBA ", numero, "ASIG", fila);

    // Needs as many days with a permitted cell as NBloquesCon: 3 blocks and free cells on only 2
    // days are reported. Types 'B' and 'G' are exempt.
    if (a.TIPO != 'B' && a.TIPO != 'G' && diasConHueco(grid) < x.NBloquesCon)
        anotarCon("SNumDiasInsuf", "N\xBA de dias libres insuf. para las sesiones de asig n\xBA ", numero, "ASIG", fila);

    // Enough free half-hours in total may still be scattered, so the longest session is tried
    // against unbroken runs. The length is halved for the message: 3 half-hours are shown as 1.5
    // hours.
    const int larga = sesionMasLarga(x);
    if (larga > 1 && !cabeSesion(grid, larga)) {
        char horas[16];
        std::snprintf(horas, sizeof horas, "%1.1f", larga / 2.0);
        FormatoIdioma(texto, "SNoCabeSes", "No cabe la sesi\xF3n de %s horas de la asig. n\xBA %d", horas, x.Linea);
        AnotarError(texto, "ASIG", fila, -1);
    }

    // Only earlier lines are compared, so a pair is reported once, at its later line. Three
    // connected lines with one room and three different teachers give no finding for the first,
    // one for the second and two for the third.
    if (a.NCON < Ninguno && conProfYAula(a)) {
        for (int v = 0; v < u; ++v) {
            const Asig &o = Asigs[std::size_t(v)];
            if (conProfYAula(o) && o.NCON == a.NCON && o.Prof != a.Prof && o.Aula == a.Aula) {
                FormatoIdioma(texto, "SAsigMismaAulaDistProf",
                              "Revise la conexi\xF3n n\xBA %d. Asigs.en conexi\xF3n tienen igual aula y distinto profesor. "
                              "L\xEDnea n\xBA %d.",
                              int(a.NCON), x.Linea);
                AnotarError(texto, "ASIG", fila, -1);
            }
        }
    }
}

// Hours of the week in half-hour slots that the summary counts as
// permitted, by the first half-hour of each.
template <class Cuenta>
int horasPermitidas(const ResumenSemana &resumen, Cuenta &&cuenta)
{
    // Each accepted hour adds 2, so 25 hours give 50 and compare directly with class totals in
    // half-hours. The callable is asked about every hour, which ComprobarHorasGrupos uses to
    // report findings along the way.
    int total = 0;
    for (int d = 0; d < NumDias; ++d)
        for (int k = 0; k < NumHoras; ++k)
            if (cuenta(resumen[std::size_t(d * NumHoras + k)], d, k))
                total += 2;
    return total;
}

// The caller's summary is reused and filled anew for each group. Groups accept an hour only by its
// first count, while teachers and rooms also accept the second.
void ComprobarHorasGrupos(ResumenSemana &resumen)
{
    char texto[TamTextoIdioma];
    for (int w = 0; w < std::min(NGrupos, int(HorasGrupo.size())); ++w) {
        const Entidad &g = Grupos[std::size_t(w)];
        if (g.ID == Ninguno)
            continue;
        ResumenPreferencias("*", g.ABREV, "*", "*", 0, resumen);
        const int fila = NumFilaGrup[std::size_t(w)] - 1;
        const int permitidas = horasPermitidas(resumen, [&](const ResumenHora &h, int d, int k) {
            const int a = h[0];
            // Reports an hour open in the group's own grid when the first count is under 3 and the
            // second is not zero. Counts 2 and 1 give a finding and the hour still counts as
            // permitted; counts 3 and 1 give none.
            if (g.Cuad[IndiceSlot(d, 2 * k)] < 'x' && a < 3 && h[1] > 0) {
                FormatoIdioma(texto, "SNAsigPermit", "N\xBA de asig. permitidas ['.' o 'p'] en grupo %s, dia %s a hora: %2.1f es %d",
                              g.ABREV, NombresDias[d], double(k + 1), a);
                AnotarError(texto, "GRUPOS", fila, -1);
            }
            return a > 0;
        });
        if (permitidas < HorasGrupo[std::size_t(w)])
            anotarCon("SNHorClaMayorGrup", "N\xBA de h. de clase mayor que n\xBA de h. permit. en grupo ", QByteArray(g.ABREV),
                      "GRUPOS", -1);
    }
}

void ComprobarHorasProfes(ResumenSemana &resumen)
{
    for (int w = 0; w < std::min(NProfes, int(HorasProf.size())); ++w) {
        const Entidad &p = Profes[std::size_t(w)];
        if (p.ID == Ninguno)
            continue;
        ResumenPreferencias("*", "*", p.ABREV, "*", 0, resumen);
        // A teacher whose classes the summary does not reach is not judged.
        const bool vacio = horasPermitidas(resumen, [](const ResumenHora &h, int, int) {
                               // An hour with any of its four counts set proves the summary
                               // reached the teacher. Without this test, an empty summary would
                               // give 0 permitted hours and a warning for each teacher with
                               // classes.
                               return h[0] || h[1] || h[2] || h[3];
                           }) == 0;
        if (vacio)
            continue;
        const int permitidas = horasPermitidas(resumen, [](const ResumenHora &h, int, int) { return h[0] + h[1] > 0; });
        if (permitidas < HorasProf[std::size_t(w)])
            anotarCon("SNHorClaMayorProf", "N\xBA de h. de clase mayor que n\xBA de h. permit. en prof. ", QByteArray(p.ABREV),
                      "PROFES", -1);
    }
}

// Works like the teachers' check but without the exemption for an empty summary: a room with
// classes and no counted hour is reported.
void ComprobarHorasAulas(ResumenSemana &resumen)
{
    for (int w = 0; w < std::min(NAulas, int(HorasAula.size())); ++w) {
        const Entidad &a = Aulas[std::size_t(w)];
        if (a.ID == Ninguno)
            continue;
        ResumenPreferencias("*", "*", "*", a.ABREV, 0, resumen);
        const int permitidas = horasPermitidas(resumen, [](const ResumenHora &h, int, int) { return h[0] + h[1] > 0; });
        if (permitidas < HorasAula[std::size_t(w)])
            anotarCon("SNHorClaMayorAula", "N\xBA de h. de clase mayor que n\xBA de h. permit. en aula ", QByteArray(a.ABREV),
                      "AULAS", -1);
    }
}

// The optional warnings. 0 when the key assignment failed or memory ran out.
int Advertencias()
{
    char trabajando[TamTextoIdioma];
    mainWindowServices().setStatusText(TextoIdioma("STrabajando", " - Trabajando . . .", trabajando));
    mainWindowServices().setBusy(true);
    encabezar(TextoTraducido("SADVERTENCIAS", "ADVERTENCIAS"));
    // Set after the heading, so only the warnings that follow decide the value Pruebas reads at
    // the end.
    HayErrores = 0;

    ComprobarCargas({Grupos, NGrupos, HorasGrupo, CargaGrupo, NumFilaGrup, "SHueHorGrup",
                     "N\xBA de huecos menor que n\xBA de horas de clase en grupo: ", "GRUPOS"});
    ComprobarCargas({Profes, NProfes, HorasProf, CargaProf, NumFilaProf, "SHueHorProf",
                     "N\xBA de huecos menor que n\xBA de horas de clase en prof: ", "PROFES"});
    ComprobarCargas({Aulas, NAulas, HorasAula, CargaAula, NumFilaAula, "SHueHorAula",
                     "N\xBA de huecos menor que n\xBA de horas de clase en aula: ", "AULAS"});

    // The lines are numbered again from 1, this time through the page's own table, after its
    // pending rows are saved.
    int linea = 1;
    TDataMod &datos = *DataMod;
    datos.Comprobando = 1;
    guardarFila(datos.TablaAsigEstruct);
    if (datos.TablaAsig.isActive()) {
        guardarFila(datos.TablaAsig);
        datos.TablaAsig.disableControls();
        // The outcome is tested only after the cursor, the index and the controls are restored, so
        // a failure does not leave the page frozen.
        const bool hecho = RenumerarAsig(datos.TablaAsig, linea);
        // The page goes on in the order of the new numbers.
        datos.TablaAsig.first();
        datos.TablaAsig.setIndexName(QStringLiteral("N"));
        datos.TablaAsig.enableControls();
        if (!hecho) {
            datos.Comprobando = 0;
            return 0;
        }
    }
    datos.Comprobando = 0;

    CuadrosDeLineas cuadros(0);
    for (int u = 0; u < std::min({NAsigs, int(Asigs.size()), int(Dificultades.size())}); ++u)
        if (Asigs[std::size_t(u)].ID != Ninguno)
            ComprobarLinea(u, cuadros);

    // The nothrow form returns null when memory runs out, so the user can be told instead of an
    // exception leaving the function.
    std::unique_ptr<ResumenSemana> resumen(new (std::nothrow) ResumenSemana{});
    if (!resumen) {
        mainWindowServices().MemoriaInsuficiente("EN PRUEBAS 1");
        return 0;
    }
    // Hour by hour only means something when sessions start on the hour.
    if (!MediasHoras) {
        ComprobarHorasGrupos(*resumen);
        ComprobarHorasProfes(*resumen);
        ComprobarHorasAulas(*resumen);
    }
    // Says that the warnings ran to the end, not that none was found; that is left in HayErrores.
    return 1;
}

} // namespace

int Pruebas()
{
    VaciarErrores();
    ventanaPrincipal().AjustarPaneles();
    // Without subject names there is nothing to check: the answer is 0, with no heading and no
    // error flagged.
    if (NNomAsgs < 1) {
        HayErrores = 0;
        return 0;
    }
    encabezar(TextoTraducido("SErrores", "ERRORES:"));

    bool error = false;
    if (NAsigs == 0) {
        encabezar(TextoTraducido("SNoHayAsig", "No hay asignaturas para colocar."));
        error = true;
    } else {
        int linea = 1;
        // Pending edits must reach the file first, because the renumbering reads it through a
        // separate table.
        guardarAsigEstruct();
        if (DataMod->TablaAsig.isActive() && !RenumerarEnTemporal(linea))
            return 0;

        error = SeccionesConErrores();
        // Must come before the warnings, since ComprobarLinea reads the permitted counts in
        // Dificultades.
        if (!MedirLineas())
            return 0;

        if (PreguntarComprobaciones) {
            if (hacerComprobaciones()) {
                if (!Advertencias())
                    return 0;
            } else {
                // Declining the warnings clears the flag; errors from the section checks survive
                // in the local error.
                HayErrores = 0;
            }
        }
    }
    // Advertencias or a refusal may have set the flag to zero, so earlier errors are put back here
    // and block the sessions.
    if (error) {
        HayErrores = 1;
        return 0;
    }
    return HayErrores ? 0 : 1;
}
