/*
 * Keeps one process-wide list of parsed formats behind a mutex: indexOf parses a code the first
 * time it is seen and hands out its position in the list, and at turns a position back into the
 * parsed format.
 */
#include "platform/grid/NumberFormats.h"

#include <QHash>
#include <QMutex>
#include <memory>
#include <vector>

namespace NumberFormats {

namespace {
struct Table
{
    QMutex lock;
    // entries are never removed or moved, so a reference handed out stays good
    std::vector<std::unique_ptr<const NumberFormat>> formats;
    QHash<QString, quint32> indexes;
    Table() { formats.push_back(std::make_unique<const NumberFormat>()); }
};

Table& table()
{
    static Table t;
    return t;
}
} // namespace

quint32 indexOf(const QString& code)
{
    Table& t = table();
    QMutexLocker locked(&t.lock);
    const auto it = t.indexes.constFind(code);
    if (it != t.indexes.constEnd())
        return *it;
    // A code that parses as General is never stored, so it keeps returning 0 and is parsed again
    // on each call.
    NumberFormat parsed = NumberFormat::parse(code);
    if (parsed.isGeneral())
        return General;
    const quint32 index = quint32(t.formats.size());
    t.formats.push_back(std::make_unique<const NumberFormat>(std::move(parsed)));
    t.indexes.insert(code, index);
    return index;
}

const NumberFormat& at(quint32 index)
{
    Table& t = table();
    QMutexLocker locked(&t.lock);
    return index < t.formats.size() ? *t.formats[index] : *t.formats[0];
}

} // namespace NumberFormats
