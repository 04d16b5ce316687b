/*
 * Paints what the pane shows and reports it as text and geometry. paintEvent works in page
 * coordinates and draws a message, the written page's pictures with their frames, or the file's
 * picture. paintPicture draws only the visible part of a picture, mapping it to the image's own
 * pixels. message, description and announce turn the same state into the text that assistive
 * technology and callers read. isComplete decides whether contentPainted is emitted after a paint.
 */
#include "platform/pane/ViewerPane.h"

#include <QAccessible>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

// What the pane shows, painted and put into words.

namespace {
// Inset, in pixels, of message text from the visible area's edges.
constexpr int MessageMargin = 16;
} // namespace

QString ViewerPane::failureText(const QString& path, const QString& reason)
{
    return QStringLiteral("无法显示这个文件：\n%1\n%2").arg(path, reason);
}

// --- reading back what is shown -------------------------------------------------------

QPoint ViewerPane::scrollPosition() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

int ViewerPane::pageCount() const
{
    // a page that fails keeps the count, so the operator can go on to the next
    return m_content == Content::File && m_file.decoded ? m_file.decoded->pageCount : 0;
}

QString ViewerPane::shownPath() const
{
    // In file mode the path is returned even before decoding finishes.
    if (m_content == Content::File)
        return m_file.path;
    if (m_content == Content::Page && !m_pictures.isEmpty())
        return m_pictures.first().path;
    return {};
}

QString ViewerPane::message() const
{
    if (m_content == Content::Message)
        return m_message;
    // Gathers one failure text for each picture with a problem or a failed decode, the file's
    // first, joined by newlines; it is empty when nothing failed.
    QStringList texts;
    auto collect = [&texts](const Picture& picture) {
        if (!picture.problem.isEmpty())
            texts << failureText(picture.path, picture.problem);
        else if (picture.decoded && picture.decoded->failed())
            texts << failureText(picture.path, picture.decoded->error);
    };
    if (m_content == Content::File)
        collect(m_file);
    for (const Picture& picture : m_pictures)
        collect(picture);
    return texts.join(QLatin1Char('\n'));
}

QString ViewerPane::description() const
{
    switch (m_content) {
    case Content::Blank:
        return QStringLiteral("空白页");
    case Content::Message:
        return m_message;
    case Content::File:
        if (!m_file.decoded)
            return QStringLiteral("正在读取：%1").arg(m_file.path);
        if (m_file.decoded->failed())
            return message();
        // Page numbers are shown from 1, so the decoder's page 0 is read as page 1.
        if (m_file.decoded->pageCount > 1)
            return QStringLiteral("第 %1 页，共 %2 页：%3")
                .arg(m_file.decoded->page + 1)
                .arg(m_file.decoded->pageCount)
                .arg(m_file.path);
        return QStringLiteral("图片：%1").arg(m_file.path);
    case Content::Page: {
        // Every picture is named, including failed ones, and the failure texts follow.
        QStringList parts;
        for (const Picture& picture : m_pictures)
            parts << QStringLiteral("图片：%1").arg(picture.path);
        const QString problems = message();
        if (!problems.isEmpty())
            parts << problems;
        return parts.isEmpty() ? QStringLiteral("空白页") : parts.join(QLatin1Char('\n'));
    }
    }
    return {};
}

QVector<QRect> ViewerPane::pictureRects() const
{
    QVector<QRect> rects;
    for (const auto& placed : m_layout.images)
        rects << placed.content;
    return rects;
}

QRect ViewerPane::fileRect() const
{
    const SharedPicture& shown = m_file.decoded ? m_file.decoded : m_file.earlier;
    if (m_content != Content::File || !shown || shown->failed())
        return {};
    const QSize drawn = shown->drawnSize;
    // Centred in the area under the toolbar, and pinned to 0 on an axis where the picture is
    // larger. Example: a client of 800×600 and a drawn size of 400×1000 give a position of (200,
    // 0).
    const QSize client = fileClientSize();
    return QRect(QPoint(std::max(0, (client.width() - drawn.width()) / 2),
                     std::max(0, (client.height() - drawn.height()) / 2)),
        drawn);
}

bool ViewerPane::isComplete() const
{
    if (m_content == Content::File)
        return m_file.decoded != nullptr;
    // A page picture counts as pending only when it has no problem, no decode yet, and a non-empty
    // box; pictures with an empty box are never requested.
    for (int i = 0; i < m_pictures.size(); ++i)
        if (m_pictures[i].problem.isEmpty() && !m_pictures[i].decoded
            && !m_layout.images[i].content.isEmpty())
            return false;
    return true;
}

