/*
 * Turns a picture file into an image ready to draw at the size a PictureSizing asks for. OpenFile
 * checks the file through a ReachableName, opens one QImageReader on it and counts its pages.
 * decode then jumps to the requested page, checks the natural size against the allocation limit,
 * gets the drawn size from drawnSize, and decodes. TIFF pages are tried through TiffPageReader
 * first, with QImageReader otherwise. Errors come back as text in DecodedPicture::error. The free
 * decode opens the file for a single request.
 */
#include "platform/pane/PictureDecoder.h"

#include "platform/desktop/ReachableName.h"
#include "platform/pane/HtmlPictureLayout.h"
#include "platform/pane/TiffPageReader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 MiB = 1024 * 1024;
// A PDF page is rendered at whatever size it is drawn; beyond this it is drawn scaled up.
constexpr qint64 MaxPdfRenderBytes = 256 * MiB;

using HtmlPictureLayout::clampExtent;

void openReader(QImageReader& reader, const QString& path)
{
    reader.setFileName(path);
    // The format comes from the file's bytes rather than its suffix.
    reader.setDecideFormatFromContent(true);
}

// PDF pages report their size in points; shown at 96 dots to the inch like a page.
QSize naturalOf(QImageReader& reader, const QByteArray& format)
{
    const QSize size = reader.size();
    // A 612×792-point page becomes 816×1056 pixels.
    if (format == "pdf" && size.isValid())
        return QSize(clampExtent(size.width() * 96.0 / 72.0), clampExtent(size.height() * 96.0 / 72.0));
    return size;
}

QImage displayable(QImage image)
{
    // Images already in one of these two formats are kept; others are converted, to premultiplied
    // ARGB when they have alpha.
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied)
        return image;
    return image.convertToFormat(
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

QString pageWords(const DecodedPicture& out)
{
    // Single-page files get no page words, so their messages carry no page number.
    return out.pageCount > 1 ? QStringLiteral("第 %1 页").arg(out.page + 1) : QString();
}

} // namespace

