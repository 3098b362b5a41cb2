/*
 * Holds one process-wide pointer to the registered designer, without owning it or deleting it.
 */
#include "solution/DisenadorCelda.h"

#include <utility>

namespace {

DisenadorCelda *g_disenador = nullptr;

} // namespace

DisenadorCelda *disenadorCelda()
{
    return g_disenador;
}

DisenadorCelda *setDisenadorCelda(DisenadorCelda *disenador)
{
    return std::exchange(g_disenador, disenador);
}
