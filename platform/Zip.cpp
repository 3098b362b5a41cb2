/*
 * Writes whole archives and reads single entries through libzip. Both functions open the archive,
 * work and release it within the call, so no handle outlives them, and failures come back as false
 * or nullopt.
 */
#include "platform/Zip.h"

#include "platform/Cp1252Case.h"
#include "platform/Paths.h"

#include <QFile>

#include <zip.h>

namespace {

// Both names must have the same length; each byte is one character in this code page.
bool mismoNombre(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (toUpperCp1252(a[i]) != toUpperCp1252(b[i]))
            return false;
    return true;
}

} // namespace

bool EscribirZip(const QString &ruta, const std::vector<EntradaZip> &entradas)
{
    // ZIP_EXCL refuses an existing file, so the old one has to go first.
    removeFile(ruta);
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!zip)
        return false;
    bool bien = true;
    for (const EntradaZip &e : entradas) {
        zip_source_t *origen = zip_source_file(zip, QFile::encodeName(e.archivo).constData(), 0, -1);
        const zip_int64_t indice =
            origen ? zip_file_add(zip, e.nombre.constData(), origen, ZIP_FL_ENC_RAW) : -1;
        // zip_file_add takes over the source only when it succeeds; after a failure it is still
        // ours to free.
        if (indice < 0) {
            zip_source_free(origen);
            bien = false;
            break;
        }
        zip_set_file_compression(zip, zip_uint64_t(indice), ZIP_CM_DEFLATE, 0);
    }
    // The files are read here, on closing.
    if (!bien || zip_close(zip) != 0) {
        // A failed zip_close leaves the archive open, so both kinds of failure need the discard.
        zip_discard(zip);
        removeFile(ruta);
        return false;
    }
    noteFileWritten(ruta);
    return true;
}

std::optional<QByteArray> LeerEntradaZip(const QString &ruta, QByteArrayView nombre, qint64 maximo)
{
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip)
        return std::nullopt;
    std::optional<QByteArray> leida;
    const zip_int64_t total = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < total; ++i) {
        const char *nombreEntrada = zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!nombreEntrada || !mismoNombre(nombreEntrada, nombre))
            continue;
        zip_stat_t stat;
        zip_file_t *archivo = nullptr;
        // The size is checked before it is used to allocate the buffer.
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
            || stat.size > zip_uint64_t(maximo) || !(archivo = zip_fopen_index(zip, zip_uint64_t(i), 0)))
            break;
        QByteArray datos(qsizetype(stat.size), Qt::Uninitialized);
        const zip_int64_t leidos = zip_fread(archivo, datos.data(), stat.size);
        // Reading on to the end checks the entry's CRC.
        char resto;
        const bool entera = leidos == zip_int64_t(stat.size) && zip_fread(archivo, &resto, 1) == 0;
        zip_fclose(archivo);
        if (entera)
            leida = std::move(datos);
        // The first entry of that name decides, even when it is damaged.
        break;
    }
    zip_close(zip);
    return leida;
}
