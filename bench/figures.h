#pragma once

// What every benchmark reports: medians, and the process's memory as the kernel counts it.
#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <vector>

// The median of the figures; -1 when there are none.
inline double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A kibibyte figure of /proc/self/status, such as "VmRSS:" or "VmHWM:"; -1 when unreadable.
inline long statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

inline long residentKiB()
{
    return statusKiB("VmRSS:");
}
