#include "platform/pane/PictureLoader.h"

#include "platform/desktop/ReachableName.h"
#include "platform/pane/RendererPool.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// How long the program's exit waits for a decode here before it leaves it to end
// with the process; decodes here are bounded, this is for a slow disk.
constexpr int ExitWaitMs = 1000;

void keepFreedMemory()
{
#ifdef __GLIBC__
    // a scan's decode buffers come back for the next picture instead of being faulted
    // in afresh; freed memory beyond what a few scans need goes back to the system
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

} // namespace

struct PictureLoader::Job
{
    QString key;
    PictureRequest request;
    bool shown; // asked for to be shown, not ahead
    Owner owner; // the pane that asked; 0 when shared or fetched ahead
    bool sizeOnly;
    quint64 order;
};

struct PictureLoader::Shared
{
    QMutex mutex; // guards everything but the pool and the renderers
    PictureLoader* loader = nullptr; // null once it is gone
    std::vector<Job> waiting;
    // the job each pane has at work; one decoded in a renderer process may run until its
    // time limit, so a pane that moves on is not held behind it (supersede())
    struct Busy
    {
        quint64 order;
        bool apart;
    };
    QHash<Owner, Busy> busyOwners;
    int running = 0;
    int workers = 2;
    quint64 order = 0;
    QThreadPool* pool = nullptr; // the loader's; left behind when a worker is stuck at exit
    std::unique_ptr<RendererPool> renderers;

    static void work(const std::shared_ptr<Shared>& shared);
    std::vector<Job>::iterator next();
    SharedPicture run(const Job& job);
};

std::vector<PictureLoader::Job>::iterator PictureLoader::Shared::next()
{
    // the newest picture to be shown, else the oldest fetched ahead; one at a time per pane
    auto best = waiting.end();
    for (auto it = waiting.begin(); it != waiting.end(); ++it) {
        if (it->owner && busyOwners.contains(it->owner))
            continue;
        if (best == waiting.end())
            best = it;
        else if (it->shown != best->shown)
            best = it->shown ? it : best;
        else if (it->shown ? it->order > best->order : it->order < best->order)
            best = it;
    }
    return best;
}

SharedPicture PictureLoader::Shared::run(const Job& job)
{
    DecodedPicture out;
    const QString& path = job.request.path;
    out.error = PictureDecoder::fileProblem(path);
    if (!out.failed()) {
        const bool apart = decodedApart(path);
        if (apart && job.owner) {
            QMutexLocker lock(&mutex);
            if (auto busy = busyOwners.find(job.owner); busy != busyOwners.end() && busy->order == job.order)
                busy->apart = true;
        }
        if (job.sizeOnly)
            out.naturalSize = apart ? renderers->naturalSize(path) : PictureDecoder::naturalSize(path);
        else
            out = apart ? renderers->decode(job.request) : PictureDecoder::decode(job.request);
    }
    return std::make_shared<const DecodedPicture>(std::move(out));
}

void PictureLoader::Shared::work(const std::shared_ptr<Shared>& shared)
{
    QMutexLocker lock(&shared->mutex);
    for (;;) {
        const auto it = shared->next();
        if (it == shared->waiting.end())
            break;
        const Job job = *it;
        shared->waiting.erase(it);
        if (job.owner)
            shared->busyOwners.insert(job.owner, Busy { job.order, false });
        lock.unlock();
        SharedPicture picture = shared->run(job);
        lock.relock();
        if (job.owner && shared->busyOwners.value(job.owner).order == job.order)
            shared->busyOwners.remove(job.owner);
        // posted under the lock: the loader cannot go meanwhile, and what it has not
        // received when it goes is dropped with it
        if (PictureLoader* loader = shared->loader)
            QMetaObject::invokeMethod(
                loader, [loader, job, picture] { loader->finish(job, picture); }, Qt::QueuedConnection);
    }
    --shared->running;
}

PictureLoader::PictureLoader(QObject* parent, const QString& rendererProgram)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
{
    // nothing starts here: the workers and the renderers come with the first picture
    m_shared->loader = this;
    m_shared->workers = std::clamp(QThread::idealThreadCount() / 2, 2, 4);
    m_shared->pool = new QThreadPool;
    m_shared->pool->setMaxThreadCount(m_shared->workers);
    m_shared->renderers = std::make_unique<RendererPool>(
        rendererProgram.isEmpty() ? RendererPool::defaultProgram() : rendererProgram);
}

PictureLoader& PictureLoader::shared()
{
    static QPointer<PictureLoader> loader;
    if (!loader)
        loader = new PictureLoader(QCoreApplication::instance());
    return *loader;
}

PictureLoader::~PictureLoader()
{
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->loader = nullptr;
        m_shared->waiting.clear();
    }
    m_shared->renderers->stop();
    if (m_shared->pool->waitForDone(ExitWaitMs))
        delete m_shared->pool;
    // else a decode is still running here: its pool is left to end with the process
    m_shared->pool = nullptr;
}

PictureLoader::Owner PictureLoader::newOwner()
{
    static std::atomic<Owner> last { 0 };
    return ++last;
}

RendererPool& PictureLoader::renderers()
{
    return *m_shared->renderers;
}

bool PictureLoader::decodedApart(const QString& path)
{
    static const QSet<QByteArray> here { "jpeg", "png", "tiff", "bmp" };
    return !here.contains(PictureDecoder::sniffFormat(path));
}

