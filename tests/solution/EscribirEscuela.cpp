// Writes the complete small school, data without a solution, as a document
// for the screenshot scripts: EscribirEscuela OUT.dat writes OUT.dat and,
// beside it, its settings file OUT.CFG, which holds the school's clock.

#include "shell/Config.h"
#include "shell/support/EscuelaCompleta.h"

#include "document/EscritorDocumento.h"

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
    LeerConfig(ConfigDefecto, {});
    escuela::completa();
    QSaveFile salida(app.arguments()[1]);
    if (!salida.open(QIODevice::WriteOnly) || !EscribirDocumento(salida) || !salida.commit()) {
        std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(salida.fileName()));
        return 1;
    }
    if (!SalvarConfig(ConfigHorario, salida.fileName())) {
        std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(RutaConfigHorario(salida.fileName())));
        return 1;
    }
    return 0;
}
