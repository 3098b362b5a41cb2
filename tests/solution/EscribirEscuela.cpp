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
