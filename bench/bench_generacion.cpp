// Speed and completeness of the timetable search on a real document.
//
//   bench_generacion generate IN.dat OUT.dat [--mode M] [--seed S] [--seconds T]
//                    [--preset prueba|media1|media2|alta]
//   bench_generacion escuelas [FOLDER] [--seed S] [--seconds T] [--preset P]
//   bench_generacion comprobar [IN.dat]
//   bench_generacion fet IN.fet OUT.dat [--timetable ACTIVITIES.xml OUT-peer.dat]
//
// opens IN as the program does and runs mode M (default PonerTodas, which
// builds the sessions afresh with the program's checks; the other modes
// rebuild them keeping the placements) with the default settings, or with
// those a strength of the generation wizard sets (the condition trees read
// from the folder of the program), going on
// at once after a failure as the window's timer would, until the run ends or T seconds
// (default 60) pass; then writes the timetable to OUT and prints
// "name value" lines. Exit 0 when OUT was written, 1 when IN or OUT failed
// or the checks found an error (the findings on stderr, OUT not written), 2
// on wrong arguments. Messages without an answer here go to stderr.
//
// `escuelas` generates every NAME.dat of FOLDER (default the schools beside
// the repository, ../shared/schools; NAME-peer.dat is left out) the same way
// and prints one table row per school: sessions placed, seconds and the
// teachers' gaps.
//
// `comprobar` opens IN (by default builds the school at the limits of the
// tables: 20,000 pieces, 1000 rooms), prepares the run once as a hand move
// does, then times the placement check of every ring's first piece at one
// slot (the ring taken out for it and put back) and the cell check of every
// placed piece at its start, printing the mean and worst call of each;
// then what a user waits for before the preview of one hand move shows.
//
// `fet` converts a school of the open timetabler FET into a document
// without a solution (see EscuelaFet.h for what is kept) and prints what it
// holds: activities, groups, teachers, rooms, class lines, connections.
// With --timetable, also builds the sessions, places them where fet-cl's
// timetable (its NAME_activities.xml) put each activity, writes that to
// OUT-peer.dat and judges each placed ring by the search's own rules at its
// start: "peer_rings" judged, "peer_accepted" with nothing in their way,
// and a "peer_refused" line with the rule for each of the first refused.
// A school is a fair test of the generation only when fet-cl's timetable
// is complete and every ring of it is accepted.

#include "shell/Documento.h"

#include "document/EscritorDocumento.h"

#include "generation/AjusteExacto.h"
#include "generation/Busqueda.h"
#include "generation/Combinaciones.h"
#include "generation/Conflictos.h"
#include "generation/ComprobarCambio.h"
#include "generation/ComprobarCeldas.h"
#include "generation/ComprobarColocacion.h"
#include "generation/Ejecucion.h"
#include "generation/EngineHost.h"
#include "generation/GenerationRun.h"
#include "generation/Lanzamiento.h"
#include "generation/PotenciaAsistente.h"
#include "generation/PruebasColocacion.h"
#include "generation/Reparto.h"
#include "generation/RelojSinVentana.h"

#include "database/DataMod.h"
#include "database/Pruebas.h"
#include "database/Reinicio.h"

#include "EscuelaBench.h"
#include "EscuelaFet.h"
#include "HorarioFet.h"

#include "core/Anillos.h"
#include "core/Apila.h"
#include "core/AsignaClav.h"
#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Medidas.h"
#include "core/Numerar.h"
#include "core/Programa.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/EventLoop.h"
#include "platform/MemoryReuse.h"
#include "platform/Mensaje.h"
#include "platform/dbase/Field.h"
#include "platform/dbase/Table.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/resource.h>

