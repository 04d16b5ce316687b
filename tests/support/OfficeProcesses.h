#pragma once

// The processes an office test started, found by what their command lines mention.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

// Processes whose command line mentions the text (the test's own profile folder).
inline QList<int> processesMentioning(const QString& text)
{
    QList<int> pids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& e : entries) {
        bool ok = false;
        const int pid = e.toInt(&ok);
        if (!ok || pid == QCoreApplication::applicationPid())
            continue;
        QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text.toUtf8()))
            pids.append(pid);
    }
    return pids;
}

// Those of the processes that mention the text which run the named program.
inline QList<int> processesOf(const QString& text, const char* program)
{
    QList<int> pids;
    for (int pid : processesMentioning(text))
        if (QFile(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget().endsWith(program))
            pids.append(pid);
    return pids;
}
