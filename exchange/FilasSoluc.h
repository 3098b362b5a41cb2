#pragma once

// What both export writers share: the copies of working files they make, and
// the table of placed pieces (soluc) they fill from the core.

#include <QString>
#include <QStringList>

namespace dbase {
class Database;
}

// The copies of one writer. Each file that cannot be copied is remembered;
// Comprobar() then ends the writer, before anything reads a stale copy.
class CopiasExportacion
{
public:
    // Copies origen to destino; a dBase table takes along the table layer's
    // list of its index tags, so that its own production index stays its own.
    void Copiar(const QString &destino, const QString &origen);
    // Throws dbase::DatabaseError with "No se han podido copiar estos
    // archivos:" and the files when some copy failed.
    void Comprobar() const;

private:
    QStringList m_fallidas;
};

// The hourglass of the main window while a writer works, on every way out.
class EsperaExportacion
{
public:
    EsperaExportacion();
    ~EsperaExportacion();
    EsperaExportacion(const EsperaExportacion &) = delete;
    EsperaExportacion &operator=(const EsperaExportacion &) = delete;
};

enum class FilasSoluc {
    // The Export folder: SESIONES is the piece's length in hours.
    Carpeta,
    // The exchange tables: TAREA and CCONCIERTO too, and with half-hours a
    // row counts the half-hours of its session within one hour.
    Intercambio,
};

// Points the data module's TablaSoluc at Soluc.dbf of carpeta, empties it
// and writes one row per piece of a class line from 0 to UltimaSesion, the
// table written whole. TablaSoluc is closed and pointed back where it was
// afterwards, on every way out.
void EscribirSoluc(dbase::Database &carpeta, FilasSoluc filas);
