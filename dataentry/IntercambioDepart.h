#pragma once

// The exchange with the departments-planning program ZentosDep. The two
// programs meet only through four dBase tables: the export writes them for
// one department into the departments folder (alias "ZentosDepart") and
// copies that folder out; the import copies the program's answer in and
// takes back the teachers it gave each department line and the teachers'
// slot patterns. Plain functions over the data module's tables; the
// departments page asks for the folders and shows the messages.

#include "platform/dbase/FieldDef.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// One of the four tables: its file name in the departments folder and its
// fields in their order, with the tags of its production index.
struct TablaIntercambioDepart
{
    const char *nombre;
    dbase::TableDef def;
};

// Depart, Profe, asigdepart and AsigDeProf, in the order the export makes them.
const std::vector<TablaIntercambioDepart> &TablasDepart();

// The departments folder, made when missing.
QString CarpetaDepart();

// The four tables of department dep made anew in the departments folder and
// filled: the shape of the week, the department's active lines, its teachers
// with their present patterns and one empty planning row per teacher and
// line. Leaves TablaProfList filtered to the department. Throws DatabaseError.
void EscribirTablasDepart(const QByteArray &dep);

// Whether two paths name one folder (links and spellings resolved).
bool MismaCarpeta(const QString &a, const QString &b);

struct CopiaCarpeta
{
    QStringList copiados; // names in the target folder
    QStringList fallidos; // names in the origin folder
};

// Copies the files of origen that acepta takes (hidden ones never) into
// destino under their lower-case names, each over the file of that name in
// any case, whole or not at all: a copy that fails leaves the old file as it
// was.
CopiaCarpeta CopiarCarpetaDepart(const QString &origen, const QString &destino,
                                 const std::function<bool(const QString &nombre)> &acepta);

// The file of the table named nombre (any case) among the names given.
QString ArchivoDeTabla(const QStringList &nombres, const char *nombre);

struct FilaSinHueco
{
    QByteArray prof, asig, nivel, curso;
};

struct RespuestaDepart
{
    int coincidencias = 0;
    // Teachers whose pattern held characters no pattern has, taken as '.'.
    QList<QByteArray> cuadCorregidos;
    // Planning rows whose matching lines had every teacher slot taken.
    std::vector<FilaSinHueco> sinHueco;
};

// The answer of the departments program for department dep, from the tables
// the import copied into the departments folder (copiados, their names
// there): each table present is checked against its fields before any row
// is read, and a table that differs throws DatabaseError naming the file with
// nothing changed. The planning rows give their teachers to the active lines
// of the department in TablaAsigDepart (each change posted and carried into
// its record); the teachers' rows of Profe, when it was copied, give their
// patterns to TablaProf and the core.
RespuestaDepart LeerRespuestaDepart(const QByteArray &dep, const QStringList &copiados);

// The slot characters a pattern may hold; any other becomes '.'.
bool CaracterCuadValido(char c);
