#include "pictures/FolderWalk.h"

#include "pictures/NamePattern.h"
#include "pictures/PictureList.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

QString StripNulls(QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

std::string_view StripNulls(const char* field, std::size_t width)
{
    const void* nul = std::memchr(field, 0, width);
    return std::string_view(field, nul ? std::size_t(static_cast<const char*>(nul) - field) : width);
}

void FindFilesAPI(QString& folder, const QString& pattern, PictureList& list)
{
    list.add(FolderWalk::find(folder, pattern));
}

namespace FolderWalk {

namespace {

struct FolderId
{
    dev_t device;
    ino_t inode;
    bool operator==(const FolderId&) const = default;
};

struct PendingFolder
{
    QByteArray native; // the path as the file system takes it, ending in "/"
    QString shown; // the same as the list shows it
    int depth;
};

struct Entry
{
    QByteArray name;
    bool folder;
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
bool listFolder(const QByteArray& native, std::vector<Entry>& entries, FolderId& id)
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
        entries.push_back({ QByteArray(name.data(), qsizetype(name.size())), isFolder(native, entry) });
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return true;
}

QString normalisedFolder(QString& folder)
{
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

QStringList find(QString& folder, const QString& pattern)
{
    return find(folder, QStringList { pattern });
}

QStringList find(QString& folder, const QStringList& patterns)
{
    std::vector<NamePattern> matchers;
    for (const QString& p : patterns)
        matchers.emplace_back(p);
    std::vector<QStringList> found(matchers.size());

    // an explicit stack instead of recursion, so no depth of tree can exhaust the stack;
    // popping the last pushed folder keeps the depth-first order of the recursive walk
    std::vector<PendingFolder> pending;
    pending.push_back({ QFile::encodeName(normalisedFolder(folder)), folder, 0 });
    // the folders on the current path: a link back to one of them is not walked again
    std::vector<FolderId> onPath;
    std::vector<Entry> entries;
    while (!pending.empty()) {
        PendingFolder current = std::move(pending.back());
        pending.pop_back();
        onPath.resize(std::size_t(current.depth));
        entries.clear();
        FolderId id {};
        if (!listFolder(current.native, entries, id))
            continue;
        if (std::find(onPath.begin(), onPath.end(), id) != onPath.end())
            continue;
        onPath.push_back(id);

        for (const Entry& e : entries) {
            QString shown;
            for (std::size_t i = 0; i < matchers.size(); ++i) {
                if (!matchers[i].matches(e.name.constData(), e.name.size()))
                    continue;
                if (shown.isNull())
                    shown = current.shown + QFile::decodeName(e.name);
                found[i].append(shown);
            }
        }
        for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
            if (!e->folder)
                continue;
            pending.push_back({ current.native + e->name + '/',
                current.shown + QFile::decodeName(e->name) + QLatin1Char('/'), current.depth + 1 });
        }
    }

    QStringList all;
    qsizetype total = 0;
    for (const QStringList& f : found)
        total += f.size();
    all.reserve(total);
    for (const QStringList& f : found)
        all += f;
    return all;
}

} // namespace FolderWalk
