#pragma once

#include <QString>
#include <QStringList>
#include <string_view>

class PictureList;

// StripNulls: cuts the text just before its first NUL; the cut text is stored back
// into the argument and returned.
QString StripNulls(QString& text);
// The same for a fixed-width name field of the file system.
std::string_view StripNulls(const char* field, std::size_t width);

// FindFilesAPI: adds to the picture list the full path of every entry under the folder
// whose name matches the pattern, the matches of a folder before those of its
// subfolders, each subfolder walked whole, depth first. The caller's folder text is left
// ending in "/". Each folder is entered once, under the first path that reaches it, so a
// walk through links into /sys or back to "/" ends.
void FindFilesAPI(QString& folder, const QString& pattern, PictureList& list);

namespace FolderWalk {

// What FindFilesAPI adds, in the order it adds it.
QStringList find(QString& folder, const QString& pattern);
// The result of one find() per pattern, in pattern order, joined; each folder is
// listed only once for all the patterns.
QStringList find(QString& folder, const QStringList& patterns);

} // namespace FolderWalk
