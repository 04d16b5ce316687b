#include "platform/desktop/StylePictures.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>

namespace {
// The frames of group boxes ("Step1: 选择文件", "Step2:...") in the Fusion style.
const char* const Pictures[] = {
    ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png",
};

// Bytes of a number in memory order, each as its low then its high hex digit.
template <typename T> QString hexBytes(T value)
{
    static const char digits[] = "0123456789abcdef";
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    QString text;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        text += QLatin1Char(digits[bytes[i] & 0xf]);
        text += QLatin1Char(digits[bytes[i] >> 4]);
    }
    return text;
}

// The cache key under which QPixmap's file constructor looks a file up before reading it.
QString cacheKey(const QFileInfo& file)
{
    return QStringLiteral("qt_pixmap") + file.absoluteFilePath()
        + hexBytes(uint(file.lastModified().toSecsSinceEpoch())) + hexBytes(quint64(file.size()))
        + hexBytes(uint(0)); // a pixmap rather than a bitmap
}
} // namespace

void StylePictures::preload()
{
    for (const char* path : Pictures) {
        const QString file = QLatin1String(path);
        QImageReader reader(file, "png");
        reader.setAutoDetectImageFormat(false); // the built-in reader only, no plugin asked
        const QImage picture = reader.read();
        if (!picture.isNull())
            QPixmapCache::insert(cacheKey(QFileInfo(file)), QPixmap::fromImage(picture));
    }
}
