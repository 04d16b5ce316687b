#include "pictures/FolderListing.h"

#include "pictures/FolderWalk.h"
#include "platform/desktop/FileNames.h"

#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace FolderWalk {

namespace {

struct FolderId
{
    dev_t device;
    ino_t inode;
    bool operator==(const FolderId&) const = default;
};

struct FolderIdHash
{
    std::size_t operator()(const FolderId& id) const
    {
        return std::hash<ino_t>()(id.inode) * 31 + std::hash<dev_t>()(id.device);
    }
};

bool isFolder(int dirFd, const dirent* entry)
{
    if (entry->d_type == DT_DIR)
        return true;
    if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK)
        return false;
    // a link counts as the folder it leads to, as a junction does
    struct stat info;
    return ::fstatat(dirFd, entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

// One folder still to list, and the place that waits for its listing.
struct Task
{
    std::string native; // ends in "/"
    const Folder** listed;
};

} // namespace

// The threads list folders as they turn up. Which thread reaches a folder first does not
// matter: a listing depends on the folder only, and the order is settled afterwards.
class FolderListing::Work
{
public:
    Work(const std::vector<NamePattern>& patterns, std::deque<Folder>& folders)
        : m_patterns(patterns)
        , m_folders(folders)
    { }

    void run(Task root)
    {
        // the top folder on this thread alone: most walks of a drop meet a file, or a
        // folder without subfolders, and need no helpers
        list(root);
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

private:
    void work()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return !m_queue.empty() || m_busy == 0; });
            if (m_queue.empty())
                return;
            Task task = std::move(m_queue.back());
            m_queue.pop_back();
            ++m_busy;
            lock.unlock();
            const std::size_t found = list(task);
            lock.lock();
            --m_busy;
            // this thread goes on with one of the new folders itself; wake others only
            // for the rest, and everyone once the last folder is done
            if (found > 1 || (m_busy == 0 && m_queue.empty()))
                m_changed.notify_all();
        }
    }

    // Lists one folder unless it is listed already; queues its subfolders and returns
    // how many it queued.
    std::size_t list(const Task& task)
    {
        const int fd = ::open(task.native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return 0;
        struct stat info;
        if (::fstat(fd, &info) != 0) {
            ::close(fd);
            return 0;
        }
        Folder* folder;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto [known, added] = m_byId.try_emplace(FolderId { info.st_dev, info.st_ino }, nullptr);
            if (!added) {
                *task.listed = known->second;
                ::close(fd);
                return 0;
            }
            folder = &m_folders.emplace_back();
            known->second = folder;
            *task.listed = folder;
        }
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return 0;
        }
        readFolder(dir, *folder);
        ::closedir(dir);

        std::vector<Task> subfolders;
        for (Folder::Item& item : folder->items)
            if (item.folder) {
                const std::string_view name = folder->name(item);
                std::string native;
                native.reserve(task.native.size() + name.size() + 1);
                native.append(task.native).append(name).push_back('/');
                subfolders.push_back({ std::move(native), &item.listed });
            }
        if (subfolders.empty())
            return 0;
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Task& t : subfolders)
            m_queue.push_back(std::move(t));
        return subfolders.size();
    }

    void readFolder(DIR* dir, Folder& folder) const
    {
        const int dirFd = ::dirfd(dir);
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = StripNulls(entry->d_name, sizeof entry->d_name);
            if (name == "." || name == "..")
                continue;
            std::uint32_t patterns = 0;
            for (std::size_t i = 0; i < m_patterns.size(); ++i)
                if (m_patterns[i].matches(name.data(), qsizetype(name.size())))
                    patterns |= 1u << i;
            const bool sub = isFolder(dirFd, entry);
            if (!patterns && !sub)
                continue;
            folder.items.push_back(
                { std::uint32_t(folder.names.size()), std::uint32_t(name.size()), patterns, sub });
            folder.names.append(name);
        }
        // name order, so that a walk always reports the same order
        std::sort(folder.items.begin(), folder.items.end(),
            [&](const Folder::Item& a, const Folder::Item& b) { return folder.name(a) < folder.name(b); });
    }

    const std::vector<NamePattern>& m_patterns;
    std::deque<Folder>& m_folders; // grows under the lock; addresses stay
    std::unordered_map<FolderId, Folder*, FolderIdHash> m_byId;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Task> m_queue;
    int m_busy = 0;
};

FolderListing::FolderListing(const std::vector<NamePattern>& patterns, const QByteArray& native)
{
    Work work(patterns, m_folders);
    std::string root = native.toStdString();
    if (root.empty() || root.back() != '/')
        root.push_back('/');
    work.run({ std::move(root), &m_root });
}

FolderListing::~FolderListing() = default;

std::vector<FolderListing::Visit> FolderListing::foldersDepthFirst(const QString& shownRoot) const
{
    std::vector<Visit> order;
    std::unordered_set<const Folder*> seen;
    std::vector<Visit> stack { { m_root, shownRoot } };
    while (!stack.empty()) {
        Visit visit = std::move(stack.back());
        stack.pop_back();
        if (!visit.folder || !seen.insert(visit.folder).second)
            continue;
        const Folder& f = *visit.folder;
        for (auto item = f.items.rbegin(); item != f.items.rend(); ++item)
            if (item->folder && item->listed && !seen.count(item->listed)) {
                const std::string_view name = f.name(*item);
                stack.push_back({ item->listed,
                    visit.shown + FileNames::decode(name.data(), qsizetype(name.size()))
                        + QLatin1Char('/') });
            }
        order.push_back(std::move(visit));
    }
    return order;
}

} // namespace FolderWalk
