#include "sheet/ArchiveNumbers.h"

CatalogueKind catalogueKindOf(const QString& sheetName)
{
    if (sheetName.contains(QStringLiteral("卷内")))
        return CatalogueKind::ItemLevel;
    if (sheetName.contains(QStringLiteral("案卷")))
        return CatalogueKind::VolumeLevel;
    return CatalogueKind::None;
}

QString zeroFilled(const CellValue& value, int width)
{
    const QString text = value.toText();
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), QLatin1Char('0')) + text;
}
