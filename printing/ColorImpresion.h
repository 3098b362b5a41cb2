#pragma once

#include <cstdint>

// The colour byte of a model (ModeloCelda::Color) as the print settings
// leave it: the screen-colour bit that the cell-layout designer set is kept
// and the print-colour bit follows "Imprimir en color"; a draft prints
// without colour, so it clears the whole byte, the screen colour too.
std::uint8_t ColorTrasImpresion(std::uint8_t color, bool imprimirEnColor, bool borrador);
