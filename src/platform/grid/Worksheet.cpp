/*
 * Holds one sheet's cells in a CellStore, range-checks every addressed access, and reports changes
 * to views through signals. Cell writes pass through notify, which emits cellsChanged for the
 * written rectangle unless a BulkUpdate is open; then it only marks the sheet dirty, and the
 * outermost BulkUpdate's destructor emits a single contentReset. Column widths and row heights
 * live in maps for the sections set explicitly, all others reading the sheet's default.
 */
#include "platform/grid/Worksheet.h"

#include "platform/grid/ComponentError.h"

#include <algorithm>

Worksheet::Worksheet(const QString& name, QObject* parent)
    : QObject(parent)
    , m_name(name)
{ }

void Worksheet::checkAddress(int row, int column)
{
    if (row < 1 || row > MaxRows || column < 1 || column > MaxColumns)
        throw ComponentError(
            "cell (" + std::to_string(row) + ", " + std::to_string(column) + ") lies outside the sheet");
}

CellValue Worksheet::cell(int row, int column) const
{
    checkAddress(row, column);
    // A cell never written reads as a default-constructed CellValue.
    return m_cells.get(row, column).value_or(CellValue());
}

void Worksheet::notify(int top, int left, int bottom, int right)
{
    // m_bulkDepth counts nested BulkUpdate objects; any write inside them is folded into the one
    // reset at the end.
    if (m_bulkDepth > 0) {
        m_bulkDirty = true;
        return;
    }
    emit cellsChanged(top, left, bottom, right);
}

void Worksheet::setCell(int row, int column, const CellValue& value)
{
    checkAddress(row, column);
    m_cells.set(row, column, value);
    notify(row, column, row, column);
}

void Worksheet::setText(int row, int column, const QString& text)
{
    setCell(row, column, CellValue::fromInput(text));
}

UsedRange Worksheet::usedRange() const
{
    UsedRange r;
    int lastRow = 1, lastColumn = 1;
    // When the store reports no bounds, the defaults give A1 alone; otherwise cells in rows 3 to 7
    // give rowCount 5.
    if (!m_cells.bounds(r.firstRow, r.firstColumn, lastRow, lastColumn))
        return r;
    r.rowCount = lastRow - r.firstRow + 1;
    r.columnCount = lastColumn - r.firstColumn + 1;
    return r;
}

CellBlock Worksheet::block(int top, int left, int rows, int columns) const
{
    checkAddress(top, left);
    // With zero or negative rows or columns only the top-left corner is checked, and the result is
    // clamped to an empty block.
    if (rows > 0 && columns > 0)
        checkAddress(top + rows - 1, left + columns - 1);
    // Pre-filled with empty values, so only stored cells inside the rectangle are overwritten by
    // the visit below.
    CellBlock out(std::max(rows, 0), QVector<CellValue>(std::max(columns, 0)));
    if (rows <= 0 || columns <= 0)
        return out;
    m_cells.forEachIn(top, left, top + rows - 1, left + columns - 1,
        [&](int row, int column, const CellValue& v) { out[row - top][column - left] = v; });
    return out;
}

void Worksheet::setBlock(int top, int left, const CellBlock& cells)
{
    if (cells.isEmpty())
        return;
    // Rows may be ragged: the widest row sets the width checked and notified, while shorter rows
    // write only their own cells. Rows of 2 and 3 cells at (1, 1) check and notify (1, 1) to (2,
    // 3).
    int width = 0;
    for (const auto& row : cells)
        width = std::max(width, int(row.size()));
    if (width == 0)
        return;
    checkAddress(top, left);
    // Both corners are checked before any write, so a block spilling past the sheet throws without
    // writing part of it.
    checkAddress(top + int(cells.size()) - 1, left + width - 1);
    for (int r = 0; r < cells.size(); ++r)
        for (int c = 0; c < cells[r].size(); ++c)
            m_cells.set(top + r, left + c, cells[r][c]);
    notify(top, left, top + int(cells.size()) - 1, left + width - 1);
}

void Worksheet::clearRange(int top, int left, int bottom, int right)
{
    checkAddress(top, left);
    checkAddress(bottom, right);
    m_cells.clearRange(top, left, bottom, right);
    notify(top, left, bottom, right);
}

void Worksheet::forEachCell(const std::function<void(int, int, const CellValue&)>& visit) const
{
    m_cells.forEach(visit);
}

void Worksheet::insertColumnAtA()
{
    // Each stored width moves one column right; a width at MaxColumns has nowhere to go and is
    // dropped, and a width at column 3 becomes one at 4.
    m_cells.insertColumnAtFront(MaxColumns);
    std::map<int, double> widths;
    for (const auto& [c, w] : m_columnWidths)
        if (c + 1 <= MaxColumns)
            widths[c + 1] = w;
    m_columnWidths.swap(widths);
    // Inside a bulk update this only marks the sheet dirty, so the end of the update emits
    // contentReset alone.
    if (m_bulkDepth > 0) {
        m_bulkDirty = true;
    } else {
        emit contentReset();
        emit geometryChanged();
    }
}

void Worksheet::clear()
{
    // Only the cells go; widths, heights, name and active cell stay.
    m_cells.clear();
    if (m_bulkDepth > 0)
        m_bulkDirty = true;
    else
        emit contentReset();
}

double Worksheet::columnWidth(int column) const
{
    const auto it = m_columnWidths.find(column);
    return it == m_columnWidths.end() ? m_defaultColumnWidth : it->second;
}

double Worksheet::rowHeight(int row) const
{
    const auto it = m_rowHeights.find(row);
    return it == m_rowHeights.end() ? m_defaultRowHeight : it->second;
}

void Worksheet::setColumnWidth(int column, double points)
{
    // Row 1 is always valid, so this checks the column alone; the points value is not checked.
    checkAddress(1, column);
    m_columnWidths[column] = points;
    emit geometryChanged();
}

void Worksheet::setRowHeight(int row, double points)
{
    checkAddress(row, 1);
    m_rowHeights[row] = points;
    emit geometryChanged();
}

void Worksheet::setActiveCell(int row, int column)
{
    checkAddress(row, column);
    m_activeRow = row;
    m_activeColumn = column;
    // Emitted even when the cell does not change, so Workbook relays every call as
    // selectionChanged.
    emit activeCellChanged();
}

Worksheet::BulkUpdate::BulkUpdate(Worksheet& sheet)
    : m_sheet(sheet)
{
    ++m_sheet.m_bulkDepth;
}

Worksheet::BulkUpdate::~BulkUpdate()
{
    // Only the outermost update resets, and only when a write happened inside it.
    if (--m_sheet.m_bulkDepth == 0 && m_sheet.m_bulkDirty) {
        m_sheet.m_bulkDirty = false;
        emit m_sheet.contentReset();
    }
}
