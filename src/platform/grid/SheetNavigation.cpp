#include "platform/grid/SheetNavigation.h"

#include "platform/grid/Worksheet.h"

#include <algorithm>

namespace SheetNavigation {

namespace {
struct Line
{
    int step; // +1 or -1 along the line
    int edge; // the last position the line reaches, 1 or the sheet's size
    int first; // the used range along the line: outside it every cell is empty
    int last;
};
} // namespace

QPoint dataEdge(const Worksheet& sheet, QPoint from, Direction direction)
{
    const bool vertical = direction == Direction::Up || direction == Direction::Down;
    const bool forward = direction == Direction::Down || direction == Direction::Right;
    const UsedRange used = sheet.usedRange();
    const Line line { forward ? 1 : -1, forward ? (vertical ? Worksheet::MaxRows : Worksheet::MaxColumns) : 1,
        vertical ? used.firstRow : used.firstColumn, vertical ? used.lastRow() : used.lastColumn() };
    const int row = std::clamp(from.x(), 1, Worksheet::MaxRows);
    const int column = std::clamp(from.y(), 1, Worksheet::MaxColumns);
    auto at = [&](int position) { return vertical ? QPoint(position, column) : QPoint(row, position); };
    auto filled = [&](int position) {
        if (position < line.first || position > line.last)
            return false;
        const std::optional<CellValue> value
            = vertical ? sheet.find(position, column) : sheet.find(row, position);
        return value && !value->isEmpty();
    };

    int position = vertical ? row : column;
    if (position == line.edge)
        return at(position);
    if (filled(position) && filled(position + line.step)) {
        while (position != line.edge && filled(position + line.step))
            position += line.step;
        return at(position);
    }
    // over the empty cells to the next filled one; past the used range there is none
    position += line.step;
    while (position != line.edge && !filled(position)) {
        if (forward ? position > line.last : position < line.first)
            return at(line.edge);
        position += line.step;
    }
    return at(position);
}

QPoint lastUsedCell(const Worksheet& sheet)
{
    if (sheet.isEmpty())
        return firstCell();
    const UsedRange used = sheet.usedRange();
    return { used.lastRow(), used.lastColumn() };
}

} // namespace SheetNavigation
