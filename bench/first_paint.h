// Shared by the start-up benchmark and its anchor: ends the process right after the first
// paint of the main window, printing how long that took since the launcher's clock reading
// (START_UP_LAUNCHED_NS, nanoseconds of CLOCK_REALTIME) and the resident memory once the
// work queued behind that paint (such as the rest of a sheet's rows) is done.
#pragma once

#include "figures.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMetaObject>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace firstpaint {

inline double msSinceLaunch()
{
    const char* launched = std::getenv("START_UP_LAUNCHED_NS");
    if (!launched)
        return -1;
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long nowNs = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    return double(nowNs - std::atoll(launched)) / 1e6;
}

// Installed on the application: the first paint of a top-level window with the given
// object name (or of anything inside it) ends the process once that paint is done.
class Watcher : public QObject
{
public:
    explicit Watcher(QString windowName)
        : m_windowName(std::move(windowName))
    { }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()) {
            const QWidget* window = static_cast<QWidget*>(watched)->window();
            if (window->objectName() == m_windowName) {
                m_seen = true;
                // queued: the paint and its flush to the screen finish first
                QMetaObject::invokeMethod(
                    this, [] { report(); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    static void report()
    {
        const double ms = msSinceLaunch();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        std::printf("%.2f %ld\n", ms, residentKiB());
        std::fflush(stdout);
        std::_Exit(0); // the tear-down is no part of the start-up
    }

    QString m_windowName;
    bool m_seen = false;
};

} // namespace firstpaint
