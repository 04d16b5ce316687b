#include "platform/grid/SheetGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

// Extending a selection never moves the current cell: it stays the active cell that typing,
// the selection-change handler and the viewer follow, while the other corner moves.

void SheetGrid::extendSelectionTo(const QModelIndex& end, bool scroll)
{
    const QModelIndex anchor = currentIndex();
    if (!anchor.isValid() || !end.isValid() || end.model() != model())
        return;
    m_selectionEnd = end;
    const QModelIndex topLeft
        = model()->index(std::min(anchor.row(), end.row()), std::min(anchor.column(), end.column()));
    const QModelIndex bottomRight
        = model()->index(std::max(anchor.row(), end.row()), std::max(anchor.column(), end.column()));
    m_extending = true;
    selectionModel()->select(QItemSelection(topLeft, bottomRight), QItemSelectionModel::ClearAndSelect);
    m_extending = false;
    if (scroll)
        scrollTo(end);
    emit selectionExtended();
}

QModelIndex SheetGrid::selectionEnd() const
{
    return m_selectionEnd.isValid() ? QModelIndex(m_selectionEnd) : currentIndex();
}

QModelIndex SheetGrid::cursorFrom(
    const QModelIndex& from, CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // the view's cursor keys work from the current cell: lend it the moving end for the
    // moment, unseen, so every key moves that corner exactly as it would move the cell
    QItemSelectionModel* selection = selectionModel();
    const QPersistentModelIndex anchor = currentIndex();
    const QSignalBlocker quiet(selection);
    selection->setCurrentIndex(from, QItemSelectionModel::NoUpdate);
    const QModelIndex to = moveCursor(action, modifiers);
    selection->setCurrentIndex(anchor, QItemSelectionModel::NoUpdate);
    return to;
}

bool SheetGrid::extendByKey(const QKeyEvent* event)
{
    if (!(event->modifiers() & Qt::ShiftModifier)
        || (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) || !currentIndex().isValid())
        return false;
    CursorAction action;
    switch (event->key()) {
    case Qt::Key_Up:
        action = MoveUp;
        break;
    case Qt::Key_Down:
        action = MoveDown;
        break;
    case Qt::Key_Left:
        action = MoveLeft;
        break;
    case Qt::Key_Right:
        action = MoveRight;
        break;
    case Qt::Key_PageUp:
        action = MovePageUp;
        break;
    case Qt::Key_PageDown:
        action = MovePageDown;
        break;
    case Qt::Key_Home:
        action = MoveHome;
        break;
    case Qt::Key_End:
        action = MoveEnd;
        break;
    default:
        return false;
    }
    const QModelIndex end = cursorFrom(selectionEnd(), action, event->modifiers() & ~Qt::ShiftModifier);
    if (end.isValid())
        extendSelectionTo(end);
    return true;
}

void SheetGrid::mousePressEvent(QMouseEvent* event)
{
    const bool left = event->button() == Qt::LeftButton;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (left && (event->modifiers() & Qt::ShiftModifier) && !(event->modifiers() & Qt::ControlModifier)
        && index.isValid() && currentIndex().isValid()) {
        commitOpenEditor(); // what was typed stays in its cell
        extendSelectionTo(index, false);
        m_dragSelecting = true;
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
    // a drag from a plain press extends from the cell pressed, which became the current cell
    m_dragSelecting = left && !(event->modifiers() & Qt::ControlModifier) && index.isValid()
        && currentIndex() == index && state() != EditingState;
}

void SheetGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragSelecting || !(event->buttons() & Qt::LeftButton)) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    m_dragPosition = event->position().toPoint();
    dragSelectTo(m_dragPosition);
    const int margin = autoScrollMargin();
    const bool nearEdge
        = !viewport()->rect().adjusted(margin, margin, -margin, -margin).contains(m_dragPosition);
    if (hasAutoScroll() && nearEdge && !m_dragScroll.isActive()) {
        m_dragScrollSpeed = 0;
        m_dragScroll.start(50, this);
    }
    event->accept();
}

void SheetGrid::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragSelecting = false;
    m_dragScroll.stop();
    QTableView::mouseReleaseEvent(event);
}

void SheetGrid::dragSelectTo(const QPoint& position)
{
    // outside the cells the nearest edge cell is meant
    const QRect cells = viewport()->rect();
    const QPoint inside(std::clamp(position.x(), cells.left(), cells.right() - 1),
        std::clamp(position.y(), cells.top(), cells.bottom() - 1));
    const QModelIndex index = indexAt(inside);
    if (index.isValid() && index != selectionEnd())
        extendSelectionTo(index, false);
}

void SheetGrid::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_dragScroll.timerId()) {
        QTableView::timerEvent(event);
        return;
    }
    // a drag held near an edge scrolls on, faster the longer it is held, and the selection
    // follows to the cell that comes under the pointer
    const QRect cells = viewport()->rect();
    const int margin = autoScrollMargin();
    m_dragScrollSpeed = std::min(m_dragScrollSpeed + 1, 30);
    auto step = [&](QScrollBar* bar, int position, int low, int high) {
        const int before = bar->value();
        if (position - low < margin)
            bar->setValue(before - m_dragScrollSpeed);
        else if (high - position < margin)
            bar->setValue(before + m_dragScrollSpeed);
        return bar->value() != before;
    };
    const bool moved = step(verticalScrollBar(), m_dragPosition.y(), cells.top(), cells.bottom())
        | step(horizontalScrollBar(), m_dragPosition.x(), cells.left(), cells.right());
    if (!moved || !m_dragSelecting) {
        m_dragScroll.stop();
        return;
    }
    dragSelectTo(m_dragPosition);
}
