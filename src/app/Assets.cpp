/*
 * Registers the built-in assets resource once and builds the program icon from its PNGs at five
 * sizes.
 */
#include "app/Assets.h"

#include <QImageReader>
#include <QPixmap>
#include <QtGlobal>

static void registerAssets()
{
    Q_INIT_RESOURCE(assets);
}

void loadAssets()
{
    // A function-local static runs registerAssets only on the first call.
    static const bool loaded = (registerAssets(), true);
    Q_UNUSED(loaded);
}

QIcon programIcon()
{
    loadAssets();
    QIcon icon;
    for (int side : { 16, 24, 32, 48, 64 }) {
        QImageReader reader(QStringLiteral(":/icons/vellumpix-%1.png").arg(side), "png");
        reader.setAutoDetectImageFormat(false); // the built-in reader: no plugin is even asked
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}
