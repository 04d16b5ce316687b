#pragma once

#include "platform/grid/CellStore.h"
#include "platform/grid/CellValue.h"

#include <QObject>
#include <QString>
#include <QVector>
#include <functional>
#include <map>
#include <optional>

// The bounding box of a sheet's non-empty cells. An empty sheet reports A1 alone,
// as spreadsheet applications do.
struct UsedRange
{
    int firstRow = 1;
    int firstColumn = 1;
    int rowCount = 1;
    int columnCount = 1;
    int lastRow() const { return firstRow + rowCount - 1; }
    int lastColumn() const { return firstColumn + columnCount - 1; }
};

using CellBlock = QVector<QVector<CellValue>>; // rows of cells

// One worksheet: a sparse grid of typed cells addressed from (1, 1), its name,
// its column widths and row heights in points, and its own active cell.
class Worksheet : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;
    static constexpr double StandardColumnWidth = 54.0; // points
    static constexpr double StandardRowHeight = 12.75; // points

    explicit Worksheet(const QString& name, QObject* parent = nullptr);

    QString name() const { return m_name; }

    // Reading or writing outside 1..MaxRows / 1..MaxColumns throws ComponentError.
    CellValue cell(int row, int column) const;
    void setCell(int row, int column, const CellValue& value);
    // Writes a text the way a program sets a cell's value: a leading apostrophe keeps
    // the rest as text, a text that reads as a number is stored as that number.
    void setText(int row, int column, const QString& text);
    // Cheap read for views; no range check, nothing outside the sheet or for an empty cell.
    std::optional<CellValue> find(int row, int column) const { return m_cells.get(row, column); }

    UsedRange usedRange() const;
    bool isEmpty() const { return m_cells.count() == 0; }
    int cellCount() const { return int(m_cells.count()); }

    // Bulk access for copying whole ranges in one go.
    CellBlock block(int top, int left, int rows, int columns) const;
    void setBlock(int top, int left, const CellBlock& cells);
    void clearRange(int top, int left, int bottom, int right);
    // The number formats (other than General) that at least one cell uses, each once.
    std::vector<quint32> formatsUsed() const { return m_cells.formatsUsed(); }
    // Visits the cells in row-major order; the visitor may not remove cells.
    void forEachCell(const std::function<void(int row, int column, const CellValue&)>& visit) const;

    void insertColumnAtA();
    void clear();

    double defaultColumnWidth() const { return m_defaultColumnWidth; }
    double defaultRowHeight() const { return m_defaultRowHeight; }
    double columnWidth(int column) const;
    double rowHeight(int row) const;
    void setColumnWidth(int column, double points);
    void setRowHeight(int row, double points);
    const std::map<int, double>& columnWidths() const { return m_columnWidths; }
    const std::map<int, double>& rowHeights() const { return m_rowHeights; }

    int activeRow() const { return m_activeRow; }
    int activeColumn() const { return m_activeColumn; }
    void setActiveCell(int row, int column);

    // Groups many writes: views are told once, at the end, that everything may have changed.
    class BulkUpdate
    {
    public:
        explicit BulkUpdate(Worksheet& sheet);
        ~BulkUpdate();
        BulkUpdate(const BulkUpdate&) = delete;
        BulkUpdate& operator=(const BulkUpdate&) = delete;

    private:
        Worksheet& m_sheet;
    };

signals:
    void cellsChanged(int top, int left, int bottom, int right);
    void contentReset();
    void geometryChanged();
    void activeCellChanged();

private:
    friend class Workbook;
    static void checkAddress(int row, int column);
    void notify(int top, int left, int bottom, int right);
    void setName(const QString& name) { m_name = name; }

    QString m_name;
    CellStore m_cells;
    std::map<int, double> m_columnWidths;
    std::map<int, double> m_rowHeights;
    double m_defaultColumnWidth = StandardColumnWidth;
    double m_defaultRowHeight = StandardRowHeight;
    int m_activeRow = 1;
    int m_activeColumn = 1;
    int m_bulkDepth = 0;
    bool m_bulkDirty = false;
};
