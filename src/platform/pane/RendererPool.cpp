/*
 * Runs decodes in child processes, each reached through one end of a socketpair. run() takes a
 * process (an idle one, or a newly spawned one), sends the encoded request, and waits for the
 * answer under m_limit. It then gives the process back: kept idle on success, killed and reaped
 * otherwise. m_idle holds whole Process records but m_busy holds only pids, so stop() can kill a
 * process while a worker still owns its socket. Bookkeeping is done under m_mutex; spawning and
 * socket traffic are done outside it.
 */
#include "platform/pane/RendererPool.h"

#include "platform/pane/RenderWire.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

QString timedOutText(std::chrono::milliseconds limit)
{
    // The limit is shown in seconds, so 10000 ms gives 10.
    return QStringLiteral("文件没能在 %1 秒内读完（可能已损坏），已停止读取。").arg(limit.count() / 1000.0);
}

} // namespace

RendererPool::RendererPool(QString program, std::chrono::milliseconds limit)
    : m_program(std::move(program))
    , m_limit(limit)
{ }

RendererPool::~RendererPool()
{
    stop();
}

QString RendererPool::defaultProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/vellumpix-renderer");
}

int RendererPool::processCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_idle.size() + m_busy.size());
}

void RendererPool::stop()
{
    QMutexLocker lock(&m_mutex);
    // Processes at work are only killed here. Their workers see the socket close, and because
    // m_stopped is set, giveBack ends them instead of keeping them.
    m_stopped = true;
    // the workers waiting on them see the socket close and give up at once
    for (int pid : m_busy)
        ::kill(pid, SIGKILL);
    // Idle processes are moved out under the lock and ended after it, so waitpid never runs with
    // the mutex held.
    std::vector<Process> idle = std::move(m_idle);
    m_idle.clear();
    lock.unlock();
    for (Process& process : idle)
        end(process);
}

void RendererPool::end(Process& process)
{
    if (process.pid > 0) {
        ::kill(process.pid, SIGKILL);
        // Reaps the killed child so no zombie is left, retrying when a signal interrupts the wait.
        while (::waitpid(process.pid, nullptr, 0) < 0 && errno == EINTR) { }
    }
    if (process.socket >= 0)
        ::close(process.socket);
    // Resets pid and socket to -1, so a second end() on the same record does nothing.
    process = Process {};
}

bool RendererPool::take(const QString& path, Process& process, QString& problem)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_stopped) {
            problem = QStringLiteral("程序正在退出。");
            return false;
        }
        if (!m_idle.empty()) {
            // the one that has this file open, else the one used last
            auto it = std::find_if(
                m_idle.begin(), m_idle.end(), [&path](const Process& p) { return p.lastPath == path; });
            if (it == m_idle.end())
                it = std::prev(m_idle.end());
            process = *it;
            m_idle.erase(it);
            m_busy.push_back(process.pid);
            return true;
        }
    }
    if (!QFileInfo(m_program).isExecutable()) {
        problem = QStringLiteral("找不到读取这种文件的辅助程序（%1）。").arg(m_program);
        return false;
    }
    int sockets[2];
    // With SOCK_CLOEXEC, neither end leaks into other children. dup2 in the child makes copies
    // without that flag, so only stdin and stdout survive the exec.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        problem = QStringLiteral("无法启动读取这种文件的辅助程序。");
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads requests from and writes answers to the same socket, as stdin and stdout.
    posix_spawn_file_actions_adddup2(&actions, sockets[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, sockets[1], STDOUT_FILENO);
    const QByteArray program = QFile::encodeName(m_program);
    char* argv[] = { const_cast<char*>(program.constData()), nullptr };
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(sockets[1]);
    if (failed != 0) {
        ::close(sockets[0]);
        problem = QStringLiteral("无法启动读取这种文件的辅助程序。");
        return false;
    }
    process = Process { pid, sockets[0], {} };
    QMutexLocker lock(&m_mutex);
    // The pid is marked busy before m_stopped is checked. A stop() that ran during the spawn could
    // not see this process, so it is ended here.
    m_busy.push_back(pid);
    if (m_stopped) {
        // stopped while it started: it goes at once
        lock.unlock();
        giveBack(process, false);
        problem = QStringLiteral("程序正在退出。");
        return false;
    }
    return true;
}

void RendererPool::giveBack(Process process, bool reusable)
{
    QMutexLocker lock(&m_mutex);
    m_busy.erase(std::remove(m_busy.begin(), m_busy.end(), process.pid), m_busy.end());
    // A process is kept only when the caller says it is reusable, the pool is not stopped and the
    // pid is valid; otherwise it is killed and its socket closed.
    if (reusable && !m_stopped && process.pid > 0) {
        m_idle.push_back(process);
        return;
    }
    lock.unlock();
    end(process);
}

RendererPool::Outcome RendererPool::exchange(Process& process, const QByteArray& request, QByteArray& answer)
{
    if (!RenderWire::sendAll(process.socket, RenderWire::frame(request)))
        return Outcome::Failed;
    // One deadline, started after the send, covers both the header and the body.
    const QDeadlineTimer deadline(m_limit);
    char header[RenderWire::HeaderBytes];
    RenderWire::Read read = RenderWire::readAll(process.socket, header, sizeof header, deadline);
    if (read == RenderWire::Read::Done) {
        const qint64 length = RenderWire::bodyLength(header);
        if (length < 0)
            return Outcome::Failed;
        answer.resize(length);
        read = RenderWire::readAll(process.socket, answer.data(), length, deadline);
    }
    return read == RenderWire::Read::Done    ? Outcome::Done
        : read == RenderWire::Read::TimedOut ? Outcome::TimedOut
                                             : Outcome::Failed;
}

DecodedPicture RendererPool::run(const PictureRequest& request, bool sizeOnly)
{
    DecodedPicture out;
    Process process;
    if (!take(request.path, process, out.error))
        return out;
    const RenderWire::Request wire { sizeOnly ? RenderWire::Kind::Size : RenderWire::Kind::Decode, request };
    QByteArray answer;
    const Outcome outcome = exchange(process, RenderWire::encode(wire), answer);
    // An answer that does not decode counts as a failure, just like a crash, and its process is
    // ended.
    if (outcome == Outcome::Done && RenderWire::decode(answer, out)) {
        // Recorded so that take() sends the next page of this file back to the same process.
        process.lastPath = request.path;
        giveBack(process, true);
        return out;
    }
    // Discards any fields a partial decode had already filled in.
    out = DecodedPicture {};
    out.error = outcome == Outcome::TimedOut
        ? timedOutText(m_limit)
        : QStringLiteral("读取这个文件的辅助程序意外中止（文件可能已损坏）。");
    // A process that timed out is killed here, which is what makes the decode end for sure.
    giveBack(process, false);
    return out;
}

DecodedPicture RendererPool::decode(const PictureRequest& request)
{
    return run(request, false);
}

QSize RendererPool::naturalSize(const QString& path)
{
    // Asks for page 0 with default sizing; any failure gives an invalid QSize.
    const DecodedPicture answer = run({ path, 0, {} }, true);
    return answer.failed() ? QSize() : answer.naturalSize;
}
