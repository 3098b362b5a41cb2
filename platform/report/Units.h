/*
 * Converts lengths between millimetres and report pixels; values already in pixels pass through
 * unchanged.
 */
#pragma once

namespace report {

// A report pixel is 1/96 inch, whatever the device.
inline constexpr double PixelsPerInch = 96.0;
inline constexpr double MillimetresPerInch = 25.4;
inline constexpr double PixelsPerMillimetre = PixelsPerInch / MillimetresPerInch;

enum class Units { Millimetres, Pixels };

inline double toPixels(double value, Units units)
{
    // For example, 50.8 mm gives 50.8 * 96 / 25.4 = 192 pixels.
    return units == Units::Pixels ? value : value * PixelsPerInch / MillimetresPerInch;
}

inline double fromPixels(double pixels, Units units)
{
    return units == Units::Pixels ? pixels : pixels * MillimetresPerInch / PixelsPerInch;
}

} // namespace report
