// Puts an empty subject catalogue RAICESMATERIAS.DBF into the given folder
// when it has none, so that a fresh install of the transfer tool gives every
// subject a code made from its name. A school's own catalogue is never
// touched.
#include "platform/dbase/Database.h"
#include "platform/dbase/DbError.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: CrearCatalogoMaterias FOLDER\n");
        return 2;
    }
    const QString carpeta = QString::fromLocal8Bit(argv[1]);
    const QString archivo = QStringLiteral("RAICESMATERIAS.DBF");
    try {
        dbase::Database programa(QStringLiteral("CatalogoMaterias"), carpeta);
        if (!programa.tableExists(archivo))
            programa.createTable(archivo, {{dbase::FieldDef::text("NOMBRE", 80), dbase::FieldDef::text("COD", 10),
                                            dbase::FieldDef::text("CODLARGO", 10)},
                                           {}});
    } catch (const dbase::DatabaseError &e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QDir(carpeta).filePath(archivo)), qPrintable(e.message()));
        return 1;
    }
    return 0;
}