QSize drawnSize(QSize natural, const PictureSizing& sizing)
{
    // Stretch returns the box whatever the natural size, even an invalid one.
    if (sizing.mode == PictureSizing::Mode::Stretch)
        return sizing.box;
    if (!natural.isValid() || natural.isEmpty())
        return {};
    // A factor of zero, below zero or NaN gives an empty size, and decode then returns without an
    // image.
    if (!(sizing.factor > 0))
        return {};
    // a view of a file keeps at least one pixel however far it is zoomed out
    if (sizing.mode == PictureSizing::Mode::Scale)
        return QSize(
            clampExtent(natural.width() * sizing.factor), clampExtent(natural.height() * sizing.factor))
            .expandedTo(QSize(1, 1));
    // In the remaining mode the picture only shrinks to the box, never grows, before the factor
    // applies. For example, 2000×1000 in a 500×500 box becomes 500×250, and factor 2 gives
    // 1000×500.
    QSize fitted = natural;
    if (natural.width() > sizing.box.width() || natural.height() > sizing.box.height())
        fitted
            = natural.scaled(sizing.box.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    return QSize(clampExtent(fitted.width() * sizing.factor), clampExtent(fitted.height() * sizing.factor))
        .expandedTo(QSize(1, 1));
}

namespace PictureDecoder {

void raiseAllocationLimit()
{
    // The limit is only ever raised, never lowered.
    if (QImageReader::allocationLimit() < AllocationLimitMiB)
        QImageReader::setAllocationLimit(AllocationLimitMiB);
}

QString fileProblem(const QString& name)
{
    const ReachableName reachable(name);
    const QString& path = reachable.path();
    const QFileInfo info(path);
    // Checked in this order: exists, folder, regular file, readable, non-empty. An empty result
    // means no problem.
    if (!info.exists())
        return QStringLiteral("找不到这个文件。");
    if (info.isDir())
        return QStringLiteral("这是一个文件夹，不是图片文件。");
    if (!info.isFile())
        return QStringLiteral("这不是普通文件（管道、设备或套接字），不会打开。");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("文件无法读取（%1）。").arg(file.errorString());
    if (file.size() == 0)
        return QStringLiteral("文件是空的（0 字节），没有图片。");
    return {};
}

QByteArray sniffFormat(const QString& name)
{
    const ReachableName reachable(name);
    const QString& path = reachable.path();
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Only the first kilobyte is examined.
    const QByteArray head = file.read(1024);
    if (head.startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return "png";
    if (head.startsWith(QByteArrayLiteral("II*\0")) || head.startsWith(QByteArrayLiteral("MM\0*")))
        return "tiff";
    if (head.startsWith("BM"))
        return "bmp";
    // readers accept a PDF header anywhere in its first kilobyte
    if (head.contains("%PDF-"))
        return "pdf";
    return {};
}

QSize naturalSize(const QString& path)
{
    const ReachableName reachable(path);
    // Any file problem gives an invalid size rather than a message.
    if (!fileProblem(reachable.path()).isEmpty())
        return {};
    QImageReader reader;
    openReader(reader, reachable.path());
    return naturalOf(reader, reader.format());
}

OpenFile::OpenFile(const QString& path)
    : m_path(path)
    , m_reachable(std::make_unique<ReachableName>(path))
{
    // checked and read through the one name held open
    m_error = fileProblem(m_reachable->path());
    if (!m_error.isEmpty())
        return;
    m_reader = std::make_unique<QImageReader>();
    openReader(*m_reader, m_reachable->path());
    m_format = m_reader->format();
    // A reader that recognises no format leaves the file unopenable, and every decode returns this
    // error.
    if (m_format.isEmpty()) {
        m_error = QStringLiteral("文件的内容不是能识别的图片格式。");
        return;
    }
    // asked before any page is read: asked after, some readers say 1
    m_pageCount = m_format == "tiff" || m_format == "pdf" ? m_reader->imageCount() : 1;
    // A PDF without pages is an error. For other formats a count of 0 or less is later treated as
    // one page.
    if (m_pageCount <= 0 && m_format == "pdf")
        m_error = QStringLiteral("PDF 文件无法打开（文件损坏或不是有效的 PDF）。");
}

OpenFile::~OpenFile() = default;

DecodedPicture OpenFile::decode(const PictureRequest& request)
{
    DecodedPicture out;
    out.error = m_error;
    if (out.failed())
        return out;
    QImageReader& reader = *m_reader;
    // The page is clamped, so asking for page 7 of a three-page file reads the third page.
    out.pageCount = std::max(m_pageCount, 1);
    out.page = std::clamp(request.page, 0, out.pageCount - 1);
    // Clears a scaled size left on the reader by an earlier decode.
    reader.setScaledSize(QSize());
    // The first read of page 0 needs no jump. After any read the reader must be repositioned, even
    // for page 0.
    if ((out.page > 0 || m_used) && !reader.jumpToImage(out.page)) {
        out.error = QStringLiteral("第 %1 页无法读取。").arg(out.page + 1);
        return out;
    }
    out.naturalSize = naturalOf(reader, m_format);
    const bool vector = m_format == "pdf";
    out.vector = vector;
    if (out.naturalSize.isValid() && out.naturalSize.isEmpty()) {
        out.error = QStringLiteral("图片%1的尺寸是 %2 × %3 像素，没有可显示的内容。")
                        .arg(pageWords(out))
                        .arg(out.naturalSize.width())
                        .arg(out.naturalSize.height());
        return out;
    }
    // For raster pictures, width × height × 4 bytes is compared with the limit in MiB. For
    // example, 20000×20000 needs about 1526 MiB.
    if (out.naturalSize.isValid() && !vector
        && qint64(out.naturalSize.width()) * out.naturalSize.height() * 4
            > qint64(QImageReader::allocationLimit()) * MiB) {
        out.error = QStringLiteral("图片太大（%1 × %2 像素），超出了能显示的上限（%3 MB）。")
                        .arg(out.naturalSize.width())
                        .arg(out.naturalSize.height())
                        .arg(QImageReader::allocationLimit());
        return out;
    }

    QImage image;
    // Set before reading, so every later decode jumps to its page first.
    m_used = true;
    if (!out.naturalSize.isValid()) {
        // a reader that cannot tell the size before decoding: what it decodes tells it
        image = reader.read();
        if (image.isNull()) {
            out.error = QStringLiteral("图片%1无法解码（%2）。").arg(pageWords(out), reader.errorString());
            return out;
        }
        out.naturalSize = image.size();
    }
    out.drawnSize = drawnSize(out.naturalSize, request.sizing);
    // Empty for a factor of 0 or an empty stretch box.
    if (out.drawnSize.isEmpty())
        return out; // nothing to draw at 0 %

    QSize target = out.drawnSize;
    if (vector) {
        // Scaling both sides by the square root of the byte ratio keeps the aspect ratio and
        // brings the area under the cap. A 16384×16384 request needs 1024 MiB, so it scales by 0.5
        // to 8192×8192.
        const qint64 bytes = qint64(target.width()) * target.height() * 4;
        if (bytes > MaxPdfRenderBytes)
            target = (QSizeF(target) * std::sqrt(double(MaxPdfRenderBytes) / double(bytes)))
                         .toSize()
                         .expandedTo(QSize(1, 1));
    } else {
        // A raster picture is never decoded larger than its natural size, so the image can be
        // smaller than drawnSize.
        target = target.boundedTo(out.naturalSize);
    }

    // TIFF goes through TiffPageReader first. If it does not handle the page, or returns no image
    // without an error, the QImageReader path below runs.
    if (image.isNull() && m_format == "tiff") {
        const TiffPageReader::Result tiff = TiffPageReader::read(m_reachable->path(), out.page, target);
        if (tiff.handled && !tiff.error.isEmpty()) {
            out.error = QStringLiteral("图片%1无法解码（%2）。").arg(pageWords(out), tiff.error);
            return out;
        }
        image = tiff.image;
    }
    if (image.isNull()) {
        // Only the JPEG and PDF readers are asked to scale while decoding; other formats decode at
        // full size and are scaled afterwards.
        if ((m_format == "jpeg" || vector) && target != out.naturalSize)
            reader.setScaledSize(target);
        image = reader.read();
        if (image.isNull()) {
            out.error = QStringLiteral("图片%1无法解码（%2）。").arg(pageWords(out), reader.errorString());
            return out;
        }
    }
    // The target already carries the aspect ratio, so ignoring it here gives the exact target
    // size.
    if (image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    out.image = displayable(image);
    // A null result from the format conversion is reported as lack of memory.
    if (out.image.isNull())
        out.error = QStringLiteral("图片%1无法显示（内存不足）。").arg(pageWords(out));
    return out;
}

DecodedPicture decode(const PictureRequest& request)
{
    // The file is opened for this one request and closed when the call returns.
    OpenFile file(request.path);
    return file.decode(request);
}

} // namespace PictureDecoder
