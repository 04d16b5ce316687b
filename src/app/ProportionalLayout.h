#pragma once

#include <QRectF>
#include <QString>
#include <array>

class QWidget;

// The layout record kept in each control's "Tag": left, top, width and height in twips,
// each followed by one blank.
QString layoutRecord(const QRectF& twips);
// Five fields read from a Tag; a field without a blank after it, or that is not a number, is 0.
std::array<double, 5> layoutFields(const QString& tag);

// Keeps the controls of a client area in proportion to it: ResizeInit records the design
// geometry once, every ResizeForm places each control at that geometry times the ratio of
// the current to the recorded client size. The records are never refreshed, so no rounding
// builds up over many resizes.
class ProportionalLayout
{
public:
    static constexpr const char* TagProperty = "Tag";

    // Records the client size (twips, rounded) and the Tag of every placed control under it.
    void ResizeInit(QWidget* client);
    // Skipped while nothing is recorded.
    void ResizeForm(QWidget* client) const;

    int designScaleWidth() const { return m_designScaleWidth; }
    int designScaleHeight() const { return m_designScaleHeight; }

private:
    int m_designScaleWidth = 0;
    int m_designScaleHeight = 0;
};
