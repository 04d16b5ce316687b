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
    // Shaping every text is slow for a long list, so each width is first summed from the
    // advances of its characters, and only the texts that could be the widest by that
    // estimate are shaped. Kerning moves a width by a pixel or two; when more texts than
    // can be shaped lie that close to the widest, they are all as wide to within that.
    constexpr std::size_t MaxShaped = 64;
    const QFontMetricsF single(font);
    std::vector<float> advance(0x10000, -1.0f);
    std::vector<std::pair<double, int>> estimates;
    estimates.reserve(std::size_t(list.count()));
    // neighbours in the sorted list share most of their folder part, so the sums of
    // the previous entry's leading characters are kept and only the rest is added up
    std::vector<double> leading(1, 0.0);
    const QString* previous = nullptr;
    for (int i = 0; i < list.count(); ++i) {
        const QString& text = list.at(i);
        qsizetype same = 0;
        if (previous) {
            const qsizetype limit = std::min(text.size(), previous->size());
            const QChar* a = text.constData();
            const QChar* b = previous->constData();
            while (same < limit && a[same] == b[same])
                ++same;
        }
        leading.resize(std::size_t(text.size()) + 1);
        for (qsizetype k = same; k < text.size(); ++k) {
            float& a = advance[text.at(k).unicode()];
            if (a < 0)
                a = float(single.horizontalAdvance(text.at(k)));
            leading[std::size_t(k) + 1] = leading[std::size_t(k)] + a;
        }
        estimates.emplace_back(leading[std::size_t(text.size())], i);
        previous = &text;
    }
    const std::size_t shaped = std::min(MaxShaped, estimates.size());
    std::partial_sort(estimates.begin(), estimates.begin() + std::ptrdiff_t(shaped), estimates.end(),
        [](const auto& a, const auto& b) { return a.first > b.first; });
    const QFontMetrics exact(font);
    int widest = 0;
    for (std::size_t k = 0; k < shaped; ++k) {
        // nothing further down can catch up with what has been measured
        if (estimates[k].first + 8 < widest)
            break;
        widest = std::max(widest, exact.horizontalAdvance(list.entry(estimates[k].second)));
    }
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
