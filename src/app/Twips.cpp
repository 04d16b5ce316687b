/*
 * Converts between twips and pixels at a given dpi, and places a widget by a twips rectangle that
 * it also stores as a dynamic property, so placeOf can later return the exact value.
 */
#include "app/Twips.h"

#include <QWidget>
#include <cmath>

namespace Twips {

namespace {
const char* const PlaceProperty = "twipsPlace";
constexpr double Largest = QWIDGETSIZE_MAX;
} // namespace

int toPixels(double twips, double dpi)
{
    const double pixels = twips * dpi / PerInch;
    if (!std::isfinite(pixels))
        return 0;
    // Example: 1440 twips at 96 dpi gives 96 pixels. A non-finite result gives 0, and a huge one
    // is held to QWIDGETSIZE_MAX before rounding.
    return int(std::lround(std::clamp(pixels, -Largest, Largest)));
}

double fromPixels(int pixels, double dpi)
{
    // A dpi of zero or less gives 0 instead of dividing by it.
    return dpi > 0 ? pixels * PerInch / dpi : 0.0;
}

void place(QWidget* control, const QRectF& twips)
{
    const double dpiX = control->logicalDpiX();
    const double dpiY = control->logicalDpiY();
    // Stored unrounded, so placeOf returns the twips as given rather than twips rebuilt from
    // rounded pixels.
    control->setProperty(PlaceProperty, twips);
    control->setGeometry(toPixels(twips.left(), dpiX), toPixels(twips.top(), dpiY),
        std::max(0, toPixels(twips.width(), dpiX)), std::max(0, toPixels(twips.height(), dpiY)));
}

std::optional<QRectF> placeOf(const QWidget* control)
{
    const QVariant value = control->property(PlaceProperty);
    if (!value.isValid())
        return std::nullopt;
    return value.toRectF();
}

} // namespace Twips