namespace {

// The answers a user running the whole school would give; anything else
// goes to stderr and gets the most harmless button.
int responder(const ShownMessage &m)
{
    const QString texto = m.text.trimmed();
    if (texto.startsWith(QStringLiteral("Soluci\u00f3n actual han sido modificada")))
        return IDNO;
    if (texto.startsWith(QStringLiteral("Esta soluci\u00f3n contiene textos libres")))
        return IDYES;
    if (texto.contains(QStringLiteral("HACER COMPROBACIONES")))
        return IDNO;
    if (texto.contains(QStringLiteral("ANONIMO")))
        return IDYES;
    std::fprintf(stderr, "%s\n", qPrintable(m.text));
    switch (m.flags & MB_TYPEMASK) {
    case MB_OK:
        return IDOK;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
        return IDCANCEL;
    default:
        return IDNO;
    }
}

// The findings of the checks, as the error list under the data pages would
// show them: every row that names a record of a table.
void escribirHallazgos()
{
    dbase::Table &errores = DataMod->TablaErrores;
    const bool abierta = errores.isActive();
    if (!abierta)
        errores.open();
    for (errores.first(); !errores.eof(); errores.next())
        if (errores.fieldByName("LINEA").asInt() >= 0)
            std::fprintf(stderr, "%s\n", qPrintable(fromCp1252(errores.fieldByName("TEXTO").asBytes())));
    if (!abierta)
        errores.close();
}

long memoriaMaximaKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// The program's checks, installed for as long as one document is generated.
class ComprobacionesInstaladas
{
public:
    ComprobacionesInstaladas() { setComprobacionesPrevias(&m_pruebas); }
    ~ComprobacionesInstaladas() { setComprobacionesPrevias(nullptr); }
    ComprobacionesInstaladas(const ComprobacionesInstaladas &) = delete;
    ComprobacionesInstaladas &operator=(const ComprobacionesInstaladas &) = delete;

private:
    PruebasDatos m_pruebas;
};

bool escribirSalida(const QString &salida)
{
    QSaveFile archivo(salida);
    return archivo.open(QIODevice::WriteOnly) && EscribirDocumento(archivo) && archivo.commit();
}

// The unplaced real sessions by kind: with a group or without, in a
// connection or not.
struct SinColocarPorClase
{
    int conGrupoEnConexion = 0;
    int conGrupoSuelta = 0;
    int sinGrupoEnConexion = 0;
    int sinGrupoSuelta = 0;
};

SinColocarPorClase contarSinColocar()
{
    SinColocarPorClase c;
    for (int s = 0; s <= UltimaSesion; ++s) {
        const Sesion &p = Sesiones[std::size_t(s)];
        if (!PiezaReal(p) || p.Inicio >= 0)
            continue;
        const bool conGrupo = GrupoEfectivo(p) != Ninguno;
        const bool enConexion = p.NCON >= 1 && p.NCON < MaxConexiones;
        ++(conGrupo ? (enConexion ? c.conGrupoEnConexion : c.conGrupoSuelta)
                    : (enConexion ? c.sinGrupoEnConexion : c.sinGrupoSuelta));
    }
    return c;
}

// The teachers' gaps in hours, as the statistics count them.
int huecosProfesores()
{
    int medias = 0;
    for (int t = 0; t < NProfes; ++t)
        if (Profes[std::size_t(t)].ID != Ninguno)
            medias += ContarHuecos(Profes[std::size_t(t)], OcupacionProfes[std::size_t(t)]).Huecos;
    return medias / 2;
}

struct Generacion
{
    int sesiones = 0;
    int colocadas = 0;
    double segundos = 0;
    int huecos = 0;
};

std::optional<Generacion> generar(const QString &entrada, const QString &salida, const QByteArray &modo,
                                  std::uint64_t semilla, double segundos, std::optional<PotenciaAsistente> potencia,
                                  bool lineas)
{
    if (!LeerArchivo(entrada)) {
        std::fprintf(stderr, "no se pudo leer %s\n", qPrintable(entrada));
        return std::nullopt;
    }
    const ComprobacionesInstaladas comprobaciones;

    HeadlessHost host;
    host.anotarHistoria = false;
    GenerationRun run(host);
    QElapsedTimer reloj;
    reloj.start();
    const qint64 limite = qint64(segundos * 1000);
    RelojSinVentana ventana(run, host, limite, [&] { return reloj.elapsed(); });
    host.relojSinVentana = &ventana;
    // The end of the run saves into OUT, where the window would copy the
    // document into the current folder.
    bool escrita = false;
    host.alTerminar = [&] { escrita = escribirSalida(salida); };
    if (!PrepararLanzamiento(run, modo, semilla))
        return std::nullopt;
    PrepararVentana(run, -1, -1);
    if (potencia) {
        DataMod->TablaConfGen.open();
        AplicarPotenciaAsistente(*potencia, false, run.ajustes, host.ventana(), 0, modo, DataMod->TablaConfGen);
        DataMod->TablaConfGen.close();
    }

    int reinicios = 0;
    if (!BGenerarClick(run)) {
        escribirHallazgos();
        std::fprintf(stderr, "no se pudieron construir las sesiones\n");
        return std::nullopt;
    }
    // A failure goes on at once, from the ring that failed, as the timer
    // would after its wait, until the time is up.
    while (run.temporizador.reanudacionPendiente() && run.ParadaUsuario == 0 && reloj.elapsed() < limite) {
        ++reinicios;
        run.EstadoGeneracion = EstadoParar;
        BGenerarClick(run);
    }
    const double transcurrido = double(reloj.elapsed()) / 1000.0;
    host.incidencias().informarError();
    // A run that did not end (stopped at T, or on a failure) is written as it stands.
    if (host.finales.empty())
        escrita = escribirSalida(salida);
    if (!escrita) {
        std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(salida));
        return std::nullopt;
    }

