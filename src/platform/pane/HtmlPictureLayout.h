#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>
#include <functional>

// Reads the img tags of a page written into the viewer pane and lays them out as a
// browser does for a page without doctype: an 8-pixel body margin, percentages of
// the pane's client width and height less that margin, pictures in one line that
// wraps, the page scrollable where it is larger than the pane. Everything else on
// the page (text, other tags, scripts) is ignored.
namespace HtmlPictureLayout {

constexpr int BodyMargin = 8;
// Keeps absurd zoom percents from overflowing the page arithmetic.
constexpr int MaxExtent = 10'000'000;

// Whole pixels for a length: nothing below zero, at most MaxExtent. Clamped before it is
// rounded, so no length however large reaches the rounding out of range.
int clampExtent(double v);

struct Length
{
    enum class Kind { Auto, Pixels, Percent };
    Kind kind = Kind::Auto;
    double value = 0;
    static Length parse(const QString& attribute);
};

struct ImageTag
{
    QString src; // character references decoded
    Length width;
    Length height;
    int border = 0;
};

struct PlacedImage
{
    QRect box; // with its border, in page coordinates
    QRect content; // the picture itself
};

struct PageLayout
{
    QVector<PlacedImage> images; // one per tag, in page order
    QSize pageSize; // at least the pane's client size
};

QString decodeCharacterReferences(const QString& text);
QVector<ImageTag> parse(const QString& html);

// A local path for a src value (a path or a file URL); empty for anything else.
QString localPath(const QString& src);

// naturalSize(i) gives tag i's picture size when a dimension is left auto; an invalid
// size when the picture cannot be read.
PageLayout layOut(const QVector<ImageTag>& tags, QSize client, const std::function<QSize(int)>& naturalSize);

} // namespace HtmlPictureLayout
