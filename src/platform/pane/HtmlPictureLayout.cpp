/*
 * Scans page text for img tags with a small hand-written tokenizer and places their pictures in
 * wrapping lines the way a browser would. parse walks the text one tag at a time through readTag.
 * It skips comments and the bodies of script and style, and turns each img into an ImageTag. Its
 * width, height and border come from Length::parse, and its attribute values are decoded by
 * decodeCharacterReferences. layOut takes those tags, the client size and a natural-size callback,
 * and returns one box per tag plus the page size. localPath separately turns a src value into a
 * file path, or into nothing.
 */
#include "platform/pane/HtmlPictureLayout.h"

#include "platform/desktop/FileNames.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace HtmlPictureLayout {

namespace {

// What a browser draws for a picture of unknown size whose size the page leaves open.
constexpr QSize DefaultObjectSize(300, 150);

// Only these five ASCII characters count as space, so other Unicode spaces such as U+00A0 stay
// part of tag names and unquoted values.
bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
        || c == QLatin1Char('\f');
}

// Reads one tag from just after its "<": its lower-case name and attributes (first of
// each name wins); returns the index after its ">".
int readTag(const QString& html, int i, QString& name, QHash<QString, QString>& attributes)
{
    const int n = int(html.size());
    int start = i;
    // The name stops at space, '>' or '/', so "<img/>" still reads as "img".
    while (i < n && !isSpace(html[i]) && html[i] != QLatin1Char('>') && html[i] != QLatin1Char('/'))
        ++i;
    name = html.mid(start, i - start).toLower();
    for (;;) {
        // Slashes between attributes are skipped like space, so a closing "/>" ends the tag just
        // as ">" does.
        while (i < n && (isSpace(html[i]) || html[i] == QLatin1Char('/')))
            ++i;
        // An unclosed tag consumes the rest of the text; returning n makes parse's next search for
        // '<' fail and end the scan.
        if (i >= n)
            return n;
        if (html[i] == QLatin1Char('>'))
            return i + 1;
        start = i;
        while (i < n && !isSpace(html[i]) && html[i] != QLatin1Char('=') && html[i] != QLatin1Char('>')
            && html[i] != QLatin1Char('/'))
            ++i;
        const QString attribute = html.mid(start, i - start).toLower();
        while (i < n && isSpace(html[i]))
            ++i;
        QString value;
        // An attribute without '=' keeps an empty value.
        if (i < n && html[i] == QLatin1Char('=')) {
            ++i;
            while (i < n && isSpace(html[i]))
                ++i;
            // A quoted value runs to the matching quote, taking any '>' inside it; with no closing
            // quote it takes the rest of the text.
            if (i < n && (html[i] == QLatin1Char('\'') || html[i] == QLatin1Char('"'))) {
                const QChar quote = html[i++];
                int end = int(html.indexOf(quote, i));
                if (end < 0)
                    end = n;
                value = html.mid(i, end - i);
                i = std::min(end + 1, n);
            } else {
                start = i;
                // An unquoted value stops only at space or '>', so a '/' belongs to it: width=10/>
                // gives "10/", which Length::parse still reads as 10.
                while (i < n && !isSpace(html[i]) && html[i] != QLatin1Char('>'))
                    ++i;
                value = html.mid(start, i - start);
            }
        }
        // An empty name, as from a stray "=x", is dropped. A repeated name keeps its first value.
        if (!attribute.isEmpty() && !attributes.contains(attribute))
            attributes.insert(attribute, decodeCharacterReferences(value));
    }
}

} // namespace

int clampExtent(double v)
{
    // The negated test also catches NaN, so NaN, zero and negatives give 0. For example, 2.5
    // rounds to 3 and 1e12 becomes MaxExtent.
    if (!(v > 0))
        return 0;
    return int(std::lround(std::min<double>(v, MaxExtent)));
}

