/*
 * Turns a picture request into a cache key and returns the cached decoded picture at once, or
 * queues a decode on a thread pool. The worker hands its result back to this object's thread
 * through a queued call to finish. finish caches the result, signals ready, and signals idle once
 * nothing is pending. m_pending keeps at most one decode per key in flight.
 */
#include "viewer/PictureLoader.h"

#include <QDateTime>
#include <QFileInfo>
#include <QThread>
#include <algorithm>

PictureLoader::PictureLoader(QObject* parent)
    : QObject(parent)
{
    // Half the ideal thread count, bounded to 2..4: eight threads give 4, two give 2.
    m_pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 2, 4));
}

PictureLoader::~PictureLoader()
{
    m_pool.clear();
    m_pool.waitForDone();
}

QString PictureLoader::keyOf(const PictureRequest& request)
{
    const QFileInfo info(request.path);
    // A missing file gets -1 for stamp and size, so it still yields a key, distinct from any
    // existing file's.
    const qint64 stamp = info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
    const qint64 size = info.exists() ? info.size() : -1;
    const PictureSizing& s = request.sizing;
    return QStringLiteral("%1\n%2 %3 p%4 m%5 %6x%7 f%8")
        .arg(request.path)
        .arg(stamp)
        .arg(size)
        .arg(request.page)
        .arg(int(s.mode))
        .arg(s.box.width())
        .arg(s.box.height())
        .arg(s.factor, 0, 'g', 12);
}

PictureLoader::Ticket PictureLoader::request(const PictureRequest& request)
{
    Ticket ticket { keyOf(request), nullptr };
    ticket.picture = m_cache.find(ticket.key);
    if (!ticket.picture)
        start(ticket.key, request, 1);
    return ticket;
}

void PictureLoader::prefetch(const PictureRequest& request)
{
    const QString key = keyOf(request);
    if (!m_cache.find(key))
        start(key, request, 0);
}

void PictureLoader::start(const QString& key, const PictureRequest& request, int priority)
{
    if (m_pending.contains(key))
        return;
    m_pending.insert(key);
    // Requests start at priority 1 and prefetches at 0, so queued asks run ahead of queued
    // prefetches.
    m_pool.start(
        [this, key, request] {
            auto picture = std::make_shared<const DecodedPicture>(PictureDecoder::decode(request));
            QMetaObject::invokeMethod(
                this, [this, key, picture] { finish(key, picture); }, Qt::QueuedConnection);
        },
        priority);
}

void PictureLoader::finish(const QString& key, SharedPicture picture)
{
    m_pending.remove(key);
    m_cache.insert(key, picture);
    emit ready(key, picture);
    if (m_pending.isEmpty())
        emit idle();
}
