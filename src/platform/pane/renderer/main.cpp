// vellumpix-renderer: decodes pictures for the viewer pane in a process of its own, so
// that a page whose reading never ends can be stopped by ending the process. Reads
// requests from stdin and answers on stdout (the loader's socket), one at a time,
// keeping the last document open for its next page.
#include "platform/desktop/ReachableName.h"
#include "platform/pane/PictureDecoder.h"
#include "platform/pane/RenderWire.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// A document is opened afresh when it changed on disk.
QString stampOf(const QString& path)
{
    const ReachableName reachable(path);
    const QFileInfo info(reachable.path());
    return QStringLiteral("%1 %2").arg(info.lastModified().toMSecsSinceEpoch()).arg(info.size());
}

} // namespace

int main(int argc, char** argv)
{
    // goes with the program that started it, also when that one is killed
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1)
        return 0;
    QCoreApplication app(argc, argv);
    PictureDecoder::raiseAllocationLimit();

    std::unique_ptr<PictureDecoder::OpenFile> open;
    QString openStamp;
    for (;;) {
        char header[RenderWire::HeaderBytes];
        if (RenderWire::readAll(STDIN_FILENO, header, sizeof header) != RenderWire::Read::Done)
            return 0;
        const qint64 length = RenderWire::bodyLength(header);
        if (length < 0)
            return 1;
        QByteArray body(length, Qt::Uninitialized);
        if (RenderWire::readAll(STDIN_FILENO, body.data(), length) != RenderWire::Read::Done)
            return 0;
        RenderWire::Request request;
        if (!RenderWire::decode(body, request))
            return 1;
        DecodedPicture answer;
        const QString& path = request.picture.path;
        if (request.kind == RenderWire::Kind::Size) {
            answer.naturalSize = PictureDecoder::naturalSize(path);
        } else {
            const QString stamp = stampOf(path);
            if (!open || open->path() != path || openStamp != stamp) {
                open.reset();
                open = std::make_unique<PictureDecoder::OpenFile>(path);
                openStamp = stamp;
            }
            answer = open->decode(request.picture);
        }
        if (!RenderWire::sendAll(STDOUT_FILENO, RenderWire::frame(RenderWire::encode(answer))))
            return 0;
    }
}
