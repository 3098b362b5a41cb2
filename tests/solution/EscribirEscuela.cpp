// Writes a small school, data without a solution, as a document for the
// screenshot scripts: EscribirEscuela OUT.dat.

#include "shell/EscritorDocumento.h"
#include "shell/support/EscuelaDocumento.h"

#include "core/Tablas.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "uso: EscribirEscuela OUT.dat\n");
        return 2;
    }
    if (!ReservarTablas())
        return 1;
    escuela::crear({.sinSolucion = true});
    // Data the checks before a run let through: every subject weighted, the
    // PE teacher given, no connection of a single line.
    for (int i = 0; i < NNomAsgs; ++i)
        NomAsgs[std::size_t(i)].POND = 1;
    setField(Asigs[2].PROF, "P3");
    Asigs[2].Prof = 2;
    NAsigProfs = 0;
    Asigs[3].NCON = Ninguno;
    setField(Asigs[3].SESICON, "");
    const char *nombres[] = {"Ana Ruiz", "Luis Prieto", "Marta Gil"};
    for (int i = 0; i < 3; ++i)
        setField(Profes[std::size_t(i)].NOMBRE, nombres[i]);
    SesionesCreadas = 0;
    QSaveFile salida(app.arguments()[1]);
    if (!salida.open(QIODevice::WriteOnly) || !EscribirDocumento(salida) || !salida.commit()) {
        std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(salida.fileName()));
        return 1;
    }
    return 0;
}
