#pragma once

// The cloud store of a school's timetable documents: at most 20 zip
// archives per school, each a document and its settings file, known by the
// school's centre code. Four scripts of the web host list the files,
// register an upload, announce a download and remove a file; the files
// themselves travel by FTP. Hosts and accounts come from Nube.ini in the
// program folder.

#include "platform/Red.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

inline constexpr int MaxArchivosNube = 20;

struct ConfigNube
{
    ServidorRed web;
    ServidorRed ftp;
    LimitesRed limites;
};

// <program folder>/Nube.ini:
//   [Web] Servidor= Puerto=80 Usuario= Clave=
//   [FTP] Servidor= Puerto=21 Usuario= Clave=
//   [Limites] SegundosConexion=20 BytesPorSegundo=1 SegundosLentos=30
// A missing file or host leaves that host unconfigured: nothing connects.
QString RutaConfigNube();
ConfigNube LeerConfigNube(const QString &archivo = RutaConfigNube());

// The school's code for the cloud, from the registry key of the installation
// (or its copy for 32-bit programs); empty when neither holds it. cp1252.
QByteArray IdCentroNube();

// The files in transit: <program folder>/nube.
QString CarpetaNube();

// One row of the list reply; cp1252.
struct ArchivoNube
{
    QByteArray fecha;
    // The stored file's name without folder and extension.
    QByteArray nombre;
};

// The rows of the list reply, at most MaxArchivosNube. From its 11th
// character on the reply holds one row per file: characters 1 to 19 the
// date, from the 25th up to "<br" the stored file's path; the next row
// begins 6 characters after the '<'. The list ends at a row starting below
// '0', one too short, or one without "<br".
std::vector<ArchivoNube> ListaNube(QByteArrayView respuesta);

// The name a document is stored under, from what the user typed (cp1252,
// accents already taken out): lower case, blanks as '_'.
QByteArray NombreNube(QByteArrayView texto);

// The name part of nombre (no drive, folder or extension): the base of the
// files <base>.dat, <base>.cfg and <base>.zip. Nothing when that could name
// another file or break a request: empty, "." or "..", or holding '\' or a
// control character.
std::optional<QByteArray> BaseNube(QByteArrayView nombre);

// The requests to the web host, each a failed transfer unless answered with
// status 200. fichero is the stored file's name (<base>.zip).
class ServicioNube
{
public:
    ServicioNube(ConfigNube config, QByteArray idCentro);

    ResultadoRed Conectar() const;
    ResultadoRed Listar() const;
    ResultadoRed Registrar(QByteArrayView fichero) const;
    ResultadoRed AnunciarDescarga(QByteArrayView fichero) const;
    ResultadoRed Quitar(QByteArrayView fichero) const;

    ClienteFtp &Ftp() { return m_ftp; }

private:
    ResultadoRed post(const char *script, QByteArrayView fichero) const;

    ConfigNube m_config;
    QByteArray m_idCentro;
    ClienteFtp m_ftp;
};
