#pragma once

// The stored fonts and colours of the settings on screen and on paper.

#include "core/ModeloCelda.h"

#include <QColor>
#include <QFont>
#include <QPalette>

#include <cstdint>
#include <functional>

// The face name stays as stored; a face this system lacks is drawn with its
// metric-compatible stand-in (see SustituirFuentesAusentes).
QFont QFontDe(const FuenteGuardada &fuente);

// A stored font with the face, size and style of font and the given stored
// colour, so that a system colour goes back to the file as it came.
FuenteGuardada FuenteGuardadaDe(const QFont &font, std::uint32_t color);

// 0x00BBGGRR as it is; a system colour (high byte 0xFF) as paleta shows the
// same kind of thing.
QColor QColorDe(std::uint32_t color, const QPalette &paleta);
// 0x00BBGGRR.
std::uint32_t ColorGuardado(const QColor &color);

// The faces the settings name by default ("Arial", "Tahoma", "MS Sans
// Serif") are drawn with Liberation Sans, which keeps Arial's metrics. Safe
// to call more than once; QFontDe calls it before building its first font.
void SustituirFuentesAusentes();

// The font dialog: the font chosen, or inicial when the user cancels.
QFont DialogoFuente(const QFont &inicial);
// Tests answer the dialog with presentador; it returns the one it replaces,
// and an empty one goes back to the dialog on screen.
using PresentadorFuente = std::function<QFont(const QFont &inicial)>;
PresentadorFuente setPresentadorFuente(PresentadorFuente presentador);
