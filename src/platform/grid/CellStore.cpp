/*
 * Keeps a sheet's non-empty cells sparsely, with rows and columns counted from 1. Each sheet
 * column has an optional Column, which holds optional Chunks of ChunkRows consecutive rows; each
 * Chunk is an array of Slots that store a number or text in place. Cells in use are counted per
 * chunk, per column and for the whole store. A chunk or column whose count reaches zero is freed,
 * and empty entries at the ends are popped, which keeps the last chunk of each column and the last
 * column in use. The bounding rectangle is cached and rescanned lazily once a change can have
 * shrunk it.
 */
#include "platform/grid/CellStore.h"

#include <algorithm>
#include <new>

// A tagged union: m_kind tells whether m_storage holds a double, a QString built by placement new,
// or nothing, and so whether reset() must run the string's destructor.
class CellStore::Slot
{
public:
    Slot() = default;
    ~Slot() { reset(); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    bool isEmpty() const { return m_kind == CellValue::Kind::Empty; }
    quint32 format() const { return m_format; }
    void reset()
    {
        if (m_kind == CellValue::Kind::Text)
            text().~QString();
        m_kind = CellValue::Kind::Empty;
        m_format = 0;
    }
    void assign(const CellValue& v)
    {
        // The old value goes first, so a text slot's string is destroyed before its storage is
        // reused. An empty value leaves the slot empty with format 0, dropping any format.
        reset();
        if (v.isNumber()) {
            const double d = v.toNumber();
            new (m_storage) double(d);
        } else if (v.isText()) {
            new (m_storage) QString(v.m_text);
        } else {
            return;
        }
        m_kind = v.kind();
        m_format = v.format();
    }
    CellValue value() const
    {
        CellValue v;
        v.m_kind = m_kind;
        v.m_format = m_format;
        if (m_kind == CellValue::Kind::Number)
            v.m_number = *std::launder(reinterpret_cast<const double*>(m_storage));
        else if (m_kind == CellValue::Kind::Text)
            v.m_text = text();
        return v;
    }

private:
    QString& text() { return *std::launder(reinterpret_cast<QString*>(m_storage)); }
    const QString& text() const { return *std::launder(reinterpret_cast<const QString*>(m_storage)); }

    alignas(QString) alignas(double) unsigned char m_storage[sizeof(QString)];
    quint32 m_format = 0;
    CellValue::Kind m_kind = CellValue::Kind::Empty;
};

static_assert(sizeof(QString) <= 24, "a slot is meant to stay at 32 bytes");

struct CellStore::Chunk
{
    Slot cell[ChunkRows];
    int used = 0;
};

struct CellStore::Column
{
    std::vector<std::unique_ptr<Chunk>> chunks; // index (row - 1) / ChunkRows
    qint64 used = 0;
};

CellStore::CellStore() = default;
CellStore::~CellStore() = default;

// Returns null for a cell outside the store or in a column or chunk that is not allocated. Row 1
// is slot 0 of chunk 0, and row ChunkRows + 1 is slot 0 of chunk 1.
CellStore::Slot* CellStore::slotAt(int row, int column) const
{
    if (column < 1 || std::size_t(column) > m_columns.size() || row < 1)
        return nullptr;
    const Column* col = m_columns[std::size_t(column - 1)].get();
    if (!col)
        return nullptr;
    const std::size_t k = std::size_t(row - 1) / ChunkRows;
    if (k >= col->chunks.size() || !col->chunks[k])
        return nullptr;
    return &col->chunks[k]->cell[(row - 1) % ChunkRows];
}

std::optional<CellValue> CellStore::get(int row, int column) const
{
    const Slot* slot = slotAt(row, column);
    if (!slot || slot->isEmpty())
        return std::nullopt;
    return slot->value();
}

void CellStore::set(int row, int column, const CellValue& value)
{
    // Clearing an empty or unallocated cell changes nothing. Otherwise the three counts fall, and
    // any chunks and columns this frees are trimmed from the ends.
    if (value.isEmpty()) {
        Slot* slot = slotAt(row, column);
        if (!slot || slot->isEmpty())
            return;
        slot->reset();
        Column& col = *m_columns[std::size_t(column - 1)];
        auto& chunk = col.chunks[std::size_t(row - 1) / ChunkRows];
        --m_count;
        --col.used;
        if (--chunk->used == 0)
            chunk.reset();
        while (!col.chunks.empty() && !col.chunks.back())
            col.chunks.pop_back();
        if (col.used == 0)
            m_columns[std::size_t(column - 1)].reset();
        while (!m_columns.empty() && !m_columns.back())
            m_columns.pop_back();
        // A removal can shrink the rectangle only when the cell lay on one of its edges, so only
        // then is a rescan needed.
        if (m_boundsKnown
            && (row == m_firstRow || row == m_lastRow || column == m_firstColumn || column == m_lastColumn))
            m_boundsKnown = false;
        return;
    }
    if (std::size_t(column) > m_columns.size())
        m_columns.resize(std::size_t(column));
    auto& col = m_columns[std::size_t(column - 1)];
    if (!col)
        col = std::make_unique<Column>();
    const std::size_t k = std::size_t(row - 1) / ChunkRows;
    if (k >= col->chunks.size())
        col->chunks.resize(k + 1);
    auto& chunk = col->chunks[k];
    if (!chunk)
        chunk = std::make_unique<Chunk>();
    Slot& slot = chunk->cell[(row - 1) % ChunkRows];
    // The counts rise only when the slot was empty, so overwriting a value leaves them as they
    // are. The first cell sets the rectangle outright, and later cells widen it only while it is
    // known.
    if (slot.isEmpty()) {
        ++chunk->used;
        ++col->used;
        if (m_count++ == 0) {
            m_boundsKnown = true;
            m_firstRow = m_lastRow = row;
            m_firstColumn = m_lastColumn = column;
        } else if (m_boundsKnown) {
            m_firstRow = std::min(m_firstRow, row);
            m_lastRow = std::max(m_lastRow, row);
            m_firstColumn = std::min(m_firstColumn, column);
            m_lastColumn = std::max(m_lastColumn, column);
        }
    }
    slot.assign(value);
}

// Drops empty chunks and columns from the ends, so the last entries are always in use.
void CellStore::trim()
{
    for (auto& col : m_columns)
        if (col)
            while (!col->chunks.empty() && !col->chunks.back())
                col->chunks.pop_back();
    while (!m_columns.empty() && !m_columns.back())
        m_columns.pop_back();
}

void CellStore::clear()
{
    m_columns.clear();
    m_count = 0;
    m_boundsKnown = true;
}

void CellStore::clearRange(int top, int left, int bottom, int right)
{
    // Columns past the store's end hold nothing, and the chunk range is clipped to each column's
    // chunk vector.
    const int last = std::min(right, int(m_columns.size()));
    for (int c = std::max(left, 1); c <= last; ++c) {
        Column* col = m_columns[std::size_t(c - 1)].get();
        if (!col)
            continue;
        const std::size_t first = std::size_t(std::max(top, 1) - 1) / ChunkRows;
        const std::size_t lastChunk = std::min(std::size_t(bottom - 1) / ChunkRows, col->chunks.size() - 1);
        for (std::size_t k = first; k <= lastChunk && k < col->chunks.size(); ++k) {
            auto& chunk = col->chunks[k];
            if (!chunk)
                continue;
            for (int i = 0; i < ChunkRows; ++i) {
                const int row = int(k) * ChunkRows + i + 1;
                Slot& slot = chunk->cell[i];
                if (row < top || row > bottom || slot.isEmpty())
                    continue;
                slot.reset();
                --chunk->used;
                --col->used;
                --m_count;
            }
            if (chunk->used == 0)
                chunk.reset();
        }
        if (col->used == 0)
            m_columns[std::size_t(c - 1)].reset();
    }
    trim();
    // Any cleared cell may have lain on an edge, so the rectangle is rescanned later unless the
    // store is now empty.
    m_boundsKnown = m_count == 0;
}

void CellStore::insertColumnAtFront(int lastColumn)
{
    // An empty store has nothing to shift. Otherwise every column moves one place right, and a
    // column pushed past lastColumn is dropped with its cells deducted from the count.
    if (m_columns.empty())
        return;
    m_columns.insert(m_columns.begin(), nullptr);
    if (m_columns.size() > std::size_t(lastColumn)) {
        if (const auto& dropped = m_columns.back())
            m_count -= dropped->used;
        m_columns.pop_back();
        trim();
    }
    m_boundsKnown = m_count == 0;
}

bool CellStore::bounds(int& firstRow, int& firstColumn, int& lastRow, int& lastColumn) const
{
    if (m_count == 0)
        return false;
    // The rescan takes the first column as the first allocated one. A column's first chunk in use
    // holds a non-empty slot, so the search over its cells stops inside it.
    if (!m_boundsKnown) {
        m_firstRow = INT_MAX;
        m_lastRow = 0;
        m_firstColumn = 0;
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            const Column* col = m_columns[c].get();
            if (!col)
                continue;
            if (!m_firstColumn)
                m_firstColumn = int(c) + 1;
            for (std::size_t k = 0; k < col->chunks.size(); ++k)
                if (const Chunk* chunk = col->chunks[k].get()) {
                    int i = 0;
                    while (chunk->cell[i].isEmpty())
                        ++i;
                    m_firstRow = std::min(m_firstRow, int(k) * ChunkRows + i + 1);
                    break;
                }
            // Trimming keeps each column's last chunk in use, so that chunk exists and holds a
            // non-empty slot.
            const std::size_t k = col->chunks.size() - 1; // trimmed: the last chunk is in use
            const Chunk* chunk = col->chunks[k].get();
            int i = ChunkRows - 1;
            while (chunk->cell[i].isEmpty())
                --i;
            m_lastRow = std::max(m_lastRow, int(k) * ChunkRows + i + 1);
        }
        // Trailing empty columns are popped, so the vector's size is the last column in use.
        m_lastColumn = int(m_columns.size());
        m_boundsKnown = true;
    }
    firstRow = m_firstRow;
    firstColumn = m_firstColumn;
    lastRow = m_lastRow;
    lastColumn = m_lastColumn;
    return true;
}

