#pragma once

#include <QBasicTimer>
#include <QPersistentModelIndex>
#include <QTableView>

class QUndoStack;
class SheetDelegate;
class SheetModel;
class Worksheet;

// The table of a sheet with a spreadsheet's keys: typing or an input method's text replaces
// the current cell, F2 edits it, Enter and Tab move (Ctrl+Tab and Ctrl+Shift+Tab leave the
// grid; without tab key navigation Tab leaves it too), Delete empties the selection,
// Ctrl+C / Ctrl+X / Ctrl+V copy, cut and paste ranges, Ctrl+Z undoes the operator's changes
// and Ctrl+Y or Ctrl+Shift+Z redoes them, Ctrl+Home / Ctrl+End / Ctrl+arrows jump.
class SheetGrid : public QTableView
{
    Q_OBJECT
public:
    SheetGrid(SheetModel* model, QUndoStack* undo, QWidget* parent = nullptr);

    SheetModel* sheetModel() const { return m_model; }

    void copySelection();
    // Copies the selection and empties it at once, one undo step.
    void cutSelection();
    void pasteAtCurrent();
    void clearSelectedCells();
    // Writes an open editor's text to its cell and closes it.
    void commitOpenEditor();
    // Moves the current cell by whole cells, stopping at the sheet's edges.
    void moveCurrent(int rows, int columns);

    // Undoes or redoes the operator's last change, showing the cells it touches.
    void replay(bool undo);

    // Selects the rectangle from the current cell to `end`; the current cell stays the
    // anchor, as in any spreadsheet (Shift+arrows, Shift+click and a drag come here).
    void extendSelectionTo(const QModelIndex& end, bool scroll = true);
    // The moving end of an extended selection; the current cell when there is none.
    QModelIndex selectionEnd() const;

signals:
    // The selection grew or shrank from its anchor, the current cell staying put.
    void selectionExtended();
    // A change about to be undone or redone lies on this sheet, at (row, column).
    void replaying(Worksheet* sheet, int row, int column);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void updateGeometries() override;

private:
    // Shift with a moving key extends the selection; false for any other key.
    bool extendByKey(const QKeyEvent* event);
    // Where a cursor key leads from `from` instead of from the current cell.
    QModelIndex cursorFrom(const QModelIndex& from, CursorAction action, Qt::KeyboardModifiers modifiers);
    // Extends a drag's selection to the cell at a point of the viewport, or the nearest one.
    void dragSelectTo(const QPoint& position);

    // The selection's bounding box in sheet coordinates; false when nothing is selected.
    bool selectedBox(int& top, int& left, int& bottom, int& right) const;
    void clearSelectedCells(const QString& undoText);

    SheetModel* m_model;
    QUndoStack* m_undo;
    SheetDelegate* m_delegate;
    QPersistentModelIndex m_selectionEnd;
    bool m_extending = false;
    bool m_dragSelecting = false;
    QPoint m_dragPosition; // in the viewport
    QBasicTimer m_dragScroll;
    int m_dragScrollSpeed = 0;
};
