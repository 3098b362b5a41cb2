// Painting the timetables of the solution windows offscreen.
//
//   bench_solucion dibujar IN.dat   opens IN as the program does and paints
//                                   the week of every teacher, group and
//                                   room as their tabs show it
//   bench_solucion [dibujar]        the same on a school of 100 groups and
//                                   on one at the limits of every table
//   bench_solucion todos [IN.dat]   paints one screen of the all-teachers,
//                                   all-groups and all-rooms grids scrolled
//                                   to their middle, against one teacher's
//                                   week times the rows the screen shows,
//                                   on IN or on the school of 1,000 groups
//   bench_solucion aulaslibres [IN.dat]
//                                   refills the information window's room
//                                   list for every 100th session of IN, or
//                                   of the school of 1,000 rooms, against
//                                   appending as many fixed rows to the
//                                   same table
//   bench_solucion informes [IN.dat]
//                                   fills each report tab's table from IN,
//                                   or from the school of 1,000 groups
//                                   (20,000 pieces), against appending as
//                                   many rows of fixed contents to it
//   bench_solucion portapapeles [IN.dat]
//                                   copies the timetables of all teachers
//                                   side by side, and the current teacher's
//                                   timetable alone, as clipboard text, from
//                                   IN or from the school of 1,000 teachers
//   bench_solucion info [IN.dat]
//                                   fills the information window's list of
//                                   unplaced sessions of every 50th teacher
//                                   of IN, or of the school of 1,000
//                                   teachers (20,000 pieces), against one
//                                   plain pass over the sessions counting
//                                   the teacher's unplaced ones plus
//                                   appending as many fixed rows
//   bench_solucion intercambiar [IN.dat]
//                                   exchanges hours 2 and 3 of every day
//                                   (every teacher, group and room), the
//                                   preview refused, on IN or on the
//                                   schools of 100 and 1,000 groups

#include "EscuelaBench.h"

#include "solution/AulasLibres.h"
#include "solution/DibujoHorario.h"
#include "solution/Informes.h"
#include "solution/Intercambio.h"
#include "solution/LineasConexion.h"
#include "solution/SinColocar.h"
#include "solution/PonerSesion.h"
#include "solution/Lienzo.h"
#include "solution/RejillaHorario.h"
#include "solution/TextoClip.h"

#include "shell/Documento.h"

#include "database/DataMod.h"
#include "platform/dbase/Field.h"
#include "platform/dbase/Table.h"
#include "database/Reinicio.h"

#include "generationwindow/FormVerCambios.h"

#include "platform/EjecutorDialogo.h"
#include "platform/EventLoop.h"
#include "platform/MemoryReuse.h"

#include "core/AsignaClav.h"
#include "core/ModeloCelda.h"
#include "core/Nucleo.h"
#include "core/Preparacion.h"

#include <QElapsedTimer>
#include <QApplication>
#include <QPushButton>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <numeric>
#include <span>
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

// The current model of view v, set up when a document left it empty.
ModeloCelda &modeloDe(int v)
{
    ModeloCelda &modelo = ModelosCelda[v - 1][ModeloActual[v - 1]];
    if (modelo.NumLineas <= 0 || modelo.HoraDesde < 1 || modelo.HoraHasta < modelo.HoraDesde)
        ModeloCeldaDefecto(v, ModeloActual[v - 1], ParteTodo);
    return modelo;
}

EstadoVista estadoDe(int v, std::span<const std::int32_t> listadas)
{
    EstadoVista vista;
    vista.Vista = v;
    vista.Modelo = &modeloDe(v);
    vista.Fuentes = &FuentesModelos[v - 1][ModeloActual[v - 1]];
    vista.Tabla = &EntidadesDeVista(v);
    vista.Listadas = listadas;
    return vista;
}