    // The weights the statistics are taken with are the window's, as it closes.
    run.LeerCondiciones();
    EvaluarSolucion(run);
    int anillos = 0;
    for (int s = UltimaSesion; s >= 0; s = AnilloAnterior(s))
        ++anillos;
    const int sinColocar = SesionesSinColocar();
    Generacion g;
    for (int s = 0; s <= UltimaSesion; ++s)
        g.sesiones += PiezaReal(Sesiones[std::size_t(s)]);
    g.colocadas = g.sesiones - sinColocar;
    g.segundos = transcurrido;
    g.huecos = huecosProfesores();
    if (!lineas)
        return g;
    const SinColocarPorClase clases = contarSinColocar();
    std::printf("seed %llu\n", static_cast<unsigned long long>(semilla));
    std::printf("mode %s\n", run.ModoGeneracion.constData());
    std::printf("sessions %d\n", g.sesiones);
    std::printf("placed %d\n", g.colocadas);
    std::printf("unplaced %d\n", sinColocar);
    std::printf("seconds %.3f\n", transcurrido);
    std::printf("restarts %d\n", reinicios);
    std::printf("walks_given_up %d\n", run.reinicios.reinicios());
    std::printf("rings %d\n", anillos);
    std::printf("candidates %lld\n", host.atenciones);
    std::printf("displacements %lld\n", static_cast<long long>(run.llamadasDesplazar()));
    std::printf("nodes %lld\n", static_cast<long long>(run.nodosTomados()));
    std::printf("peak_search_memory %lld\n", static_cast<long long>(ventana.memoriaPico()));
    std::printf("combinations %d\n", run.NumCombinaciones);
    std::printf("total %.0f\n", double(Combinaciones[RegistroEstadisticas].Total));
    std::printf("peak_memory_kb %ld\n", memoriaMaximaKb());
    std::printf("unplaced_group_connected %d\n", clases.conGrupoEnConexion);
    std::printf("unplaced_group_single %d\n", clases.conGrupoSuelta);
    std::printf("unplaced_nogroup_connected %d\n", clases.sinGrupoEnConexion);
    std::printf("unplaced_nogroup_single %d\n", clases.sinGrupoSuelta);
    std::printf("strength %d\n", run.potenciaAlcanzada());
    std::printf("teacher_gaps %d\n", g.huecos);
    std::fflush(stdout);
    return g;
}

// The schools of a folder: every NAME.dat but the NAME-peer.dat beside it.
QStringList documentosEscuelas(const QString &carpeta)
{
    QStringList escuelas;
    for (const QString &nombre : QDir(carpeta).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name))
        if (!nombre.endsWith(QLatin1String("-peer.dat")))
            escuelas << nombre;
    return escuelas;
}

