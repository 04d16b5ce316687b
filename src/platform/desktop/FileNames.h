#pragma once

#include <QByteArray>
#include <QString>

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

} // namespace FileNames
