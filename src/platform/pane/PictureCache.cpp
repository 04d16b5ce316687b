/*
 * Keeps decoded pictures in a list ordered most recent first, with a hash from key to list node so
 * lookups and moves take constant time. find moves a hit to the front. insert replaces any entry
 * with the same key, evicts from the back until the new cost fits, then puts the new entry in
 * front. m_bytes is the sum of the listed costs.
 */
#include "platform/pane/PictureCache.h"

PictureCache::PictureCache(qint64 budget, qint64 perPictureCap)
    : m_budget(budget)
    , m_cap(perPictureCap)
{ }

qint64 PictureCache::costOf(const DecodedPicture& picture)
{
    // A fixed 256-byte overhead means even a null image has a cost.
    return picture.image.sizeInBytes() + 256;
}

SharedPicture PictureCache::find(const QString& key)
{
    const auto it = m_index.constFind(key);
    if (it == m_index.constEnd())
        return nullptr;
    // splice relinks the node without invalidating the iterators held in m_index.
    m_recent.splice(m_recent.begin(), m_recent, *it);
    return m_recent.front().picture;
}

void PictureCache::drop(std::list<Entry>::iterator it)
{
    m_bytes -= it->cost;
    m_index.remove(it->key);
    m_recent.erase(it);
}

void PictureCache::insert(const QString& key, SharedPicture picture)
{
    if (!picture)
        return;
    const auto old = m_index.constFind(key);
    // The old entry is dropped even if the new picture is then refused, so a key never keeps
    // pointing at an older picture.
    if (old != m_index.constEnd())
        drop(*old);
    const qint64 cost = costOf(*picture);
    if (cost > m_cap || cost > m_budget)
        return;
    while (!m_recent.empty() && m_bytes + cost > m_budget)
        drop(std::prev(m_recent.end()));
    m_recent.push_front(Entry { key, std::move(picture), cost });
    m_index.insert(key, m_recent.begin());
    m_bytes += cost;
}

void PictureCache::clear()
{
    m_recent.clear();
    m_index.clear();
    m_bytes = 0;
}