int escuelas(const QString &carpeta, std::uint64_t semilla, double segundos, std::optional<PotenciaAsistente> potencia)
{
    const QStringList documentos = documentosEscuelas(carpeta);
    if (documentos.isEmpty()) {
        std::fprintf(stderr, "no hay escuelas en %s\n", qPrintable(carpeta));
        return 1;
    }
    QTemporaryDir dir;
    int resultado = 0;
    std::printf("%-20s %8s %8s %8s %10s %12s\n", "school", "sessions", "placed", "unplaced", "seconds",
                "teacher_gaps");
    for (const QString &documento : documentos) {
        const QString nombre = documento.chopped(4);
        const std::optional<Generacion> g = generar(QDir(carpeta).filePath(documento),
                                                    dir.filePath(QStringLiteral("SALIDA.DAT")), "PonerTodas",
                                                    semilla, segundos, potencia, false);
        if (!g) {
            std::printf("%-20s %8s\n", qPrintable(nombre), "error");
            resultado = 1;
        } else {
            std::printf("%-20s %8d %8d %8d %10.3f %12d\n", qPrintable(nombre), g->sesiones, g->colocadas,
                        g->sesiones - g->colocadas, g->segundos, g->huecos);
        }
        std::fflush(stdout);
    }
    return resultado;
}

// The mean and worst of many timed calls.
struct Tiempos
{
    QElapsedTimer reloj;
    std::int64_t total = 0;
    std::int64_t peor = 0;
    int llamadas = 0;

    void empezar() { reloj.start(); }
    void parar()
    {
        const std::int64_t ns = reloj.nsecsElapsed();
        total += ns;
        peor = std::max(peor, ns);
        ++llamadas;
    }
    void imprimir(const char *nombre) const
    {
        std::printf("%s_calls %d\n", nombre, llamadas);
        std::printf("%s_mean_ms %.4f\n", nombre, llamadas ? double(total) / llamadas / 1e6 : 0.0);
        std::printf("%s_worst_ms %.4f\n", nombre, double(peor) / 1e6);
        std::printf("%s_total_s %.4f\n", nombre, double(total) / 1e9);
    }
};

// Calls f with the first piece of each real ring, from the top of the
// table down, while the ring is taken out; puts it back where it stood
// after each call, and stops once f answers false.
template <typename F>
void cadaAnilloFuera(F &&f)
{
    for (int s = UltimaSesion; s >= 0; s = AnilloAnterior(s)) {
        const int primera = PrimeraPiezaAnillo(s);
        if (primera < 0 || !PiezaReal(Sesiones[std::size_t(primera)]))
            continue;
        const Sesion &p = Sesiones[std::size_t(primera)];
        const int desplazamiento = (p.Desplazamiento + p.Pieza) * PasoSlots();
        const int inicio = QuitarAnillo(primera);
        const bool seguir = f(primera);
        if (inicio >= 0)
            ColocarAnillo(primera, inicio - desplazamiento);
        if (!seguir)
            return;
    }
}

int comprobar(const QString &entrada)
{
    if (entrada.isEmpty())
        escuela(MaxAulas);
    else if (!LeerArchivo(entrada)) {
        std::fprintf(stderr, "no se pudo leer %s\n", qPrintable(entrada));
        return 1;
    }
    HeadlessHost host;
    host.anotarHistoria = false;
    GenerationRun run(host);
    QElapsedTimer preparacion;
    preparacion.start();
    if (!run.prepararLanzamiento())
        return 1;
    std::printf("prepare_ms %.3f\n", double(preparacion.nsecsElapsed()) / 1e6);

    // Every ring aimed at the second hour of the second day, where most
    // schools hold classes.
    const int destino = IndiceSlot(std::min(1, NumDias - 1), std::min(2, 2 * NumHoras - 2));
    Tiempos colocacion;
    std::array<std::int32_t, MaxMover + 1> lista;
    cadaAnilloFuera([&](int primera) {
        lista.fill(-1);
        AulaCualquiera = 1;
        colocacion.empezar();
        ComprobarColocacion(run, primera, destino, ListaMover(lista.data(), MaxMover));
        colocacion.parar();
        return true;
    });
    colocacion.imprimir("comprobar_colocacion");

    Tiempos celdas;
    for (int s = 0; s <= UltimaSesion; ++s) {
        const Sesion &p = Sesiones[std::size_t(s)];
        if (!PiezaReal(p) || p.Inicio < 0)
            continue;
        celdas.empezar();
        ComprobarCeldaPref(p, p.Inicio - p.Desplazamiento * PasoSlots());
        celdas.parar();
    }
    celdas.imprimir("comprobar_celda_pref");

    // What a user waits for before the preview of a hand move shows: the
    // run prepared, the statistics of the timetable, the working record
    // emptied and the change checked, for a ring aimed where others stand.
    bool preparada = true;
    cadaAnilloFuera([&](int primera) {
        const std::int32_t grupo = GrupoEfectivo(Sesiones[std::size_t(primera)]);
        if (grupo == Ninguno || OcupacionGrupos[std::size_t(grupo)].celda(0, destino) < 0)
            return true;
        QElapsedTimer espera;
        espera.start();
        CambioComprobado cambio;
        std::int32_t abortar = 0, avisar = 0;
        lista.fill(-1);
        AulaCualquiera = 1;
        preparada = run.prepararLanzamiento();
        if (!preparada)
            return false;
        EvaluarSolucion(run);
        LimpiarCombinaciones(run, 1);
        ComprobarCambio(run, cambio, primera, TextoLibre{.Slot = -1}, destino, abortar, avisar,
                        ListaMover(lista.data(), MaxMover));
        std::printf("comprobar_cambio_ms %.3f\n", double(espera.nsecsElapsed()) / 1e6);
        std::printf("comprobar_cambio_lines %d\n", cambio.NumMensajesCambio);
        return false;
    });
    std::fflush(stdout);
    return preparada ? 0 : 1;
}

