// What the generation window costs a run: the same school and seed placed
// headless and inside the window (offscreen), with the time of each.
//
//   bench_ventana generar [--grupos N] [--seed S]
//
// The school: N groups (default 300) of 25 one-hour sessions a week.
// Output lines: groups, sessions, seed, headless_seconds, window_seconds,
// unplaced_headless, unplaced_window. Exit 0, or 1 when the two runs placed
// differently.

#include "generationwindow/Generar.h"

#include "support/EscuelaGrupos.h"

#include "generation/Ejecucion.h"
#include "generation/EngineHost.h"
#include "generation/GenerationRun.h"

#include "core/Tablas.h"
#include "platform/EventLoop.h"
#include "platform/MemoryReuse.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

std::vector<std::int32_t> inicios()
{
    std::vector<std::int32_t> v;
    for (int s = 0; s <= UltimaSesion; ++s)
        v.push_back(Sesiones[std::size_t(s)].Inicio);
    return v;
}

// Seconds the run took, from a school built afresh.
double correr(GenerationRun &run, int grupos, std::uint64_t semilla, const std::function<void()> &generar)
{
    escuelaGrupos::crear(grupos);
    VaciarSolucion(true);
    run.IniciarAzar(semilla);
    run.ModoGeneracion = "PonerTodas";
    run.EstadoGeneracion = EstadoEnMarcha;
    if (!run.prepararLanzamiento())
        return -1;
    QElapsedTimer reloj;
    reloj.start();
    generar();
    return double(reloj.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    keepFreedMemoryForReuse();
    useQtEventLoop();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args[0] != QLatin1String("generar")) {
        std::fprintf(stderr, "usage: bench_ventana generar [--grupos N] [--seed S]\n");
        return 2;
    }
    int grupos = 300;
    std::uint64_t semilla = 1;
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--grupos"))
            grupos = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--seed"))
            semilla = args[i + 1].toULongLong();
    }
    if (!ReservarTablas() || grupos < 1 || grupos > MaxGrupos) {
        std::fprintf(stderr, "sin tablas o grupos fuera de 1..%d\n", MaxGrupos);
        return 2;
    }

    // Each run on a run object of its own, as each starts in the program
    // from the settings its window shows.
    HeadlessHost host;
    GenerationRun sinVentana(host);
    const double segundosSinVentana = correr(sinVentana, grupos, semilla, [&] { EjecutarModo(sinVentana, -1); });
    const std::vector<std::int32_t> esperados = inicios();
    const int sinColocarSinVentana = SesionesSinColocar();

    double segundosConVentana = 0;
    {
        escuelaGrupos::crear(grupos);
        HeadlessHost otro;
        GenerationRun conVentana(otro);
        TFormGenerar ventana(nullptr, conVentana);
        ventana.show();
        segundosConVentana = correr(conVentana, grupos, semilla, [&] { ventana.BGenerarClick(); });
    }
    const bool iguales = inicios() == esperados;

    std::printf("groups %d\n", grupos);
    std::printf("sessions %d\n", UltimaSesion + 1);
    std::printf("seed %llu\n", static_cast<unsigned long long>(semilla));
    std::printf("headless_seconds %.3f\n", segundosSinVentana);
    std::printf("window_seconds %.3f\n", segundosConVentana);
    std::printf("unplaced_headless %d\n", sinColocarSinVentana);
    std::printf("unplaced_window %d\n", SesionesSinColocar());
    LiberarTablas();
    return iguales ? 0 : 1;
}
