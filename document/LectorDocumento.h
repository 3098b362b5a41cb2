#pragma once

// Reading a timetable document into the core: versions 'H' and later here,
// the oldest ones through shell/LectorAntiguo.h. The reader trusts nothing in
// the file: every count, index and link is checked
// before it is used, and a refused document leaves the core tables empty and
// the week as it was before.

#include "core/Registros.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

#include <cstdint>

enum class LecturaDocumento
{
    Leido,
    Incompatible, // not a document, or damaged
    NoCabe,       // more records than the tables hold
};

// The version letter of a document's signature, or 0 when the bytes do not
// start with a signature.
unsigned char LetraDeDocumento(QByteArrayView datos);
// The same for the document a device holds from where it stands; nothing
// is taken from the device.
unsigned char LetraDeDocumento(QIODevice &archivo);

// Empties the core and reads datos into it, normalising what it reads and
// placing the stored pieces again. comentariosAntiguos holds the bytes of the
// entity-comments file that older versions kept beside the document, empty
// when there is none. On success the document counts as open and unchanged;
// an old document (letters '2' to 'G') brings no solution of its own.
LecturaDocumento LeerDocumento(QByteArrayView datos, QByteArrayView comentariosAntiguos = {});
// The same from a file open for reading at its start, in large reads; an
// old document is read whole first.
LecturaDocumento LeerDocumento(QIODevice &archivo, QByteArrayView comentariosAntiguos = {});

// Steps that the reader of the oldest documents takes the same way.

// The text head of a document, read a character at a time.
class TextoCabecera
{
public:
    explicit TextoCabecera(QByteArrayView datos) : m_datos(datos) {}

    bool getChar(char &c)
    {
        if (m_pos >= m_datos.size())
            return false;
        c = m_datos[m_pos++];
        return true;
    }
    void ungetChar() { --m_pos; }
    // What follows the characters read.
    QByteArrayView resto() const { return m_datos.sliced(m_pos); }

private:
    QByteArrayView m_datos;
    qsizetype m_pos = 0;
};

// The first blank-delimited token, as the signature is read. Empty when
// there is none or it is longer than any signature could be.
QByteArray LeerFirma(TextoCabecera &d);
// A decimal number after optional blanks, as the header holds them; false
// when there is none or it does not fit 32 bits.
bool LeerEntero(TextoCabecera &d, std::int32_t &valor);
// "ZENTOS-V" in any case, followed by at least the version letter.
bool EsFirma(const QByteArray &firma);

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