Length Length::parse(const QString& attribute)
{
    int i = 0;
    const int n = int(attribute.size());
    while (i < n && isSpace(attribute[i]))
        ++i;
    const int start = i;
    // isDigit also accepts digits of other scripts; the test below 128 keeps only ASCII 0 to 9.
    while (i < n && attribute[i].isDigit() && attribute[i].unicode() < 128)
        ++i;
    if (i == start)
        return {}; // no digits, or a sign: the browser ignores the value
    // A fraction counts only with a digit after the point, so "12." reads as 12 and "12.5%" as
    // 12.5 percent.
    if (i + 1 < n && attribute[i] == QLatin1Char('.') && attribute[i + 1].isDigit()) {
        ++i;
        while (i < n && attribute[i].isDigit() && attribute[i].unicode() < 128)
            ++i;
    }
    Length length;
    length.value = attribute.mid(start, i - start).toDouble();
    // Anything after the number other than an immediate '%' is ignored: "50px" gives 50 pixels,
    // and "50 %" is pixels too because of the space.
    length.kind = (i < n && attribute[i] == QLatin1Char('%')) ? Kind::Percent : Kind::Pixels;
    return length;
}

QString decodeCharacterReferences(const QString& text)
{
    // Text without '&' is returned as it is, without copying character by character.
    if (!text.contains(QLatin1Char('&')))
        return text;
    // Only these six names are known; any other named reference stays as written.
    static const QHash<QString, QString> named {
        { QStringLiteral("amp"), QStringLiteral("&") },
        { QStringLiteral("lt"), QStringLiteral("<") },
        { QStringLiteral("gt"), QStringLiteral(">") },
        { QStringLiteral("quot"), QStringLiteral("\"") },
        { QStringLiteral("apos"), QStringLiteral("'") },
        { QStringLiteral("nbsp"), QString(QChar(0xA0)) },
    };
    QString out;
    out.reserve(text.size());
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        if (text[i] != QLatin1Char('&')) {
            out += text[i++];
            continue;
        }
        const int semicolon = int(text.indexOf(QLatin1Char(';'), i + 1));
        // The ';' must come within 12 characters of the '&'. Otherwise, or when there is none, the
        // '&' is copied literally and the scan resumes at the next character.
        if (semicolon < 0 || semicolon - i > 12) {
            out += text[i++];
            continue;
        }
        const QString body = text.mid(i + 1, semicolon - i - 1);
        QString replacement;
        if (body.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const bool hex = body.size() > 1 && (body[1] == QLatin1Char('x') || body[1] == QLatin1Char('X'));
            const uint code = hex ? body.mid(2).toUInt(&ok, 16) : body.mid(1).toUInt(&ok, 10);
            // Zero, surrogate code points and values above U+10FFFF are refused, as are empty or
            // malformed numbers such as "&#x;". For example, "&#65;" and "&#x41;" both give 'A'.
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t c = code;
                replacement = QString::fromUcs4(&c, 1);
            }
        } else {
            replacement = named.value(body);
        }
        // On failure only the '&' is copied; the rest of the reference is then copied as plain
        // text.
        if (replacement.isEmpty()) {
            out += text[i++];
            continue;
        }
        out += replacement;
        i = semicolon + 1;
    }
    return out;
}

QVector<ImageTag> parse(const QString& html)
{
    QVector<ImageTag> tags;
    const int n = int(html.size());
    int i = 0;
    while ((i = int(html.indexOf(QLatin1Char('<'), i))) >= 0) {
        // An unterminated comment hides everything after it.
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const int end = int(html.indexOf(QLatin1String("-->"), i + 4));
            i = end < 0 ? n : end + 3;
            continue;
        }
        QString name;
        QHash<QString, QString> attributes;
        // Every other tag is read and dropped. An end tag such as "</img>" stops its name at the
        // '/', so it reads as an unnamed tag with an attribute "img" and adds nothing.
        i = readTag(html, i + 1, name, attributes);
        if (name == QLatin1String("img")) {
            ImageTag tag;
            tag.src = attributes.value(QStringLiteral("src"));
            tag.width = Length::parse(attributes.value(QStringLiteral("width")));
            tag.height = Length::parse(attributes.value(QStringLiteral("height")));
            const Length border = Length::parse(attributes.value(QStringLiteral("border")));
            // The unit is not checked here, so "2%" gives a 2-pixel border. The result is held
            // between 0 and 1000.
            tag.border = std::min(clampExtent(border.value), 1000);
            tags.append(tag);
        } else if (name == QLatin1String("script") || name == QLatin1String("style")) {
            // their text is no markup; nothing of it runs or shows
            const int end = int(html.indexOf(QLatin1String("</") + name, i, Qt::CaseInsensitive));
            i = end < 0 ? n : end;
        }
    }
    return tags;
}