void ViewerPane::announce()
{
    const QString text = description();
    // Unchanged text sends no accessibility event, so announce can be called after every change.
    if (viewport()->accessibleDescription() == text)
        return;
    viewport()->setAccessibleDescription(text);
    setAccessibleDescription(text);
    if (QAccessible::isActive()) {
        QAccessibleEvent event(viewport(), QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// --- painting -------------------------------------------------------------------------

void ViewerPane::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QPoint scroll = scrollPosition();
    const QRect visible(scroll, viewport()->size());
    // The message area follows the visible region, so a message stays in view wherever the page is
    // scrolled.
    const QRect messageArea = visible.adjusted(MessageMargin, MessageMargin, -MessageMargin, -MessageMargin);
    // From here on drawing is in page coordinates, which placed.content and fileRect use.
    painter.translate(-scroll);
    switch (m_content) {
    case Content::Blank:
        break;
    case Content::Message:
        paintMessage(painter, messageArea, m_message);
        break;
    case Content::Page:
        for (int i = 0; i < m_pictures.size(); ++i) {
            const auto& placed = m_layout.images[i];
            if (!placed.box.intersects(visible))
                continue;
            // QPainterPath fills with the odd-even rule by default, so the two rectangles leave
            // only the frame between box and content painted black.
            if (placed.box != placed.content) {
                QPainterPath border;
                border.addRect(placed.box);
                border.addRect(placed.content);
                painter.fillPath(border, Qt::black);
            }
            paintPicture(painter, placed.content, m_pictures[i], visible);
        }
        break;
    case Content::File:
        if (m_file.decoded && m_file.decoded->failed())
            paintMessage(painter, messageArea, failureText(m_file.path, m_file.decoded->error));
        else if (!m_file.decoded && !m_file.earlier)
            paintMessage(painter, messageArea, QStringLiteral("正在读取：%1").arg(m_file.path));
        else
            paintPicture(painter, fileRect(), m_file, visible);
        break;
    }
    painter.end();
    // contentPainted is emitted only after a paint in which everything shown was decoded or had
    // failed.
    if (isComplete())
        emit contentPainted();
}

void ViewerPane::paintPicture(
    QPainter& painter, const QRect& target, const Picture& picture, const QRect& visible)
{
    // Zero-size boxes are skipped, which also avoids dividing by zero below.
    if (target.isEmpty())
        return;
    // Both a problem found at layout and a failed decode are drawn as a framed message in the
    // picture's box.
    QString problem = picture.problem;
    if (problem.isEmpty() && picture.decoded && picture.decoded->failed())
        problem = picture.decoded->error;
    if (!problem.isEmpty()) {
        // the box keeps its place on the page and says why it is empty
        painter.setPen(Qt::lightGray);
        painter.drawRect(target.adjusted(0, 0, -1, -1));
        paintMessage(painter, target.adjusted(6, 6, -6, -6), failureText(picture.path, problem));
        return;
    }
    const SharedPicture& shown = picture.decoded ? picture.decoded : picture.earlier;
    // A picture still decoding with no earlier decode leaves its box empty.
    if (!shown || shown->image.isNull())
        return;
    const QImage& image = shown->image;
    const QRect part = target.intersected(visible);
    if (part.isEmpty())
        return;
    // Maps page pixels to image pixels. Example: a 2000-pixel image in a 1000-pixel target gives
    // sx 2, so a visible part 100 pixels into the target starts at image x 200.
    const double sx = double(image.width()) / target.width();
    const double sy = double(image.height()) / target.height();
    const QRectF source(
        (part.x() - target.x()) * sx, (part.y() - target.y()) * sy, part.width() * sx, part.height() * sy);
    // When the decode matches the box exactly, the pixels are copied without scaling; otherwise an
    // earlier decode of another size is drawn smoothly scaled.
    if (image.size() == target.size()) {
        painter.drawImage(part.topLeft(), image, source.toRect());
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRectF(part), image, source);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
}

void ViewerPane::paintMessage(QPainter& painter, const QRect& area, const QString& text)
{
    if (area.isEmpty())
        return;
    painter.save();
    // Clipped so that long text cannot spill past its area; wrapping at any character lets long
    // paths break.
    painter.setClipRect(area);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, text);
    painter.restore();
}
