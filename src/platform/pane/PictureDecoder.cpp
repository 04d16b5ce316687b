#include "platform/pane/PictureDecoder.h"

#include "platform/pane/HtmlPictureLayout.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 MiB = 1024 * 1024;
// A PDF page is rendered at whatever size it is drawn; beyond this it is drawn scaled up.
constexpr qint64 MaxPdfRenderBytes = 256 * MiB;

int extent(double v)
{
    if (!(v > 0))
        return 0;
    return int(std::min<double>(std::llround(v), HtmlPictureLayout::MaxExtent));
}

void openReader(QImageReader& reader, const QString& path)
{
    reader.setFileName(path);
    reader.setDecideFormatFromContent(true);
}

// PDF pages report their size in points; shown at 96 dots to the inch like a page.
QSize naturalOf(QImageReader& reader, const QByteArray& format)
{
    const QSize size = reader.size();
    if (format == "pdf" && size.isValid())
        return QSize(extent(size.width() * 96.0 / 72.0), extent(size.height() * 96.0 / 72.0));
    return size;
}

QString fileProblem(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("找不到这个文件。");
    if (info.isDir())
        return QStringLiteral("这是一个文件夹，不是图片文件。");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("文件无法读取（%1）。").arg(file.errorString());
    if (file.size() == 0)
        return QStringLiteral("文件是空的（0 字节），没有图片。");
    return {};
}

QImage displayable(QImage image)
{
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied)
        return image;
    return image.convertToFormat(
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

} // namespace

QSize drawnSize(QSize natural, const PictureSizing& sizing)
{
    if (sizing.mode == PictureSizing::Mode::Stretch)
        return sizing.box;
    if (!natural.isValid() || natural.isEmpty())
        return {};
    if (!(sizing.factor > 0))
        return {};
    // a view of a file keeps at least one pixel however far it is zoomed out
    if (sizing.mode == PictureSizing::Mode::Scale)
        return QSize(extent(natural.width() * sizing.factor), extent(natural.height() * sizing.factor))
            .expandedTo(QSize(1, 1));
    QSize fitted = natural;
    if (natural.width() > sizing.box.width() || natural.height() > sizing.box.height())
        fitted
            = natural.scaled(sizing.box.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    return QSize(extent(fitted.width() * sizing.factor), extent(fitted.height() * sizing.factor))
        .expandedTo(QSize(1, 1));
}

namespace PictureDecoder {

void raiseAllocationLimit()
{
    if (QImageReader::allocationLimit() < AllocationLimitMiB)
        QImageReader::setAllocationLimit(AllocationLimitMiB);
}

QSize naturalSize(const QString& path)
{
    if (QFileInfo(path).isDir())
        return {};
    QImageReader reader;
    openReader(reader, path);
    return naturalOf(reader, reader.format());
}

DecodedPicture decode(const PictureRequest& request)
{
    DecodedPicture out;
    out.error = fileProblem(request.path);
    if (out.failed())
        return out;

    QImageReader probe;
    openReader(probe, request.path);
    const QByteArray format = probe.format();
    if (format.isEmpty()) {
        out.error = QStringLiteral("文件的内容不是能识别的图片格式。");
        return out;
    }
    // The page count comes from a reader of its own: asked after other reads it may say 1.
    int count = 1;
    if (format == "tiff" || format == "pdf") {
        QImageReader counter;
        openReader(counter, request.path);
        count = counter.imageCount();
    }
    if (count <= 0 && format == "pdf") {
        out.error = QStringLiteral("PDF 文件无法打开（文件损坏或不是有效的 PDF）。");
        return out;
    }
    out.pageCount = std::max(count, 1);
    out.page = std::clamp(request.page, 0, out.pageCount - 1);

    QImageReader reader;
    openReader(reader, request.path);
    if (out.page > 0 && !reader.jumpToImage(out.page)) {
        out.error = QStringLiteral("第 %1 页无法读取。").arg(out.page + 1);
        return out;
    }
    out.naturalSize = naturalOf(reader, format);
    const bool vector = format == "pdf";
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
    if (!out.naturalSize.isValid()) {
        // a reader that cannot tell the size before decoding
        image = reader.read();
        out.naturalSize = image.size();
    }
    out.drawnSize = drawnSize(out.naturalSize, request.sizing);
    if (out.drawnSize.isEmpty() && out.naturalSize.isValid())
        return out; // nothing to draw at 0 %

    QSize target = out.drawnSize;
    if (vector) {
        const qint64 bytes = qint64(target.width()) * target.height() * 4;
        if (bytes > MaxPdfRenderBytes)
            target = (QSizeF(target) * std::sqrt(double(MaxPdfRenderBytes) / double(bytes))).toSize();
    } else if (out.naturalSize.isValid()) {
        target = target.boundedTo(out.naturalSize);
    }

    if (image.isNull()) {
        if ((format == "jpeg" || vector) && target != out.naturalSize)
            reader.setScaledSize(target);
        image = reader.read();
        if (image.isNull()) {
            const QString page = out.pageCount > 1 ? QStringLiteral("第 %1 页").arg(out.page + 1) : QString();
            out.error = QStringLiteral("图片%1无法解码（%2）。").arg(page, reader.errorString());
            return out;
        }
    }
    if (image.size() != target && !target.isEmpty())
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    out.image = displayable(image);
    if (!out.naturalSize.isValid() || out.drawnSize.isEmpty()) {
        out.naturalSize = out.image.size();
        out.drawnSize = drawnSize(out.naturalSize, request.sizing);
    }
    return out;
}

} // namespace PictureDecoder
