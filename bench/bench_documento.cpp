// Reading and writing timetable documents, held against a plain copy of the
// same file.
//
//   bench_documento roundtrip IN.dat OUT.dat   reads IN into the core and
//                                             writes it again as OUT
//   bench_documento [limites]                 the same on a document at the
//                                             limits of every table

#include "shell/Documento.h"
#include "shell/EscritorDocumento.h"

#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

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

double copiar(const QString &desde, const QString &hasta)
{
    QFile::remove(hasta);
    return medir([&] { QFile::copy(desde, hasta); });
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
    const double copia = copiar(entrada, salida + QStringLiteral(".copia"));
    QFile::remove(salida + QStringLiteral(".copia"));
    std::printf("%-12s %10lld bytes\n", "documento", QFile(entrada).size());
    std::printf("%-12s %10.2f ms\n", "lectura", lectura);
    std::printf("%-12s %10.2f ms\n", "escritura", escritura);
    std::printf("%-12s %10.2f ms\n", "copia", copia);
    return 0;
}

void entidades(std::vector<Entidad> &tabla, int n, const char *prefijo)
{
    for (int i = 0; i < n; ++i) {
        Entidad &e = tabla[std::size_t(i)];
        e.ID = i;
        setField(e.ABREV, QByteArray(prefijo) + QByteArray::number(i));
        std::memset(e.Cuad, '.', sizeof e.Cuad);
    }
}

// Every table full: 1000 groups, teachers and rooms, 10,000 class lines and
// 20,000 pieces in rings of two, nearly all of them placed.
void escuelaAlLimite()
{
    NumDias = 5;
    NumHoras = 8;
    ReconstruirBloques();
    entidades(Grupos, MaxGrupos, "G");
    entidades(Profes, MaxProfes, "P");
    entidades(Aulas, MaxAulas, "A");
    NGrupos = MaxGrupos;
    NProfes = MaxProfes;
    NAulas = MaxAulas;
    for (int i = 0; i < 100; ++i) {
        NomAsgs[std::size_t(i)].ID = i;
        setField(NomAsgs[std::size_t(i)].ABREV, "S" + QByteArray::number(i));
    }
    NNomAsgs = 100;
    for (int i = 0; i < MaxAsigs; ++i) {
        Asig &a = Asigs[std::size_t(i)];
        a.ID = i;
        a.NomAsg = i % 100;
        a.Grupo = i / 10;
        a.Prof = (i * 7) % MaxProfes;
        a.Aula = (i * 13) % MaxAulas;
        setField(a.ASIG, NomAsgs[std::size_t(a.NomAsg)].ABREV);
        setField(a.GRUP, Grupos[std::size_t(a.Grupo)].ABREV);
        setField(a.PROF, Profes[std::size_t(a.Prof)].ABREV);
        setField(a.AULA[0], Aulas[std::size_t(a.Aula)].ABREV);
        setField(a.NHORAS, "2");
        setField(a.SESI, "2");
    }
    NAsigs = MaxAsigs;
    for (int i = 0; i < MaxSesiones; ++i) {
        Sesion &s = Sesiones[std::size_t(i)];
        const Asig &a = Asigs[std::size_t(i / 2)];
        s.Asig = a.ID;
        s.NomAsg = a.NomAsg;
        s.Grupo = a.Grupo;
        s.Prof = a.Prof;
        s.Aula = a.Aula;
        s.Inicio = -1;
        s.Duracion = 2;
        s.Pieza = std::int16_t(i % 2);
        s.Unidades = 2;
        s.Siguiente = i % 2 == 0 ? i + 1 : i - 1;
    }
    UltimaSesion = MaxSesiones - 1;
    // Each group's ten lines one after another through its week.
    for (int i = 0; i < MaxSesiones; i += 2)
        ColocarAnillo(i, ((i / 2) % 10) * 4);
}

int alLimite()
{
    QTemporaryDir dir;
    const QString documento = dir.filePath(QStringLiteral("LIMITES.DAT"));
    escuelaAlLimite();
    bool salvado = false;
    const double escritura = medir([&] { salvado = SalvarArchivo(documento); });
    bool leido = false;
    const double lectura = medir([&] { leido = LeerArchivo(documento); });
    if (!salvado || !leido) {
        std::fprintf(stderr, "el documento al limite no se pudo escribir o leer\n");
        return 1;
    }
    const double copia = copiar(documento, dir.filePath(QStringLiteral("COPIA.DAT")));
    std::printf("%-12s %10lld bytes\n", "documento", QFile(documento).size());
    std::printf("%-12s %10.2f ms\n", "escritura", escritura);
    std::printf("%-12s %10.2f ms\n", "lectura", lectura);
    std::printf("%-12s %10.2f ms\n", "copia", copia);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!ReservarTablas()) {
        std::fprintf(stderr, "sin memoria para las tablas\n");
        return 1;
    }
    const QStringList args = app.arguments().mid(1);
    int resultado = 2;
    if (args.size() == 3 && args[0] == QLatin1String("roundtrip"))
        resultado = idaYVuelta(args[1], args[2]);
    else if (args.isEmpty() || (args.size() == 1 && args[0] == QLatin1String("limites")))
        resultado = alLimite();
    else
        std::fprintf(stderr, "uso: bench_documento [limites | roundtrip IN.dat OUT.dat]\n");
    LiberarTablas();
    return resultado;
}
