#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QAbstractItemView;
class QMimeData;

// Lets files and folders be dropped onto a list view from any file manager: every
// drag is accepted, and the drop hands on the local paths it carries, if any.
class PictureDropFilter : public QObject
{
    Q_OBJECT
public:
    using Receiver = std::function<void(const QStringList& paths)>;

    // Installs itself on the view's viewport and switches drops on.
    PictureDropFilter(QAbstractItemView* view, Receiver receiver);

    // The local paths a drop carries, in the drop's order.
    static QStringList localPaths(const QMimeData* mime);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Receiver m_receiver;
};
