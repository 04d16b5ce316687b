#include "pictures/FolderWalk.h"

#include "pictures/FolderListing.h"
#include "pictures/NamePattern.h"
#include "pictures/PictureList.h"

#include <QFile>

#include <cstring>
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
    const QString root = normalisedFolder(folder);
    FolderListing listing(matchers, QFile::encodeName(root), root);
    const std::vector<const Folder*> order = listing.foldersDepthFirst();

    // one walk per pattern, one after the other, as the caller would have run them
    QStringList all;
    for (std::size_t i = 0; i < matchers.size(); ++i)
        for (const Folder* f : order)
            if (i < f->matches.size()) // empty for a folder that could not be listed
                all += f->matches[i];
    return all;
}

} // namespace FolderWalk