// Visits cells row by row, with columns ascending within a row: for cells at (2, 3) and (1, 5) in
// the same band, (1, 5) comes first.
void CellStore::forEach(const Visitor& visit) const
{
    // the chunks in use, ordered by row band and then by column
    std::vector<std::pair<std::size_t, std::size_t>> chunks;
    for (std::size_t c = 0; c < m_columns.size(); ++c)
        if (const Column* col = m_columns[c].get())
            for (std::size_t k = 0; k < col->chunks.size(); ++k)
                if (col->chunks[k])
                    chunks.emplace_back(k, c);
    // Sorting the (band, column) pairs groups each band's chunks together, in column order.
    std::sort(chunks.begin(), chunks.end());
    for (auto band = chunks.begin(); band != chunks.end();) {
        const auto bandEnd
            = std::find_if(band, chunks.end(), [&](const auto& p) { return p.first != band->first; });
        for (int i = 0; i < ChunkRows; ++i) {
            const int row = int(band->first) * ChunkRows + i + 1;
            for (auto it = band; it != bandEnd; ++it) {
                const Slot& slot = m_columns[it->second]->chunks[it->first]->cell[i];
                if (!slot.isEmpty())
                    visit(row, int(it->second) + 1, slot.value());
            }
        }
        band = bandEnd;
    }
}

