#include "platform/grid/Worksheet.h"

#include "platform/grid/ComponentError.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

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
    const CellValue* v = find(row, column);
    return v ? *v : CellValue();
}

const CellValue* Worksheet::find(int row, int column) const
{
    const auto it = m_cells.find(key(row, column));
    return it == m_cells.end() ? nullptr : &it->second;
}

void Worksheet::store(int row, int column, const CellValue& value)
{
    const quint64 k = key(row, column);
    auto it = m_cells.find(k);
    if (value.isEmpty()) {
        if (it == m_cells.end())
            return;
        m_cells.erase(it);
        if (--m_usedRows[row] == 0)
            m_usedRows.erase(row);
        if (--m_usedColumns[column] == 0)
            m_usedColumns.erase(column);
        return;
    }
    if (it != m_cells.end()) {
        it->second = value;
        return;
    }
    m_cells.emplace(k, value);
    ++m_usedRows[row];
    ++m_usedColumns[column];
}

void Worksheet::notify(int top, int left, int bottom, int right)
{
    if (m_bulkDepth > 0) {
        m_bulkDirty = true;
        return;
    }
    emit cellsChanged(top, left, bottom, right);
}

void Worksheet::setCell(int row, int column, const CellValue& value)
{
    checkAddress(row, column);
    store(row, column, value);
    notify(row, column, row, column);
}

void Worksheet::setText(int row, int column, const QString& text)
{
    setCell(row, column, CellValue::fromInput(text));
}

UsedRange Worksheet::usedRange() const
{
    UsedRange r;
    if (m_cells.empty())
        return r;
    r.firstRow = m_usedRows.begin()->first;
    r.rowCount = m_usedRows.rbegin()->first - r.firstRow + 1;
    r.firstColumn = m_usedColumns.begin()->first;
    r.columnCount = m_usedColumns.rbegin()->first - r.firstColumn + 1;
    return r;
}

CellBlock Worksheet::block(int top, int left, int rows, int columns) const
{
    checkAddress(top, left);
    if (rows > 0 && columns > 0)
        checkAddress(top + rows - 1, left + columns - 1);
    CellBlock out(std::max(rows, 0), QVector<CellValue>(std::max(columns, 0)));
    if (rows <= 0 || columns <= 0)
        return out;
    // Walk whichever is smaller: the stored cells or the requested rectangle.
    if (qint64(rows) * columns > qint64(m_cells.size())) {
        for (const auto& [k, v] : m_cells) {
            const int r = rowOf(k) - top, c = columnOf(k) - left;
            if (r >= 0 && r < rows && c >= 0 && c < columns)
                out[r][c] = v;
        }
    } else {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (const CellValue* v = find(top + r, left + c))
                    out[r][c] = *v;
    }
    return out;
}

void Worksheet::setBlock(int top, int left, const CellBlock& cells)
{
    if (cells.isEmpty())
        return;
    int width = 0;
    for (const auto& row : cells)
        width = std::max(width, int(row.size()));
    if (width == 0)
        return;
    checkAddress(top, left);
    checkAddress(top + int(cells.size()) - 1, left + width - 1);
    for (int r = 0; r < cells.size(); ++r)
        for (int c = 0; c < cells[r].size(); ++c)
            store(top + r, left + c, cells[r][c]);
    notify(top, left, top + int(cells.size()) - 1, left + width - 1);
}

void Worksheet::clearRange(int top, int left, int bottom, int right)
{
    checkAddress(top, left);
    checkAddress(bottom, right);
    std::vector<quint64> doomed;
    for (const auto& [k, v] : m_cells) {
        const int r = rowOf(k), c = columnOf(k);
        if (r >= top && r <= bottom && c >= left && c <= right)
            doomed.push_back(k);
    }
    for (quint64 k : doomed)
        store(rowOf(k), columnOf(k), CellValue());
    notify(top, left, bottom, right);
}

void Worksheet::forEachCell(const std::function<void(int, int, const CellValue&)>& visit) const
{
    if (m_cells.empty())
        return;
    // Row-major order without sorting every cell: the cells are bucketed by row (each
    // row's count is known) and only each row is sorted by column. Walking the hash is
    // bound by memory latency, so a large sheet walks ranges of its buckets in parallel;
    // the visitor itself runs on the calling thread only.
    const int firstRow = m_usedRows.begin()->first;
    const int lastRow = m_usedRows.rbegin()->first;
    std::unique_ptr<std::atomic<int>[]> next(new std::atomic<int>[std::size_t(lastRow - firstRow) + 1]);
    int offset = 0;
    for (const auto& [row, n] : m_usedRows) {
        next[row - firstRow].store(offset, std::memory_order_relaxed);
        offset += n;
    }
    std::vector<std::pair<int, const CellValue*>> cells(m_cells.size());
    auto place = [&](std::size_t fromBucket, std::size_t toBucket) {
        for (std::size_t b = fromBucket; b < toBucket; ++b)
            for (auto it = m_cells.begin(b); it != m_cells.end(b); ++it) {
                const int slot = next[rowOf(it->first) - firstRow].fetch_add(1, std::memory_order_relaxed);
                cells[slot] = { columnOf(it->first), &it->second };
            }
    };
    const std::size_t buckets = m_cells.bucket_count();
    const std::size_t workers
        = m_cells.size() < 65536 ? 1 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::thread> threads;
    for (std::size_t w = 1; w < workers; ++w)
        threads.emplace_back(place, buckets * w / workers, buckets * (w + 1) / workers);
    place(0, buckets / workers);
    for (auto& t : threads)
        t.join();

    auto rowStart = cells.begin();
    for (const auto& [row, n] : m_usedRows) {
        const auto rowEnd = rowStart + n;
        std::sort(rowStart, rowEnd, [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto it = rowStart; it != rowEnd; ++it)
            visit(row, it->first, *it->second);
        rowStart = rowEnd;
    }
}

void Worksheet::insertColumnAtA()
{
    std::unordered_map<quint64, CellValue> moved;
    moved.reserve(m_cells.size());
    m_usedRows.clear();
    m_usedColumns.clear();
    for (auto& [k, v] : m_cells) {
        const int r = rowOf(k), c = columnOf(k) + 1;
        if (c > MaxColumns)
            continue; // the last column falls off the sheet, as in any spreadsheet
        moved.emplace(key(r, c), std::move(v));
        ++m_usedRows[r];
        ++m_usedColumns[c];
    }
    m_cells.swap(moved);
    std::map<int, double> widths;
    for (const auto& [c, w] : m_columnWidths)
        if (c + 1 <= MaxColumns)
            widths[c + 1] = w;
    m_columnWidths.swap(widths);
    if (m_bulkDepth > 0) {
        m_bulkDirty = true;
    } else {
        emit contentReset();
        emit geometryChanged();
    }
}

void Worksheet::clear()
{
    m_cells.clear();
    m_usedRows.clear();
    m_usedColumns.clear();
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
    emit activeCellChanged();
}

Worksheet::BulkUpdate::BulkUpdate(Worksheet& sheet)
    : m_sheet(sheet)
{
    ++m_sheet.m_bulkDepth;
}

Worksheet::BulkUpdate::~BulkUpdate()
{
    if (--m_sheet.m_bulkDepth == 0 && m_sheet.m_bulkDirty) {
        m_sheet.m_bulkDirty = false;
        emit m_sheet.contentReset();
    }
}
