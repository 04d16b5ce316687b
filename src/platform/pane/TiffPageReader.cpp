#include "platform/pane/TiffPageReader.h"

#include <QFile>
#include <algorithm>
#include <memory>
#include <tiffio.h>
#include <vector>

namespace TiffPageReader {

namespace {

struct Closer
{
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// Sums of the source pixels falling on each shrunk pixel of one output row.
class BoxShrinker
{
public:
    BoxShrinker(int width, int height, int channels, int factor, QImage& out)
        : m_width(width)
        , m_height(height)
        , m_channels(channels)
        , m_factor(factor)
        , m_out(out)
        , m_sums(size_t((width + factor - 1) / factor) * 3, 0)
    { }

    void addRow(const uchar* row)
    {
        const int outWidth = m_out.width();
        for (int ox = 0; ox < outWidth; ++ox) {
            const int x0 = ox * m_factor;
            const int x1 = std::min(m_width, x0 + m_factor);
            quint32* sum = &m_sums[size_t(ox) * 3];
            for (int x = x0; x < x1; ++x) {
                const uchar* p = row + size_t(x) * m_channels;
                if (m_channels == 1) {
                    sum[0] += p[0];
                    sum[1] += p[0];
                    sum[2] += p[0];
                } else {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            }
        }
        ++m_rows;
        ++m_y;
        if (m_rows == m_factor || m_y == m_height)
            flush();
    }

private:
    void flush()
    {
        auto* line = reinterpret_cast<QRgb*>(m_out.scanLine(m_outY++));
        for (int ox = 0; ox < m_out.width(); ++ox) {
            const quint32 count
                = quint32(std::min(m_width, ox * m_factor + m_factor) - ox * m_factor) * m_rows;
            quint32* sum = &m_sums[size_t(ox) * 3];
            line[ox] = qRgb(int(sum[0] / count), int(sum[1] / count), int(sum[2] / count));
            sum[0] = sum[1] = sum[2] = 0;
        }
        m_rows = 0;
    }

    int m_width, m_height, m_channels, m_factor;
    QImage& m_out;
    std::vector<quint32> m_sums;
    int m_rows = 0; // source rows summed into the current output row
    int m_y = 0;
    int m_outY = 0;
};

void quiet(const char*, const char*, va_list) { }

} // namespace

Result read(const QString& path, int page, QSize target)
{
    static const bool silenced = (TIFFSetWarningHandler(quiet), true);
    Q_UNUSED(silenced);
    Result result;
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
    if (photometric == PHOTOMETRIC_YCBCR && compression == COMPRESSION_JPEG) {
        // the codec gives RGB itself
        TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        photometric = PHOTOMETRIC_RGB;
    }
    const bool grey = photometric == PHOTOMETRIC_MINISBLACK && samples == 1;
    const bool rgb = photometric == PHOTOMETRIC_RGB && samples == 3;
    if (bits != 8 || planar != PLANARCONFIG_CONTIG || orientation != ORIENTATION_TOPLEFT || TIFFIsTiled(t)
        || !(grey || rgb) || width == 0 || height == 0 || width > 1'000'000 || height > 1'000'000)
        return result;
    result.handled = true;

    const int w = int(width), h = int(height);
    const int factor = target.isEmpty() ? 1 : std::max(1, std::min(w / target.width(), h / target.height()));
    QImage out((w + factor - 1) / factor, (h + factor - 1) / factor, QImage::Format_RGB32);
    if (out.isNull()) {
        result.error = QStringLiteral("内存不足");
        return result;
    }
    BoxShrinker shrinker(w, h, grey ? 1 : 3, factor, out);
    uint32_t rowsPerStrip = height;
    TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    const tmsize_t stripBytes = TIFFStripSize(t);
    const size_t rowBytes = size_t(w) * (grey ? 1 : 3);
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
        const int rows = std::min<int>(int(got / tmsize_t(rowBytes)), h - y);
        for (int r = 0; r < rows; ++r)
            shrinker.addRow(strip.data() + size_t(r) * rowBytes);
        y += rows;
    }
    if (y < h) {
        result.error = QStringLiteral("页面数据不完整");
        return result;
    }
    result.image = std::move(out);
    return result;
}

} // namespace TiffPageReader
