/*
 * Converts file-name bytes to QString and back without losing bytes that are not UTF-8. joined,
 * which decode calls with no folder, copies the folder text and then turns each valid UTF-8
 * sequence into one or two UTF-16 units. Each other byte from 0x80 to 0xff becomes one unit from
 * U+DC80 to U+DCFF. encode reverses this, writing such a unit back as its byte and everything else
 * as UTF-8. fromFileUrl switches to this decoding only when the URL's percent-escaped path is not
 * valid UTF-8.
 */
#include "platform/desktop/FileNames.h"

#include <QStringDecoder>
#include <QUrl>
#include <algorithm>

namespace FileNames {

namespace {

constexpr char16_t EscapeBase = 0xdc80;

bool continuation(unsigned char c)
{
    // Continuation bytes have the form 10xxxxxx.
    return (c & 0xc0) == 0x80;
}

// The length of the valid UTF-8 sequence at s, or 0 when the byte there starts none.
int sequenceLength(const unsigned char* s, const unsigned char* end, char32_t& code)
{
    const unsigned char c = s[0];
    int length;
    char32_t min;
    if (c < 0x80) {
        code = c;
        return 1;
    } else if (c >= 0xc2 && c <= 0xdf) {
        length = 2, min = 0x80, code = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
        length = 3, min = 0x800, code = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        length = 4, min = 0x10000, code = c & 0x07;
    } else {
        return 0;
    }
    if (end - s < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if (!continuation(s[i]))
            return 0;
        code = (code << 6) | (s[i] & 0x3f);
    }
    // Overlong forms, code points past U+10FFFF and encoded surrogates are refused; for example,
    // E0 80 80 yields 0, which is below 0x800, so each of those bytes is escaped on its own.
    if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    return length;
}

} // namespace

QString decode(const char* bytes, qsizetype length)
{
    return joined(QString(), bytes, length);
}

QString joined(const QString& folder, const char* bytes, qsizetype length)
{
    // a name never takes more characters than bytes
    QString out(folder.size() + length, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    o = std::copy_n(reinterpret_cast<const char16_t*>(folder.constData()), folder.size(), o);
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* end = s + length;
    while (s < end) {
        if (*s < 0x80) {
            *o++ = *s++;
            continue;
        }
        char32_t code;
        const int n = sequenceLength(s, end, code);
        if (n == 0) {
            *o++ = char16_t(EscapeBase + (*s++ - 0x80));
        } else if (code >= 0x10000) {
            *o++ = char16_t(0xd800 + ((code - 0x10000) >> 10));
            *o++ = char16_t(0xdc00 + ((code - 0x10000) & 0x3ff));
            s += n;
        } else {
            *o++ = char16_t(code);
            s += n;
        }
    }
    out.truncate(o - reinterpret_cast<const char16_t*>(out.constData()));
    return out;
}

QByteArray encode(const QString& name)
{
    QByteArray out;
    out.reserve(name.size() * 3);
    const char16_t* s = reinterpret_cast<const char16_t*>(name.constData());
    const char16_t* end = s + name.size();
    while (s < end) {
        char32_t code = *s++;
        // A high surrogate followed by a low one is joined first, so a U+DC80..U+DCFF unit counts
        // as an escape only when it stands alone; other lone surrogates fall through and are
        // written as three bytes.
        if (code >= 0xd800 && code <= 0xdbff && s < end && *s >= 0xdc00 && *s <= 0xdfff) {
            code = 0x10000 + ((code - 0xd800) << 10) + (*s++ - 0xdc00);
        } else if (code >= EscapeBase && code <= EscapeBase + 0x7f) {
            // a lone surrogate made by decode() from a byte that was not UTF-8
            out += char(code - EscapeBase + 0x80);
            continue;
        }
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xc0 | (code >> 6));
            out += char(0x80 | (code & 0x3f));
        } else if (code < 0x10000) {
            out += char(0xe0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3f));
            out += char(0x80 | (code & 0x3f));
        } else {
            out += char(0xf0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3f));
            out += char(0x80 | ((code >> 6) & 0x3f));
            out += char(0x80 | (code & 0x3f));
        }
    }
    return out;
}

QString fromFileUrl(const QUrl& url)
{
    const QString path = url.toLocalFile();
    const QString escaped = url.path(QUrl::FullyEncoded);
    // An empty path, a URL with a host, or a path with no percent escapes is returned as Qt gives
    // it, since no bytes can have been lost there.
    if (path.isEmpty() || !url.host().isEmpty() || !escaped.contains(QLatin1Char('%')))
        return path;
    const QByteArray bytes = QByteArray::fromPercentEncoding(escaped.toLatin1());
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString checked = utf8(bytes); // decoded only to learn whether it is UTF-8
    // checked itself is not used; only the decoder's error flag decides whether the escaped bytes
    // are decoded again.
    return utf8.hasError() ? decode(bytes) : path;
}

} // namespace FileNames
