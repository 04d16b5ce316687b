#include "sheet/ArchiveKeyIndex.h"

#include "sheet/ArchiveNumbers.h"

#include <algorithm>
#include <limits>

namespace {
// Keys come in very few lengths (8 for items, 5 for volumes); odd folders beyond these
// are searched plainly rather than filling memory with tables.
constexpr size_t MaxTables = 4;
constexpr quint64 HashBase = 0x100000001b3ULL;

quint64 hashOf(QStringView text)
{
    quint64 h = 0;
    for (const QChar c : text)
        h = h * HashBase + c.unicode();
    return h;
}
} // namespace

QString ArchiveKeyIndex::itemRecord(const CellValue& volume, const CellValue& item)
{
    return QLatin1Char('/') + zeroFilled(volume, VolumeWidth) + zeroFilled(item, ItemWidth)
        + QLatin1Char('/');
}

QString ArchiveKeyIndex::volumeRecord(const CellValue& volume)
{
    return QStringLiteral("////") + zeroFilled(volume, VolumeWidth) + QLatin1Char('/');
}

void ArchiveKeyIndex::restart(int firstRow)
{
    clear();
    m_firstRow = firstRow;
}

void ArchiveKeyIndex::clear()
{
    m_text.clear();
    m_tables.clear();
}

void ArchiveKeyIndex::append(const QString& record)
{
    m_text += record;
    m_tables.clear();
}

const ArchiveKeyIndex::WindowTable* ArchiveKeyIndex::windowTable(qsizetype length) const
{
    for (const WindowTable& table : m_tables)
        if (table.length == length)
            return &table;
    if (m_tables.size() >= MaxTables)
        return nullptr;
    WindowTable table { length, {} };
    const qsizetype count = m_text.size() - length + 1;
    table.windows.reserve(size_t(count));
    quint64 power = 1; // HashBase to the length - 1
    for (qsizetype i = 1; i < length; ++i)
        power *= HashBase;
    const QChar* text = m_text.constData();
    quint64 h = hashOf(QStringView(text, length));
    for (qsizetype position = 0;; ++position) {
        table.windows.push_back({ h, position });
        if (position + 1 >= count)
            break;
        h = (h - text[position].unicode() * power) * HashBase + text[position + length].unicode();
    }
    std::sort(table.windows.begin(), table.windows.end(), [](const Window& a, const Window& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.position < b.position;
    });
    m_tables.push_back(std::move(table));
    return &m_tables.back();
}

qsizetype ArchiveKeyIndex::firstPosition(QStringView key) const
{
    if (key.size() > m_text.size())
        return -1;
    const WindowTable* table = windowTable(key.size());
    if (!table)
        return m_text.indexOf(key);
    const quint64 h = hashOf(key);
    auto it = std::lower_bound(table->windows.begin(), table->windows.end(), h,
        [](const Window& w, quint64 value) { return w.hash < value; });
    // every occurrence has the key's hash; the windows of one hash stand in text order
    for (; it != table->windows.end() && it->hash == h; ++it)
        if (QStringView(m_text).sliced(it->position, key.size()) == key)
            return it->position;
    return -1;
}

int ArchiveKeyIndex::rowOf(QStringView key) const
{
    if (key.isEmpty())
        return 0;
    const qsizetype found = firstPosition(key);
    if (found < 0)
        return 0;
    const qint64 row = qint64(m_firstRow) + (found + 1) / 10;
    // a row past any sheet is refused by the sheet itself when it is written
    return int(qMin<qint64>(row, std::numeric_limits<int>::max()));
}
