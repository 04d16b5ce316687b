/*
 * Opens a frameless line editor for each cell, paints the current cell framed, lets left-aligned
 * text run over empty neighbours, and turns editor keys into commits followed by move or leave
 * requests. setStartText must come before the editor opens, since setEditorData consumes it and
 * records whether editing began by typing, which decides whether the arrow keys commit.
 */
#include "platform/grid/SheetDelegate.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTableView>

QWidget* SheetDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setObjectName(QStringLiteral("cellEditor"));
    return editor;
}

void SheetDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        return;
    // Used once and then cleared, so only the editor opened right after setStartText starts from
    // it.
    m_typing = m_startText.has_value();
    line->setText(m_typing ? *m_startText : index.data(Qt::EditRole).toString());
    m_startText.reset();
}

namespace {
// How far a text may run on into empty cells to its right, in cells.
constexpr int OverflowCells = 64;

// A left-aligned text wider than its cell runs on over the empty cells to its right,
// as in any spreadsheet; the rectangle it may use.
QRect overflowRect(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const auto* table = qobject_cast<const QTableView*>(option.widget);
    const QString text = index.data().toString();
    if (!table || text.isEmpty() || (index.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight))
        return option.rect;
    // The 8 pixels leave room for the margins. Empty neighbours are added until the text fits, the
    // rectangle reaches the viewport's right edge, the columns run out or 64 cells have been
    // added, and the loop stops at the first neighbour that shows text.
    const int needed = option.fontMetrics.horizontalAdvance(text) + 8;
    const int right = table->viewport()->width();
    QRect rect = option.rect;
    const QAbstractItemModel* model = index.model();
    for (int column = index.column() + 1, n = 0;
         rect.width() < needed && rect.right() < right && column < model->columnCount() && n < OverflowCells;
         ++column, ++n) {
        if (!model->index(index.row(), column).data().toString().isEmpty())
            break;
        rect.setWidth(rect.width() + table->columnWidth(column));
    }
    return rect;
}
} // namespace

void SheetDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const bool current = view && view->currentIndex() == index;
    QStyleOptionViewItem plain(option);
    if (current) {
        // The current cell is drawn unselected even inside a selection, and the base fill hides
        // the selection colour the view painted under it. Selected cells keep their own rectangle
        // and so never overflow.
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        painter->fillRect(
            option.rect, option.palette.brush(QPalette::Base)); // over the view's selection fill
    }
    if (!(plain.state & QStyle::State_Selected))
        plain.rect = overflowRect(option, index);
    QStyledItemDelegate::paint(painter, plain, index);
    if (current) {
        // the current cell is framed, not filled, so its content stays readable
        painter->save();
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
        // The 2-pixel pen is inset by one pixel so the whole frame stays inside the cell.
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
}

QString SheetDelegate::fittedNumber(const QString& text, const QFontMetrics& metrics, int width)
{
    // For example, a 60-pixel cell with a 7-pixel '#' leaves 54 pixels of room and shows seven
    // hashes. At least one hash is shown, however narrow the cell.
    const int room = width - 6; // the item's own margins
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    const int hashes = std::max(1, room / std::max(1, metrics.horizontalAdvance(QLatin1Char('#'))));
    return QString(hashes, QLatin1Char('#'));
}

void SheetDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Only right-aligned, non-empty texts are fitted. Left-aligned texts run over their neighbours
    // in paint instead.
    if ((option->displayAlignment & Qt::AlignRight) && !option->text.isEmpty())
        option->text = fittedNumber(option->text, option->fontMetrics, option->rect.width());
}

bool SheetDelegate::isForeignKey(const QKeyEvent* event)
{
    // Of Ctrl, Alt and Meta, exactly Ctrl must be held. Shift does not matter, so Ctrl+Shift+S
    // counts too.
    if ((event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        != Qt::ControlModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_D:
    case Qt::Key_Q:
    case Qt::Key_R:
    case Qt::Key_F:
    case Qt::Key_W:
    case Qt::Key_S:
        return true;
    default:
        return false;
    }
}

void SheetDelegate::commitAndMove(QWidget* editor, int rows, int columns)
{
    // The data is committed and the editor closed before the move, so the value lands in the cell
    // being left, not in the next one.
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    emit moveRequested(rows, columns);
}

bool SheetDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    if (!editor || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return QStyledItemDelegate::eventFilter(object, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Checked for both the shortcut override and the key press, so neither the editor's shortcuts
    // nor its key handling see these keys. Ignored but filtered, the key goes on to the editor's
    // parents.
    if (isForeignKey(key)) {
        // handed on unhandled: neither the editor nor its shortcuts act on them
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride)
        return QStyledItemDelegate::eventFilter(object, event);
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        commitAndMove(editor, shift ? -1 : 1, 0);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool back = shift || key->key() == Qt::Key_Backtab;
        // Ctrl+Tab, and Tab in a grid whose cells take no Tab, leave the grid with the text kept
        auto* view = qobject_cast<QAbstractItemView*>(parent());
        if ((key->modifiers() & Qt::ControlModifier) || (view && !view->tabKeyNavigation())) {
            commitAndMove(editor, 0, 0);
            emit leaveRequested(!back);
        } else {
            commitAndMove(editor, 0, back ? -1 : 1);
        }
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Arrows commit only when editing began by typing and no modifier other than the keypad
        // one is held. Otherwise they go to the editor and move its caret.
        if (!m_typing || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            break;
        commitAndMove(editor,
            key->key() == Qt::Key_Up         ? -1
                : key->key() == Qt::Key_Down ? 1
                                             : 0,
            key->key() == Qt::Key_Left        ? -1
                : key->key() == Qt::Key_Right ? 1
                                              : 0);
        return true;
    default:
        break;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
