#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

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
    bool vector = false; // drawn sharper the larger it is decoded (a PDF page)
    QString error; // why nothing can be shown, in words for the operator
    bool failed() const { return !error.isEmpty(); }
};

class QImageReader;
class ReachableName;

// Decodes one page of a picture file, recognised by its content, at the size it is
// drawn at: JPEG and PDF through the reader's scaled size, the others whole and then
// scaled; never larger than the file's own size except for PDF. Safe on any thread.
// Only regular files are opened: a pipe or a device could block the reader for good.
namespace PictureDecoder {

// What a 600 dpi A3 scan needs, with room to spare.
constexpr int AllocationLimitMiB = 1024;
void raiseAllocationLimit();

// A file opened for its pages; kept open while its pages are shown, so turning a page
// does not read the document again.
class OpenFile
{
public:
    explicit OpenFile(const QString& path);
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    const QString& path() const { return m_path; }
    DecodedPicture decode(const PictureRequest& request);

private:
    QString m_path;
    QByteArray m_format;
    QString m_error;
    int m_pageCount = 0;
    bool m_used = false; // a page was read: the next one is jumped to
    std::unique_ptr<ReachableName> m_reachable; // held while the reader may open it
    std::unique_ptr<QImageReader> m_reader;
};

DecodedPicture decode(const PictureRequest& request);

// The picture's size from its header alone; invalid when it cannot be read.
QSize naturalSize(const QString& path);

// Why the file cannot be opened at all (missing, a folder, not a regular file, empty,
// unreadable); empty when it can.
QString fileProblem(const QString& path);

// The reader format by the file's first bytes ("pdf", "jpeg", "tiff", ...), without
// handing the file to any reader; empty when unknown.
QByteArray sniffFormat(const QString& path);

} // namespace PictureDecoder
