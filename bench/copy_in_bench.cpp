// Times the workbook copy-in and the export against the plain tools beside them:
//   copy-in of a 20 000 x 22 .xlsx  vs  soffice --headless --convert-to csv of the same file
//     (20 columns of texts and numbers, one of dates, one of percents)
//   export of a 100 000-row sheet   vs  cp of the exported file
// Both sides run in this one process run, on the same files.

#include "platform/desktop/FileDialogs.h"
#include "platform/office/OfficeClient.h"
#include "platform/grid/Workbook.h"
#include "workbooks/Form5.h"
#include "workbooks/SheetExport.h"
#include "workbooks/WorkbookCopyIn.h"

#include "figures.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The medians of a few runs of each, in milliseconds, taken in turn so that the
// machine's load falls on both alike.
std::pair<double, double> medianMsInTurn(
    int runs, const std::function<void()>& ours, const std::function<void()>& theirs)
{
    std::vector<double> a, b;
    // Each run times ours, then theirs, back to back, so both sides see the same load.
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        ours();
        a.push_back(timer.nsecsElapsed() / 1e6);
        // start() resets the timer, so theirs is timed from zero.
        timer.start();
        theirs();
        b.push_back(timer.nsecsElapsed() / 1e6);
    }
    return { median(a), median(b) };
}

// Output is thrown away; success needs the program to finish within 600000 ms, exit normally and
// return 0, so a timeout or a crash both give false.
bool runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

void report(const char* what, double ours, const char* anchor, double theirs, double target)
{
    // Our time over theirs: 900 ms against 300 ms gives 3.00 x, which meets a target of 5.0 but
    // not one of 1.0.
    const double ratio = ours / theirs;
    std::printf("%-44s %9.1f ms\n%-44s %9.1f ms\n%-44s %9.2f x  (target at most %.1f x: %s)\n\n", what, ours,
        anchor, theirs, "ratio", ratio, target, ratio <= target ? "met" : "NOT met");
}

void benchExport(const QString& folder)
{
    // Row 1 holds a title, so the data runs from row 2 to row 100001.
    const int rows = 100000;
    Workbook book;
    Worksheet* sheet = book.sheet(1);
    {
        Worksheet::BulkUpdate bulk(*sheet);
        sheet->setCell(1, 1, CellValue::text("Tabulyn图片信息快速采集"));
        for (int r = 2; r <= rows + 1; ++r) {
            // Parts of the path come from r: r = 1234 gives folder 3, sub-folder (34 / 20) = "001"
            // and file "0014".
            sheet->setCell(r, 1,
                CellValue::text(QStringLiteral("/扫描/档案/0%1/%2/%3.jpg")
                                    .arg(r / 400)
                                    .arg(r % 400 / 20, 3, 10, QLatin1Char('0'))
                                    .arg(r % 20, 4, 10, QLatin1Char('0'))));
            sheet->setCell(r, 2, CellValue::text("Velmora"));
            sheet->setCell(r, 3, CellValue::number(r / 400));
            sheet->setCell(r, 4, CellValue::text(QStringLiteral("00%1").arg(r % 400)));
            // Titles carry & and <, which XML must escape, so the export does that work as well.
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
    // The first write is untimed and gives cp a file to copy from its first run on.
    if (!SheetExport::writeFile(book, target, &reason)) // the file cp copies
        qFatal("export failed: %s", qPrintable(reason));
    const auto [ours, cp] = medianMsInTurn(
        7,
        [&] {
            if (!SheetExport::writeFile(book, target, &reason))
                qFatal("export failed: %s", qPrintable(reason));
        },
        [&] {
            if (!runTool(QStringLiteral("cp"), { target, copy }))
                qFatal("cp failed");
        });
    // The size in MB (10^6 bytes) of the file written last.
    std::printf("export: %d rows x 8 columns, %.1f MB\n", rows, QFileInfo(target).size() / 1e6);
    report("export (write, rename into place)", ours, "cp of the exported file", cp, 5.0);
}

QString soffice()
{
    // soffice is looked up on PATH; without it the benchmark stops.
    const QString found = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (found.isEmpty())
        qFatal("soffice is not installed");
    return found;
}

// soffice with a profile of its own, so that no running office takes the job over.
QStringList officeArguments(const QString& folder, const QStringList& rest)
{
    // fromLocalFile turns the profile folder into the file URL that -env:UserInstallation takes.
    return QStringList { QStringLiteral("-env:UserInstallation=")
            + QUrl::fromLocalFile(folder + QStringLiteral("/profile")).toString(),
        QStringLiteral("--headless") }
    + rest;
}

// A 20 000 x 20 catalogue workbook: texts, Chinese texts and numbers, and after them one
// column of dates and one of percents, which the office stores with their number formats.
QString makeWorkbook(const QString& folder, int rows, int columns)
{
    const QString csv = folder + QStringLiteral("/catalogue.csv");
    QFile file(csv);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(csv));
    QByteArray text;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            if (c > 1)
                text += ',';
            // Columns cycle by c % 4: 1 a path, 2 a Chinese text, 3 a decimal, 0 an integer; row 7
            // column 3 holds 7.03, row 7 column 4 holds 221.
            switch (c % 4) {
            case 0:
                text += QByteArray::number(r * 31 + c);
                break;
            case 1:
                text += "/scan/" + QByteArray::number(r / 50) + "/" + QByteArray::number(r) + ".jpg";
                break;
            case 2:
                text += QStringLiteral("档案%1号").arg(r).toUtf8();
                break;
            default:
                text += QByteArray::number(r + c / 100.0);
                break;
            }
        }
        // The two extra columns: a date cycling every 2000 rows (row 1 gives 2020-01-02) and a
        // percent from 0% to 99%.
        text += ',' + QDate(2020, 1, 1).addDays(r % 2000).toString(Qt::ISODate).toLatin1();
        text += ',' + QByteArray::number(r % 100) + '%';
        text += '\n';
    }
    file.write(text);
    file.close();
    // The office converts the CSV into a workbook of the same base name in the same folder, which
    // is the path returned.
    if (!runTool(soffice(), officeArguments(folder, { "--convert-to", "xlsx", "--outdir", folder, csv })))
        qFatal("soffice could not make the workbook");
    return folder + QStringLiteral("/catalogue.xlsx");
}

