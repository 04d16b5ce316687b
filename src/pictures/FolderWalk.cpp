/*
 * Turns a folder and a set of name patterns into full paths. One FolderListing lists the tree once
 * for all the patterns, and foldersDepthFirst gives the visit order together with the path each
 * folder is shown under. The matches are then gathered pattern by pattern, so every match of the
 * first pattern comes before any match of the second.
 */
#include "pictures/FolderWalk.h"

#include "pictures/FolderListing.h"
#include "pictures/NamePattern.h"
#include "pictures/PictureList.h"

#include "platform/desktop/FileNames.h"

#include <cstring>
#include <vector>

// The argument is truncated in place and the same text is also returned; a text without a NUL
// comes back whole.
QString StripNulls(QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

std::string_view StripNulls(const char* field, std::size_t width)
{
    // memchr looks at no more than width bytes, so a field that fills its width without a NUL is
    // taken whole.
    const void* nul = std::memchr(field, 0, width);
    return std::string_view(field, nul ? std::size_t(static_cast<const char*>(nul) - field) : width);
}

void FindFilesAPI(QString& folder, const QString& pattern, PictureList& list)
{
    list.add(FolderWalk::find(folder, pattern));
}

namespace FolderWalk {

QStringList find(QString& folder, const QString& pattern)
{
    return find(folder, QStringList { pattern });
}

QStringList find(QString& folder, const QStringList& patterns)
{
    // the walk writes its own separator; a "\" the folder text holds is part of a name
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    std::vector<NamePattern> matchers;
    for (const QString& p : patterns)
        matchers.emplace_back(p);
    // The listing walks the encoded folder text, while results are joined onto the caller's own
    // text, so the shown paths keep the caller's spelling.
    const FolderListing listing(matchers, FileNames::encode(folder));
    const std::vector<FolderListing::Visit> order = listing.foldersDepthFirst(folder);

    // one walk per pattern, one after the other, as the caller would have run them
    QStringList all;
    for (std::size_t i = 0; i < matchers.size(); ++i)
        for (const FolderListing::Visit& visit : order)
            for (const Folder::Item& item : visit.folder->items)
                if (item.patterns & (1u << i)) {
                    const std::string_view name = visit.folder->name(item);
                    all.append(FileNames::joined(visit.shown, name.data(), qsizetype(name.size())));
                }
    return all;
}

} // namespace FolderWalk
