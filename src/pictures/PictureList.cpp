/*
 * Keeps the picture paths in a vector sorted by a PathOrder and exposes them as a flat list model.
 * Adding a single path inserts it after the equal entries. Adding a batch sorts the batch first,
 * on several threads when it is large, and merges it in after the equal existing entries under a
 * single model reset. Lookups binary-search in the same order, so every change must leave the
 * vector sorted by m_order.
 */
#include "pictures/PictureList.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {

// Below this many paths, sorting on other threads costs more than it saves.
constexpr qsizetype ParallelThreshold = 4096;
// Number of paths per task in the first parallel pass.
constexpr qsizetype ChunkSize = 8192;

} // namespace

PictureList::PictureList(QObject* parent)
    : PictureList(QLocale(), parent)
{ }

PictureList::PictureList(const QLocale& locale, QObject* parent)
    : QAbstractListModel(parent)
    , m_order(locale)
{ }

PictureList::~PictureList() = default;

QString PictureList::entry(int index) const
{
    // An index out of range gives an empty text rather than failing.
    if (index < 0 || index >= count())
        return QString();
    return m_entries[std::size_t(index)];
}

QStringList PictureList::entries() const
{
    return QStringList(m_entries.begin(), m_entries.end());
}

int PictureList::firstIndexOf(const QString& text) const
{
    // equal texts compare equal, and entries that compare equal stand together
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), text, std::cref(m_order));
    // Entries that compare equal can still differ in case, so each one in the equal run is checked
    // exactly: "a.JPG" and "a.jpg" stand together, and only the exact text is returned.
    for (; it != m_entries.end() && m_order.compare(*it, text) == 0; ++it)
        if (*it == text)
            return int(it - m_entries.begin());
    return -1;
}

std::vector<QString> PictureList::sorted(const QStringList& paths) const
{
    std::vector<QString> out(paths.begin(), paths.end());
    if (paths.size() < ParallelThreshold) {
        std::stable_sort(out.begin(), out.end(), std::cref(m_order));
        return out;
    }
    // A large batch is sorted in chunks on all cores, then the chunks are merged in
    // pairs, neighbours with neighbours, so that equal entries keep the order given.
    // Each thread compares with an order of its own: a collator is not to be shared.
    std::vector<std::size_t> bounds;
    // For 20000 paths, bounds becomes 0, 8192, 16384, 20000, which is three chunks.
    for (qsizetype from = 0; from < paths.size(); from += ChunkSize)
        bounds.push_back(std::size_t(from));
    bounds.push_back(out.size());
    std::vector<std::size_t> ids(bounds.size() - 1);
    std::iota(ids.begin(), ids.end(), 0);
    const PathOrder& order = m_order;
    // Each task copies the order because a PathOrder is not to be shared between threads; the copy
    // shares the rank table but builds its own collator.
    QtConcurrent::blockingMap(ids, [&](std::size_t id) {
        const PathOrder mine(order);
        std::stable_sort(
            out.begin() + qsizetype(bounds[id]), out.begin() + qsizetype(bounds[id + 1]), std::cref(mine));
    });
    std::vector<QString> spare(out.size());
    // Each round joins runs in neighbouring pairs. Runs starting at 0, 8192 and 16384 and ending
    // at 20000 give merged 0, 16384, 20000, so the first two runs merge while the lone last run is
    // moved over with an empty second half.
    while (bounds.size() > 2) {
        std::vector<std::size_t> merged;
        for (std::size_t i = 0; i < bounds.size(); i += 2)
            merged.push_back(bounds[i]);
        if (merged.back() != bounds.back())
            merged.push_back(bounds.back());
        ids.resize(merged.size() - 1);
        std::iota(ids.begin(), ids.end(), 0);
        QtConcurrent::blockingMap(ids, [&](std::size_t id) {
            const PathOrder mine(order);
            const auto from = out.begin() + qsizetype(bounds[2 * id]);
            const auto middle = out.begin() + qsizetype(bounds[std::min(2 * id + 1, bounds.size() - 1)]);
            const auto to = out.begin() + qsizetype(merged[id + 1]);
            // On ties std::merge takes from the first range, so the earlier chunk's equal entries
            // stay in front and the whole sort stays stable.
            std::merge(std::make_move_iterator(from), std::make_move_iterator(middle),
                std::make_move_iterator(middle), std::make_move_iterator(to),
                spare.begin() + qsizetype(merged[id]), std::cref(mine));
        });
        // After the swap, out holds this round's runs, and spare holds moved-from strings that the
        // next round overwrites.
        std::swap(out, spare);
        bounds = std::move(merged);
    }
    return out;
}

void PictureList::add(const QString& path)
{
    // upper_bound places the new path after every entry that compares equal to it.
    auto it = std::upper_bound(m_entries.begin(), m_entries.end(), path, std::cref(m_order));
    const int row = int(it - m_entries.begin());
    beginInsertRows(QModelIndex(), row, row);
    m_entries.insert(it, path);
    endInsertRows();
}

void PictureList::add(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    // A single path is inserted as one row, so the view keeps its other rows; a batch resets the
    // model.
    if (paths.size() == 1) {
        add(paths.front());
        return;
    }
    std::vector<QString> batch = sorted(paths);
    beginResetModel();
    if (m_entries.empty()) {
        m_entries = std::move(batch);
    } else {
        std::vector<QString> merged;
        merged.reserve(m_entries.size() + batch.size());
        // on equal paths the earlier entries come first
        std::merge(std::make_move_iterator(m_entries.begin()), std::make_move_iterator(m_entries.end()),
            std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()),
            std::back_inserter(merged), std::cref(m_order));
        m_entries = std::move(merged);
    }
    endResetModel();
}

void PictureList::clear()
{
    beginResetModel();
    m_entries.clear();
    // Releases the storage of a long list, not just its contents.
    m_entries.shrink_to_fit();
    endResetModel();
}

int PictureList::removeIf(const std::function<bool(const QString&)>& doomed)
{
    const auto firstDoomed
        = std::find_if(m_entries.begin(), m_entries.end(), [&](const QString& e) { return doomed(e); });
    // When nothing matches, the model is left unreset.
    if (firstDoomed == m_entries.end())
        return 0;
    const int before = count();
    beginResetModel();
    // remove_if keeps the survivors in order, so the vector stays sorted; the predicate is called
    // a second time on the first doomed entry.
    m_entries.erase(std::remove_if(firstDoomed, m_entries.end(), [&](const QString& e) { return doomed(e); }),
        m_entries.end());
    endResetModel();
    return before - count();
}

int PictureList::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so only the invisible root has rows.
    return parent.isValid() ? 0 : count();
}

QVariant PictureList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return QVariant();
    // The same path serves as the display text, the tooltip and the accessible text.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
        return m_entries[std::size_t(index.row())];
    return QVariant();
}
