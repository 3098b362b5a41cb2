// Reading and writing timetable documents, held against a plain copy of the
// same file.
//
//   bench_documento roundtrip IN.dat OUT.dat   reads IN into the core and
//                                             writes it again as OUT
//   bench_documento open IN.dat [--new-solution]
//                                             opens IN as the program does,
//                                             with its working tables, then
//                                             builds a new solution when asked
//   bench_documento [limites]                 the same on a document at the
//                                             limits of every table
//   bench_documento ejemplo OUT.dat           writes a school of 2,000 pieces
//                                             for `open`

#include "EscuelaBench.h"

#include "shell/Documento.h"
#include "shell/Solucion.h"

#include "document/EscritorDocumento.h"

#include "database/DataMod.h"
#include "database/Reinicio.h"

#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/MainWindowServices.h"
#include "platform/EventLoop.h"
#include "platform/MemoryReuse.h"
#include "platform/Mensaje.h"
#include "platform/SaveFile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

template <class F>
double medir(F &&f)
{
    QElapsedTimer reloj;
    reloj.start();
    f();
    return double(reloj.nsecsElapsed()) / 1e6;
}

// A plain copy of a file, and the same bytes written, synced and renamed in
// place as a document is saved.
struct Copias
{
    double simple = 0, segura = 0;
};

Copias copiar(const QString &desde, const QString &hasta)
{
    QFile::remove(hasta);
    Copias copias;
    copias.simple = medir([&] { QFile::copy(desde, hasta); });
    QFile::remove(hasta);
    QFile origen(desde);
    const QByteArray bytes = origen.open(QIODevice::ReadOnly) ? origen.readAll() : QByteArray();
    copias.segura = medir([&] { SaveFile(hasta).saveWhole(bytes); });
    QFile::remove(hasta);
    return copias;
}

// Reading and writing held against both copies of the same bytes in the
// same run, on one line.
void informar(const QString &documento, double lectura, double escritura, const Copias &copia)
{
    std::printf("documento %lld bytes  lectura %.2f ms  escritura %.2f ms  copia %.2f ms  "
                "(lectura+escritura)/copia %.2f  copia escrita, sincronizada y renombrada %.2f ms  "
                "(lectura+escritura)/esa copia %.2f\n",
                QFile(documento).size(), lectura, escritura, copia.simple, (lectura + escritura) / copia.simple,
                copia.segura, (lectura + escritura) / copia.segura);
}

int idaYVuelta(const QString &entrada, const QString &salida)
{
    bool leido = false;
    bool salvado = false;
    const double lectura = medir([&] { leido = LeerArchivo(entrada); });
    if (!leido) {
        std::fprintf(stderr, "no se pudo leer %s\n", qPrintable(entrada));
        return 1;
    }
    const double escritura = medir([&] { salvado = SalvarArchivo(salida); });
    if (!salvado) {
        std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(salida));
        return 1;
    }
    const Copias copia = copiar(entrada, salida + QStringLiteral(".copia"));
    informar(entrada, lectura, escritura, copia);
    return 0;
}

int colocadas()
{
    return int(std::count_if(Sesiones.begin(), Sesiones.begin() + UltimaSesion + 1,
                             [](const Sesion &s) { return s.Inicio >= 0; }));
}

int anillos()
{
    int n = 0;
    for (int p = UltimaSesion; p >= 0; p = AnilloAnterior(p))
        ++n;
    return n;
}

// The texts the status panel shows while the core works, each with how long
// it stood: the steps of the session pipeline.
class PasosCronometrados : public HeadlessMainWindow
{
public:
    PasosCronometrados() { m_reloj.start(); }

    // A text shown again adds to its first showing.
    void setStatusText(QByteArrayView text) override
    {
        const double ahora = double(m_reloj.nsecsElapsed()) / 1e6;
        const auto paso = std::ranges::find(pasos, m_texto, &std::pair<QByteArray, double>::first);
        if (paso == pasos.end())
            pasos.push_back({m_texto, ahora - m_desde});
        else
            paso->second += ahora - m_desde;
        m_texto = text.toByteArray();
        m_desde = ahora;
    }

    std::vector<std::pair<QByteArray, double>> pasos;

private:
    QElapsedTimer m_reloj;
    QByteArray m_texto;
    double m_desde = 0;
};

