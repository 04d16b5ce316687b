#include "pictures/FolderListing.h"

#include "pictures/FolderWalk.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <dirent.h>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <utility>

namespace FolderWalk {

namespace {

// One entry of a listing; its name lies in the listing's shared text.
struct Entry
{
    std::size_t offset;
    std::size_t length;
    bool folder;
};

struct Listing
{
    std::string names;
    std::vector<Entry> entries;
    std::string_view name(const Entry& e) const { return std::string_view(names).substr(e.offset, e.length); }
};

bool isFolder(const QByteArray& parent, const dirent* entry)
{
    if (entry->d_type == DT_DIR)
        return true;
    if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK)
        return false;
    // a link counts as the folder it leads to, as a junction does
    struct stat info;
    const QByteArray path = parent + entry->d_name;
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// One listing of a folder, "." and ".." left out, in name order so that a walk
// always reports the same order. False when the folder cannot be listed.
bool listFolder(const QByteArray& native, Listing& listing, FolderId& id)
{
    DIR* dir = ::opendir(native.constData());
    if (!dir)
        return false;
    struct stat info;
    if (::fstat(::dirfd(dir), &info) == 0)
        id = { info.st_dev, info.st_ino };
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = StripNulls(entry->d_name, sizeof entry->d_name);
        if (name == "." || name == "..")
            continue;
        listing.entries.push_back({ listing.names.size(), name.size(), isFolder(native, entry) });
        listing.names.append(name);
    }
    ::closedir(dir);
    std::sort(listing.entries.begin(), listing.entries.end(),
        [&](const Entry& a, const Entry& b) { return listing.name(a) < listing.name(b); });
    return true;
}

} // namespace

// The threads list folders as they turn up; the order is restored afterwards, so the
// threads only change the speed.
class FolderListing::Work
{
public:
    Work(const std::vector<NamePattern>& matchers, const QByteArray& native, const QString& shown)
        : m_matchers(matchers)
    {
        m_folders.push_back({ native, shown, nullptr, {}, {}, {} });
        // the top folder on this thread alone: most walks of a drop meet a file, or a
        // folder without subfolders, and need no helpers
        adopt(&m_folders.front(), list(m_folders.front()));
        if (m_queue.empty())
            return;
        const int helpers = std::clamp(QThread::idealThreadCount(), 1, 8) - 1;
        std::vector<std::thread> threads;
        threads.reserve(std::size_t(helpers));
        try {
            for (int i = 0; i < helpers; ++i)
                threads.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // no more threads to be had: the ones there are will do
        }
        work();
        for (std::thread& t : threads)
            t.join();
    }

    std::deque<Folder>& folders() { return m_folders; }

private:
    void work()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return !m_queue.empty() || m_busy == 0; });
            if (m_queue.empty())
                return;
            Folder* folder = m_queue.back();
            m_queue.pop_back();
            ++m_busy;
            lock.unlock();
            std::vector<Folder> found = list(*folder);
            const std::size_t foundCount = found.size();
            lock.lock();
            adopt(folder, std::move(found));
            --m_busy;
            // this thread goes on with one of the new folders itself; wake others only
            // for the rest, and everyone once the last folder is done
            if (foundCount > 1 || (m_busy == 0 && m_queue.empty()))
                m_changed.notify_all();
        }
    }

    // Takes in the subfolders a listing found, to be listed in turn.
    void adopt(Folder* parent, std::vector<Folder> found)
    {
        for (Folder& f : found) {
            m_folders.push_back(std::move(f));
            parent->subfolders.push_back(&m_folders.back());
            m_queue.push_back(&m_folders.back());
        }
    }

    // Lists one folder; returns its subfolders, still to be listed.
    std::vector<Folder> list(Folder& folder) const
    {
        Listing listing;
        FolderId id {};
        if (!listFolder(folder.native, listing, id))
            return {};
        // a folder reached again through a link: it is being walked already
        for (const Folder* above = folder.parent; above; above = above->parent)
            if (above->id == id)
                return {};
        folder.id = id;
        folder.matches.resize(m_matchers.size());
        std::vector<Folder> subfolders;
        for (const Entry& e : listing.entries) {
            const std::string_view name = listing.name(e);
            const QByteArray native = QByteArray::fromRawData(name.data(), qsizetype(name.size()));
            QString shown;
            for (std::size_t i = 0; i < m_matchers.size(); ++i) {
                if (!m_matchers[i].matches(name.data(), qsizetype(name.size())))
                    continue;
                if (shown.isNull())
                    shown = folder.shown + QFile::decodeName(native);
                folder.matches[i].append(shown);
            }
            if (e.folder)
                subfolders.push_back({ folder.native + native + '/',
                    folder.shown + QFile::decodeName(native) + QLatin1Char('/'), &folder, {}, {}, {} });
        }
        return subfolders;
    }

    const std::vector<NamePattern>& m_matchers;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Folder> m_folders; // stable addresses as it grows
    std::vector<Folder*> m_queue;
    int m_busy = 0;
};

FolderListing::FolderListing(
    const std::vector<NamePattern>& matchers, const QByteArray& native, const QString& shown)
{
    Work work(matchers, native, shown);
    m_folders = std::move(work.folders());
}

FolderListing::~FolderListing() = default;

std::vector<const Folder*> FolderListing::foldersDepthFirst() const
{
    std::vector<const Folder*> order;
    std::vector<const Folder*> stack { &m_folders.front() };
    while (!stack.empty()) {
        const Folder* f = stack.back();
        stack.pop_back();
        order.push_back(f);
        stack.insert(stack.end(), f->subfolders.rbegin(), f->subfolders.rend());
    }
    return order;
}

} // namespace FolderWalk
