/*
 * Builds the Export folder: the working tables are copied there with their index files, the
 * placeholder rows are dropped from the teacher and room copies, and the copied Soluc is emptied
 * and refilled from the timetable. The copies come first because the later steps open them; a
 * failed copy raises before a row is touched.
 */
#include "exchange/Exportadores.h"
#include "exchange/FilasSoluc.h"

#include "core/Programa.h"

#include "platform/Paths.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString AliasExportar = QStringLiteral("ZentosExportar");

// The working files the Export folder receives, in any letter case.
constexpr const char *TablasExportadas[] = {"nomasg", "prof", "grup", "aula", "asig", "soluc"};

bool esExportado(const QString &archivo)
{
    // Letter case is ignored and just the last extension is cut off: PROF.DBF matches,
    // prof.old.dbf does not, its base being prof.old.
    const QString base = QFileInfo(archivo).completeBaseName();
    for (const char *tabla : TablasExportadas)
        if (base.compare(QLatin1String(tabla), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The tables and their production indexes, each under the name it has on disk.
void copiarTablas(const QDir &programa, const QDir &exportar)
{
    CopiasExportacion copias;
    for (const char *extension : {"*.dbf", "*.mdx"}) {
        const QStringList archivos = programa.entryList({QLatin1String(extension)}, QDir::Files);
        for (const QString &archivo : archivos)
            if (esExportado(archivo))
                copias.Copiar(exportar.filePath(archivo), programa.filePath(archivo));
    }
    // Checked after the last copy, so the error lists the failed files together.
    copias.Comprobar();
}

// The placeholders "to be chosen" are nobody for another program.
void quitarComodines(dbase::Database &carpeta, const QString &nombre)
{
    dbase::Table tabla(carpeta.name(), nombre);
    tabla.open();
    tabla.first();
    while (!tabla.eof()) {
        // next() is skipped after a removal because the loop counts on remove() leaving the cursor
        // on the following row.
        if (tabla.fieldByName("ABREV").asBytes() == "*")
            tabla.remove();
        else
            tabla.next();
    }
}

} // namespace

int Exportar()
{
    EsperaExportacion espera;
    const QDir programa(nativePath(CarpetaPrograma));
    const QString rutaExportar = programa.filePath(QStringLiteral("Export"));
    QDir().mkpath(rutaExportar);
    copiarTablas(programa, QDir(rutaExportar));

    dbase::Database exportar(AliasExportar, rutaExportar);
    quitarComodines(exportar, QStringLiteral("PROF"));
    quitarComodines(exportar, QStringLiteral("AULA"));
    EscribirSoluc(exportar, FilasSoluc::Carpeta);
    return 1;
}
