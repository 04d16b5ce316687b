/*
 * Converts between the viewer's text boxes and numbers, and numbers to pixel offsets.
 */
#include "viewer/ViewerNumbers.h"

#include "platform/grid/CellValue.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace ViewerNumbers {

std::optional<double> read(const QString& text)
{
    bool ok = false;
    // The C locale makes "." the decimal point whatever the system locale is.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString text(double value)
{
    return CellValue::plainDecimal(value);
}

int wholePixels(double value)
{
    constexpr double limit = std::numeric_limits<int>::max();
    // Clamping before rounding keeps the int conversion in range: 1e12 becomes the largest int.
    return int(std::nearbyint(std::fmax(-limit, std::fmin(limit, value))));
}

} // namespace ViewerNumbers
