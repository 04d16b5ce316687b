/*
 * Builds the one-tag page string the pane is written with, escaping the path, and decides which
 * paths are navigated to instead.
 */
#include "viewer/PicturePage.h"

namespace PicturePage {

QString escapedPath(const QString& path)
{
    QString out = path;
    // Ampersands go first; replacing them after apostrophes would turn each &#39; into &amp;#39;.
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return out;
}

static QString page(const QString& path, const QString& size)
{
    return QLatin1String("<img border='0'") + QLatin1Char(' ') + QLatin1String("src=") + QLatin1Char('\'')
        + escapedPath(path) + QLatin1Char('\'') + QLatin1Char(' ') + size;
}

QString zoomed(const QString& path, const QString& zoomText)
{
    // The zoom text is not checked: "120" gives width='120%' height='120%'>.
    return page(path,
        QLatin1String("width='") + zoomText + QLatin1String("%'") + QLatin1Char(' ')
            + QLatin1String("height='") + zoomText + QLatin1String("%'") + QLatin1Char('>'));
}

QString fullPane(const QString& path)
{
    return page(path, QStringLiteral("width='100%' height='100%'>"));
}

bool isNavigated(const QString& path)
{
    return path.contains(QLatin1String(".tif")) || path.contains(QLatin1String(".pdf"));
}

} // namespace PicturePage
