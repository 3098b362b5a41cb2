#pragma once

// Documents of versions '2' to 'G', the program's oldest: the school's data
// lies in the document, with a header of 15 numbers and shorter records,
// while the solution and the free texts lie in two files beside it,
// <name>.R?? and <name>.T??. Each layout is chosen by the version letter of
// its own file. They are only ever read: a document read this way is saved
// in the current layout. Like the current reader, these trust nothing they
// read.

#include "document/LectorDocumento.h"

#include "core/Registros.h"

#include <QByteArrayView>

// True for the letters read here.
inline bool EsLetraAntigua(unsigned char letra)
{
    return letra >= '2' && letra < 'H';
}

// Reads the data part of an old document into the core, which the caller
// has emptied. The solution is left empty; nothing has been resolved by the
// key assignment.
LecturaDocumento LeerDatosAntiguos(QByteArrayView datos);

// Reads an old solution file over the data in hand: the solution and the
// free texts are emptied, the keys assigned, the pieces read and put into
// the grids, the solution's comment read. A refused file leaves the
// solution empty.
LecturaDocumento LeerSolucionAntigua(QByteArrayView datos);

// Reads an old free-text file into the emptied free-text table. What cannot
// be read is left free; a text outside the week is free as well.
void LeerTextosAntiguos(QByteArrayView datos);

// The texts that documents below 'B' stored in the DOS code page, as
// Windows-1252: the names, abbreviations, group codes and conditions of the
// records in use, the texts of the class lines and the comment of the data.
void PasarOemAAnsi();
