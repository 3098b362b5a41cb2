#pragma once

// The attendance service ZentoControl receives the marked teachers of the
// timetable with their class lines and every placed piece as one XML file:
// written into the program folder, uploaded by FTP into the service's html
// folder, then announced to the service's script by an HTTP POST, whose
// answer is shown to the user. Hosts and accounts come from ZentoControl.ini
// in the program folder.

#include "shell/Nube.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QString>

#include <vector>

struct ConfigZentoControl
{
    ConfigNube red;
    // The path of the announcing script on the web host.
    QByteArray script;
};

// <program folder>/ZentoControl.ini: the sections of Nube.ini (read the same
// way) and, under [Web], Script= (default /srv17/zcexporta.php).
QString RutaConfigZentoControl();
ConfigZentoControl LeerConfigZentoControl(const QString &archivo = RutaConfigZentoControl());

// A marked teacher of the working table, its ABREV and NOMBRE; cp1252.
struct ProfesorZC
{
    QByteArray abrev;
    QByteArray nombre;
};

// A row of the working class-lines table, its PROF, GRUP and ASIG; cp1252.
struct LineaZC
{
    QByteArray prof;
    QByteArray grup;
    QByteArray asig;
};

struct ContenidoZC
{
    // In the teachers table's order; "*" already left out.
    std::vector<ProfesorZC> profesores;
    // In the class-lines table's order.
    std::vector<LineaZC> lineas;
    // The school year as typed; cp1252.
    QByteArray curso;
};

// The export file: declared and encoded ISO-8859-1 ("?" for what it cannot
// hold), values escaped, no line break. Each teacher with the class lines
// whose PROF is its ABREV and which have a group, each subject named by its
// subject-name record (its abbreviation when there is none); then a sesion
// for every placed piece of a class line whose subject names a subject and
// that has a teacher, from the core tables. hora and dura are written in
// the general number format of locale.
QByteArray DocumentoZentoControl(const ContenidoZC &contenido, const QLocale &locale);

// <program folder>/fiexport<id>.xml, and the name the server stores it under.
// The identifier names the local and the uploaded file, so it may not carry a path or control characters.
bool IdCentroZCUtilizable(QByteArrayView idCentro);
QString RutaExportacionZC(QByteArrayView idCentro);
QByteArray NombreRemotoZC(QByteArrayView idCentro);

// The script's path with its query, every value percent-encoded (cp1252).
QByteArray RutaAnuncioZC(QByteArrayView script, QByteArrayView idCentro, QByteArrayView curso, bool borrar);

// The file uploaded as html/<its name> and then announced at ruta; the
// script's answer on success. Each step that fails ends the sending there.
ResultadoRed EnviarZentoControl(const ConfigZentoControl &config, const QString &archivo, QByteArrayView remoto,
                                QByteArrayView ruta);

// What the user is told: the teachers sent and the service's answer, which
// is trimmed of blanks and control characters at both ends; cp1252.
QByteArray AvisoEnviadosZC(int profesores, QByteArrayView respuesta);
