#include "sheet/ArchiveKeyIndex.h"

#include "sheet/ArchiveNumbers.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {
// Keys come in very few lengths (8 for items, 5 for volumes); odd folders beyond these,
// or tables past the memory they may take, are searched plainly.
constexpr size_t MaxTables = 4;
constexpr qint64 MaxTableBytes = 96 << 20;
// A table costs about as much as reading the text a few times; plain searches go on until
// they have read it this often for keys of one length.
constexpr qint64 PlainReadsBeforeTable = 8;
constexpr quint32 Empty = 0xffffffffu;
constexpr quint64 HashBase = 0x100000001b3ULL;

quint64 hashOf(QStringView text)
{
    quint64 h = 0;
    for (const QChar c : text)
        h = h * HashBase + c.unicode();
    return h;
}

size_t slotOf(quint64 hash, size_t mask)
{
    return size_t((hash * 0x9e3779b97f4a7c15ULL) >> 32) & mask;
}

bool sameWindow(const QChar* text, qsizetype a, qsizetype b, qsizetype length)
{
    return std::memcmp(text + a, text + b, size_t(length) * sizeof(QChar)) == 0;
}
} // namespace

void ArchiveKeyIndex::writeItemRecord(QString& to, const CellValue* volume, const CellValue* item)
{
    to.append(QLatin1Char('/'));
    appendZeroFilled(to, volume, VolumeWidth);
    appendZeroFilled(to, item, ItemWidth);
    to.append(QLatin1Char('/'));
}

void ArchiveKeyIndex::writeVolumeRecord(QString& to, const CellValue* volume)
{
    to.append(QLatin1String("////"));
    appendZeroFilled(to, volume, VolumeWidth);
    to.append(QLatin1Char('/'));
}

QString ArchiveKeyIndex::itemRecord(const CellValue& volume, const CellValue& item)
{
    QString record;
    writeItemRecord(record, &volume, &item);
    return record;
}

QString ArchiveKeyIndex::volumeRecord(const CellValue& volume)
{
    QString record;
    writeVolumeRecord(record, &volume);
    return record;
}

void ArchiveKeyIndex::restart(int firstRow)
{
    clear();
    m_firstRow = firstRow;
}

void ArchiveKeyIndex::clear()
{
    m_text.clear();
    textChanged();
}

void ArchiveKeyIndex::append(const QString& record)
{
    m_text += record;
    textChanged();
}

void ArchiveKeyIndex::appendItemRecord(const CellValue* volume, const CellValue* item)
{
    writeItemRecord(m_text, volume, item);
    textChanged();
}

void ArchiveKeyIndex::appendVolumeRecord(const CellValue* volume)
{
    writeVolumeRecord(m_text, volume);
    textChanged();
}

void ArchiveKeyIndex::textChanged()
{
    if (!m_tables.empty())
        m_tables.clear();
    if (!m_plainRead.empty())
        m_plainRead.clear();
}

ArchiveKeyIndex::FirstPositions ArchiveKeyIndex::buildTable(qsizetype length) const
{
    FirstPositions table { length, {} };
    const qsizetype count = m_text.size() - length + 1;
    const QChar* text = m_text.constData();
    quint64 power = 1; // HashBase to the length - 1
    for (qsizetype i = 1; i < length; ++i)
        power *= HashBase;

    // grown as distinct windows turn up: a catalogue of few numbers needs a small table
    size_t capacity = 1024;
    while (capacity < size_t(count) / 4)
        capacity *= 2;
    table.positions.assign(capacity, Empty);
    size_t filled = 0;
    auto insert = [&](std::vector<quint32>& into, quint32 position, quint64 hash) {
        const size_t mask = into.size() - 1;
        for (size_t slot = slotOf(hash, mask);; slot = (slot + 1) & mask) {
            if (into[slot] == Empty) {
                into[slot] = position;
                return true;
            }
            // the earlier position of an equal window is kept: only first occurrences count
            if (sameWindow(text, into[slot], position, length))
                return false;
        }
    };
    quint64 h = hashOf(QStringView(text, length));
    for (qsizetype position = 0;; ++position) {
        if (insert(table.positions, quint32(position), h) && ++filled * 10 > table.positions.size() * 7) {
            std::vector<quint32> grown(table.positions.size() * 2, Empty);
            for (const quint32 kept : table.positions)
                if (kept != Empty)
                    insert(grown, kept, hashOf(QStringView(text + kept, length)));
            table.positions = std::move(grown);
        }
        if (position + 1 >= count)
            break;
        h = (h - text[position].unicode() * power) * HashBase + text[position + length].unicode();
    }
    return table;
}

const ArchiveKeyIndex::FirstPositions* ArchiveKeyIndex::tableFor(qsizetype length) const
{
    for (const FirstPositions& table : m_tables)
        if (table.length == length)
            return &table;
    auto read = std::find_if(m_plainRead.begin(), m_plainRead.end(),
        [length](const auto& entry) { return entry.first == length; });
    if (read == m_plainRead.end() || read->second < PlainReadsBeforeTable * m_text.size())
        return nullptr;
    qint64 bytes = 0;
    for (const FirstPositions& table : m_tables)
        bytes += qint64(table.positions.size() * sizeof(quint32));
    // positions are kept in 32 bits; a text of more windows than the memory allows for is
    // searched plainly, and a table that outgrows it after all is dropped
    const qint64 windows = m_text.size() - length + 1;
    if (m_tables.size() >= MaxTables || m_text.size() >= qsizetype(Empty)
        || bytes + windows * qint64(sizeof(quint32)) > MaxTableBytes)
        return nullptr;
    m_tables.push_back(buildTable(length));
    if (bytes + qint64(m_tables.back().positions.size() * sizeof(quint32)) > MaxTableBytes) {
        m_tables.pop_back();
        read->second = std::numeric_limits<qint64>::min(); // too many distinct windows: stay plain
        return nullptr;
    }
    return &m_tables.back();
}

qsizetype ArchiveKeyIndex::firstPosition(QStringView key) const
{
    const qsizetype length = key.size();
    if (length > m_text.size())
        return -1;
    if (const FirstPositions* table = tableFor(length)) {
        const QChar* text = m_text.constData();
        const size_t mask = table->positions.size() - 1;
        for (size_t slot = slotOf(hashOf(key), mask); table->positions[slot] != Empty;
             slot = (slot + 1) & mask) {
            const quint32 position = table->positions[slot];
            if (std::memcmp(text + position, key.data(), size_t(length) * sizeof(QChar)) == 0)
                return position;
        }
        return -1;
    }
    const qsizetype found = m_text.indexOf(key);
    auto read = std::find_if(m_plainRead.begin(), m_plainRead.end(),
        [length](const auto& entry) { return entry.first == length; });
    if (read == m_plainRead.end())
        read = m_plainRead.insert(m_plainRead.end(), { length, 0 });
    read->second += found < 0 ? m_text.size() : found + length;
    return found;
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
