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
        if (const CellValue* value = sheet.find(row, column); value && !value->isEmpty())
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
    const int lastRow = std::min(list.count() + 1, used.lastRow());

    std::vector<int> moved; // rows whose path the fill would change
    for (int row = std::max(2, used.firstRow); row <= lastRow; ++row) {
        const CellValue* path = sheet.find(row, 1);
        if (path && !path->isEmpty() && path->toText() != list.at(row - 2))
            moved.push_back(row);
    }
    if (moved.empty())
        return false;

    // look up the typed columns of the moved rows, or walk the stored cells once,
    // whichever touches fewer cells
    const int typedColumns = used.lastColumn() - FirstTypedColumn + 1;
    if (qint64(moved.size()) * typedColumns <= sheet.cellCount()) {
        return std::any_of(
            moved.begin(), moved.end(), [&](int row) { return holdsTyping(sheet, row, used.lastColumn()); });
    }
    std::vector<char> typed(std::size_t(lastRow) + 1, 0);
    sheet.forEachCell([&](int row, int column, const CellValue& value) {
        if (row <= lastRow && column >= FirstTypedColumn && !value.isEmpty())
            typed[std::size_t(row)] = 1;
    });
    return std::any_of(moved.begin(), moved.end(), [&](int row) { return typed[std::size_t(row)] != 0; });
}

} // namespace TypedRowShift
