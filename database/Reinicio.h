#pragma once

#include <QString>

class TDataMod;

// Makes destino an exact copy of origen. 1 when done; 0 when origen cannot be
// read or destino cannot be written, and destino then stays as it was.
int CopiarArchivo(const QString &destino, const QString &origen);

// Copies the table file origen into carpetaDestino under its name, with its
// list of index tags and its production index (.MDX); those of the file it
// replaces go when origen has none. A copy that cannot be made leaves that
// file as it was, and a file that holds the same bytes already is not
// written again.
void CopiarTabla(const QString &carpetaDestino, const QString &origen);

// Puts the working tables back into their empty state before a document: closes
// the module's tables, copies every table of the folder DBRefer of the program
// folder (made from the catalogue where a file is missing) over its working
// file, leaving the weight sets of the generation (confgen.DBF, made empty
// when missing) as they are, makes sure the folder Import holds the basic
// tables with an import-shaped asig.dbf, and makes the empty base set of the
// templates and the template "general" where they are missing. Shows nothing.
void ReiniciarTablas(TDataMod &datos);

// Re-creates the working class-line table empty, with its full definition. The
// caller has closed the tables on it.
void CrearTablaAsig(TDataMod &datos);
