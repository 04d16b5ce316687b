#pragma once

#include <QString>

// A path that Qt's file classes and libraries taking a char* path open as the file a
// name from FileNames::decode() names. A name whose bytes are UTF-8 is its own path.
// Qt would encode any other to different bytes, so that one is held open here with its
// exact bytes and reached through /proc/self/fd while this object lives.
class ReachableName
{
public:
    explicit ReachableName(const QString& name);
    ~ReachableName();
    ReachableName(const ReachableName&) = delete;
    ReachableName& operator=(const ReachableName&) = delete;

    // Empty when a name Qt cannot encode leads to no file.
    const QString& path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};
