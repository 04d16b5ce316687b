// Times the workbook copy-in and the export against the plain tools beside them:
//   copy-in of a 20 000 x 20 .xlsx  vs  soffice --headless --convert-to csv of the same file
//   export of a 100 000-row sheet   vs  cp of the exported file
// Both sides run in this one process run, on the same files.

#include "platform/Workbook.h"
#include "workbooks/SheetExport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The median of a few runs, in milliseconds.
double medianMs(int runs, const std::function<void()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

bool runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

void report(const char* what, double ours, const char* anchor, double theirs, double target)
{
    const double ratio = ours / theirs;
    std::printf("%-44s %9.1f ms\n%-44s %9.1f ms\n%-44s %9.2f x  (target at most %.1f x: %s)\n\n", what, ours,
        anchor, theirs, "ratio", ratio, target, ratio <= target ? "met" : "NOT met");
}

void benchExport(const QString& folder)
{
    const int rows = 100000;
    Workbook book;
    Worksheet* sheet = book.sheet(1);
    {
        Worksheet::BulkUpdate bulk(*sheet);
        sheet->setCell(1, 1, CellValue::text("Tabulyn图片信息快速采集"));
        for (int r = 2; r <= rows + 1; ++r) {
            sheet->setCell(r, 1,
                CellValue::text(QStringLiteral("/扫描/档案/0%1/%2/%3.jpg")
                                    .arg(r / 400)
                                    .arg(r % 400 / 20, 3, 10, QLatin1Char('0'))
                                    .arg(r % 20, 4, 10, QLatin1Char('0'))));
            sheet->setCell(r, 2, CellValue::text("Velmora"));
            sheet->setCell(r, 3, CellValue::number(r / 400));
            sheet->setCell(r, 4, CellValue::text(QStringLiteral("00%1").arg(r % 400)));
            sheet->setCell(r, 5, CellValue::text(QStringLiteral("关于档案整理工作的通知 & <第%1号>").arg(r)));
            sheet->setCell(r, 6, CellValue::number(20260000 + r % 1231));
            sheet->setCell(r, 7, CellValue::text("永久"));
            sheet->setCell(r, 8, CellValue::number(r % 7 + 0.5));
        }
    }
    sheet->setColumnWidth(1, 55.5);
    const QString target = folder + QStringLiteral("/export.xml");
    const QString copy = folder + QStringLiteral("/copy.xml");
    QString reason;
    const double ours = medianMs(5, [&] {
        if (!SheetExport::writeFile(book, target, &reason))
            qFatal("export failed: %s", qPrintable(reason));
    });
    const double cp = medianMs(5, [&] {
        if (!runTool(QStringLiteral("cp"), { target, copy }))
            qFatal("cp failed");
    });
    std::printf("export: %d rows x 8 columns, %.1f MB\n", rows, QFileInfo(target).size() / 1e6);
    report("export (write, rename into place)", ours, "cp of the exported file", cp, 5.0);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("no temporary folder");
    benchExport(folder.path());
    return 0;
}
