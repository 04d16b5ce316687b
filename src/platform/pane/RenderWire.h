#pragma once

#include "platform/pane/PictureDecoder.h"

#include <QByteArray>
#include <QDeadlineTimer>

// What the loader and its renderer process say to each other over their socket: frames
// of a 4-byte little-endian length and a body. A request asks for a page or for a
// picture's size alone; the answer carries the decoded picture with its pixels raw.
namespace RenderWire {

enum class Kind : qint32 { Decode = 0, Size = 1 };

struct Request
{
    Kind kind = Kind::Decode;
    PictureRequest picture;
};

QByteArray encode(const Request& request);
bool decode(const QByteArray& body, Request& request);

QByteArray encode(const DecodedPicture& picture);
bool decode(const QByteArray& body, DecodedPicture& picture);

// The frame around a body.
QByteArray frame(const QByteArray& body);
constexpr int HeaderBytes = 4;
// The body length a header announces; negative when it is out of bounds.
qint64 bodyLength(const char* header);

// Both ends speak over a socket: a frame is sent whole (a closed peer gives false, never
// SIGPIPE), and read whole by the deadline.
bool sendAll(int socket, const QByteArray& bytes);
enum class Read { Done, TimedOut, Failed };
Read readAll(int socket, char* into, qint64 length, const QDeadlineTimer& deadline = QDeadlineTimer::Forever);

} // namespace RenderWire
