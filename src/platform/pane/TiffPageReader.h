#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Reads one page of a TIFF straight from libtiff, strip by strip, shrinking it on the
// way to about the size it is drawn at: a page of an A4 scan never exists whole in
// memory, and no per-pixel RGBA detour is taken. Handles the layouts scans come in
// (8-bit grey or RGB, JPEG-compressed YCbCr included, in strips, top row first);
// anything else is left to the general reader.
namespace TiffPageReader {

struct Result
{
    bool handled = false; // false: not a layout read here, nothing was read
    QImage image; // at least `target` in each direction where the page is that large
    QString error; // libtiff could not read the page
};

Result read(const QString& path, int page, QSize target);

} // namespace TiffPageReader