Tiempos pintarTodas()
{
    Tiempos t;
    QImage imagen(1600, 1200, QImage::Format_RGB32);
    std::array<std::int32_t, 1000> listadas{};
    for (int v = 1; v <= 3; ++v) {
        EstadoVista vista = estadoDe(v, listadas);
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

// One screen of an all-owners grid scrolled to its middle row and column;
// the rows shown come back in filas.
double pintarPantalla(EstadoVista &vista, QImage &imagen, int numListadas, int &filas)
{
    QElapsedTimer reloj;
    reloj.start();
    const TamanosRejilla tamanos = PrepararRejilla(vista, imagen, numListadas);
    GridVisible grid;
    grid.FilaSuperior = std::max(1, vista.NumFilas / 2);
    grid.ColumnaIzquierda = std::max(1, vista.NumColumnas / 2);
    grid.AltoCabecera = tamanos.AltoFila[0];
    grid.AnchoColumna0 = tamanos.AnchoColumna[0];
    int ultimaFila = grid.FilaSuperior;
    for (int alto = imagen.height() - grid.AltoCabecera;
         ultimaFila < vista.NumFilas && alto >= tamanos.AltoFila[std::size_t(ultimaFila)]; ++ultimaFila) {
        alto -= tamanos.AltoFila[std::size_t(ultimaFila)];
        grid.AltoVisible += tamanos.AltoFila[std::size_t(ultimaFila)];
    }
    filas = ultimaFila - grid.FilaSuperior;
    for (int c = grid.ColumnaIzquierda; c < vista.NumColumnas && grid.AnchoVisible < imagen.width(); ++c)
        grid.AnchoVisible += tamanos.AnchoColumna[std::size_t(c)];
    const auto rect = [&](int c, int f) {
        const int x = c == 0 ? 0 : grid.AnchoColumna0;
        const int y = f == 0 ? 0
                             : grid.AltoCabecera + (f - grid.FilaSuperior) * tamanos.AltoFila[std::size_t(f)];
        return QRect(x, y, tamanos.AnchoColumna[std::size_t(c)], tamanos.AltoFila[std::size_t(f)]);
    };
    QPainter pintor(&imagen);
    LienzoPintor lienzo(pintor);
    PintorHorarios horarios(vista, QGuiApplication::palette(), grid);
    PintarHorarios(lienzo, horarios, grid.FilaSuperior, ultimaFila - 1, grid.ColumnaIzquierda, rect);
    pintor.end();
    return double(reloj.nsecsElapsed()) / 1e6;
}

void pintarPantallas(const char *nombre)
{
    QImage imagen(1600, 1200, QImage::Format_RGB32);
    std::array<std::int32_t, 1000> listadas{};
    std::iota(listadas.begin(), listadas.end(), 0);
    EstadoVista profe = estadoDe(1, listadas);
    profe.IndiceEntidad = CuentaDe(Profes) / 2;
    // The first paint loads the fonts: it is not a week's cost.
    pintarSemana(profe, imagen);
    const double semana = pintarSemana(profe, imagen);
    std::printf("%-12s semana de un profesor %8.3f ms\n", nombre, semana);
    for (int v = 4; v <= 6; ++v) {
        EstadoVista vista = estadoDe(v, listadas);
        const int listados = std::min(CuentaDe(*vista.Tabla), int(listadas.size()));
        int filas = 0;
        pintarPantalla(vista, imagen, listados, filas);
        const double ms = pintarPantalla(vista, imagen, listados, filas);
        std::printf("%-12s vista %d  %4d filas  pantalla %8.3f ms  filas x semana %8.3f ms  razon %.2f\n", nombre, v,
                    filas, ms, filas * semana, filas * semana > 0 ? ms / (filas * semana) : 0.0);
    }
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

// The room list as the information window fills it, against the same
// number of rows of fixed contents appended to the same table.
void medirAulasLibres(TDataMod &datos)
{
    dbase::Table &tabla = datos.TablaSTOcup;
    double llenar = 0;
    double anadir = 0;
    int veces = 0;
    int filas = 0;
    QElapsedTimer reloj;
    for (int s = 0; s <= UltimaSesion; s += 100) {
        SesionActual = s;
        reloj.start();
        LlenarAulasLibres(datos, 0);
        llenar += reloj.nsecsElapsed() / 1e6;
        filas = tabla.recordCount();

        reloj.start();
        tabla.close();
        datos.VaciarTabla(tabla);
        tabla.setIndexName(QStringLiteral("OCUP"));
        tabla.open();
        for (int i = 0; i < filas; ++i) {
            tabla.append();
            tabla.fieldByName("N").setInt(i + 1);
            tabla.fieldByName("ID").setInt(i);
            tabla.fieldByName("OCUP").setBytes("");
            tabla.fieldByName("ABREV").setBytes("AULA");
            tabla.fieldByName("NOMBRE").setBytes("Aula");
            tabla.post();
        }
        tabla.first();
        anadir += reloj.nsecsElapsed() / 1e6;
        ++veces;
    }
    tabla.close();
    std::printf("aulaslibres  %d listas de %d aulas  media %8.3f ms  filas fijas %8.3f ms  razon %.2f\n", veces,
                filas, veces ? llenar / veces : 0.0, veces ? anadir / veces : 0.0, anadir > 0 ? llenar / anadir : 0.0);
}

// The same number of rows as the fill left, every field of fixed contents.
double anadirFijas(TDataMod &datos, dbase::Table &tabla, int filas)
{
    QElapsedTimer reloj;
    reloj.start();
    tabla.close();
    datos.VaciarTabla(tabla);
    tabla.setIndexName(QStringLiteral("NUM"));
    tabla.open();
    for (int i = 0; i < filas; ++i) {
        tabla.append();
        for (int c = 0; c < tabla.fieldCount(); ++c) {
            dbase::Field &campo = tabla.field(c);
            if (campo.type() == dbase::FieldType::Character)
                campo.setBytes("X");
            else
                campo.setInt(i + 1);
        }
        tabla.post();
    }
    tabla.close();
    tabla.open();
    return reloj.nsecsElapsed() / 1e6;
}

void medirInformes(TDataMod &datos)
{
    asignarClaves();
    for (int i = 0; i < NumInformes; ++i) {
        const auto informe = Informe(i);
        dbase::Table &tabla = TablaDeInforme(datos, informe);
        QElapsedTimer reloj;
        reloj.start();
        LlenarInforme(datos, informe);
        const double llenar = reloj.nsecsElapsed() / 1e6;
        const int filas = tabla.isActive() ? tabla.recordCount() : 0;
        const double anadir = anadirFijas(datos, tabla, filas);
        tabla.close();
        std::printf("%-10s %6d filas  llenar %9.3f ms  filas fijas %9.3f ms  razon %.2f\n", DatosDe(informe).nombre,
                    filas, llenar, anadir, anadir > 0 ? llenar / anadir : 0.0);
    }
}

// The clipboard text of every teacher side by side, against one teacher's
// timetable: the first costs about the teachers times the second.
void medirPortapapeles(TDataMod &)
{
    asignarClaves();
    OrigenClip origen;
    for (int i = 0; i < CuentaDe(Profes); ++i)
        origen.Ids.push_back(Profes[std::size_t(i)].ID);
    const auto medir = [&](int vista, const OpcionesClip &opciones, QByteArray (*copiar)(const OrigenClip &, const OpcionesClip &)) {
        ModeloCelda &modelo = ModelosCelda[vista - 1][ModeloActual[vista - 1]];
        if (modelo.NumLineas <= 0 || modelo.HoraDesde < 1 || modelo.HoraHasta < modelo.HoraDesde)
            ModeloCeldaDefecto(vista, ModeloActual[vista - 1], ParteTodo);
        origen.Vista = vista;
        origen.Modelo = &modelo;
        constexpr int Veces = 5;
        double mejor = 1e300;
        qsizetype bytes = 0;
        for (int i = 0; i < Veces; ++i) {
            QElapsedTimer reloj;
            reloj.start();
            bytes = copiar(origen, opciones).size();
            mejor = std::min(mejor, reloj.nsecsElapsed() / 1e6);
        }
        return std::pair(mejor, bytes);
    };
    OpcionesClip todos;
    todos.Dias = todos.Horas = true;
    OpcionesClip uno;
    uno.HorActual = true;
    origen.Actual = 0;
    const auto [msTodos, bytesTodos] = medir(4, todos, CopiarHorariosClip);
    const auto [msUno, bytesUno] = medir(1, uno, CopiarHorarioClip);
    const int n = int(origen.Ids.size());
    std::printf("todos los profesores (%d)  %9.3f ms  %9lld bytes\n", n, msTodos, static_cast<long long>(bytesTodos));
    std::printf("un profesor                %9.3f ms  %9lld bytes\n", msUno, static_cast<long long>(bytesUno));
    std::printf("razon todos / (%d x uno)   %.2f\n", n, msUno > 0 ? msTodos / (n * msUno) : 0.0);
}

// The unplaced list of every 50th teacher, against a plain pass over the
// sessions that counts the teacher's unplaced ones, plus as many rows of
// fixed contents appended to the same table.
void medirSinColocar(TDataMod &datos)
{
    dbase::Table tabla;
    double llenar = 0;
    double pasada = 0;
    double anadir = 0;
    int veces = 0;
    long filas = 0;
    QElapsedTimer reloj;
    for (int p = 0; p < NProfes; p += 50) {
        reloj.start();
        AbrirTablaSinColocar(tabla);
        const int n = LlenarSinColocar(tabla, Profes, p);
        llenar += reloj.nsecsElapsed() / 1e6;

        reloj.start();
        const std::int32_t id = Profes[std::size_t(p)].ID;
        int cuenta = 0;
        for (int m = 0; m <= UltimaSesion; ++m) {
            const Sesion &s = Sesiones[std::size_t(m)];
            const std::int32_t titular = IndiceValido(s.ProfReasignado) ? s.ProfReasignado : s.Prof;
            cuenta += s.Inicio == -1 && titular == id;
        }
        pasada += reloj.nsecsElapsed() / 1e6;
        if (cuenta < n)
            std::fprintf(stderr, "profesor %d: %d filas de %d sin colocar\n", p, n, cuenta);
        anadir += anadirFijas(datos, tabla, n);
        filas += n;
        ++veces;
    }
    tabla.close();
    const double base = pasada + anadir;
    std::printf("info  %d listas, %ld filas  llenar %9.3f ms  pasada %9.3f ms  filas fijas %9.3f ms  razon %.2f\n",
                veces, filas, llenar, pasada, anadir, base > 0 ? llenar / base : 0.0);
}

// Hours 2 and 3 of every day exchanged, the preview refused: the
// timetable comes back as it was, so the exchange runs again and again.
void medirIntercambio(const char *nombre)
{
    asignarClaves();
    int vistas = 0;
    const EjecutorDialogo antes = setEjecutorDialogo([&vistas](QDialog &d) {
        if (auto *vista = qobject_cast<TFormVerCambios *>(&d)) {
            ++vistas;
            vista->BNoPoner->click();
            return vista->result();
        }
        return 2;
    });
    PeticionIntercambio peticion;
    peticion.Hora1 = 1;
    peticion.Hora2 = 2;
    constexpr int Veces = 5;
    double total = 0, peor = 0;
    for (int i = 0; i < Veces; ++i) {
        if (!EmpezarColocacionMano())
            break;
        QElapsedTimer reloj;
        reloj.start();
        IntercambiarHoras(peticion);
        const double ms = reloj.nsecsElapsed() / 1e6;
        total += ms;
        peor = std::max(peor, ms);
    }
    setEjecutorDialogo(antes);
    std::printf("%-12s %6d piezas  %d intercambios  media %9.3f ms  peor %9.3f ms  vistas %d\n", nombre,
                UltimaSesion + 1, Veces, total / Veces, peor, vistas);
}

int intercambiar(const QString &entrada)
{
    QTemporaryDir programa;
    TDataMod datos(programa.path());
    DataMod = &datos;
    ReiniciarTablas(datos);
    int resultado = 0;
    if (!entrada.isEmpty()) {
        if (LeerArchivo(entrada))
            medirIntercambio("documento");
        else {
            std::fprintf(stderr, "no se pudo leer %s\n", qPrintable(entrada));
            resultado = 1;
        }
    } else {
        for (const int n : {100, MaxGrupos}) {
            if (!ReiniciarNucleo()) {
                resultado = 1;
                break;
            }
            escuela(n);
            // A cut after the second hour: every ring the exchange moves
            // crosses it, so the preview shows and is refused.
            Cortes[0] = 2;
            ReconstruirBloques();
            medirIntercambio(n == 100 ? "100 grupos" : "al limite");
        }
    }
    DataMod = nullptr;
    return resultado;
}

// The session editor's selection of the class lines shown beside a
// session, for every 100th session, against one plain pass over all the
// sessions for each. The class lines go into asig.DBF first.
void medirEditor(TDataMod &datos)
{
    dbase::Table &lineas = datos.TablaAsigEditSes;
    lineas.open();
    ++datos.CargandoTablas;
    for (int i = 0; i < NAsigs; ++i) {
        const Asig &a = Asigs[std::size_t(i)];
        lineas.append();
        lineas.fieldByName("N").setInt(i + 1);
        lineas.fieldByName("ID").setInt(a.ID);
        lineas.fieldByName("ASIG").setBytes(fieldBytes(a.ASIG));
        lineas.fieldByName("GRUP").setBytes(fieldBytes(a.GRUP));
        lineas.fieldByName("PROF").setBytes(fieldBytes(a.PROF));
        lineas.fieldByName("AULA0").setBytes(fieldBytes(a.AULA[0]));
        if (a.NCON >= 1 && a.NCON < MaxConexiones)
            lineas.fieldByName("NCON").setBytes(QByteArray::number(a.NCON));
        lineas.post();
    }
    --datos.CargandoTablas;
    double seleccion = 0, pasada = 0;
    int veces = 0, halladas = 0;
    QElapsedTimer reloj;
    for (int s = 0; s <= UltimaSesion; s += 100) {
        const std::int32_t asig = Sesiones[std::size_t(s)].Asig;
        CargarCamposSesion(s);
        reloj.start();
        halladas += SeleccionarLineasConexion(lineas, asig, CamposSesion).has_value();
        seleccion += reloj.nsecsElapsed() / 1e6;

        reloj.start();
        int deLinea = 0;
        for (int m = 0; m <= UltimaSesion; ++m)
            deLinea += Sesiones[std::size_t(m)].Asig == asig;
        pasada += reloj.nsecsElapsed() / 1e6;
        if (deLinea == 0)
            std::fprintf(stderr, "sesion %d sin linea\n", s);
        ++veces;
    }
    lineas.close();
    std::printf("editor  %d sesiones, %d lineas halladas  seleccion %9.3f ms  pasada %9.3f ms  razon %.2f\n", veces,
                halladas, seleccion, pasada, pasada > 0 ? seleccion / pasada : 0.0);
}

// A measure on IN, or on the school of 1,000 groups, teachers and rooms.
int medirEn(const QString &entrada, const std::function<void(TDataMod &datos)> &medir)
{
    QTemporaryDir programa;
    TDataMod datos(programa.path());
    DataMod = &datos;
    ReiniciarTablas(datos);
    int resultado = 0;
    if (entrada.isEmpty()) {
        escuela(MaxGrupos);
    } else if (!LeerArchivo(entrada)) {
        std::fprintf(stderr, "no se pudo leer %s\n", qPrintable(entrada));
        resultado = 1;
    }
    if (resultado == 0)
        medir(datos);
    DataMod = nullptr;
    return resultado;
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
    // Every subcommand but a bare "dibujar" reads IN.dat, or builds its
    // school, into the core's tables.
    const std::map<QString, std::function<int(const QString &)>> medidas{
        {QStringLiteral("dibujar"), documento},
        {QStringLiteral("todos"),
         [](const QString &in) {
             return medirEn(in, [&in](TDataMod &) {
                 asignarClaves();
                 pintarPantallas(in.isEmpty() ? "al limite" : "documento");
             });
         }},
        {QStringLiteral("aulaslibres"), [](const QString &in) { return medirEn(in, medirAulasLibres); }},
        {QStringLiteral("informes"), [](const QString &in) { return medirEn(in, medirInformes); }},
        {QStringLiteral("portapapeles"), [](const QString &in) { return medirEn(in, medirPortapapeles); }},
        {QStringLiteral("info"), [](const QString &in) { return medirEn(in, medirSinColocar); }},
        {QStringLiteral("intercambiar"), intercambiar},
        {QStringLiteral("editor"),
         [](const QString &in) {
             return medirEn(in, [&in](TDataMod &datos) {
                 // The built school's first 2,997 lines in connections of three.
                 for (int i = 0; in.isEmpty() && i < 2997; ++i)
                     Asigs[std::size_t(i)].NCON = std::int16_t(i / 3 + 1);
                 medirEditor(datos);
             });
         }},
    };
    int resultado = 2;
    if (args.isEmpty() || (args.size() == 1 && args[0] == QLatin1String("dibujar"))) {
        resultado = escuelas();
    } else if (args.size() <= 2 && medidas.contains(args[0])) {
        if (!ReservarTablas()) {
            std::fprintf(stderr, "sin memoria para las tablas\n");
            return 1;
        }
        resultado = medidas.at(args[0])(args.value(1));
    } else {
        std::fprintf(stderr, "uso: bench_solucion [dibujar [IN.dat]] | todos [IN.dat] | aulaslibres [IN.dat] | "
                             "informes [IN.dat] | portapapeles [IN.dat] | info [IN.dat] | intercambiar [IN.dat] | "
                             "editor [IN.dat]\n");
    }
    LiberarNucleo();
    return resultado;
}
