#pragma once

#include "platform/grid/CellValue.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The cells of one worksheet, kept compact: per column an array of row chunks, each
// chunk a fixed run of 32-byte slots holding a number or an implicitly shared text and
// the index of the cell's number format. A text is shared with whoever handed it in, so
// a path stored in a cell costs the slot, not another copy of the path. Rows and columns
// count from 1; the caller checks addresses.
class CellStore
{
public:
    static constexpr int ChunkRows = 128;

    CellStore();
    ~CellStore();
    CellStore(const CellStore&) = delete;
    CellStore& operator=(const CellStore&) = delete;

    std::optional<CellValue> get(int row, int column) const;
    // An empty value removes the cell.
    void set(int row, int column, const CellValue& value);
    void clear();
    void clearRange(int top, int left, int bottom, int right);
    // Every cell moves one column right; cells past lastColumn fall off.
    void insertColumnAtFront(int lastColumn);

    qint64 count() const { return m_count; }
    // First and last used row and column; false when there is no cell.
    bool bounds(int& firstRow, int& firstColumn, int& lastRow, int& lastColumn) const;

    // The number formats (other than General) that at least one cell uses, each once.
    std::vector<quint32> formatsUsed() const;

    using Visitor = std::function<void(int row, int column, const CellValue&)>;
    // Row by row, each row from left to right.
    void forEach(const Visitor& visit) const;
    // The cells inside a rectangle, column by column.
    void forEachIn(int top, int left, int bottom, int right, const Visitor& visit) const;

private:
    class Slot;
    struct Chunk;
    struct Column;
    Slot* slotAt(int row, int column) const;
    void trim();

    std::vector<std::unique_ptr<Column>> m_columns; // index column - 1
    qint64 m_count = 0;
    mutable bool m_boundsKnown = true;
    mutable int m_firstRow = 0, m_firstColumn = 0, m_lastRow = 0, m_lastColumn = 0;
};
