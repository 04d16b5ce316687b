#pragma once

#include "pictures/NamePattern.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace FolderWalk {

// What the one listing of a folder gave, whichever path led to it.
struct Folder
{
    struct Item
    {
        std::uint32_t offset; // of the name in names
        std::uint32_t length;
        std::uint32_t patterns; // bit i: the name matches pattern i
        bool folder;
        const Folder* listed = nullptr; // a folder's own listing, once it is listed
    };
    std::string names;
    std::vector<Item> items; // matching names and subfolders, in name order
    std::string_view name(const Item& item) const
    {
        return std::string_view(names).substr(item.offset, item.length);
    }
};

// Lists the tree under a folder on several threads at once, every folder (device and
// inode) once, however many links lead to it, so that links into /sys or back to "/"
// end. A folder that cannot be listed lists nothing.
class FolderListing
{
public:
    // At most 32 patterns.
    FolderListing(const std::vector<NamePattern>& patterns, const QByteArray& native);
    ~FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    // A folder of the walk with the path it is shown under.
    struct Visit
    {
        const Folder* folder;
        QString shown; // ends in "/"
    };
    // The folders in the walk's depth-first order, a folder before its subfolders, each
    // subfolder whole before the next; a folder reached again is left out, so each is
    // shown under the first path of that order that reaches it.
    std::vector<Visit> foldersDepthFirst(const QString& shownRoot) const;

private:
    class Work;
    const Folder* m_root = nullptr;
    std::deque<Folder> m_folders; // stable addresses: items point at folders
};

} // namespace FolderWalk