void benchCopyIn(const QString& folder)
{
    // Twenty columns of mixed data plus the date and percent columns make 22.
    const int rows = 20000, columns = 20 + 2;
    const QString workbook = makeWorkbook(folder, rows, columns - 2);
    FileDialogs::setChooser([workbook](const FileDialogs::Request&) { return QStringList { workbook }; });
    OfficeClientLauncher launcher;
    Form5 wait;
    Workbook entry;
    // The entry workbook gets two added sheets; the check reads only sheet 1.
    entry.add();
    entry.add();
    WorkbookCopyIn::Surroundings around;
    around.showWaitWindow = [&wait] { wait.showPainted(); };
    around.hideWaitWindow = [&wait] { wait.hide(); };
    WorkbookCopyIn copyIn(entry, launcher, around);

    const QString out = folder + QStringLiteral("/csv");
    QDir().mkpath(out);
    const QStringList convert = officeArguments(folder, { "--convert-to", "csv", "--outdir", out, workbook });
    // one warm-up each, so that both find their office profile made
    copyIn.run();
    runTool(soffice(), convert);

    const auto [ours, theirs] = medianMsInTurn(
        3,
        [&] {
            copyIn.run();
            // Every run must bring all 20000 × 22 = 440000 cells, or the benchmark stops.
            if (entry.sheet(1)->cellCount() != rows * columns)
                qFatal("the copy-in brought %d cells, not %d", entry.sheet(1)->cellCount(), rows * columns);
        },
        [&] {
            if (!runTool(soffice(), convert))
                qFatal("soffice --convert-to csv failed");
        });
    // The chooser is cleared so later dialogs are not answered with this workbook.
    FileDialogs::setChooser(nullptr);
    std::printf(
        "copy-in: %d rows x %d columns, %.1f MB .xlsx\n", rows, columns, QFileInfo(workbook).size() / 1e6);
    report(
        "copy-in (dialog choice to filled sheet)", ours, "soffice --headless --convert-to csv", theirs, 1.0);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("no temporary folder");
    const QStringList parts = app.arguments().mid(1);
    // With no arguments both benchmarks run, copy-in first; naming "copy-in" or "export" runs just
    // that one.
    if (parts.isEmpty() || parts.contains(QStringLiteral("copy-in")))
        benchCopyIn(folder.path());
    if (parts.isEmpty() || parts.contains(QStringLiteral("export")))
        benchExport(folder.path());
    return 0;
}
