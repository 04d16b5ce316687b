#pragma once

#include <QPoint>

class Worksheet;

// Where a spreadsheet's Ctrl keys take the current cell. Cells are (row, column) from
// (1, 1), held in a QPoint as x = row, y = column.
namespace SheetNavigation {

enum class Direction { Up, Down, Left, Right };

// Ctrl+arrow: from a filled cell whose neighbour is filled, the last filled cell before an
// empty one; otherwise the next filled cell after the empty ones; the sheet's edge when
// there is none.
QPoint dataEdge(const Worksheet& sheet, QPoint from, Direction direction);
// Ctrl+End: the used range's bottom-right cell, A1 on an empty sheet.
QPoint lastUsedCell(const Worksheet& sheet);
// Ctrl+Home.
inline QPoint firstCell()
{
    return { 1, 1 };
}

} // namespace SheetNavigation
