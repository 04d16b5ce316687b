#pragma once

#include <QTableView>

class QUndoStack;
class SheetDelegate;
class SheetModel;
class Worksheet;

// The table of a sheet with a spreadsheet's keys: typing or an input method's text replaces
// the current cell, F2 edits it, Enter and Tab move (Ctrl+Tab and Ctrl+Shift+Tab leave the
// grid; without tab key navigation Tab leaves it too), Delete empties the selection,
// Ctrl+C / Ctrl+V copy and paste ranges, Ctrl+Z undoes the operator's changes.
class SheetGrid : public QTableView
{
    Q_OBJECT
public:
    SheetGrid(SheetModel* model, QUndoStack* undo, QWidget* parent = nullptr);

    SheetModel* sheetModel() const { return m_model; }

    void copySelection();
    void pasteAtCurrent();
    void clearSelectedCells();
    // Writes an open editor's text to its cell and closes it.
    void commitOpenEditor();
    // Moves the current cell by whole cells, stopping at the sheet's edges.
    void moveCurrent(int rows, int columns);

    // Undoes or redoes the operator's last change, showing the cells it touches.
    void replay(bool undo);

signals:
    // A change about to be undone or redone lies on this sheet, at (row, column).
    void replaying(Worksheet* sheet, int row, int column);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    // The selection's bounding box in sheet coordinates; false when nothing is selected.
    bool selectedBox(int& top, int& left, int& bottom, int& right) const;

    SheetModel* m_model;
    QUndoStack* m_undo;
    SheetDelegate* m_delegate;
};