QString localPath(const QString& src)
{
    if (src.isEmpty())
        return {};
    // file: URLs of any letter case become paths through FileNames::fromFileUrl.
    if (src.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return FileNames::fromFileUrl(QUrl(src));
    // A scheme needs at least two characters before ':', so a drive path such as "C:\pic.png"
    // falls through and is returned as a path.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(src).hasMatch())
        return {}; // http:, about:, data: ... nothing is fetched
    // A relative path is returned as written, not resolved against anything.
    return src;
}

PageLayout layOut(const QVector<ImageTag>& tags, QSize client, const std::function<QSize(int)>& naturalSize)
{
    // Percent widths resolve against the client width less both margins, and heights against the
    // client height likewise. For example, a 416-pixel-wide client and width=50% give (416 − 16) ×
    // 0.5 = 200. std::max keeps very small panes at 0.
    const double lineWidth = std::max(0, client.width() - 2 * BodyMargin);
    const double heightBase = std::max(0, client.height() - 2 * BodyMargin);
    auto resolve = [](const Length& l, double base) {
        return l.kind == Length::Kind::Percent ? base * l.value / 100.0 : l.value;
    };

    PageLayout layout;
    // 64-bit positions let many boxes of up to MaxExtent be added without overflow before the
    // clamps below.
    qint64 x = BodyMargin;
    qint64 y = BodyMargin;
    qint64 lineHeight = 0;
    qint64 right = BodyMargin;
    for (int i = 0; i < tags.size(); ++i) {
        const ImageTag& tag = tags[i];
        const bool autoWidth = tag.width.kind == Length::Kind::Auto;
        const bool autoHeight = tag.height.kind == Length::Kind::Auto;
        double w = resolve(tag.width, lineWidth);
        double h = resolve(tag.height, heightBase);
        if (autoWidth || autoHeight) {
            // The natural size is asked for only when a dimension is auto. With no callback, or an
            // invalid or empty answer, a 300×150 object is assumed.
            QSize natural = naturalSize ? naturalSize(i) : QSize();
            if (!natural.isValid() || natural.isEmpty())
                natural = DefaultObjectSize;
            if (autoWidth && autoHeight) {
                w = natural.width();
                h = natural.height();
            } else if (autoWidth) {
                // One fixed dimension keeps the natural aspect ratio: height=75 with a 300×150
                // natural size gives a width of 150.
                w = h * natural.width() / natural.height();
            } else {
                h = w * natural.height() / natural.width();
            }
        }
        const int contentWidth = clampExtent(w);
        const int contentHeight = clampExtent(h);
        const int boxWidth = contentWidth + 2 * tag.border;
        const int boxHeight = contentHeight + 2 * tag.border;
        // A box wraps only when the line already holds something, so a box wider than the line
        // still sits alone at the left margin.
        if (x > BodyMargin && x + boxWidth > BodyMargin + lineWidth) {
            y += lineHeight;
            x = BodyMargin;
            lineHeight = 0;
        }
        // Positions are held at MaxExtent so the int casts into QRect stay in range.
        x = std::min<qint64>(x, MaxExtent);
        y = std::min<qint64>(y, MaxExtent);
        PlacedImage placed;
        placed.box = QRect(int(x), int(y), boxWidth, boxHeight);
        placed.content = QRect(int(x) + tag.border, int(y) + tag.border, contentWidth, contentHeight);
        layout.images.append(placed);
        x += boxWidth;
        lineHeight = std::max<qint64>(lineHeight, boxHeight);
        right = std::max(right, x);
    }
    // Without tags the bottom is 0 and right stays at the margin, so the page is exactly the
    // client size.
    const qint64 bottom = tags.isEmpty() ? 0 : y + lineHeight + BodyMargin;
    // The page is never smaller than the client, and each side is capped at twice MaxExtent.
    layout.pageSize
        = QSize(int(std::max<qint64>(client.width(), std::min<qint64>(right + BodyMargin, 2 * MaxExtent))),
            int(std::max<qint64>(client.height(), std::min<qint64>(bottom, 2 * MaxExtent))));
    return layout;
}

} // namespace HtmlPictureLayout