// The program's own order after its working tables were reset: document
// read, then the new solution when asked, answering No to saving (IN is never
// written over) and Yes to throwing the old solution away.
int abrir(const QString &entrada, bool solucionNueva, double reinicio)
{
    bool leido = false;
    const double lectura = medir([&] { leido = LeerArchivo(entrada); });
    if (!leido) {
        std::fprintf(stderr, "no se pudo leer %s\n", qPrintable(entrada));
        return 1;
    }
    std::printf("%-14s %10lld bytes\n", "documento", QFile(entrada).size());
    std::printf("%-14s %10.2f ms\n", "reinicio", reinicio);
    std::printf("%-14s %10.2f ms\n", "lectura", lectura);
    std::printf("%-14s %10d\n", "piezas", UltimaSesion + 1);
    std::printf("%-14s %10d\n", "anillos", anillos());
    int resultado = 0;
    if (solucionNueva) {
        // The save question comes first, and only for a changed document.
        const bool salvarPendiente = ArchivoModificado || Modificado;
        int mostrados = 0;
        const MessagePresenter anterior = setMessagePresenter([&](const ShownMessage &m) {
            std::fprintf(stderr, "%s\n", qPrintable(m.text));
            return ++mostrados == 1 && salvarPendiente ? IDNO : IDYES;
        });
        PasosCronometrados pasos;
        setMainWindowServices(&pasos);
        bool construida = false;
        const double nueva = medir([&] { construida = NuevaSolucion(); });
        pasos.setStatusText({});
        setMainWindowServices(nullptr);
        setMessagePresenter(anterior);
        std::printf("%-14s %10.2f ms\n", "solucion nueva", nueva);
        for (const auto &[texto, ms] : pasos.pasos)
            std::printf("  %-30s %10.2f ms\n", texto.isEmpty() ? "(sin aviso)" : texto.constData(), ms);
        std::printf("%-14s %10d\n", "piezas", UltimaSesion + 1);
        std::printf("%-14s %10d\n", "anillos", anillos());
        if (!construida) {
            std::fprintf(stderr, "no se pudo construir la solucion nueva\n");
            resultado = 1;
        }
    }
    return resultado;
}

bool escribir(const QString &documento, double &ms)
{
    // The document in hand, so that its settings file goes beside it.
    RutaArchivo = documento;
    bool salvado = false;
    ms = medir([&] { salvado = SalvarArchivo(documento); });
    return salvado;
}

// A school of 100 groups and 2,000 pieces for `open`.
int ejemplo(const QString &salida)
{
    escuela(100);
    double ms = 0;
    if (!escribir(salida, ms)) {
        std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(salida));
        return 1;
    }
    std::printf("%-12s %10d\n", "colocadas", colocadas());
    return 0;
}

int alLimite()
{
    QTemporaryDir dir;
    const QString documento = dir.filePath(QStringLiteral("LIMITES.DAT"));
    escuela(MaxGrupos);
    const int antes = colocadas();
    double escritura = 0;
    const bool salvado = escribir(documento, escritura);
    bool leido = false;
    const double lectura = medir([&] { leido = LeerArchivo(documento); });
    if (!salvado || !leido) {
        std::fprintf(stderr, "el documento al limite no se pudo escribir o leer\n");
        return 1;
    }
    const Copias copia = copiar(documento, dir.filePath(QStringLiteral("COPIA.DAT")));
    informar(documento, lectura, escritura, copia);
    std::printf("colocadas %d  releidas %d\n", antes, colocadas());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    keepFreedMemoryForReuse();
    useQtEventLoop();
    QCoreApplication app(argc, argv);
    if (!ReservarTablas()) {
        std::fprintf(stderr, "sin memoria para las tablas\n");
        return 1;
    }
    // Reading fills working tables: a program folder of the bench's own.
    QTemporaryDir programa;
    TDataMod datos(programa.path());
    DataMod = &datos;
    const double reinicio = medir([&] { ReiniciarTablas(datos); });
    const QStringList args = app.arguments().mid(1);
    int resultado = 2;
    if (args.size() == 3 && args[0] == QLatin1String("roundtrip"))
        resultado = idaYVuelta(args[1], args[2]);
    else if ((args.size() == 2 || (args.size() == 3 && args[2] == QLatin1String("--new-solution")))
             && args[0] == QLatin1String("open"))
        resultado = abrir(args[1], args.size() == 3, reinicio);
    else if (args.size() == 2 && args[0] == QLatin1String("ejemplo"))
        resultado = ejemplo(args[1]);
    else if (args.isEmpty() || (args.size() == 1 && args[0] == QLatin1String("limites")))
        resultado = alLimite();
    else
        std::fprintf(stderr,
                     "uso: bench_documento [limites | roundtrip IN.dat OUT.dat | open IN.dat [--new-solution]"
                     " | ejemplo OUT.dat]\n");
    DataMod = nullptr;
    LiberarTablas();
    return resultado;
}
