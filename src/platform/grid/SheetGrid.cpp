/*
 * Makes a table view over a SheetModel behave like a spreadsheet grid. Copy, cut, paste, delete,
 * undo and redo go through SheetEditCommands on the given undo stack. Ctrl with a moving key jumps
 * to data edges, and typed or composed text opens the SheetDelegate's editor with an empty start
 * text. The view's indexes are 0-based while the sheet's rows and columns are 1-based, so each
 * crossing adds or subtracts one.
 */
#include "platform/grid/SheetGrid.h"

#include "platform/grid/CellClipboard.h"
#include "platform/grid/SheetDelegate.h"
#include "platform/grid/SheetEditCommand.h"
#include "platform/grid/SheetHeader.h"
#include "platform/grid/SheetModel.h"
#include "platform/grid/SheetNavigation.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QUndoStack>
#include <algorithm>

namespace {
// A copy of more cells than this is cut back to the filled part of the sheet, so that
// copying whole columns or rows does not build millions of empty cells.
constexpr qint64 CopyTrimArea = 10000;

bool isPrintable(const QKeyEvent* event)
{
    // Any of Ctrl, Alt or Meta makes the key a command rather than text, even when it carries a
    // printable character.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// Ctrl+Y redoes beside the platform's own redo keys, as in every spreadsheet.
bool isRedo(const QKeyEvent* event)
{
    return event->matches(QKeySequence::Redo)
        || (event->key() == Qt::Key_Y && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier);
}

bool isJumpKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        // These keys count as jumps only with Ctrl; Shift may be held as well.
        return event->modifiers() & Qt::ControlModifier;
    default:
        return false;
    }
}
} // namespace

SheetGrid::SheetGrid(SheetModel* model, QUndoStack* undo, QWidget* parent)
    : QTableView(parent)
    , m_model(model)
    , m_undo(undo)
    , m_delegate(new SheetDelegate(this))
{
    setObjectName(QStringLiteral("grid"));
    setHorizontalHeader(new SheetHeader(Qt::Horizontal, this));
    setVerticalHeader(new SheetHeader(Qt::Vertical, this));
    setItemDelegate(m_delegate);
    setModel(model);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectItems);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setAttribute(Qt::WA_InputMethodEnabled);
    connect(m_delegate, &SheetDelegate::moveRequested, this, &SheetGrid::moveCurrent);
    // Calling the scroll area's version skips the item view's own, which with Tab navigation on
    // would move the current cell instead of the focus.
    connect(m_delegate, &SheetDelegate::leaveRequested, this,
        [this](bool forward) { QAbstractScrollArea::focusNextPrevChild(forward); });
    // any selection made otherwise (a move, a paste, the program) starts afresh at the anchor
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_extending)
            m_selectionEnd = QPersistentModelIndex();
    });
}

void SheetGrid::moveCurrent(int rows, int columns)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    // The target is clamped to the model, so a move past an edge stays on the edge cell: from row
    // 0, a move of -1 stays at row 0.
    const int row = std::clamp(current.row() + rows, 0, m_model->rowCount() - 1);
    const int column = std::clamp(current.column() + columns, 0, m_model->columnCount() - 1);
    setCurrentIndex(m_model->index(row, column));
}

void SheetGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // rows the model still holds back are already counted: the scroll bar looks as it will
    if (const int held = m_model->heldRows()) {
        const int rowsBelow = Worksheet::MaxRows - held;
        // In per-item scrolling one step is one row, otherwise one default row height in pixels.
        // The maximum grows by MaxRows minus the held count, in those steps.
        const int step = verticalScrollMode() == ScrollPerItem ? 1 : verticalHeader()->defaultSectionSize();
        verticalScrollBar()->setMaximum(verticalScrollBar()->maximum() + rowsBelow * step);
    }
}

