#include "platform/desktop/ReachableName.h"

#include "platform/desktop/FileNames.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

// the lone surrogates FileNames::decode() makes of bytes that are not UTF-8
bool holdsRawBytes(const QString& name)
{
    for (const QChar c : name)
        if (c.unicode() >= 0xdc80 && c.unicode() <= 0xdcff)
            return true;
    return false;
}

} // namespace

ReachableName::ReachableName(const QString& name)
{
    if (!holdsRawBytes(name)) {
        m_path = name;
        return;
    }
    // O_PATH reads nothing and does not block on a pipe: what the file is, whether it
    // can be read, is found out by whoever opens the path, as for any other name
    m_fd = ::open(FileNames::encode(name).constData(), O_PATH | O_CLOEXEC);
    if (m_fd >= 0)
        m_path = QStringLiteral("/proc/self/fd/%1").arg(m_fd);
}

ReachableName::~ReachableName()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
