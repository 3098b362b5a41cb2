#pragma once

// Zip archives on libzip. Entry names are the bytes stored in the archive.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

struct EntradaZip
{
    QByteArray nombre; // in the archive
    QString archivo;   // the local file it holds
};

// A new archive at ruta, replacing any file there, holding each file
// compressed with Deflate. False, with nothing left at ruta, when a file
// could not be read or the archive not written.
bool EscribirZip(const QString &ruta, const std::vector<EntradaZip> &entradas);

// The contents of the entry named nombre (compared without regard to case,
// as Windows-1252), whole and checked; nothing when the archive cannot be
// read, holds no such entry or the entry is damaged. An entry larger than
// maximo bytes counts as damaged.
std::optional<QByteArray> LeerEntradaZip(const QString &ruta, QByteArrayView nombre, qint64 maximo);