bool SheetGrid::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // the grid's own keys win over any window shortcut while it has the focus
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut)
            || key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Undo) || isRedo(key)
            || isJumpKey(key) || key->key() == Qt::Key_Delete) {
            // Accepting the override makes the key arrive at keyPressEvent as an ordinary key
            // press instead of firing a window shortcut.
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

void SheetGrid::keyPressEvent(QKeyEvent* event)
{
    // Foreign keys are ignored so they travel on to the parent widgets.
    if (SheetDelegate::isForeignKey(event)) {
        event->ignore();
        return;
    }
    // extendByKey gets the key first, and what it takes never reaches the branches below.
    if (extendByKey(event)) {
        // handled: the selection grew from the anchor
    } else if (event->matches(QKeySequence::Copy)) {
        copySelection();
    } else if (event->matches(QKeySequence::Cut)) {
        cutSelection();
    } else if (event->matches(QKeySequence::Paste)) {
        pasteAtCurrent();
    } else if (event->matches(QKeySequence::Undo)) {
        replay(true);
    } else if (isRedo(event)) {
        replay(false);
    } else if (event->key() == Qt::Key_Delete
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        clearSelectedCells();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        moveCurrent(event->modifiers() & Qt::ShiftModifier ? -1 : 1, 0);
    } else if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        // Ctrl+Tab leaves the grid for the next control, as spreadsheet controls do; a grid
        // whose cells take no Tab is one stop of the window's chain
        if ((event->modifiers() & Qt::ControlModifier) || !tabKeyNavigation())
            QAbstractScrollArea::focusNextPrevChild(!back);
        else
            moveCurrent(0, back ? -1 : 1);
    } else if (event->key() == Qt::Key_Backspace
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Backspace opens the editor emptied. No event is passed, so the key itself is not
        // replayed into the editor.
        m_delegate->setStartText(QString());
        edit(currentIndex(), AnyKeyPressed, nullptr);
    } else if (isPrintable(event) && currentIndex().isValid()) {
        m_delegate->setStartText(QString());
        // With AnyKeyPressed the view hands the key to the new editor, so the cell starts with the
        // typed character. This branch returns early so that an edit that does not open leaves the
        // key ignored.
        if (!edit(currentIndex(), AnyKeyPressed, event))
            event->ignore();
        return;
    } else {
        QTableView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void SheetGrid::inputMethodEvent(QInputMethodEvent* event)
{
    const QModelIndex current = currentIndex();
    // Input-method text is left to the view while an editor is open, when there is no current
    // cell, or when the event carries no text.
    if (state() == EditingState || !current.isValid()
        || (event->commitString().isEmpty() && event->preeditString().isEmpty())) {
        QTableView::inputMethodEvent(event);
        return;
    }
    // composed text starts an edit that replaces the cell, as a typed key does
    m_delegate->setStartText(QString());
    if (!edit(current, AnyKeyPressed, nullptr)) {
        event->ignore();
        return;
    }
    // The same event is then sent to the new editor so the composed text appears there.
    if (QWidget* editor = indexWidget(current))
        QCoreApplication::sendEvent(editor, event);
    event->accept();
}

bool SheetGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!QTableView::edit(index, trigger, event))
        return false;
    // editing the existing content starts with the caret at its end, as spreadsheets do
    if (auto* line = qobject_cast<QLineEdit*>(indexWidget(index)); line && line->hasSelectedText()) {
        line->deselect();
        line->end(false);
    }
    return true;
}

QModelIndex SheetGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    Worksheet* sheet = m_model->sheet();
    if (!(modifiers & Qt::ControlModifier) || !current.isValid() || !sheet)
        return QTableView::moveCursor(action, modifiers);
    using SheetNavigation::Direction;
    // SheetNavigation works in 1-based sheet coordinates with x as the row, hence the plus one
    // here and the minus one on return.
    const QPoint from(current.row() + 1, current.column() + 1);
    QPoint to;
    switch (action) {
    case MoveUp:
        to = SheetNavigation::dataEdge(*sheet, from, Direction::Up);
        break;
    case MoveDown:
        to = SheetNavigation::dataEdge(*sheet, from, Direction::Down);
        break;
    case MoveLeft:
        to = SheetNavigation::dataEdge(*sheet, from, Direction::Left);
        break;
    case MoveRight:
        to = SheetNavigation::dataEdge(*sheet, from, Direction::Right);
        break;
    case MoveHome:
        to = SheetNavigation::firstCell();
        break;
    case MoveEnd:
        to = SheetNavigation::lastUsedCell(*sheet);
        break;
    default:
        // Other actions, such as page moves, ignore Ctrl and take the default.
        return QTableView::moveCursor(action, modifiers);
    }
    return m_model->index(to.x() - 1, to.y() - 1);
}

QItemSelectionModel::SelectionFlags SheetGrid::selectionCommand(
    const QModelIndex& index, const QEvent* event) const
{
    // Ctrl with a moving key jumps: the selection follows as after a plain move (or grows
    // with Shift), instead of staying behind on the cell the jump left
    if (event && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (isJumpKey(key)) {
            // Only Ctrl is removed. Shift stays, so Ctrl+Shift+arrow still grows the selection.
            const QKeyEvent plain(QEvent::KeyPress, key->key(), key->modifiers() & ~Qt::ControlModifier);
            return QTableView::selectionCommand(index, &plain);
        }
    }
    return QTableView::selectionCommand(index, event);
}

void SheetGrid::replay(bool undo)
{
    // The command undo would revert sits just below the stack index, and the one redo would apply
    // sits at the index. command() gives null outside the stack, so no signal is sent then.
    const int index = undo ? m_undo->index() - 1 : m_undo->index();
    if (const auto* command = dynamic_cast<const SheetEditCommand*>(m_undo->command(index))) {
        const QPoint first = command->firstCell();
        // The signal goes out before the command runs and carries the top-left changed cell. A row
        // of 0 means the command changed nothing.
        if (command->sheet() && first.x() > 0)
            emit replaying(command->sheet(), first.x(), first.y());
    }
    if (undo)
        m_undo->undo();
    else
        m_undo->redo();
}