QString PictureLoader::fileKeyOf(const QString& path, int page)
{
    const ReachableName reachable(path);
    const QFileInfo info(reachable.path());
    const qint64 stamp = info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
    const qint64 size = info.exists() ? info.size() : -1;
    return QStringLiteral("%1\n%2 %3 p%4").arg(path).arg(stamp).arg(size).arg(page);
}

static QString sizingText(const PictureSizing& s)
{
    return QStringLiteral(" m%1 %2x%3 f%4")
        .arg(int(s.mode))
        .arg(s.box.width())
        .arg(s.box.height())
        .arg(s.factor, 0, 'g', 12);
}

QString PictureLoader::keyOf(const PictureRequest& request)
{
    return fileKeyOf(request.path, request.page) + sizingText(request.sizing);
}

PictureLoader::Ticket PictureLoader::request(const PictureRequest& request, Owner owner)
{
    const QString fileKey = fileKeyOf(request.path, request.page);
    Ticket ticket { fileKey + sizingText(request.sizing), nullptr };
    ticket.picture = m_cache.find(ticket.key);
    if (!ticket.picture)
        ticket.picture = reuseWhole(fileKey, ticket.key, request.sizing);
    if (!ticket.picture)
        start(ticket.key, request, true, owner, false);
    return ticket;
}

SharedPicture PictureLoader::reuseWhole(
    const QString& fileKey, const QString& key, const PictureSizing& sizing)
{
    // zoomed past its own size a picture is drawn from its whole decode: decoding it
    // again for every step of a held zoom chord would give the same pixels
    const SharedPicture whole = m_whole.value(fileKey).lock();
    if (!whole)
        return nullptr;
    const QSize drawn = drawnSize(whole->naturalSize, sizing);
    if (drawn.width() < whole->naturalSize.width() || drawn.height() < whole->naturalSize.height())
        return nullptr;
    auto picture = std::make_shared<DecodedPicture>(*whole);
    picture->drawnSize = drawn;
    m_cache.insert(key, picture);
    return picture;
}

void PictureLoader::supersede(Owner owner)
{
    if (owner == 0)
        return; // what no pane asked for is never superseded
    QMutexLocker lock(&m_shared->mutex);
    if (m_shared->busyOwners.value(owner).apart)
        m_shared->busyOwners.remove(owner); // its answer still comes, and is kept if it does
    auto& waiting = m_shared->waiting;
    const auto dropped = std::stable_partition(
        waiting.begin(), waiting.end(), [owner](const Job& job) { return job.owner != owner; });
    for (auto it = dropped; it != waiting.end(); ++it) {
        m_pending.remove(it->key);
        m_shown.remove(it->key);
    }
    const bool any = dropped != waiting.end();
    waiting.erase(dropped, waiting.end());
    lock.unlock();
    if (any && m_shown.isEmpty())
        releaseHeld();
    if (any && isIdle())
        emit idle();
}

void PictureLoader::prefetch(const PictureRequest& request)
{
    const QString key = keyOf(request);
    if (m_pending.contains(key) || m_cache.find(key))
        return;
    if (!m_shown.isEmpty())
        m_held.emplace_back(key, request);
    else
        start(key, request, false, 0, false);
}

std::optional<QSize> PictureLoader::naturalSize(const QString& path)
{
    const QString key = QLatin1String("size\n") + keyOf({ path, 0, {} });
    if (const auto known = m_sizes.constFind(key); known != m_sizes.constEnd())
        return *known;
    start(key, { path, 0, {} }, true, 0, true);
    return std::nullopt;
}

void PictureLoader::releaseHeld()
{
    auto held = std::move(m_held);
    m_held.clear();
    for (const auto& [key, request] : held)
        if (!m_pending.contains(key) && !m_cache.find(key))
            start(key, request, false, 0, false);
}

void PictureLoader::start(
    const QString& key, const PictureRequest& request, bool shown, Owner owner, bool sizeOnly)
{
    static const bool tuned = (keepFreedMemory(), true);
    Q_UNUSED(tuned);
    if (shown)
        m_shown.insert(key);
    QMutexLocker lock(&m_shared->mutex);
    const quint64 order = ++m_shared->order;
    if (m_pending.contains(key)) {
        // already waiting (or being decoded): it now goes first if it is to be shown
        if (shown)
            for (Job& job : m_shared->waiting)
                if (job.key == key) {
                    job.owner = job.shown && job.owner != owner ? 0 : owner;
                    job.shown = true;
                    job.order = order;
                }
        return;
    }
    m_pending.insert(key);
    m_shared->waiting.push_back(Job { key, request, shown, owner, sizeOnly, order });
    if (m_shared->running >= m_shared->workers)
        return;
    ++m_shared->running;
    lock.unlock();
    m_shared->pool->start([shared = m_shared] { Shared::work(shared); });
}

void PictureLoader::finish(const Job& job, SharedPicture picture)
{
    const QString& key = job.key;
    if (!m_pending.remove(key))
        return; // dropped meanwhile
    if (job.sizeOnly) {
        if (m_sizes.size() > 100'000)
            m_sizes.clear();
        m_sizes.insert(key, picture->naturalSize);
        emit sizeKnown(job.request.path);
    } else {
        m_cache.insert(key, picture);
        if (!picture->failed() && !picture->vector && !picture->image.isNull()
            && picture->image.size() == picture->naturalSize) {
            if (m_whole.size() > 1000)
                m_whole.clear();
            // the key starts with the file key it was asked under: the disk is not asked again
            m_whole.insert(key.chopped(sizingText(job.request.sizing).size()), picture);
        }
        emit ready(key, picture);
    }
    if (m_shown.remove(key) && m_shown.isEmpty())
        releaseHeld();
    if (isIdle())
        emit idle();
}
