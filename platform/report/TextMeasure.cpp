/*
 * Measures text for report layout, through an installed function if there is one and otherwise
 * with Qt's font metrics on a one-pixel image set to report resolution.
 */
#include "platform/report/TextMeasure.h"

#include "platform/report/Units.h"

#include <QFontMetricsF>
#include <QImage>

#include <utility>

namespace report {

namespace {

TextMeasure &installed()
{
    static TextMeasure measure;
    return measure;
}

// A device of report resolution, so that point sizes come out in report pixels.
const QPaintDevice &reportResolution()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        // Qt keeps an image's resolution in whole dots per metre: 96 / 25.4 * 1000 = 3779.5,
        // rounded to 3780.
        const int dotsPerMetre = qRound(PixelsPerInch / MillimetresPerInch * 1000);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

} // namespace

QSizeF measureText(const QFont &font, const QString &text)
{
    if (installed())
        return installed()(font, text);
    const QFontMetricsF metrics(font, &reportResolution());
    return metrics.size(0, text);
}

TextMeasure setTextMeasure(TextMeasure measure)
{
    return std::exchange(installed(), std::move(measure));
}

} // namespace report
