#include "pictures/PictureList.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {

bool keyLess(const QCollatorSortKey& a, const QCollatorSortKey& b)
{
    return a.compare(b) < 0;
}

// Below this many paths, computing keys on other threads costs more than it saves.
constexpr qsizetype ParallelThreshold = 4096;
constexpr qsizetype ChunkSize = 2048;

} // namespace

QCollator PictureList::collatorFor(const QLocale& locale)
{
    // the C locale compares code points and ignores the case setting; fall back to the
    // neutral order of English so that case is still ignored
    QCollator collator(locale.language() == QLocale::C ? QLocale(QLocale::English) : locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    collator.setIgnorePunctuation(false);
    return collator;
}

PictureList::PictureList(QObject* parent)
    : PictureList(QLocale(), parent)
{ }

PictureList::PictureList(const QLocale& locale, QObject* parent)
    : QAbstractListModel(parent)
    , m_locale(locale)
    , m_collator(collatorFor(locale))
{ }

PictureList::~PictureList() = default;

QString PictureList::entry(int index) const
{
    if (index < 0 || index >= count())
        return QString();
    return m_entries[std::size_t(index)].path;
}

QStringList PictureList::entries() const
{
    QStringList out;
    out.reserve(count());
    for (const Entry& e : m_entries)
        out.append(e.path);
    return out;
}

int PictureList::firstIndexOf(const QString& text) const
{
    // equal texts have equal keys, and equal keys stand together in the list
    const QCollatorSortKey key = m_collator.sortKey(text);
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
        [](const Entry& e, const QCollatorSortKey& k) { return keyLess(e.key, k); });
    for (; it != m_entries.end() && it->key.compare(key) == 0; ++it)
        if (it->path == text)
            return int(it - m_entries.begin());
    return -1;
}

std::vector<PictureList::Entry> PictureList::sorted(const QStringList& paths) const
{
    const auto less = [](const Entry& a, const Entry& b) { return keyLess(a.key, b.key); };
    std::vector<Entry> out;
    if (paths.size() < ParallelThreshold) {
        out.reserve(std::size_t(paths.size()));
        for (const QString& p : paths)
            out.push_back({ p, m_collator.sortKey(p) });
        std::stable_sort(out.begin(), out.end(), less);
        return out;
    }
    // A large batch is keyed and sorted in chunks on all cores, a collator of its own
    // for each chunk; then the chunks' orders are merged in pairs, neighbours with
    // neighbours, so that equal entries keep the order given. Only positions move
    // while merging; each entry is moved into place once, at the end.
    const std::size_t chunks = std::size_t((paths.size() + ChunkSize - 1) / ChunkSize);
    std::vector<std::vector<Entry>> keyedChunks(chunks);
    std::vector<std::vector<quint32>> orders(chunks);
    std::vector<std::size_t> ids(chunks);
    std::iota(ids.begin(), ids.end(), 0);
    const QLocale locale = m_locale;
    QtConcurrent::blockingMap(ids, [&](std::size_t id) {
        const QCollator collator = collatorFor(locale);
        const qsizetype from = qsizetype(id) * ChunkSize;
        const qsizetype to = std::min(paths.size(), from + ChunkSize);
        auto& keyed = keyedChunks[id];
        auto& order = orders[id];
        keyed.reserve(std::size_t(to - from));
        order.reserve(std::size_t(to - from));
        for (qsizetype i = from; i < to; ++i) {
            keyed.push_back({ paths[i], collator.sortKey(paths[i]) });
            order.push_back(quint32(i));
        }
        std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
            return keyLess(keyed[std::size_t(a - from)].key, keyed[std::size_t(b - from)].key);
        });
    });
    const auto keyOf
        = [&](quint32 i) -> const QCollatorSortKey& { return keyedChunks[i / ChunkSize][i % ChunkSize].key; };
    while (orders.size() > 1) {
        std::vector<std::vector<quint32>> merged((orders.size() + 1) / 2);
        ids.resize(merged.size());
        std::iota(ids.begin(), ids.end(), 0);
        QtConcurrent::blockingMap(ids, [&](std::size_t id) {
            if (2 * id + 1 == orders.size()) {
                merged[id] = std::move(orders[2 * id]);
                return;
            }
            const auto& left = orders[2 * id];
            const auto& right = orders[2 * id + 1];
            merged[id].reserve(left.size() + right.size());
            std::merge(left.begin(), left.end(), right.begin(), right.end(), std::back_inserter(merged[id]),
                [&](quint32 a, quint32 b) { return keyLess(keyOf(a), keyOf(b)); });
        });
        orders = std::move(merged);
    }
    out.reserve(std::size_t(paths.size()));
    for (quint32 i : orders.front())
        out.push_back(std::move(keyedChunks[i / ChunkSize][i % ChunkSize]));
    return out;
}

void PictureList::add(const QString& path)
{
    Entry e { path, m_collator.sortKey(path) };
    auto it = std::upper_bound(m_entries.begin(), m_entries.end(), e.key,
        [](const QCollatorSortKey& k, const Entry& x) { return keyLess(k, x.key); });
    const int row = int(it - m_entries.begin());
    beginInsertRows(QModelIndex(), row, row);
    m_entries.insert(it, std::move(e));
    endInsertRows();
}

void PictureList::add(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    if (paths.size() == 1) {
        add(paths.front());
        return;
    }
    std::vector<Entry> batch = sorted(paths);
    beginResetModel();
    if (m_entries.empty()) {
        m_entries = std::move(batch);
    } else {
        std::vector<Entry> merged;
        merged.reserve(m_entries.size() + batch.size());
        // on equal keys the earlier entries come first
        std::merge(std::make_move_iterator(m_entries.begin()), std::make_move_iterator(m_entries.end()),
            std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()),
            std::back_inserter(merged), [](const Entry& a, const Entry& b) { return keyLess(a.key, b.key); });
        m_entries = std::move(merged);
    }
    endResetModel();
}

void PictureList::clear()
{
    beginResetModel();
    m_entries.clear();
    m_entries.shrink_to_fit();
    endResetModel();
}

int PictureList::removeIf(const std::function<bool(const QString&)>& doomed)
{
    const auto firstDoomed
        = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return doomed(e.path); });
    if (firstDoomed == m_entries.end())
        return 0;
    const int before = count();
    beginResetModel();
    m_entries.erase(
        std::remove_if(firstDoomed, m_entries.end(), [&](const Entry& e) { return doomed(e.path); }),
        m_entries.end());
    endResetModel();
    return before - count();
}

int PictureList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant PictureList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
        return m_entries[std::size_t(index.row())].path;
    return QVariant();
}
