#include "platform/grid/ColumnFit.h"

#include <QFontMetricsF>
#include <QHash>
#include <cmath>

namespace ColumnFit {

void widenForFormattedNumbers(
    Worksheet& sheet, int left, const CellBlock& cells, const QFontMetricsF& metrics)
{
    QHash<int, QString> longest; // column -> its longest formatted number as shown
    for (const auto& row : cells)
        for (int c = 0; c < row.size(); ++c)
            if (row[c].isNumber() && row[c].format() != 0) {
                const QString shown = row[c].shownText();
                QString& widest = longest[left + c];
                if (shown.size() > widest.size())
                    widest = shown;
            }
    const auto& ownWidths = sheet.columnWidths();
    for (auto it = longest.cbegin(); it != longest.cend(); ++it) {
        if (it.key() > Worksheet::MaxColumns || ownWidths.count(it.key()))
            continue;
        // the font's pixels at its own resolution, with the cell's margins, in points
        const double points = (metrics.horizontalAdvance(it.value()) + 8) * 72.0 / metrics.fontDpi();
        if (points > sheet.defaultColumnWidth())
            sheet.setColumnWidth(it.key(), std::ceil(points));
    }
}

} // namespace ColumnFit
