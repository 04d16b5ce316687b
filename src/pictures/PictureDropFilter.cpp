/*
 * An event filter on a list view's viewport. It accepts every drag as a copy, and on a drop it
 * turns the local file URLs into cleaned paths and hands them to the receiver callback. The filter
 * is parented to the view, so it lives exactly as long as the view does.
 */
#include "pictures/PictureDropFilter.h"

#include "platform/desktop/FileNames.h"

#include <QAbstractItemView>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

PictureDropFilter::PictureDropFilter(QAbstractItemView* view, Receiver receiver)
    : QObject(view)
    , m_receiver(std::move(receiver))
{
    view->setAcceptDrops(true);
    view->viewport()->setAcceptDrops(true);
    view->setDragDropMode(QAbstractItemView::DropOnly);
    // Drag and drop events are delivered to the viewport, not to the view, so the filter is
    // installed there.
    view->viewport()->installEventFilter(this);
}

QStringList PictureDropFilter::localPaths(const QMimeData* mime)
{
    QStringList paths;
    if (!mime)
        return paths;
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile())
            continue;
        // cleanPath collapses "." and ".." parts as well as doubled and trailing separators; an
        // empty result is skipped.
        QString path = QDir::cleanPath(FileNames::fromFileUrl(url));
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

bool PictureDropFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // every drop is taken; one without local files adds nothing, and the rest of
        // the drop handling still runs
        auto* drag = static_cast<QDragMoveEvent*>(event);
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        // Returning true stops the event here, so the view's own drag handling never sees it.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = localPaths(drop->mimeData());
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The receiver is called even when the drop carried no local paths.
        if (m_receiver)
            m_receiver(paths);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
