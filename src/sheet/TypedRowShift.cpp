#include "sheet/TypedRowShift.h"

#include "pictures/PictureList.h"
#include "platform/grid/Worksheet.h"

#include <algorithm>
#include <vector>

namespace TypedRowShift {

namespace {
constexpr int FirstTypedColumn = 3; // A holds the path, B the marker

bool holdsTyping(const Worksheet& sheet, int row, int lastColumn)
{
    for (int column = FirstTypedColumn; column <= lastColumn; ++column)
        if (const auto value = sheet.find(row, column); value && !value->isEmpty())
            return true;
    return false;
}
} // namespace

bool fillMovesTypedRows(const Worksheet& sheet, const PictureList& list)
{
    if (sheet.isEmpty() || list.count() == 0)
        return false;
    const UsedRange used = sheet.usedRange();
    if (used.lastColumn() < FirstTypedColumn)
        return false; // nothing typed anywhere
    const int firstRow = std::max(2, used.firstRow);
    const int lastRow = std::min(list.count() + 1, used.lastRow());
    if (lastRow < firstRow)
        return false;

    // A row's typed columns are looked up, unless the sheet is so wide that walking its
    // stored cells once, marking the typed rows, touches far fewer cells.
    const qint64 lookups = qint64(lastRow - firstRow + 1) * (used.lastColumn() - FirstTypedColumn + 1);
    std::vector<char> typedRows;
    if (lookups > 4 * qint64(sheet.cellCount())) {
        typedRows.assign(std::size_t(lastRow) + 1, 0);
        sheet.forEachCell([&](int row, int column, const CellValue& value) {
            if (row <= lastRow && column >= FirstTypedColumn && !value.isEmpty())
                typedRows[std::size_t(row)] = 1;
        });
    }
    auto typed = [&](int row) {
        return typedRows.empty() ? holdsTyping(sheet, row, used.lastColumn())
                                 : typedRows[std::size_t(row)] != 0;
    };

    for (int row = firstRow; row <= lastRow; ++row) {
        const auto path = sheet.find(row, 1);
        if (path && !path->isEmpty() && path->toText() != list.at(row - 2) && typed(row))
            return true;
    }
    return false;
}

} // namespace TypedRowShift
