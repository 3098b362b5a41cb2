#pragma once

// The free text held with SesionEditada (core/Tablas.h) by copy, cut and
// edit in the solution windows; -1 = none. Emptying the solution lets go of
// it.
extern int TextoEditado;
