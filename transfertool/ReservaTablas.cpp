/*
 * Keeps the files of tables aside before they change and can put them back. guardar copies and
 * apartar moves, both through reservar, which makes the temporary folder for the first table and
 * notes a table in m_guardadas only once its files are all kept; restaurar works from that list.
 */
#include "transfertool/ReservaTablas.h"

#include "platform/FileError.h"
#include "platform/Paths.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/FileLock.h"
#include "platform/dbase/ProductionIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ReservaTablas::ReservaTablas(dbase::Database &carpeta) : m_carpeta(carpeta)
{
}

ReservaTablas::~ReservaTablas() = default;

QString ReservaTablas::enReserva(const QString &archivo) const
{
    return m_reserva->filePath(QFileInfo(archivo).fileName());
}

// The order is fixed, .DBF first, so sinCambios can compare two such lists directly.
QStringList ReservaTablas::archivos(const QString &tabla) const
{
    const QString dbf = m_carpeta.filePath(tabla + QStringLiteral(".DBF"));
    QStringList existen;
    for (const QString &archivo : {dbf, dbase::productionIndexPath(dbf)})
        if (QFileInfo::exists(archivo))
            existen.append(archivo);
    return existen;
}

void ReservaTablas::guardar(const QString &tabla)
{
    reservar(tabla, Forma::Copia);
}

void ReservaTablas::apartar(const QString &tabla)
{
    reservar(tabla, Forma::Traslado);
}

void ReservaTablas::reservar(const QString &tabla, Forma forma)
{
    // Only the first state counts, as a later copy would hold what the run has already written.
    // "cursos" after "CURSOS" is the same table.
    for (const Guardada &g : m_guardadas)
        if (g.tabla.compare(tabla, Qt::CaseInsensitive) == 0)
            return;
    if (!m_reserva) {
        const QString carpeta = nativePath(m_carpeta.folder());
        // The folder lies inside the tables' own, so that moving a file there can be a plain
        // rename.
        m_reserva = std::make_unique<QTemporaryDir>(QDir(carpeta).filePath(QStringLiteral(".reserva-XXXXXX")));
        if (!m_reserva->isValid())
            throw FileError(carpeta, m_reserva->errorString());
    }
    Guardada guardada{tabla, archivos(tabla)};
    // Asked before the first move, so that a refusal leaves the table's files in place.
    if (forma == Forma::Traslado && !guardada.archivos.isEmpty())
        dbase::FileLock::refuseIfHeldExclusively(guardada.archivos.front());
    for (qsizetype i = 0; i < guardada.archivos.size(); ++i) {
        QFile original(guardada.archivos[i]);
        if (forma == Forma::Copia ? original.copy(enReserva(guardada.archivos[i]))
                                  : original.rename(enReserva(guardada.archivos[i])))
            continue;
        // A table is kept whole or not at all: what moved goes back.
        if (forma == Forma::Traslado)
            for (qsizetype j = 0; j < i; ++j)
                QFile::rename(enReserva(guardada.archivos[j]), guardada.archivos[j]);
        throw FileError(guardada.archivos[i], original.errorString());
    }
    m_guardadas.append(guardada);
}

namespace {

QByteArray leer(const QString &ruta)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

} // namespace

// A table moved away and not made again has an empty list now, so it counts as changed; one that
// was absent and still is does not.
bool ReservaTablas::sinCambios(const Guardada &guardada) const
{
    if (archivos(guardada.tabla) != guardada.archivos)
        return false;
    for (const QString &archivo : guardada.archivos)
        if (leer(archivo) != leer(enReserva(archivo)))
            return false;
    return true;
}

void ReservaTablas::restaurar() noexcept
{
    bool completa = true;
    for (const Guardada &g : m_guardadas) {
        // A table the run could not touch, as one another program holds,
        // stays the very file that program has open.
        if (sinCambios(g))
            continue;
        // The new files go first, as QFile::rename does not overwrite. The call stands before "&&
        // completa" so that it runs even after an earlier failure.
        for (const QString &nuevo : archivos(g.tabla))
            completa = QFile::remove(nuevo) && completa;
        for (const QString &archivo : g.archivos)
            completa = QFile::rename(enReserva(archivo), archivo) && completa;
    }
    m_guardadas.clear();
    // What could not be put back is not thrown away.
    if (m_reserva && !completa)
        m_reserva->setAutoRemove(false);
}
