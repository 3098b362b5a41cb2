#pragma once

// Reading a timetable document of version 'H' or later into the core. The
// reader trusts nothing in the file: every count, index and link is checked
// before it is used, and a refused document leaves the core tables empty and
// the week as it was before.

#include "core/Registros.h"

#include <QByteArrayView>

enum class LecturaDocumento
{
    Leido,
    Incompatible, // not a document, or damaged
    NoCabe,       // more records than the tables hold
};

// The version letter of a document's signature, or 0 when the bytes do not
// start with a signature.
unsigned char LetraDeDocumento(QByteArrayView datos);

// Empties the core and reads datos into it, normalising what it reads and
// placing the stored pieces again. comentariosAntiguos holds the bytes of the
// entity-comments file that older versions kept beside the document, empty
// when there is none. On success the document counts as open and unchanged.
LecturaDocumento LeerDocumento(QByteArrayView datos, QByteArrayView comentariosAntiguos = {});

// Steps that the reader of the oldest documents takes the same way.

// Every slot of the week whose code a pattern may not hold becomes '.';
// rooms may also hold capacities '0' to '9'.
void DepurarCuad(Entidad &e, bool aula);
// Options the data use are switched on whatever the header said.
void ForzarOpcionesDeDatos();
// Every teacher belongs to a department, "-" when none was given.
void DepartamentoPorDefecto();
// Puts the stored pieces 0 .. UltimaSesion back into the grids, with their
// teacher-distribution rows; a start outside the week reads as unplaced.
void ReponerPiezas();
