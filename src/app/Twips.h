#pragma once

#include <QRectF>
#include <optional>

class QWidget;

// The window designer's unit: 1440 twips to the inch, so 15 twips are one pixel at 96 dpi.
// Controls keep their place in twips; pixels are worked out only when a control is placed.
namespace Twips {

constexpr double PerInch = 1440.0;

// Rounded to whole pixels and kept within what a widget accepts.
int toPixels(double twips, double dpi);
double fromPixels(int pixels, double dpi);

// Places a control at a geometry in twips, relative to its container, scaled by the
// screen's logical dpi, and remembers that geometry as the control's own.
void place(QWidget* control, const QRectF& twips);
// The geometry the control was last placed at; nothing for a widget that is no placed control.
std::optional<QRectF> placeOf(const QWidget* control);

} // namespace Twips
