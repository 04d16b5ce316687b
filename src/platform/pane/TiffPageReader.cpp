/*
 * Reads one page of a TIFF through libtiff and box-averages it down to an integer fraction of its
 * size, one row at a time, into a 32-bit RGB image. read opens the file, picks the page, and
 * checks that the layout is one it handles. For JPEG-compressed YCbCr pages it first tries
 * readJpegStrips, which has the JPEG reader shrink each strip and leaves BoxShrinker to shrink
 * what remains. Every other accepted page is decoded strip by strip with TIFFReadEncodedStrip, and
 * each row is fed to the same BoxShrinker. A Result reports whether the page was taken on, the
 * image, and any error.
 */
#include "platform/pane/TiffPageReader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <memory>
#include <tiffio.h>
#include <vector>

namespace TiffPageReader {

namespace {

// Deleter for std::unique_ptr, so the libtiff handle is closed on every return path of read.
struct Closer
{
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// Sums of the source pixels falling on each shrunk pixel of one output row.
class BoxShrinker
{
public:
    // Source byte layouts: one grey byte per pixel, three bytes in R G B order, or one 32-bit QRgb
    // per pixel.
    enum class Layout { Grey8, Rgb888, Rgb32 };

    // The caller must size `out` to ceil(width / factor) by ceil(height / factor); rows are
    // written into it in order. m_sums keeps three running channel totals for each output column.
    BoxShrinker(int width, int height, Layout layout, int factor, QImage& out)
        : m_width(width)
        , m_height(height)
        , m_layout(layout)
        , m_factor(factor)
        , m_out(out)
        , m_sums(size_t((width + factor - 1) / factor) * 3, 0)
    { }

    // Takes source rows top to bottom, exactly `height` of them, each holding `width` pixels in
    // the given layout. An output row is written once `factor` rows have been summed, or at the
    // last source row.
    void addRow(const uchar* row)
    {
        // With no shrinking, a QRgb row is already in the output format, so it is copied whole and
        // the summing is skipped.
        if (m_factor == 1 && m_layout == Layout::Rgb32) {
            std::memcpy(m_out.scanLine(m_outY++), row, size_t(m_width) * 4);
            return;
        }
        switch (m_layout) {
        case Layout::Grey8:
            sum(row, 1, 0, 0, 0);
            break;
        case Layout::Rgb888:
            sum(row, 3, 0, 1, 2);
            break;
        case Layout::Rgb32: // 0xffRRGGBB in memory order of this machine
            // QRgb is 0xAARRGGBB as a 32-bit value, so on a little-endian machine its bytes in
            // memory are B, G, R, A (red at offset 2), and on a big-endian one A, R, G, B (red at
            // offset 1).
            sum(row, 4, Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 2 : 1, Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 1 : 2,
                Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 0 : 3);
            break;
        }
        ++m_rows;
        ++m_y;
        // The last band may be shorter than `factor`; flush divides by the number of rows actually
        // summed, so the bottom output row is still a true average.
        if (m_rows == m_factor || m_y == m_height)
            flush();
    }

private:
    // Adds one source row to the column totals. `step` is the number of bytes per pixel, and r, g,
    // b are the byte offsets of the channels within a pixel; for grey all three read the same
    // byte.
    void sum(const uchar* row, int step, int r, int g, int b)
    {
        const int outWidth = m_out.width();
        quint32* sum = m_sums.data();
        for (int ox = 0; ox < outWidth; ++ox, sum += 3) {
            const int x0 = ox * m_factor;
            // The last box may be narrower than factor. Example: width 10, factor 4 gives three
            // output columns covering x 0–3, 4–7 and 8–9.
            const int x1 = std::min(m_width, x0 + m_factor);
            quint32 sr = 0, sg = 0, sb = 0;
            for (const uchar *p = row + size_t(x0) * step, *end = row + size_t(x1) * step; p < end;
                 p += step) {
                sr += p[r];
                sg += p[g];
                sb += p[b];
            }
            sum[0] += sr;
            sum[1] += sg;
            sum[2] += sb;
        }
    }

    void flush()
    {
        auto* line = reinterpret_cast<QRgb*>(m_out.scanLine(m_outY++));
        for (int ox = 0; ox < m_out.width(); ++ox) {
            // The pixel count of the box is its real width times the rows summed. Example: width
            // 10, factor 4, column 2 of a full band gives (10 − 8) × 4 = 8.
            const quint32 count
                = quint32(std::min(m_width, ox * m_factor + m_factor) - ox * m_factor) * m_rows;
            quint32* sum = &m_sums[size_t(ox) * 3];
            line[ox] = qRgb(int(sum[0] / count), int(sum[1] / count), int(sum[2] / count));
            // The totals are cleared so that the next band starts from zero.
            sum[0] = sum[1] = sum[2] = 0;
        }
        m_rows = 0;
    }