// The sessions built from the class lines as "Poner todas" builds them,
// the program's checks installed; false after a failure, its findings on
// stderr.
bool construirSesiones()
{
    const ComprobacionesInstaladas comprobaciones;
    const SinPreguntarComprobaciones sinPreguntar;
    ClavesPendientes = 1;
    VaciarSolucion(true);
    if (!AsignaClav())
        return false;
    ClavesPendientes = 0;
    const bool construidas = Numerar() && Apila();
    ClavesPendientes = 1;
    if (!construidas) {
        escribirHallazgos();
        return false;
    }
    SesionesAlDia = 1;
    AnotarAnillos();
    RecontarCeldasUsadasAulas();
    return true;
}

std::string describir(const Sesion &p)
{
    char d[TamDescripcionSesion];
    DescribirSesion(p, d);
    return fromCp1252(QByteArray(d, qsizetype(strnlen(d, sizeof d)))).simplified().toStdString();
}

const char *conflictoImposible(int m)
{
    switch (m) {
    case ConflictoEquivalente:
        return "an equal ring holds the cell";
    case ConflictoDiaOCorte:
        return "past the day's end or across a cut";
    case ConflictoFijada:
        return "a fixed ring in the way";
    case ConflictoMaximoDiario:
        return "over the teacher's hours for the day";
    case ConflictoSinAula:
        return "no room free";
    case ConflictoSinProfesor:
        return "no teacher";
    default:
        return "forbidden cell";
    }
}

// Why the judging refuses the ring of primera at inicio: the first of its
// pieces that a rule of SesionesAMover turns away, and the rule.
std::string motivoRechazo(GenerationRun &run, int primera, int inicio)
{
    std::string motivo;
    std::array<std::int32_t, MaxMover> lista{};
    RecorrerAnillo(primera, [&](int i, const Sesion &q) {
        if (!PiezaReal(q))
            return true;
        lista.fill(-1);
        const int m = ComprobarAlternancia(q, inicio, 0) < 0 ? -1 : ConflictosColocacion(run, i, inicio, lista, 0);
        if (m < 0)
            motivo = "alternation of the subject's days";
        else if (m >= 10)
            motivo = conflictoImposible(m);
        else if (m > 0)
            motivo = "in the way: " + describir(Sesiones[std::size_t(lista[0])]);
        else if (!CumplePonderacion(run, q, inicio, 0))
            motivo = "weighting";
        else if (!CumpleContiguidad(run, q, inicio, 0))
            motivo = "contiguity";
        else if (!CumplePreferencias(run, q, inicio, 0))
            motivo = "preferences";
        else if (!CumpleHorasProfesor(run, -1, &q, inicio, run.NivelMinimoSesiones))
            motivo = "teacher's hours";
        if (!motivo.empty())
            motivo = describir(q) + ": " + motivo;
        return motivo.empty();
    });
    return motivo;
}

