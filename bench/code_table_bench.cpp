// Loads the shipped code table through the office layer (start, open, read, quit) and
// times it beside a whole `soffice --headless --convert-to csv` run on the same file.
// Then the same load for a code table of 2 000 pairs.

#include "codes/CodeTableFile.h"
#include "platform/office/OfficeClient.h"
#include "platform/grid/Worksheet.h"

#include "figures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double timeMs(const std::function<void()>& run)
{
    QElapsedTimer t;
    t.start();
    run();
    return t.nsecsElapsed() / 1e6;
}

void loadOnce(OfficeLauncher& launcher, const QString& path, int expectedRows)
{
    Worksheet table(QStringLiteral("Sheet1"));
    CodeTableFile(launcher, path).load(table);
    if (table.usedRange().lastRow() != expectedRows)
        qFatal("the load brought %d rows, not %d", table.usedRange().lastRow(), expectedRows);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir dir;
    const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/test.xls");
    const QString file = dir.filePath(QStringLiteral("test.xls"));
    if (!QFile::copy(shipped, file))
        qFatal("no test.xls beside the benchmark: build the tool first");

    OfficeClientOptions options;
    options.profileDir = dir.filePath(QStringLiteral("profile"));
    OfficeClientLauncher launcher(options);

    const QString soffice = QFile::exists(QStringLiteral("/usr/bin/soffice"))
        ? QStringLiteral("/usr/bin/soffice")
        : QStringLiteral("soffice");
    const QStringList anchorArgs { QStringLiteral("-env:UserInstallation=file://")
            + dir.filePath(QStringLiteral("anchor-profile")),
        QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("csv"),
        QStringLiteral("--outdir"), dir.filePath(QStringLiteral("csv")), file };
    auto anchorRun = [&] {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(soffice, anchorArgs);
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            qFatal("soffice --convert-to csv failed");
    };

    // a table of 2 000 pairs, written through the layer itself
    const QString big = dir.filePath(QStringLiteral("big.xls"));
    QFile::copy(shipped, big);
    {
        auto office = launcher.start();
        office->open(big);
        CellBlock pairs;
        for (int i = 1; i <= 2000; ++i)
            pairs.append({ CellValue::text(QStringLiteral("k%1").arg(i, 4, 10, QLatin1Char('0'))),
                CellValue::text(QStringLiteral("档案门类第%1号").arg(i)) });
        office->writeRange(2, 2, 2, pairs);
        office->save();
        office->quit();
    }

    // one warm-up each (it also seeds both profiles), then the three in turn, so that
    // the machine's load falls on all of them alike
    loadOnce(launcher, file, 5);
    anchorRun();
    loadOnce(launcher, big, 2001);
    std::vector<double> ourTimes, anchorTimes, bigTimes;
    for (int i = 0; i < runs; ++i) {
        ourTimes.push_back(timeMs([&] { loadOnce(launcher, file, 5); }));
        anchorTimes.push_back(timeMs(anchorRun));
        bigTimes.push_back(timeMs([&] { loadOnce(launcher, big, 2001); }));
    }
    const double ours = median(ourTimes);
    const double anchor = median(anchorTimes);
    const double bigLoad = median(bigTimes);

    std::printf("code table load (start, open, read, quit), median of %d:\n", runs);
    std::printf("  shipped table (4 pairs)        %8.1f ms\n", ours);
    std::printf("  anchor: soffice --convert-to csv %6.1f ms (whole process, same file)\n", anchor);
    std::printf("  ratio                          %8.2f x  (target at most 0.5 x)\n", ours / anchor);
    std::printf(
        "  table of 2 000 pairs           %8.1f ms  (%.2f x the anchor)\n", bigLoad, bigLoad / anchor);
    return 0;
}
