#include "pictures/PictureFilter.h"

namespace PictureFilter {

QStringList folderPatterns()
{
    return { QStringLiteral("*.jpg"), QStringLiteral("*.bmp"), QStringLiteral("*.png"),
        QStringLiteral("*.tif") };
}

QStringList dropPatterns()
{
    return folderPatterns() << QStringLiteral("*.PDF");
}

QString openFilesFilter()
{
    // the dialog matches with regard to case on Linux, so each letter names both cases
    return QStringLiteral("图片文件（*.jpg,;*.bmp;*.png;;*.tif) "
                          "(*.[jJ][pP][gG] *.[bB][mM][pP] *.[pP][nN][gG] *.[tT][iI][fF])");
}

bool hasPictureText(const QString& path)
{
    // one pass over the dots instead of five searches; the texts are ASCII, so folding
    // the three letters after a dot is enough
    static const char* const texts[] = { "jpg", "bmp", "png", "tif", "pdf" };
    const QChar* c = path.constData();
    const qsizetype n = path.size();
    for (qsizetype i = 0; i + 3 < n; ++i) {
        if (c[i] != QLatin1Char('.'))
            continue;
        char folded[3];
        bool ascii = true;
        for (int k = 0; k < 3 && ascii; ++k) {
            const char16_t u = c[i + 1 + k].unicode();
            ascii = u < 0x80;
            folded[k] = (u >= 'A' && u <= 'Z') ? char(u - 'A' + 'a') : char(u);
        }
        if (!ascii)
            continue;
        for (const char* text : texts)
            if (folded[0] == text[0] && folded[1] == text[1] && folded[2] == text[2])
                return true;
    }
    return false;
}

} // namespace PictureFilter
