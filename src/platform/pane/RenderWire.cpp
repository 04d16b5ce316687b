/*
 * Turns requests and decoded pictures into QDataStream bodies and back, puts a 4-byte
 * little-endian length before each body, and moves whole frames over a socket descriptor. A sender
 * calls encode, then frame, then sendAll. A receiver reads HeaderBytes with readAll, checks the
 * length with bodyLength, reads that many bytes and then decodes them. Fields carry no names, so
 * both ends must write and read them in the same order and with the same stream version.
 */
#include "platform/pane/RenderWire.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>

namespace RenderWire {

namespace {
// A page is rendered at most at 256 MiB; room for that and its header.
constexpr qint64 MaxBody = qint64(300) << 20;
// The version is fixed so the byte layout of QString, QSize and double stays the same on both
// ends.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_4;
} // namespace

QByteArray encode(const Request& request)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    const PictureRequest& p = request.picture;
    // This order is the wire format, and the matching decode reads the fields in exactly this
    // order.
    out << qint32(request.kind) << p.path << qint32(p.page) << qint32(p.sizing.mode) << p.sizing.box
        << p.sizing.factor;
    return body;
}

bool decode(const QByteArray& body, Request& request)
{
    QDataStream in(body);
    in.setVersion(StreamVersion);
    qint32 kind = 0, page = 0, mode = 0;
    PictureRequest& p = request.picture;
    in >> kind >> p.path >> page >> mode >> p.sizing.box >> p.sizing.factor;
    // A short or corrupt body leaves the stream status not Ok. The kind must be 0 or 1 and the
    // mode 0 to 2, the values of Kind and PictureSizing::Mode. On failure, path, box and factor
    // may already be overwritten.
    if (in.status() != QDataStream::Ok || kind < 0 || kind > 1 || mode < 0 || mode > 2)
        return false;
    request.kind = Kind(kind);
    p.page = page;
    p.sizing.mode = PictureSizing::Mode(mode);
    return true;
}

QByteArray encode(const DecodedPicture& picture)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    const QImage& image = picture.image;
    // Format, size and stride go ahead of the pixels so the receiver can rebuild the image and
    // check the bytes that follow.
    out << picture.error << picture.vector << picture.drawnSize << picture.naturalSize << qint32(picture.page)
        << qint32(picture.pageCount) << qint32(image.format()) << image.size()
        << qint32(image.bytesPerLine());
    // A null image sends no pixel bytes and has an empty size, which decode reads as no image.
    if (!image.isNull())
        out.writeRawData(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
    return body;
}

bool decode(const QByteArray& body, DecodedPicture& picture)
{
    QDataStream in(body);
    in.setVersion(StreamVersion);
    qint32 page = 0, count = 0, format = 0, bytesPerLine = 0;
    QSize size;
    in >> picture.error >> picture.vector >> picture.drawnSize >> picture.naturalSize >> page >> count
        >> format >> size >> bytesPerLine;
    if (in.status() != QDataStream::Ok)
        return false;
    picture.page = page;
    picture.pageCount = count;
    // This is an answer with an error or a size alone, so the image is left as it was.
    if (size.isEmpty())
        return true;
    // Only these two 4-byte-per-pixel formats are taken; the width times 4 check below relies on
    // that.
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return false;
    // For a 100x50 RGB32 image with a stride of 400, the pixels must be exactly the last 20000
    // bytes of the body. Both missing and extra bytes reject it.
    const qint64 bytes = qint64(bytesPerLine) * size.height();
    const qint64 offset = in.device()->pos();
    if (bytesPerLine < size.width() * 4 || offset + bytes != body.size())
        return false;
    QImage image(size, QImage::Format(format));
    // The allocation can fail for huge sizes. Qt's own stride must equal the sender's, so that a
    // single memcpy copies every row with its padding.
    if (image.isNull() || image.bytesPerLine() != bytesPerLine)
        return false;
    std::memcpy(image.bits(), body.constData() + offset, size_t(bytes));
    picture.image = std::move(image);
    return true;
}

QByteArray frame(const QByteArray& body)
{
    QByteArray out(HeaderBytes, Qt::Uninitialized);
    qToLittleEndian<quint32>(quint32(body.size()), out.data());
    return out + body;
}

qint64 bodyLength(const char* header)
{
    // A header that claims more than MaxBody, for example 400 MiB, gives -1 before the receiver
    // allocates anything.
    const qint64 length = qFromLittleEndian<quint32>(header);
    return length <= MaxBody ? length : -1;
}

bool sendAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // send may take fewer bytes than asked, so the loop goes on from done. With MSG_NOSIGNAL,
        // a closed peer gives an error instead of SIGPIPE.
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

Read readAll(int fd, char* into, qint64 length, const QDeadlineTimer& deadline)
{
    qint64 done = 0;
    while (done < length) {
        pollfd p { fd, POLLIN, 0 };
        // With a Forever deadline, left is -1, so min gives -1 and poll waits without limit.
        // Otherwise poll waits at most 1000 ms per round, and 0 means the deadline has passed.
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return Read::TimedOut;
        const int ready = ::poll(&p, 1, int(std::min<qint64>(left, 1000)));
        if (ready < 0 && errno != EINTR)
            return Read::Failed;
        // A poll timeout or EINTR comes back here to check the deadline again.
        if (ready <= 0)
            continue;
        const ssize_t n = ::recv(fd, into + done, size_t(length - done), 0);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes means the peer closed its end, for example a killed renderer, and counts as
        // Failed.
        if (n <= 0)
            return Read::Failed;
        done += n;
    }
    return Read::Done;
}

} // namespace RenderWire