    int m_width, m_height;
    Layout m_layout;
    int m_factor;
    QImage& m_out;
    std::vector<quint32> m_sums;
    int m_rows = 0; // source rows summed into the current output row
    // Source rows seen so far; it is compared with m_height to flush the final, partial band.
    int m_y = 0;
    // Next output row to write; the copy path of addRow advances it as well.
    int m_outY = 0;
};

// Installed as libtiff's warning handler so that warnings are dropped. Errors still go to
// libtiff's error handler.
void quiet(const char*, const char*, va_list) { }

// The libjpeg scale (1, 2, 4 or 8) that keeps a picture at least `factor` times the
// drawn size.
int dctScale(int factor)
{
    // Example: factor 6 gives 4, because 8 would shrink past the size wanted; factor 1 gives 1,
    // meaning no DCT scaling.
    return factor >= 8 ? 8 : factor >= 4 ? 4 : factor >= 2 ? 2 : 1;
}

// A JPEG-compressed strip is an abbreviated JPEG stream whose tables stand in the page's
// JPEGTables: joined, they make a whole JPEG that the JPEG reader decodes already scaled
// down in its inverse DCT, so most of a page's pixels are never computed.
bool readJpegStrips(TIFF* t, int width, int height, int scale, BoxShrinker& shrinker, QString& error)
{
    uint32_t tablesBytes = 0;
    void* tables = nullptr;
    // The tables must hold at least the two-byte SOI and EOI markers, because two bytes are cut
    // from the end below.
    if (!TIFFGetField(t, TIFFTAG_JPEGTABLES, &tablesBytes, &tables) || tablesBytes < 4)
        return false;
    const QByteArray head = QByteArray(static_cast<const char*>(tables), int(tablesBytes) - 2); // without EOI
    // If the tag is absent, TIFFGetFieldDefaulted supplies the TIFF default, so the whole page
    // counts as one strip.
    uint32_t rowsPerStrip = uint32_t(height);
    TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    const tstrip_t strips = TIFFNumberOfStrips(t);
    QByteArray raw;
    int y = 0;
    for (tstrip_t s = 0; s < strips && y < height; ++s) {
        // Rows this strip covers: rowsPerStrip, capped by the page height, and for the last strip
        // by the rows still missing.
        const int rows = std::min<int>(int(std::min<uint32_t>(rowsPerStrip, uint32_t(height))), height - y);
        const tmsize_t size = TIFFRawStripSize(t, s);
        if (size <= 2) {
            error = QStringLiteral("第 %1 条数据无法解码").arg(s + 1);
            return true;
        }
        raw.resize(size);
        if (TIFFReadRawStrip(t, s, raw.data(), size) != size || !raw.startsWith("\xFF\xD8")) {
            error = QStringLiteral("第 %1 条数据无法解码").arg(s + 1);
            return true;
        }
        // The strip's own SOI is dropped (mid(2)) so that the stream begins with the tables' SOI
        // and carries exactly one.
        QByteArray stream = head + raw.mid(2);
        QBuffer buffer(&stream);
        QImageReader reader(&buffer, "jpeg");
        // Requests each dimension divided by `scale`, rounded up, matching the sw and sh read uses
        // to size the shrinker.
        reader.setScaledSize(QSize((width + scale - 1) / scale, (rows + scale - 1) / scale));
        QImage part = reader.read();
        if (part.isNull()) {
            error = QStringLiteral("第 %1 条数据无法解码").arg(s + 1);
            return true;
        }
        if (part.format() != QImage::Format_RGB32)
            part = part.convertToFormat(QImage::Format_RGB32);
        // Each decoded row must be exactly as wide as the shrinker expects, because addRow reads
        // that many pixels from it.
        if (part.width() != (width + scale - 1) / scale) {
            error = QStringLiteral("第 %1 条数据无法解码").arg(s + 1);
            return true;
        }
        for (int r = 0; r < part.height(); ++r)
            shrinker.addRow(part.constScanLine(r));
        y += rows;
    }
    // Strips ran out before the page height was covered.
    if (y < height)
        error = QStringLiteral("页面数据不完整");
    return true;
}

} // namespace

// Returns an unhandled Result when the file or page cannot be opened or the layout is not one read
// here. Once handled is set, failures are reported in error and the image stays null.
Result read(const QString& path, int page, QSize target)
{
    // The warning handler is set once, on the first call, through a function-local static.
    static const bool silenced = (TIFFSetWarningHandler(quiet), true);
    Q_UNUSED(silenced);
    Result result;
    // Mode "r" opens for reading; the "m" flag tells libtiff not to memory-map the file.
    std::unique_ptr<TIFF, Closer> tiff(TIFFOpen(QFile::encodeName(path).constData(), "rm"));
    if (!tiff || !TIFFSetDirectory(tiff.get(), tdir_t(page)))
        return result;
    TIFF* t = tiff.get();
    uint32_t width = 0, height = 0;
    uint16_t bits = 0, samples = 0, planar = PLANARCONFIG_CONTIG, photometric = 0, compression = 0;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(t, TIFFTAG_ORIENTATION, &orientation);
    TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
    // For JPEG-compressed YCbCr, JPEGCOLORMODE_RGB makes libtiff's codec hand back RGB, so the
    // page is then treated as 3-sample RGB.
    const bool jpegYCbCr = photometric == PHOTOMETRIC_YCBCR && compression == COMPRESSION_JPEG;
    if (jpegYCbCr) {
        // the codec gives RGB itself
        TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        photometric = PHOTOMETRIC_RGB;
    }
    const bool grey = photometric == PHOTOMETRIC_MINISBLACK && samples == 1;
    const bool rgb = photometric == PHOTOMETRIC_RGB && samples == 3;
    // Accepted pages are 8-bit, contiguous, top-left oriented, striped (not tiled) grey or RGB of
    // sane size. Anything else returns unhandled for another reader to try.
    if (bits != 8 || planar != PLANARCONFIG_CONTIG || orientation != ORIENTATION_TOPLEFT || TIFFIsTiled(t)
        || !(grey || rgb) || width == 0 || height == 0 || width > 1'000'000 || height > 1'000'000)
        return result;
    // From here on the page is taken on, even if decoding later fails.
    result.handled = true;

    const int w = int(width), h = int(height);
    // Integer factor that keeps the output at least `target` in the smaller ratio. Example: a
    // 4960×7016 page with target 1000×1400 gives min(4, 5) = 4, so the output is 1240×1754.
    const int factor = target.isEmpty() ? 1 : std::max(1, std::min(w / target.width(), h / target.height()));
    const int scale = jpegYCbCr ? dctScale(factor) : 1;
    if (scale > 1) {
        // the JPEG reader shrinks by `scale`, the box by what is left
        const int sw = (w + scale - 1) / scale, sh = (h + scale - 1) / scale;
        // The shrinking left over after the JPEG reader's scale. Example: factor 16 gives scale 8
        // and rest 2; factor 5 gives scale 4 and rest 1.
        const int rest = std::max(1, factor / scale);
        QImage out((sw + rest - 1) / rest, (sh + rest - 1) / rest, QImage::Format_RGB32);
        BoxShrinker shrinker(sw, sh, BoxShrinker::Layout::Rgb32, rest, out);
        // If `out` could not be allocated or the page has no JPEG tables, control falls through to
        // the full-resolution libtiff path below.
        if (!out.isNull() && readJpegStrips(t, w, h, scale, shrinker, result.error)) {
            if (result.error.isEmpty())
                result.image = std::move(out);
            return result;
        }
    }
    QImage out((w + factor - 1) / factor, (h + factor - 1) / factor, QImage::Format_RGB32);
    if (out.isNull()) {
        result.error = QStringLiteral("内存不足");
        return result;
    }
    BoxShrinker shrinker(w, h, grey ? BoxShrinker::Layout::Grey8 : BoxShrinker::Layout::Rgb888, factor, out);
    uint32_t rowsPerStrip = height;
    TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    const tmsize_t stripBytes = TIFFStripSize(t);
    const size_t rowBytes = size_t(w) * (grey ? 1 : 3);
    // The strip buffer must hold at least one row; otherwise no row could ever be passed on and
    // the loop would stall.
    if (stripBytes <= 0 || rowsPerStrip == 0 || size_t(stripBytes) < rowBytes) {
        result.error = QStringLiteral("页面的条带结构无效");
        return result;
    }
    std::vector<uchar> strip(static_cast<size_t>(stripBytes));
    const tstrip_t strips = TIFFNumberOfStrips(t);
    int y = 0;
    for (tstrip_t s = 0; s < strips && y < h; ++s) {
        const tmsize_t got = TIFFReadEncodedStrip(t, s, strip.data(), stripBytes);
        if (got < 0) {
            result.error = QStringLiteral("第 %1 条数据无法解码").arg(s + 1);
            return result;
        }
        // The last strip may decode fewer rows than rowsPerStrip; rows is taken from the bytes
        // actually returned, capped at those still missing.
        const int rows = std::min<int>(int(got / tmsize_t(rowBytes)), h - y);
        for (int r = 0; r < rows; ++r)
            shrinker.addRow(strip.data() + size_t(r) * rowBytes);
        y += rows;
    }
    // Leaves result.image null so that a partial page is never shown as if it were whole.
    if (y < h) {
        result.error = QStringLiteral("页面数据不完整");
        return result;
    }
    result.image = std::move(out);
    return result;
}

} // namespace TiffPageReader
