#pragma once

// The codes a cell-layout model gives its elements: what each piece of a
// timetable cell shows. One vocabulary for the painters, the cell-layout
// designer and the clipboard export.

#include <QByteArrayView>

enum class ElementoCelda {
    NoUsado, // a code of fewer than two characters, or one nobody knows
    Pref,    // the owner's pattern character of the cell
    Hora,    // start time of the slot
    Dura,    // length of the session in minutes
    As4,
    As8,
    As40,
    Pr4,
    Pr40,
    Dep,
    Gr,
    Tur,
    Niv,
    Cur,
    Gru,
    Au4,
    Au40,
    Edif,
    Con,
    NAI,
    DG,
    HorD, // the period's name for that day
};

// Codes compare without regard to case.
ElementoCelda ElementoDeCodigo(QByteArrayView codigo);

// The code a model stores for e, in its canonical case; "" for NoUsado.
const char *CodigoDeElemento(ElementoCelda e);

// Elements shown on the first line of a cell only.
bool SoloPrimeraLinea(ElementoCelda e);