void SheetGrid::commitOpenEditor()
{
    if (state() != EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool SheetGrid::selectedBox(int& top, int& left, int& bottom, int& right) const
{
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty()) {
        const QModelIndex current = currentIndex();
        if (!current.isValid())
            return false;
        top = bottom = current.row() + 1;
        left = right = current.column() + 1;
        return true;
    }
    // Several ranges merge into their bounding box, gaps included: rows 2 to 3 and 6 to 7 in view
    // indexes give top 3 and bottom 8.
    top = left = INT_MAX;
    bottom = right = 0;
    for (const QItemSelectionRange& range : selection) {
        top = std::min(top, range.top() + 1);
        left = std::min(left, range.left() + 1);
        bottom = std::max(bottom, range.bottom() + 1);
        right = std::max(right, range.right() + 1);
    }
    return true;
}

void SheetGrid::copySelection()
{
    Worksheet* sheet = m_model->sheet();
    int top, left, bottom, right;
    if (!sheet || !selectedBox(top, left, bottom, right))
        return;
    // The area is multiplied in 64 bits so a huge selection cannot overflow. Trimming clips bottom
    // and right to the used range but never above top or left of them: all of column 1, with data
    // down to row 50, copies rows 1 to 50.
    if (qint64(bottom - top + 1) * (right - left + 1) > CopyTrimArea) {
        const UsedRange used = sheet->usedRange();
        bottom = std::max(top, std::min(bottom, used.lastRow()));
        right = std::max(left, std::min(right, used.lastColumn()));
    }
    CellClipboard::put(sheet->block(top, left, bottom - top + 1, right - left + 1));
}

void SheetGrid::pasteAtCurrent()
{
    Worksheet* sheet = m_model->sheet();
    const QModelIndex current = currentIndex();
    CellBlock cells;
    if (!sheet || !current.isValid() || !CellClipboard::read(cells) || cells.isEmpty())
        return;
    const int top = current.row() + 1, left = current.column() + 1;
    // what would fall off the sheet's edges is left out
    if (cells.size() > Worksheet::MaxRows - top + 1)
        cells.resize(Worksheet::MaxRows - top + 1);
    int width = 0;
    for (auto& row : cells) {
        if (row.size() > Worksheet::MaxColumns - left + 1)
            row.resize(Worksheet::MaxColumns - left + 1);
        width = std::max(width, int(row.size()));
    }
    // Rows may differ in length. The pasted area is as wide as the longest row, and a block whose
    // rows are all empty pastes nothing.
    if (width == 0)
        return;
    SheetEditCommand::Changes changes = SheetEditCommand::changesFor(*sheet, top, left, cells);
    // Nothing is pushed when every cell already holds the pasted value, yet the pasted area is
    // still selected.
    if (!changes.empty())
        m_undo->push(new SheetEditCommand(sheet, std::move(changes), tr("Paste")));
    const QItemSelection pasted(m_model->index(top - 1, left - 1),
        m_model->index(top - 1 + int(cells.size()) - 1, left - 1 + width - 1));
    selectionModel()->select(pasted, QItemSelectionModel::ClearAndSelect);
}

void SheetGrid::cutSelection()
{
    // cut cells are emptied at once, as the desktop's spreadsheet does, so a later paste
    // anywhere (another sheet, another grid) only adds the cells
    copySelection();
    clearSelectedCells(tr("Cut"));
}

void SheetGrid::clearSelectedCells()
{
    clearSelectedCells(tr("Delete"));
}

void SheetGrid::clearSelectedCells(const QString& undoText)
{
    Worksheet* sheet = m_model->sheet();
    if (!sheet)
        return;
    QItemSelection selection = selectionModel()->selection();
    // With no selection, only the current cell is cleared.
    if (selection.isEmpty() && currentIndex().isValid())
        selection.select(currentIndex(), currentIndex());
    SheetEditCommand::Changes changes;
    // Each stored cell is taken at most once, for the first range that holds it, with an empty
    // value as its new state.
    auto take = [&](int row, int column, const CellValue& value) {
        for (const QItemSelectionRange& range : selection) {
            if (range.top() + 1 <= row && row <= range.bottom() + 1 && range.left() + 1 <= column
                && column <= range.right() + 1) {
                changes.push_back({ row, column, value, CellValue() });
                return;
            }
        }
    };
    qint64 area = 0;
    for (const QItemSelectionRange& range : selection)
        area += qint64(range.height()) * range.width();
    // Overlapping ranges count twice in the area. When the area exceeds the stored cell count,
    // testing each stored cell against the ranges takes fewer steps than looking up every selected
    // position. Otherwise each position is looked up, and only stored cells give changes.
    if (area > sheet->cellCount()) {
        sheet->forEachCell(take);
    } else {
        for (const QItemSelectionRange& range : selection)
            for (int r = range.top() + 1; r <= range.bottom() + 1; ++r)
                for (int c = range.left() + 1; c <= range.right() + 1; ++c)
                    if (const auto v = sheet->find(r, c))
                        changes.push_back({ r, c, *v, CellValue() });
    }
    if (!changes.empty())
        m_undo->push(new SheetEditCommand(sheet, std::move(changes), undoText));
}
