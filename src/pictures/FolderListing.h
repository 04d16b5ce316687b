#pragma once

#include "pictures/NamePattern.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>
#include <sys/types.h>
#include <vector>

namespace FolderWalk {

struct FolderId
{
    dev_t device;
    ino_t inode;
    bool operator==(const FolderId&) const = default;
};

// A folder of the tree and what its one listing gave.
struct Folder
{
    QByteArray native; // the path as the file system takes it, ending in "/"
    QString shown; // the same as the list shows it
    const Folder* parent = nullptr;
    FolderId id {};
    std::vector<QStringList> matches; // one list for each pattern
    std::vector<const Folder*> subfolders;
};

// Lists every folder of the tree under the given one, each once, on several threads
// at once, and hands the folders back in the walk's depth-first order: a folder before
// its subfolders, each subfolder whole before the next. A folder that cannot be listed,
// or that is reached again through a link while it is being walked, lists nothing.
class FolderListing
{
public:
    FolderListing(const std::vector<NamePattern>& matchers, const QByteArray& native, const QString& shown);
    ~FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    std::vector<const Folder*> foldersDepthFirst() const;

private:
    class Work;
    std::deque<Folder> m_folders; // stable addresses: folders point at each other
};

} // namespace FolderWalk
