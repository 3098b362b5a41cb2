#pragma once

// The checks before the sessions are built: the section checks of the data
// check, the measures of the difficulty order and, when the user agrees, the
// warnings about time that cannot hold the classes. Findings go to the error
// list; the class lines are renumbered in the order their page shows.

#include "core/Numerar.h"

// 1 when the data may become sessions; 0 after an error, a warning that
// names a row, or a failure already told to the user.
int Pruebas();

// What the program installs with setComprobacionesPrevias once the data
// module exists.
class PruebasDatos : public ComprobacionesPrevias
{
public:
    int Pruebas() override { return ::Pruebas(); }
};
