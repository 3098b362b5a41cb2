#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

#include <functional>

namespace report {

// The size of a text printed in a font, in report pixels: every report
// measures through this one service, so that a test can pin the metrics.
QSizeF measureText(const QFont &font, const QString &text);

using TextMeasure = std::function<QSizeF(const QFont &, const QString &)>;
// Installs measure and returns the one it replaces; none measures with the
// font's own metrics at report resolution.
TextMeasure setTextMeasure(TextMeasure measure);

} // namespace report