// Judges every placed ring where it stands, taken out, at the lowest level
// of every soft rule as the search's own judging does: accepted when
// nothing is in its way. Prints the counts and why the first refused
// rings were refused.
void juzgarAnillos()
{
    HeadlessHost host;
    host.anotarHistoria = false;
    GenerationRun run(host);
    if (!run.prepararLanzamiento()) {
        std::fprintf(stderr, "no se pudo preparar la generación\n");
        return;
    }
    run.Colocando = 1;
    int juzgados = 0, aceptados = 0;
    for (int s = UltimaSesion; s >= 0; s = AnilloAnterior(s)) {
        const int primera = PrimeraPiezaAnillo(s);
        if (primera < 0 || !PiezaReal(Sesiones[std::size_t(primera)]) || Sesiones[std::size_t(primera)].Inicio < 0)
            continue;
        int inicio = -1;
        std::string motivo;
        const bool aceptado = FueraDeSuSitio(primera, [&](int desde) {
                                  inicio = desde;
                                  std::array<std::int32_t, MaxMover> lista{};
                                  const int r = SesionesAMover(run, primera, desde, 0, 0, 0, 0, lista);
                                  if (r != 0 && juzgados - aceptados < 5)
                                      motivo = motivoRechazo(run, primera, desde);
                                  return r;
                              }) == 0;
        ++juzgados;
        aceptados += aceptado;
        if (!motivo.empty())
            std::printf("peer_refused day %d hour %d %s\n", inicio / (2 * NumHoras) + 1,
                        inicio % (2 * NumHoras) / 2 + 1, motivo.c_str());
    }
    std::printf("peer_rings %d\n", juzgados);
    std::printf("peer_accepted %d\n", aceptados);
}

// The bytes of the file at ruta; nothing, after saying so, when it cannot
// be read.
std::optional<QByteArray> leerArchivo(const QString &ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no se pudo leer %s\n", qPrintable(ruta));
        return std::nullopt;
    }
    return archivo.readAll();
}

// fet-cl's timetable of the school just converted, written into a copy of
// the document as placed sessions and judged by the program's own rules.
int colocarPar(const ResumenFet &escuela, const QString &horario, const QString &salida)
{
    const std::optional<QByteArray> xml = leerArchivo(horario);
    if (!xml)
        return 1;
    if (!construirSesiones()) {
        std::fprintf(stderr, "no se pudieron construir las sesiones\n");
        return 1;
    }
    QString error;
    const std::optional<HorarioColocado> h = ColocarHorarioFet(*xml, escuela, error);
    if (!h) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(horario), qPrintable(error));
        return 1;
    }
    if (!escribirSalida(salida)) {
        std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(salida));
        return 1;
    }
    int sesiones = 0;
    for (int s = 0; s <= UltimaSesion; ++s)
        sesiones += PiezaReal(Sesiones[std::size_t(s)]);
    std::printf("peer_sessions %d\n", sesiones);
    std::printf("peer_unplaced %d\n", SesionesSinColocar());
    std::printf("peer_rings_placed %d of %d (no activity left %d)\n", h->colocados, h->anillos, h->sinHora);
    juzgarAnillos();
    std::fflush(stdout);
    return 0;
}

int convertirFet(const QString &entrada, const QString &salida, const QString &horario, const QString &salidaPar)
{
    const std::optional<QByteArray> xml = leerArchivo(entrada);
    if (!xml)
        return 1;
    QString error;
    const std::optional<ResumenFet> r = CargarEscuelaFet(*xml, QFileInfo(entrada).fileName(), error);
    if (!r) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(entrada), qPrintable(error));
        return 1;
    }
    if (!escribirSalida(salida)) {
        std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(salida));
        return 1;
    }
    std::printf("activities %d\n", r->actividades);
    std::printf("groups %d\n", r->grupos);
    std::printf("teachers %d\n", r->profes);
    std::printf("rooms %d\n", r->aulas);
    std::printf("class_lines %d\n", r->lineas);
    std::printf("connections %d\n", r->conexiones);
    std::fflush(stdout);
    return horario.isEmpty() ? 0 : colocarPar(*r, horario, salidaPar);
}

