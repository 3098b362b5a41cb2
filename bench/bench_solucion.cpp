// Painting the timetables of the solution windows offscreen.
//
//   bench_solucion dibujar IN.dat   opens IN as the program does and paints
//                                   the week of every teacher, group and
//                                   room as their tabs show it
//   bench_solucion [dibujar]        the same on a school of 100 groups and
//                                   on one at the limits of every table

#include "EscuelaBench.h"

#include "solution/DibujoHorario.h"
#include "solution/Lienzo.h"
#include "solution/RejillaHorario.h"

#include "shell/Documento.h"

#include "database/DataMod.h"
#include "database/Reinicio.h"

#include "core/AsignaClav.h"
#include "core/ModeloCelda.h"
#include "core/Nucleo.h"
#include "core/Preparacion.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>
#include <utility>

namespace {

struct Tiempos
{
    double total = 0;
    double peor = 0;
    int semanas = 0;
};

// One owner's week painted as its tab shows it from the top: the grid laid
// out, then row 0 and the top row's cells.
double pintarSemana(EstadoVista &vista, QImage &imagen)
{
    QElapsedTimer reloj;
    reloj.start();
    const TamanosRejilla tamanos = PrepararRejilla(vista, imagen, 0);
    GridVisible grid;
    grid.AltoCabecera = tamanos.AltoFila[0];
    grid.AltoVisible = std::accumulate(tamanos.AltoFila.begin() + 1, tamanos.AltoFila.end(), 0);
    const auto rect = [&](int c, int f) {
        const int x = std::accumulate(tamanos.AnchoColumna.begin(), tamanos.AnchoColumna.begin() + c, 0);
        return QRect(x, f == 0 ? 0 : grid.AltoCabecera, tamanos.AnchoColumna[std::size_t(c)],
                     tamanos.AltoFila[std::size_t(f)]);
    };
    QPainter pintor(&imagen);
    LienzoPintor lienzo(pintor);
    PintorHorario horario(vista, QGuiApplication::palette(), grid);
    PintarHorario(lienzo, horario, vista.NumColumnas, 1, rect);
    pintor.end();
    return double(reloj.nsecsElapsed()) / 1e6;
}

Tiempos pintarTodas()
{
    Tiempos t;
    QImage imagen(1600, 1200, QImage::Format_RGB32);
    std::array<std::int32_t, 1000> listadas{};
    for (int v = 1; v <= 3; ++v) {
        ModeloCelda &modelo = ModelosCelda[v - 1][ModeloActual[v - 1]];
        // A document written before any model was set up keeps empty ones.
        if (modelo.NumLineas <= 0 || modelo.HoraDesde < 1 || modelo.HoraHasta < modelo.HoraDesde)
            ModeloCeldaDefecto(v, ModeloActual[v - 1], ParteTodo);
        EstadoVista vista;
        vista.Vista = v;
        vista.Modelo = &modelo;
        vista.Fuentes = &FuentesModelos[v - 1][ModeloActual[v - 1]];
        vista.Tabla = &EntidadesDeVista(v);
        vista.Listadas = listadas;
        bool primera = true;
        for (int i = 0; i < CuentaDe(*vista.Tabla); ++i) {
            vista.IndiceEntidad = i;
            // A view's first paint loads its fonts: it is not a week's cost.
            if (std::exchange(primera, false))
                pintarSemana(vista, imagen);
            const double ms = pintarSemana(vista, imagen);
            t.total += ms;
            t.peor = std::max(t.peor, ms);
            ++t.semanas;
        }
    }
    return t;
}

void informar(const char *nombre, const Tiempos &t)
{
    std::printf("%-12s %6d semanas  media %8.3f ms  peor %8.3f ms\n", nombre, t.semanas,
                t.semanas ? t.total / t.semanas : 0.0, t.peor);
}

// The periods' minutes and the frames in use, as the key assignment leaves
// them before a solution window opens.
void asignarClaves()
{
    ClavesPendientes = 1;
    AsignaClav();
}

int escuelas()
{
    for (const int n : {100, MaxGrupos}) {
        if (!ReiniciarNucleo())
            return 1;
        escuela(n);
        asignarClaves();
        informar(n == 100 ? "100 grupos" : "al limite", pintarTodas());
    }
    return 0;
}

int documento(const QString &entrada)
{
    QTemporaryDir programa;
    TDataMod datos(programa.path());
    DataMod = &datos;
    ReiniciarTablas(datos);
    const bool leido = LeerArchivo(entrada);
    int resultado = 1;
    if (leido) {
        asignarClaves();
        informar("documento", pintarTodas());
        resultado = 0;
    } else {
        std::fprintf(stderr, "no se pudo leer %s\n", qPrintable(entrada));
    }
    DataMod = nullptr;
    return resultado;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    int resultado = 2;
    if (args.isEmpty() || (args.size() == 1 && args[0] == QLatin1String("dibujar"))) {
        resultado = escuelas();
    } else if (args.size() == 2 && args[0] == QLatin1String("dibujar")) {
        if (!ReservarTablas()) {
            std::fprintf(stderr, "sin memoria para las tablas\n");
            return 1;
        }
        resultado = documento(args[1]);
    } else {
        std::fprintf(stderr, "uso: bench_solucion [dibujar [IN.dat]]\n");
    }
    LiberarNucleo();
    return resultado;
}
