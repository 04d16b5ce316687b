/*
 * Tells a catalogue sheet's kind from its name and writes archive numbers left-padded with zeros,
 * the one form shared by the key index records and the placement's comparisons.
 */
#include "sheet/ArchiveNumbers.h"

#include <algorithm>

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
    QString text;
    appendZeroFilled(text, &value, width);
    return text;
}

void appendZeroFilled(QString& text, const CellValue* value, int width)
{
    static const QString zeros(std::max(VolumeWidth, ItemWidth), QLatin1Char('0'));
    const auto pad = [&](qsizetype count) {
        // zeros holds max(5, 3) = 5 characters, so a pad of 12 appends 5, then 5, then 2.
        for (; count > zeros.size(); count -= zeros.size())
            text.append(zeros);
        text.append(QStringView(zeros).left(count));
    };
    if (!value || value->isEmpty()) {
        pad(width);
        return;
    }
    const QString own = value->toText();
    if (own.size() < width)
        pad(width - own.size());
    text.append(own);
}
