#pragma once

#include "platform/grid/Worksheet.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QUndoStack>

// The cells of one worksheet as a table model, the whole sheet wide and high. Reads go
// straight to the sparse store; the operator's edits become undoable commands when an
// undo stack is given, program writes reach the sheet directly and show through its signals.
class SheetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit SheetModel(QObject* parent = nullptr);

    Worksheet* sheet() const { return m_sheet; }
    // Shows another sheet (or none); views see one reset.
    void setSheet(Worksheet* sheet);
    void setUndoStack(QUndoStack* stack) { m_undo = stack; }

    // Until released, views see only the first `rows` rows of a sheet: a grid can then be
    // painted before its row header has laid out a million sections. The release shows the
    // others as rows added below, which keeps the views' current cell and selection.
    void holdRows(int rows);
    void releaseRows();
    int heldRows() const { return m_heldRows; } // 0 when every row is shown

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // "A", "B", ... "Z", "AA", ... for a column counted from 1.
    static QString columnName(int column);

private:
    void onCellsChanged(int top, int left, int bottom, int right);
    void onContentReset();

    Worksheet* m_sheet = nullptr; // told of its end through destroyed()
    QPointer<QUndoStack> m_undo;
    int m_heldRows = 0;
};
