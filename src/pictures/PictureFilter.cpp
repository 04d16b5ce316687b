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
    static const QLatin1String texts[] = { QLatin1String(".jpg"), QLatin1String(".bmp"),
        QLatin1String(".png"), QLatin1String(".tif"), QLatin1String(".pdf") };
    for (const QLatin1String& text : texts)
        if (path.contains(text, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace PictureFilter
