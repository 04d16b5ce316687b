#pragma once

#include "viewer/PictureCache.h"

#include <QObject>
#include <QSet>
#include <QThreadPool>

// Decodes pictures on worker threads for the viewer pane and keeps them in a cache,
// so a picture asked for again, or fetched ahead, shows without waiting. Lives on the
// user-interface thread; ready() comes there.
class PictureLoader : public QObject
{
    Q_OBJECT
public:
    explicit PictureLoader(QObject* parent = nullptr);
    ~PictureLoader() override;

    struct Ticket
    {
        QString key;
        SharedPicture picture; // null while it is being decoded
    };
    // The picture at once when it is decoded already; otherwise ready(key) follows.
    Ticket request(const PictureRequest& request);
    // Decodes it ahead, behind every picture asked for with request().
    void prefetch(const PictureRequest& request);

    bool isIdle() const { return m_pending.isEmpty(); }
    PictureCache& cache() { return m_cache; }

    // The file's path, its change time and size, the page and the sizing: a picture
    // changed on disk is decoded afresh.
    static QString keyOf(const PictureRequest& request);

signals:
    void ready(const QString& key, SharedPicture picture);
    void idle();

private:
    void start(const QString& key, const PictureRequest& request, int priority);
    void finish(const QString& key, SharedPicture picture);

    PictureCache m_cache;
    QSet<QString> m_pending;
    QThreadPool m_pool;
};
