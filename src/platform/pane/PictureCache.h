#pragma once

#include "platform/pane/PictureDecoder.h"

#include <QHash>
#include <QString>
#include <list>
#include <memory>

using SharedPicture = std::shared_ptr<const DecodedPicture>;

// Decoded pictures by key, least recently used first out, within a byte budget. A
// picture larger than the per-picture cap is not kept: it would push out everything else.
class PictureCache
{
public:
    static constexpr qint64 DefaultBudget = qint64(512) << 20;
    static constexpr qint64 DefaultPerPictureCap = qint64(160) << 20;

    explicit PictureCache(qint64 budget = DefaultBudget, qint64 perPictureCap = DefaultPerPictureCap);

    SharedPicture find(const QString& key);
    void insert(const QString& key, SharedPicture picture);
    void clear();

    qint64 bytes() const { return m_bytes; }
    int count() const { return int(m_index.size()); }

    static qint64 costOf(const DecodedPicture& picture);

private:
    struct Entry
    {
        QString key;
        SharedPicture picture;
        qint64 cost;
    };
    void drop(std::list<Entry>::iterator it);

    qint64 m_budget;
    qint64 m_cap;
    qint64 m_bytes = 0;
    std::list<Entry> m_recent; // most recent first
    QHash<QString, std::list<Entry>::iterator> m_index;
};
