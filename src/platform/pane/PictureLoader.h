#pragma once

#include "platform/pane/PictureCache.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QSize>
#include <memory>
#include <optional>
#include <vector>

class RendererPool;

// Decodes pictures on worker threads for the viewer pane and keeps them in a cache,
// so a picture asked for again, or fetched ahead, shows without waiting. Lives on the
// user-interface thread; ready() comes there.
//
// A picture to be shown goes first: pictures fetched ahead wait until nothing asked for
// is being decoded, and among pictures to be shown the one asked for last is decoded
// next, so when the operator passes rows quickly the row they stop on comes first.
// A pane decodes one picture at a time, and what it asked for before its latest
// requests and is not started yet is dropped, so a held zoom chord leaves no queue.
//
// JPEG, PNG, TIFF and BMP files, recognised by their first bytes, are decoded here;
// everything else (a PDF above all) in renderer processes under a time limit. Nothing
// here ever waits for a decode to end: not the window, not the program's exit.
class PictureLoader : public QObject
{
    Q_OBJECT
public:
    // rendererProgram: empty for the one beside the running executable.
    explicit PictureLoader(QObject* parent = nullptr, const QString& rendererProgram = {});
    ~PictureLoader() override;

    // The program's one loader, its cache and workers shared by every pane; it goes
    // with the application object.
    static PictureLoader& shared();

    // Who asks: a pane takes one for its life, never used again after it.
    using Owner = quint64;
    static Owner newOwner();

    struct Ticket
    {
        QString key;
        SharedPicture picture; // null while it is being decoded
    };
    // The picture at once when it is decoded already; otherwise ready(key) follows.
    // `owner` (the pane) decodes one picture at a time.
    Ticket request(const PictureRequest& request, Owner owner = 0);
    // Drops what `owner` asked for and is not started yet: it asks afresh now.
    void supersede(Owner owner);
    // Decodes it ahead, behind every picture asked for with request().
    void prefetch(const PictureRequest& request);

    // A picture's size from its header, read on a worker: known at once when read
    // before; otherwise nothing now and sizeKnown(path) follows.
    std::optional<QSize> naturalSize(const QString& path);

    bool isIdle() const { return m_pending.isEmpty() && m_held.empty(); }
    PictureCache& cache() { return m_cache; }
    RendererPool& renderers();

    // The file's path, its change time and size, the page and the sizing: a picture
    // changed on disk is decoded afresh.
    static QString keyOf(const PictureRequest& request);
    // The same without the sizing: the file as it is on disk, and the page.
    static QString fileKeyOf(const QString& path, int page);
    // Whether the file is decoded in a renderer process rather than here.
    static bool decodedApart(const QString& path);

signals:
    void ready(const QString& key, SharedPicture picture);
    void sizeKnown(const QString& path);
    void idle();

private:
    struct Shared;
    struct Job;
    void start(const QString& key, const PictureRequest& request, bool shown, Owner owner, bool sizeOnly);
    void finish(const Job& job, SharedPicture picture);
    SharedPicture reuseWhole(const QString& fileKey, const QString& key, const PictureSizing& sizing);
    void releaseHeld();

    PictureCache m_cache;
    QSet<QString> m_pending; // waiting or being decoded
    QSet<QString> m_shown; // those of them asked for to be shown
    std::vector<std::pair<QString, PictureRequest>> m_held; // fetched ahead, not started yet
    QHash<QString, QSize> m_sizes; // by size key
    QHash<QString, std::weak_ptr<const DecodedPicture>> m_whole; // decoded at their own size, by file key
    std::shared_ptr<Shared> m_shared; // what the workers use; outlives the loader if they do
};
