#include "platform/grid/SheetGrid.h"

#include "platform/grid/CellClipboard.h"
#include "platform/grid/SheetDelegate.h"
#include "platform/grid/SheetEditCommand.h"
#include "platform/grid/SheetModel.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QUndoStack>
#include <algorithm>

namespace {
// A copy of more cells than this is cut back to the filled part of the sheet, so that
// copying whole columns or rows does not build millions of empty cells.
constexpr qint64 CopyTrimArea = 10000;

bool isPrintable(const QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}
} // namespace

SheetGrid::SheetGrid(SheetModel* model, QUndoStack* undo, QWidget* parent)
    : QTableView(parent)
    , m_model(model)
    , m_undo(undo)
    , m_delegate(new SheetDelegate(this))
{
    setObjectName(QStringLiteral("grid"));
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
}

void SheetGrid::moveCurrent(int rows, int columns)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const int row = std::clamp(current.row() + rows, 0, m_model->rowCount() - 1);
    const int column = std::clamp(current.column() + columns, 0, m_model->columnCount() - 1);
    setCurrentIndex(m_model->index(row, column));
}

bool SheetGrid::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // the grid's own keys win over any window shortcut while it has the focus
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste)
            || key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
            || key->key() == Qt::Key_Delete) {
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

void SheetGrid::keyPressEvent(QKeyEvent* event)
{
    if (SheetDelegate::isForeignKey(event)) {
        event->ignore();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
    } else if (event->matches(QKeySequence::Paste)) {
        pasteAtCurrent();
    } else if (event->matches(QKeySequence::Undo)) {
        replay(true);
    } else if (event->matches(QKeySequence::Redo)) {
        replay(false);
    } else if (event->key() == Qt::Key_Delete
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        clearSelectedCells();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        moveCurrent(event->modifiers() & Qt::ShiftModifier ? -1 : 1, 0);
    } else if (event->key() == Qt::Key_Tab) {
        moveCurrent(0, event->modifiers() & Qt::ShiftModifier ? -1 : 1);
    } else if (event->key() == Qt::Key_Backtab) {
        moveCurrent(0, -1);
    } else if (event->key() == Qt::Key_Backspace
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        m_delegate->setStartText(QString());
        edit(currentIndex(), AnyKeyPressed, nullptr);
    } else if (isPrintable(event) && currentIndex().isValid()) {
        m_delegate->setStartText(QString());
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

void SheetGrid::replay(bool undo)
{
    const int index = undo ? m_undo->index() - 1 : m_undo->index();
    if (const auto* command = dynamic_cast<const SheetEditCommand*>(m_undo->command(index))) {
        const QPoint first = command->firstCell();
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
    if (width == 0)
        return;
    SheetEditCommand::Changes changes = SheetEditCommand::changesFor(*sheet, top, left, cells);
    if (!changes.empty())
        m_undo->push(new SheetEditCommand(sheet, std::move(changes), tr("Paste")));
    const QItemSelection pasted(m_model->index(top - 1, left - 1),
        m_model->index(top - 1 + int(cells.size()) - 1, left - 1 + width - 1));
    selectionModel()->select(pasted, QItemSelectionModel::ClearAndSelect);
}

void SheetGrid::clearSelectedCells()
{
    Worksheet* sheet = m_model->sheet();
    if (!sheet)
        return;
    QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty() && currentIndex().isValid())
        selection.select(currentIndex(), currentIndex());
    SheetEditCommand::Changes changes;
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
        m_undo->push(new SheetEditCommand(sheet, std::move(changes), tr("Delete")));
}
