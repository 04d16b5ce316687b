#pragma once

#include <QStyledItemDelegate>

class QFont;
class QListView;
class PictureList;

// The width in pixels that List1 scrolls over sideways. The list view lays out every
// row at the first row's size, so the delegate widens that size to the extent.
class HorizontalExtent : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit HorizontalExtent(QObject* parent = nullptr);

    // The widest entry's width in whole pixels with the font, plus 10.
    static int measure(const PictureList& list, const QFont& font);
    // Installs a delegate on the view, if it has none yet, and returns it.
    static HorizontalExtent* of(QListView* view);

    int extent() const { return m_extent; }
    void setExtent(int pixels);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_extent = 0;
};
