#pragma once

#include <QStyledItemDelegate>
#include <optional>

class QKeyEvent;

// Edits one cell in a line editor the way a spreadsheet does: Enter, Tab and Shift+Tab
// commit and ask the grid to move; when editing began by typing, the arrow keys do too.
class SheetDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The next editor starts with this text instead of the cell's content (typing replaces).
    void setStartText(const QString& text) { m_startText = text; }

    QWidget* createEditor(
        QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // Frames the current cell and lets long texts run on over empty neighbours.
    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // A number too wide for its cell shows as "###", as in any spreadsheet, never as a clipped
    // part of itself (a date cut to "26-03-17" would read as another date).
    static QString fittedNumber(const QString& text, const QFontMetrics& metrics, int width);

    // Ctrl with D, Q, R, F, W or S: keys another part of the window polls; the grid leaves them alone.
    static bool isForeignKey(const QKeyEvent* event);

signals:
    void moveRequested(int rows, int columns);
    // The focus is to leave the grid for the next control (or the previous one).
    void leaveRequested(bool forward);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void commitAndMove(QWidget* editor, int rows, int columns);

    mutable std::optional<QString> m_startText;
    mutable bool m_typing = false;
};
