// Speed and completeness of the timetable search on a real document.
//
//   bench_generacion generate IN.dat OUT.dat [--mode M] [--seed S] [--seconds T]
//                    [--preset prueba|media1|media2|alta]
//   bench_generacion escuelas [--seed S] [--seconds T] [--preset P]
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

#include "support/EscuelaGrupos.h"

#include "shell/Documento.h"

#include "document/EscritorDocumento.h"

#include "generation/Busqueda.h"
#include "generation/Combinaciones.h"
#include "generation/Ejecucion.h"
#include "generation/EngineHost.h"
#include "generation/GenerationRun.h"
#include "generation/Lanzamiento.h"
#include "generation/PotenciaAsistente.h"

#include "database/DataMod.h"
#include "database/Pruebas.h"
#include "database/Reinicio.h"

#include "core/Anillos.h"
#include "core/Estructura.h"
#include "core/Numerar.h"
#include "core/Programa.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"
#include "platform/dbase/Field.h"
#include "platform/dbase/Table.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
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

int generar(const QString &entrada, const QString &salida, const QByteArray &modo, std::uint64_t semilla,
            double segundos, std::optional<PotenciaAsistente> potencia)
{
    if (!LeerArchivo(entrada)) {
        std::fprintf(stderr, "no se pudo leer %s\n", qPrintable(entrada));
        return 1;
    }
    const ComprobacionesInstaladas comprobaciones;

    HeadlessHost host;
    host.anotarHistoria = false;
    GenerationRun run(host);
    QElapsedTimer reloj;
    reloj.start();
    const qint64 limite = qint64(segundos * 1000);
    std::int64_t memoriaPico = 0;
    // A candidate is judged in about a microsecond, and reading the clock
    // costs a good part of that: it is read once every few candidates, which
    // moves the stop by well under a millisecond. The engine takes the total
    // clock only for the window's timer, which this bench does not tick.
    constexpr long long CandidatosPorLectura = 64;
    host.alAtender = [&] {
        memoriaPico = std::max(memoriaPico, run.MemoriaBusqueda);
        if (host.atenciones % CandidatosPorLectura != 0)
            return;
        host.reloj = reloj.elapsed();
        if (host.reloj > limite && run.EstadoGeneracion == EstadoEnMarcha)
            BPararClick(run);
    };
    // The end of the run saves into OUT, where the window would copy the
    // document into the current folder.
    bool escrita = false;
    host.alTerminar = [&] { escrita = escribirSalida(salida); };
    if (!PrepararLanzamiento(run, modo, semilla))
        return 1;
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
        return 1;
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
        return 1;
    }

    // The weights the statistics are taken with are the window's, as it closes.
    run.LeerCondiciones();
    EvaluarSolucion(run);
    int anillos = 0;
    for (int s = UltimaSesion; s >= 0; s = AnilloAnterior(s))
        ++anillos;
    const int sinColocar = SesionesSinColocar();
    int reales = 0;
    for (int s = 0; s <= UltimaSesion; ++s)
        reales += PiezaReal(Sesiones[std::size_t(s)]);
    std::printf("seed %llu\n", static_cast<unsigned long long>(semilla));
    std::printf("mode %s\n", run.ModoGeneracion.constData());
    std::printf("sessions %d\n", reales);
    std::printf("placed %d\n", reales - sinColocar);
    std::printf("unplaced %d\n", sinColocar);
    std::printf("seconds %.3f\n", transcurrido);
    std::printf("restarts %d\n", reinicios);
    std::printf("rings %d\n", anillos);
    std::printf("candidates %lld\n", host.atenciones);
    std::printf("displacements %lld\n", static_cast<long long>(run.llamadasDesplazar()));
    std::printf("nodes %lld\n", static_cast<long long>(run.nodosTomados()));
    std::printf("peak_search_memory %lld\n", static_cast<long long>(memoriaPico));
    std::printf("combinations %d\n", run.NumCombinaciones);
    std::printf("total %.0f\n", double(Combinaciones[RegistroEstadisticas].Total));
    std::printf("peak_memory_kb %ld\n", memoriaMaximaKb());
    std::fflush(stdout);
    return 0;
}

int escuelas(std::uint64_t semilla, double segundos, std::optional<PotenciaAsistente> potencia)
{
    QTemporaryDir dir;
    int resultado = 0;
    for (const int grupos : {20, 80, 700}) {
        escuelaGrupos::crear(grupos);
        const QString documento = dir.filePath(QStringLiteral("ESCUELA%1.DAT").arg(grupos));
        QSaveFile archivo(documento);
        if (!archivo.open(QIODevice::WriteOnly) || !EscribirDocumento(archivo) || !archivo.commit()) {
            std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(documento));
            return 1;
        }
        std::printf("school %d\n", grupos * 25);
        std::fflush(stdout);
        resultado = std::max(resultado, generar(documento, dir.filePath(QStringLiteral("SALIDA.DAT")),
                                                 "PonerTodas", semilla, segundos, potencia));
    }
    return resultado;
}

} // namespace

int main(int argc, char **argv)
{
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
    bool valido = lote || (args.size() >= 3 && args[0] == QLatin1String("generate"));
    for (int i = lote ? 1 : 3; valido && i < args.size(); i += 2) {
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
                             "[--seconds T] [--preset prueba|media1|media2|alta] | escuelas [--seed S] "
                             "[--seconds T] [--preset P]\n");
        return 2;
    }
    if (!ReservarTablas()) {
        std::fprintf(stderr, "sin memoria para las tablas\n");
        return 1;
    }
    setMessagePresenter(responder);
    CarpetaPrograma = QCoreApplication::applicationDirPath();
    QTemporaryDir programa;
    TDataMod datos(programa.path());
    DataMod = &datos;
    ReiniciarTablas(datos);
    const int resultado = lote ? escuelas(semilla, segundos, potencia)
                               : generar(args[1], args[2], modo.toLatin1(), semilla, segundos, potencia);
    DataMod = nullptr;
    LiberarTablas();
    return resultado;
}
