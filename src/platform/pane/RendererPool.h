#pragma once

#include "platform/pane/PictureDecoder.h"

#include <QMutex>
#include <QString>
#include <chrono>
#include <vector>

// Renderer processes of our own (vellumpix-renderer beside the program) that decode the
// pages whose reading can run away, a PDF above all. A page that takes longer than the
// limit has its process killed, and the next page gets a fresh one: the decode ends
// for sure, and nothing of it holds a lock in this program. Processes are started when
// first needed and then kept warm, each with its last document open; a page goes to the
// process that has its file open. Calls block the calling worker thread, never longer
// than the limit.
class RendererPool
{
public:
    static constexpr std::chrono::milliseconds DefaultLimit { 10'000 };

    explicit RendererPool(QString program, std::chrono::milliseconds limit = DefaultLimit);
    ~RendererPool();
    RendererPool(const RendererPool&) = delete;
    RendererPool& operator=(const RendererPool&) = delete;

    DecodedPicture decode(const PictureRequest& request);
    QSize naturalSize(const QString& path);

    // Kills every process, those at work too; later calls fail at once.
    void stop();

    // The program beside the running executable.
    static QString defaultProgram();
    int processCount() const;

private:
    struct Process
    {
        int pid = -1;
        int socket = -1;
        QString lastPath;
    };
    enum class Outcome { Done, TimedOut, Failed };
    Outcome exchange(Process& process, const QByteArray& request, QByteArray& answer);
    bool take(const QString& path, Process& process, QString& problem);
    // a process that failed, or any once stopped, is ended
    void giveBack(Process process, bool reusable);
    void end(Process& process);
    DecodedPicture run(const PictureRequest& request, bool sizeOnly);

    QString m_program;
    std::chrono::milliseconds m_limit;
    mutable QMutex m_mutex; // guards the three below
    std::vector<Process> m_idle;
    std::vector<int> m_busy; // pids at work
    bool m_stopped = false;
};
