#include "pictures/HorizontalExtent.h"

#include "pictures/PictureList.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QListView>

#include <algorithm>
#include <cmath>
#include <vector>

HorizontalExtent::HorizontalExtent(QObject* parent)
    : QStyledItemDelegate(parent)
{ }

int HorizontalExtent::measure(const PictureList& list, const QFont& font)
{
    // Shaping every text is slow for a long list, so the widths are first summed from
    // the advances of single characters, and only the texts that could be the widest
    // by that estimate are measured exactly.
    const QFontMetricsF single(font);
    std::vector<float> advance(0x10000, -1.0f);
    std::vector<double> estimate(std::size_t(list.count()));
    double widestEstimate = 0;
    for (int i = 0; i < list.count(); ++i) {
        double width = 0;
        for (QChar c : list.entry(i)) {
            float& a = advance[c.unicode()];
            if (a < 0)
                a = float(single.horizontalAdvance(c));
            width += a;
        }
        estimate[std::size_t(i)] = width;
        widestEstimate = std::max(widestEstimate, width);
    }
    const QFontMetrics exact(font);
    const double slack = 8 + widestEstimate * 0.05; // kerning and shaping move a width by far less
    int widest = 0;
    for (int i = 0; i < list.count(); ++i)
        if (estimate[std::size_t(i)] >= widestEstimate - slack)
            widest = std::max(widest, exact.horizontalAdvance(list.entry(i)));
    return widest + 10;
}

HorizontalExtent* HorizontalExtent::of(QListView* view)
{
    if (auto* delegate = qobject_cast<HorizontalExtent*>(view->itemDelegate()))
        return delegate;
    auto* delegate = new HorizontalExtent(view);
    view->setItemDelegate(delegate);
    return delegate;
}

void HorizontalExtent::setExtent(int pixels)
{
    m_extent = std::max(0, pixels);
    // the view keeps the row size it measured; have it measure again
    if (auto* view = qobject_cast<QListView*>(parent()))
        view->doItemsLayout();
}

QSize HorizontalExtent::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(std::max(size.width(), m_extent));
    return size;
}
