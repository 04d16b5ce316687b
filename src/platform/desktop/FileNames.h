#pragma once

#include <QByteArray>
#include <QString>

class QUrl;

// File names as the file system stores them (bytes, as a rule UTF-8) and as texts.
// A byte that is not part of valid UTF-8 becomes the lone surrogate U+DC80 + byte, so
// that encode() gives the very bytes back and such a file can still be opened; Qt's
// own decoding turns those bytes into U+FFFD and loses them.
namespace FileNames {

QString decode(const char* bytes, qsizetype length);
inline QString decode(const QByteArray& bytes)
{
    return decode(bytes.constData(), bytes.size());
}
QByteArray encode(const QString& name);
// folder + decode(bytes), with one allocation: what a walk does for every name it finds.
QString joined(const QString& folder, const char* bytes, qsizetype length);
// The local path of a file URL; %-escaped bytes that are not UTF-8 come out as decode()
// gives them, where QUrl::toLocalFile() would turn them into U+FFFD.
QString fromFileUrl(const QUrl& url);

} // namespace FileNames