void CellStore::forEachIn(int top, int left, int bottom, int right, const Visitor& visit) const
{
    // Unlike forEach(), visits column by column, then row by row within each column; lastChunk is
    // one past the last chunk to look at.
    const int last = std::min(right, int(m_columns.size()));
    for (int c = std::max(left, 1); c <= last; ++c) {
        const Column* col = m_columns[std::size_t(c - 1)].get();
        if (!col)
            continue;
        const std::size_t lastChunk = std::min(std::size_t(bottom - 1) / ChunkRows + 1, col->chunks.size());
        for (std::size_t k = std::size_t(std::max(top, 1) - 1) / ChunkRows; k < lastChunk; ++k) {
            const Chunk* chunk = col->chunks[k].get();
            if (!chunk)
                continue;
            for (int i = 0; i < ChunkRows; ++i) {
                const int row = int(k) * ChunkRows + i + 1;
                if (row >= top && row <= bottom && !chunk->cell[i].isEmpty())
                    visit(row, c, chunk->cell[i].value());
            }
        }
    }
}

std::vector<quint32> CellStore::formatsUsed() const
{
    std::vector<quint32> used;
    // last only skips repeats of the previous non-zero format, and the search keeps a format met
    // again later from being added twice. The result lists each format once, in first-seen order,
    // and never contains 0.
    quint32 last = 0; // neighbours mostly share a format: skip the search for those
    for (const auto& col : m_columns)
        if (col)
            for (const auto& chunk : col->chunks)
                if (chunk)
                    for (const Slot& slot : chunk->cell)
                        if (slot.format() != 0 && slot.format() != last) {
                            last = slot.format();
                            if (std::find(used.begin(), used.end(), last) == used.end())
                                used.push_back(last);
                        }
    return used;
}
