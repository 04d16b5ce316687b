#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// How large a picture is drawn.
struct PictureSizing
{
    enum class Mode {
        Stretch, // to exactly `box` (an img tag with both sizes given)
        Fit, // shrunk to fit `box` when larger, keeping its shape, then times `factor`
        Scale, // its natural size times `factor`
    };
    Mode mode = Mode::Fit;
    QSize box;
    double factor = 1.0;
};

QSize drawnSize(QSize natural, const PictureSizing& sizing);

struct PictureRequest
{
    QString path;
    int page = 0; // from 0; clamped to the pages the file has
    PictureSizing sizing;
};

struct DecodedPicture
{
    QImage image; // at most drawnSize; drawn scaled up when smaller
    QSize drawnSize; // the size it takes on the page
    QSize naturalSize;
    int page = 0;
    int pageCount = 0;
    QString error; // why nothing can be shown, in words for the operator
    bool failed() const { return !error.isEmpty(); }
};

// Decodes one page of a picture file, recognised by its content, at the size it is
// drawn at: JPEG and PDF through the reader's scaled size, the others whole and then
// scaled; never larger than the file's own size except for PDF. Safe on any thread.
namespace PictureDecoder {

// What a 600 dpi A3 scan needs, with room to spare.
constexpr int AllocationLimitMiB = 1024;
void raiseAllocationLimit();

DecodedPicture decode(const PictureRequest& request);

// The picture's size from its header alone; invalid when it cannot be read.
QSize naturalSize(const QString& path);

} // namespace PictureDecoder
