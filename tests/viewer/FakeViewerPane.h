/*
 * Stands in for the viewer pane in tests. Each ViewerControl call except the prefetches becomes
 * one log line, name then argument, in a list owned by the caller, so other fakes can write to the
 * same list and their relative order shows. Prefetches go only to prefetched and never fail.
 */
#pragma once

#include "platform/grid/ComponentError.h"
#include "platform/pane/ViewerControl.h"

#include <QStringList>

// Records every call into a shared log; the call named in failOn throws after it is logged.
class FakeViewerPane : public ViewerControl
{
public:
    explicit FakeViewerPane(QStringList& log)
        : m_log(log)
    { }

    QString failOn; // "navigate", "open", "write", "close", "scrollBy" or "zoomNavigated"
    QStringList prefetched;

    void navigate(const QString& address) override { call("navigate", address); }
    void documentOpen() override { call("open", {}); }
    void documentWrite(const QString& html) override { call("write", html); }
    void documentClose() override { call("close", {}); }
    void scrollBy(int x, int y) override { call("scrollBy", QStringLiteral("%1,%2").arg(x).arg(y)); }
    void zoomNavigated(const QString& address, double percent) override
    {
        call("zoomNavigated", address + QLatin1Char(' ') + QString::number(percent));
    }
    void prefetchPage(const QString& html) override { prefetched << html; }
    void prefetchNavigate(const QString& address) override { prefetched << "navigate " + address; }

private:
    void call(const char* name, const QString& argument)
    {
        // documentOpen and documentClose pass a null string and log the bare name; an empty but
        // non-null argument would leave a trailing space.
        m_log << (argument.isNull() ? QString::fromLatin1(name) : QString::fromLatin1(name) + ' ' + argument);
        if (failOn == QLatin1String(name))
            throw ComponentError(std::string("the pane refused ") + name);
    }

    QStringList& m_log;
};
