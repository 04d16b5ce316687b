/*
 * Scales placed controls with the client area. ResizeInit stores the client size in twips and
 * writes each placed control's design rectangle into a text property. ResizeForm multiplies those
 * records by the ratio of current to design size, so ResizeInit must run first.
 */
#include "app/ProportionalLayout.h"

#include "app/Twips.h"

#include <QWidget>
#include <cmath>

namespace {
QSizeF clientTwips(const QWidget* client)
{
    return { Twips::fromPixels(client->width(), client->logicalDpiX()),
        Twips::fromPixels(client->height(), client->logicalDpiY()) };
}

double fieldValue(QStringView text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Text that is not a number, or is infinite or NaN, counts as 0.
    return ok && std::isfinite(value) ? value : 0.0;
}
} // namespace

QString layoutRecord(const QRectF& twips)
{
    QString record;
    for (double number : { twips.left(), twips.top(), twips.width(), twips.height() })
        record += QString::number(number, 'g', 17) + QLatin1Char(' ');
    return record;
}

std::array<double, 5> layoutFields(const QString& tag)
{
    // A record from layoutRecord holds four numbers, so the fifth field finds no blank and stays
    // 0.
    std::array<double, 5> fields {};
    qsizetype start = 0;
    for (double& field : fields) {
        const qsizetype blank = tag.indexOf(QLatin1Char(' '), start);
        if (blank < 0)
            continue; // field stays 0, and so do all after it
        field = fieldValue(QStringView(tag).mid(start, blank - start));
        start = blank + 1;
    }
    return fields;
}

void ProportionalLayout::ResizeInit(QWidget* client)
{
    const QSizeF size = clientTwips(client);
    m_designScaleWidth = int(std::lround(size.width()));
    m_designScaleHeight = int(std::lround(size.height()));
    for (QWidget* control : client->findChildren<QWidget*>()) {
        if (const auto place = Twips::placeOf(control))
            control->setProperty(TagProperty, layoutRecord(*place));
    }
}

void ProportionalLayout::ResizeForm(QWidget* client) const
{
    if (m_designScaleWidth == 0 || m_designScaleHeight == 0)
        return; // nothing recorded yet
    const QSizeF size = clientTwips(client);
    // E.g. a design width of 18915 twips and a client now 9457.5 wide give rx 0.5, so a control
    // recorded at left 7920 moves to 3960.
    const double rx = size.width() / m_designScaleWidth;
    const double ry = size.height() / m_designScaleHeight;
    for (QWidget* control : client->findChildren<QWidget*>()) {
        const QVariant tag = control->property(TagProperty);
        if (!tag.isValid() || !Twips::placeOf(control))
            continue; // no record, or no geometry: not a control of ours
        const auto f = layoutFields(tag.toString());
        Twips::place(control, QRectF(f[0] * rx, f[1] * ry, f[2] * rx, f[3] * ry));
    }
}
