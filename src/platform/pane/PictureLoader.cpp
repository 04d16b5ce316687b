#include "platform/pane/PictureLoader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <latch>
#include <memory>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Every worker's first picture would otherwise fault in fresh memory for its decode
// buffers, which costs as much as the decode itself: each worker touches what a scan
// needs once, at start, and the allocator keeps it.
constexpr qsizetype WarmBytes = qsizetype(14) << 20;

void keepFreedMemory()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
}

// Reading by content loads every image reader plugin once; done now, not on the first
// picture the operator waits for.
void loadReaders()
{
    QImage dot(8, 8, QImage::Format_RGB32);
    dot.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    dot.save(&buffer, "JPEG");
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.read();
}

} // namespace

PictureLoader::PictureLoader(QObject* parent)
    : QObject(parent)
{
    keepFreedMemory();
    const int workers = std::clamp(QThread::idealThreadCount() / 2, 2, 4);
    m_pool.setMaxThreadCount(workers);
    // all workers at once, so each warms its own thread
    auto together = std::make_shared<std::latch>(workers);
    for (int i = 0; i < workers; ++i)
        m_pool.start([together, first = i == 0] {
            together->arrive_and_wait();
            if (first)
                loadReaders();
            std::vector<char> buffer(WarmBytes);
            std::memset(buffer.data(), 1, buffer.size());
            [[maybe_unused]] volatile char touched = buffer.back();
        });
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
        QMutexLocker lock(&m_mutex);
        m_waiting.clear();
    }
    m_pool.waitForDone();
}

QString PictureLoader::keyOf(const PictureRequest& request)
{
    const QFileInfo info(request.path);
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
        start(ticket.key, request, true);
    return ticket;
}

void PictureLoader::prefetch(const PictureRequest& request)
{
    const QString key = keyOf(request);
    if (m_pending.contains(key) || m_cache.find(key))
        return;
    if (!m_shown.isEmpty())
        m_held.emplace_back(key, request);
    else
        start(key, request, false);
}

void PictureLoader::releaseHeld()
{
    auto held = std::move(m_held);
    m_held.clear();
    for (const auto& [key, request] : held)
        if (!m_pending.contains(key) && !m_cache.find(key))
            start(key, request, false);
}

void PictureLoader::start(const QString& key, const PictureRequest& request, bool shown)
{
    if (shown)
        m_shown.insert(key);
    QMutexLocker lock(&m_mutex);
    const quint64 order = ++m_order;
    if (m_pending.contains(key)) {
        // already waiting (or being decoded): it now goes first if it is to be shown
        if (shown)
            for (Job& job : m_waiting)
                if (job.key == key) {
                    job.shown = true;
                    job.order = order;
                }
        return;
    }
    m_pending.insert(key);
    m_waiting.push_back(Job { key, request, shown, order });
    lock.unlock();
    m_pool.start([this] { runNext(); });
}

void PictureLoader::runNext()
{
    QMutexLocker lock(&m_mutex);
    if (m_waiting.empty())
        return;
    // the newest picture to be shown, else the oldest fetched ahead
    auto best = std::max_element(m_waiting.begin(), m_waiting.end(), [](const Job& a, const Job& b) {
        if (a.shown != b.shown)
            return b.shown;
        return a.shown ? a.order < b.order : a.order > b.order;
    });
    const Job job = *best;
    m_waiting.erase(best);
    lock.unlock();
    auto picture = std::make_shared<const DecodedPicture>(PictureDecoder::decode(job.request));
    QMetaObject::invokeMethod(
        this, [this, key = job.key, picture] { finish(key, picture); }, Qt::QueuedConnection);
}

void PictureLoader::finish(const QString& key, SharedPicture picture)
{
    m_pending.remove(key);
    m_cache.insert(key, picture);
    emit ready(key, picture);
    if (m_shown.remove(key) && m_shown.isEmpty())
        releaseHeld();
    if (isIdle())
        emit idle();
}
