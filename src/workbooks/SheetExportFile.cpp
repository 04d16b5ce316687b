#include "workbooks/SheetExportFile.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that remembers why the system refused a write; Qt keeps only the text.
class ExportFile : public QFile
{
public:
    int failure = 0;

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        const qint64 written = QFile::writeData(data, length);
        if (written != length && failure == 0)
            failure = errno ? errno : EIO;
        return written;
    }
};

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A name beside the target that no other export of this process or another takes.
int createBeside(const QString& target, QByteArray& temp)
{
    static std::atomic<int> serial { 0 };
    const QFileInfo info(target);
    for (;;) {
        temp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
            + QStringLiteral(".%1.%2.tmp").arg(getpid()).arg(serial++));
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
}

} // namespace

namespace SheetExportFile {

QString causeOf(int error)
{
    QString words;
    switch (error) {
    case ENOSPC:
        words = QStringLiteral("磁盘已满，没有剩余空间");
        break;
    case EDQUOT:
        words = QStringLiteral("磁盘配额已用完");
        break;
    case EROFS:
        words = QStringLiteral("磁盘是只读的，不能写入");
        break;
    case EACCES:
    case EPERM:
        words = QStringLiteral("没有写入这个文件夹的权限");
        break;
    case EFBIG:
        words = QStringLiteral("文件超过了系统允许的大小");
        break;
    case ENOENT:
    case ENOTDIR:
        words = QStringLiteral("文件夹不存在");
        break;
    case EIO:
        words = QStringLiteral("磁盘读写出错");
        break;
    default:
        return systemText(error);
    }
    return words + QStringLiteral("（") + systemText(error) + QStringLiteral("）");
}

bool write(const QString& path, const std::function<void(QIODevice&)>& content, QString* reason)
{
    int failure = 0;
    QString detail;
    QByteArray temp;
    const int fd = createBeside(path, temp);
    if (fd < 0) {
        if (reason)
            *reason = causeOf(errno);
        return false;
    }
    struct stat earlier;
    if (::stat(QFile::encodeName(path).constData(), &earlier) == 0)
        ::fchmod(fd, earlier.st_mode & 07777); // the export keeps the earlier file's permissions
    {
        ExportFile file;
        // unbuffered: the content is written in large blocks already
        if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
            failure = EIO;
        } else {
            try {
                content(file);
            } catch (const std::exception& e) {
                failure = file.failure;
                detail = QString::fromStdString(e.what());
            }
            file.close();
        }
    }
    // the data reach the disk before the name does, or a crash could leave an empty file
    if (failure == 0 && detail.isEmpty() && ::fsync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && failure == 0 && detail.isEmpty())
        failure = errno;
    if (failure == 0 && detail.isEmpty()
        && ::rename(temp.constData(), QFile::encodeName(path).constData()) != 0)
        failure = errno;
    if (failure == 0 && detail.isEmpty())
        return true;
    ::unlink(temp.constData());
    if (reason)
        *reason = failure ? causeOf(failure) : detail;
    return false;
}

} // namespace SheetExportFile