// The program folder of a run holds only scratch tables, thrown away at
// the end: kept in memory where the system offers a folder there, they
// cost no disk syncs (some 140 of them, up to a second of every run).
QString plantillaCarpetaPrograma()
{
    const QFileInfo memoria(QStringLiteral("/dev/shm"));
    const QString carpeta = memoria.isDir() && memoria.isWritable() ? memoria.filePath() : QDir::tempPath();
    return carpeta + QStringLiteral("/bench_generacion-XXXXXX");
}

} // namespace

int main(int argc, char **argv)
{
    keepFreedMemoryForReuse();
    useQtEventLoop();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    std::uint64_t semilla = std::uint64_t(QDateTime::currentSecsSinceEpoch());
    double segundos = 60;
    const QStringList modos = {QStringLiteral("PonerTodas"),    QStringLiteral("PonerNoColocadas"),
                               QStringLiteral("PonerEditada"),  QStringLiteral("PonerAsigMarcadas"),
                               QStringLiteral("PonerDesplazadas"), QStringLiteral("MoverNoCondic"),
                               QStringLiteral("MoverMarcadas"), QStringLiteral("MoverEditada")};
    QString modo = modos.first();
    std::optional<PotenciaAsistente> potencia;
    const bool lote = !args.isEmpty() && args[0] == QLatin1String("escuelas");
    const bool comprobacion = !args.isEmpty() && args[0] == QLatin1String("comprobar") && args.size() <= 2;
    const bool conversion = args.value(0) == QLatin1String("fet")
        && (args.size() == 3 || (args.size() == 6 && args[3] == QLatin1String("--timetable")));
    bool valido = lote || comprobacion || conversion || (args.size() >= 3 && args[0] == QLatin1String("generate"));
    // The schools beside the repository unless a folder is named.
    QString carpeta = QStringLiteral(ZENTOS_CARPETA_FUENTES "/../shared/schools");
    const bool conCarpeta = lote && args.size() >= 2 && !args[1].startsWith(QLatin1String("--"));
    if (conCarpeta)
        carpeta = args[1];
    for (int i = lote ? (conCarpeta ? 2 : 1) : 3; valido && !comprobacion && !conversion && i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            valido = false;
            break;
        }
        bool ok = false;
        if (args[i] == QLatin1String("--seed"))
            semilla = args[i + 1].toULongLong(&ok);
        else if (args[i] == QLatin1String("--seconds"))
            segundos = args[i + 1].toDouble(&ok);
        else if (args[i] == QLatin1String("--mode"))
            ok = modos.contains(modo = args[i + 1]);
        else if (args[i] == QLatin1String("--preset"))
            ok = (potencia = PotenciaPorNombre(args[i + 1].toLatin1())).has_value();
        valido = ok;
    }
    if (!valido) {
        std::fprintf(stderr, "uso: bench_generacion generate IN.dat OUT.dat [--mode M] [--seed S] "
                             "[--seconds T] [--preset prueba|media1|media2|alta] | escuelas [FOLDER] [--seed S] "
                             "[--seconds T] [--preset P] | comprobar [IN.dat] | fet IN.fet OUT.dat [--timetable ACTIVITIES.xml OUT-peer.dat]\n");
        return 2;
    }
    if (!ReservarTablas()) {
        std::fprintf(stderr, "sin memoria para las tablas\n");
        return 1;
    }
    setMessagePresenter(responder);
    CarpetaPrograma = QCoreApplication::applicationDirPath();
    QTemporaryDir programa(plantillaCarpetaPrograma());
    TDataMod datos(programa.path());
    DataMod = &datos;
    ReiniciarTablas(datos);
    const int resultado = comprobacion ? comprobar(args.value(1))
                          : conversion ? convertirFet(args[1], args[2], args.value(4), args.value(5))
                          : lote       ? escuelas(carpeta, semilla, segundos, potencia)
                                       : generar(args[1], args[2], modo.toLatin1(), semilla, segundos, potencia, true)
                                         ? 0
                                         : 1;
    DataMod = nullptr;
    LiberarTablas();
    return resultado;
}
