#pragma once

#include "platform/pane/PictureCache.h"

#include <QMutex>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <vector>

// Decodes pictures on worker threads for the viewer pane and keeps them in a cache,
// so a picture asked for again, or fetched ahead, shows without waiting. Lives on the
// user-interface thread; ready() comes there.
//
// A picture to be shown goes first: pictures fetched ahead wait until nothing asked for
// is being decoded, and among pictures to be shown the one asked for last is decoded
// next, so when the operator passes rows quickly the row they stop on comes first.
class PictureLoader : public QObject
{
    Q_OBJECT
public:
    explicit PictureLoader(QObject* parent = nullptr);
    ~PictureLoader() override;

    // The program's one loader, its cache and workers shared by every pane; it goes
    // with the application object.
    static PictureLoader& shared();

    struct Ticket
    {
        QString key;
        SharedPicture picture; // null while it is being decoded
    };
    // The picture at once when it is decoded already; otherwise ready(key) follows.
    Ticket request(const PictureRequest& request);
    // Decodes it ahead, behind every picture asked for with request().
    void prefetch(const PictureRequest& request);

    bool isIdle() const { return m_pending.isEmpty() && m_held.empty(); }
    PictureCache& cache() { return m_cache; }

    // The file's path, its change time and size, the page and the sizing: a picture
    // changed on disk is decoded afresh.
    static QString keyOf(const PictureRequest& request);

signals:
    void ready(const QString& key, SharedPicture picture);
    void idle();

private:
    struct Job
    {
        QString key;
        PictureRequest request;
        bool shown; // asked for to be shown, not ahead
        quint64 order;
    };
    void start(const QString& key, const PictureRequest& request, bool shown);
    void runNext();
    void finish(const QString& key, SharedPicture picture);
    void releaseHeld();

    PictureCache m_cache;
    QSet<QString> m_pending; // waiting or being decoded
    QSet<QString> m_shown; // those of them asked for to be shown
    std::vector<std::pair<QString, PictureRequest>> m_held; // fetched ahead, not started yet
    QMutex m_mutex; // guards the two below
    std::vector<Job> m_waiting;
    quint64 m_order = 0;
    QThreadPool m_pool;
};
