#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGHUP and SIGINT as a Qt signal on the thread that made the object, one
// received() per signal, so that the program can ask before it ends. The handler only
// writes the signal's number into a socket pair, the one safe thing it may do; the
// notifier reads one number at a time, so a signal that comes while an earlier one is
// still being handled (in a nested event loop) is seen there. A signal the program was
// started with ignored (nohup) stays ignored. One object at a time; it puts the earlier
// actions back when it goes.
class CloseSignals : public QObject
{
    Q_OBJECT
public:
    explicit CloseSignals(QObject* parent = nullptr);
    ~CloseSignals() override;

signals:
    void received(int signalNumber);

private:
    void readOne();

    QSocketNotifier* m_notifier = nullptr;
};
