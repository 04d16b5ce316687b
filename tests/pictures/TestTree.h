/*
 * Builds small folder trees for tests from item strings: a plain path makes an empty file and
 * creates its missing parent folders, a trailing slash makes a folder, and "name -> target" makes
 * a symbolic link. The first failure makes buildTree return false and leaves earlier items in
 * place. prefixed puts a common prefix in front of each item.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <unistd.h>

// Builds small folder trees for the tests: "sub/a.jpg" makes a file, "sub/x.jpg/" a
// folder, "sub/back -> .." a symbolic link.
inline bool buildTree(const QString& root, const QStringList& items)
{
    for (const QString& item : items) {
        // The link name is the text before " -> ", and the target starts 4 characters later, just
        // past the arrow. The target is used exactly as written, so ".." resolves relative to the
        // link's own folder. The link's folder must already exist, because no parent is created
        // for links.
        const qsizetype arrow = item.indexOf(QLatin1String(" -> "));
        if (arrow >= 0) {
            const QString link = root + QLatin1Char('/') + item.left(arrow);
            const QByteArray target = QFile::encodeName(item.mid(arrow + 4));
            if (::symlink(target.constData(), QFile::encodeName(link).constData()) != 0)
                return false;
            continue;
        }
        const QString path = root + QLatin1Char('/') + item;
        if (item.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(path))
                return false;
            continue;
        }
        // The result of creating the parent folders is not checked. A failure there shows up as
        // the open below failing.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // Opening for writing creates the file empty, and it is closed when the QFile goes out of
        // scope.
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

// For example, prefixed("a/", {"x.jpg", "y/"}) gives "a/x.jpg" and "a/y/".
inline QStringList prefixed(const QString& prefix, const QStringList& items)
{
    QStringList out;
    for (const QString& item : items)
        out << prefix + item;
    return out;
}
