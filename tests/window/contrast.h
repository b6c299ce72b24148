// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef CONTRAST_H
#define CONTRAST_H

#include <QRgb>

#include <algorithm>
#include <cmath>

// Contrast ratios of colours as WCAG reckons them, from 1 : 1 to 21 : 1.
namespace contrast {

[[nodiscard]] inline double luminance(QRgb colour)
{
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour))
            + 0.0722 * linear(qBlue(colour));
}

[[nodiscard]] inline double ratio(QRgb one, QRgb other)
{
    const double first = luminance(one);
    const double second = luminance(other);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

} // namespace contrast

#endif
