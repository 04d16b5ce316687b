// Times how long the viewer pane takes, after the current cell moves down one row, to
// paint the picture named in the new row's column A, beside the time djpeg takes to
// decode one of the same scans fully. Run through bench/next-picture.
#include "procedures/SharedProcedures.h"
#include "platform/pane/ViewerPane.h"
#include "platform/grid/Workbook.h"
#include "viewer/CurrentRowDisplay.h"

#include "scan_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Every result line goes through this stream; main flushes it after the first line so that note
// shows before the scans, which take a while, are drawn.
QTextStream out(stdout);

// An A4 page scanned at 300 dpi: lines of text, a stamp, and scanner noise.
QImage scan(int seed)
{
    QImage page(2480, 3508, QImage::Format_RGB32);
    page.fill(QColor(246, 244, 238));
    // Seeded from the page index, so a given index draws the same text and noise on each run, and
    // files left in the folder by an earlier run stand for the same pages.
    QRandomGenerator random(quint32(seed) * 7919u + 17u);
    {
        // The painter lives in its own block so it has ended before addScannerNoise writes the raw
        // pixels.
        QPainter p(&page);
        p.setRenderHint(QPainter::Antialiasing);
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(38);
        p.setFont(font);
        p.setPen(QColor(30, 30, 35));
        static const QString words[] = { QStringLiteral("档案"), QStringLiteral("卷内"),
            QStringLiteral("目录"), QStringLiteral("文件"), QStringLiteral("Volume"), QStringLiteral("1957"),
            QStringLiteral("会议"), QStringLiteral("记录"), QStringLiteral("record"), QStringLiteral("通知"),
            QStringLiteral("page"), QStringLiteral("第三") };
        // Rows 62 pixels apart from y 260 to 3298 give 50 lines, each of 6 to 15 random words
        // indented by 220 to 249 pixels.
        for (int y = 260; y < 3300; y += 62) {
            QString line;
            const int count = 6 + int(random.bounded(10));
            for (int i = 0; i < count; ++i)
                line += words[random.bounded(int(std::size(words)))] + QLatin1Char(' ');
            p.drawText(220 + int(random.bounded(30)), y, line);
        }
        p.setPen(QPen(QColor(190, 30, 30), 8));
        p.drawEllipse(QPoint(1800 + int(random.bounded(200)), 3000), 180, 180);
    }
    addScannerNoise(page, random);
    return page;
}

// Nearest-rank percentile of a copy, so the caller's samples keep their order: index ceil(p / 100
// * n) - 1, held within the vector. For 39 samples and p 95, 37.05 rounds up to 38, giving index
// 37, the 38th smallest. The samples must not be empty.
double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(std::ceil(p / 100.0 * v.size())) - 1);
    return v[i];
}

// Wall time of a whole djpeg process, start-up included, decoding to /dev/null; a non-zero exit,
// or a program that cannot start or crashes, gives -1.
double djpegMilliseconds(const QString& file)
{
    QElapsedTimer clock;
    clock.start();
    const int code = QProcess::execute(QStringLiteral("djpeg"), { "-outfile", "/dev/null", file });
    const double ms = clock.nsecsElapsed() / 1e6;
    return code == 0 ? ms : -1;
}

// The main window's pieces that the handler works on.
struct Window
{
    Workbook sheet;
    ViewerPane pane;
    QLineEdit text8 { QStringLiteral("Text8") };
    QLineEdit text9 { QStringLiteral("100") };
    QLineEdit textd { QStringLiteral("0") };
    QLineEdit textr { QStringLiteral("0") };
    QLineEdit x001 { QStringLiteral("1") };
    QCheckBox check2;
    SharedProcedures procedures;
    // Declared after every member it is handed; members are built in declaration order, so all of
    // them exist when it is built. The string callback is left empty.
    CurrentRowDisplay handler { sheet, pane, { &text8, &text9, &textd, &textr, &x001, &check2 },
        QCoreApplication::applicationDirPath(), [](const QString&) {}, procedures };

    explicit Window(const QStringList& files)
    {
        check2.setChecked(true);
        // File i goes to column A of row i + 2, so rows 2 to count + 1 name the pictures.
        for (int i = 0; i < files.size(); ++i)
            sheet.activeSheet()->setText(i + 2, 1, files[i]);
        // Each change of selection reaches the handler, which is how move() starts a display.
        QObject::connect(&sheet, &Workbook::selectionChanged, [this] { handler.selectionChanged(); });
        // the left third of a maximised 1920 x 1080 window
        pane.resize(790, 1030);
        pane.show();
    }

    // From the move to the end of the first paint that shows the new picture whole.
    double move(int row)
    {
        QEventLoop loop;
        double ms = -1;
        QElapsedTimer clock;
        // Connected before the clock starts and the selection moves, so a paint that comes at once
        // still counts; only the first paint sets ms, and with none in 10 s the result stays -1.
        auto painted = QObject::connect(&pane, &ViewerPane::contentPainted, [&] {
            if (ms < 0)
                ms = clock.nsecsElapsed() / 1e6;
            loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        clock.start();
        sheet.select(row, 2);
        loop.exec();
        QObject::disconnect(painted);
        return ms;
    }

    // The program has started and shows its window before the first row is chosen.
    void startUp()
    {
        QEventLoop loop;
        // Half a second of event processing lets the window show before the first timed move.
        QTimer::singleShot(500, &loop, &QEventLoop::quit);
        loop.exec();
    }

    void settle()
    {
        QEventLoop loop;
        // Waits, at most 10 s, for the idle signal only while the loader is busy, then 30 ms more,
        // so its queued work ends before the next move.
        if (!pane.loader().isIdle()) {
            QObject::connect(&pane.loader(), &PictureLoader::idle, &loop, &QEventLoop::quit);
            QTimer::singleShot(10000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        QTimer::singleShot(30, &loop, &QEventLoop::quit); // the operator types into the row
        loop.exec();
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // At least 4 scans, default 40: with 4, the paced run times 3 moves after the cold one.
    const int count = args.size() > 1 ? std::max(4, args[1].toInt()) : 40;
    const QString folder = args.size() > 2 ? args[2]
                                           : QStandardPaths::writableLocation(QStandardPaths::TempLocation)
            + QStringLiteral("/vellumpix-next-picture");
    QDir().mkpath(folder);

    out << "next-picture: " << count << " A4 300 dpi JPEG scans (2480 x 3508, quality 85) in " << folder
        << "\n";
    out.flush();
    QStringList files;
    for (int i = 0; i < count; ++i) {
        // Zero-padded to four digits: i 0 gives scan-0001.jpg.
        const QString file = QStringLiteral("%1/scan-%2.jpg").arg(folder).arg(i + 1, 4, 10, QLatin1Char('0'));
        // Files already in the folder are reused; only missing ones are drawn and saved at quality
        // 85, and a failed save ends the run with 1.
        if (!QFileInfo::exists(file) && !scan(i).save(file, "JPEG", 85)) {
            out << "cannot write " << file << "\n";
            return 1;
        }
        files << file;
    }

    std::vector<double> djpeg;
    // At most the first 15 scans; the first failed run stops the loop, so with no djpeg the vector
    // stays empty.
    for (int i = 0; i < std::min<int>(count, 15); ++i) {
        const double ms = djpegMilliseconds(files[i]);
        if (ms < 0)
            break;
        djpeg.push_back(ms);
    }

    // The operator's pace: each row is looked at, then the next.
    double cold = -1;
    std::vector<double> paced;
    {
        Window window(files);
        window.startUp();
        // The first move, to row 2 straight after start-up, is the cold sample; each later move
        // follows a settle.
        cold = window.move(2);
        window.settle();
        for (int row = 3; row <= count + 1; ++row) {
            paced.push_back(window.move(row));
            window.settle();
        }
    }
    // Rows passed as fast as they paint: prefetch has no time to finish.
    std::vector<double> rushed;
    // Cleared so the rushed run does not start with pictures the paced run left in the shared
    // cache.
    PictureLoader::shared().cache().clear();
    {
        Window window(files);
        window.startUp();
        // Row 2 is shown untimed; no settle follows any move, so each starts while the last may
        // still be loading.
        window.move(2);
        for (int row = 3; row <= count + 1; ++row)
            rushed.push_back(window.move(row));
    }

    auto ms = [](double v) { return QString::number(v, 'f', 2) + QStringLiteral(" ms"); };
    out << "display after a move (operator's pace, " << paced.size() << " moves): median "
        << ms(median(paced)) << ", 95th percentile " << ms(percentile(paced, 95)) << "\n";
    out << "first, cold display: " << ms(cold) << "\n";
    out << "rows passed without a pause (" << rushed.size() << " moves): median " << ms(median(rushed))
        << ", 95th percentile " << ms(percentile(rushed, 95)) << "\n";
    if (djpeg.empty()) {
        out << "djpeg not found (package libjpeg-turbo-progs): no anchor\n";
        return 0;
    }
    const double anchor = median(djpeg);
    out << "anchor: djpeg full decode of one scan, median of " << djpeg.size() << ": " << ms(anchor) << "\n";
    out << "ratios to djpeg: median " << QString::number(median(paced) / anchor, 'f', 3)
        << ", 95th percentile " << QString::number(percentile(paced, 95) / anchor, 'f', 3) << ", cold "
        << QString::number(cold / anchor, 'f', 3) << "\n";
    // For example, a djpeg median of 120 ms asks for a paced median of at most 12 ms, a 95th
    // percentile under 120 ms and a cold display of at most 120 ms.
    const bool met = median(paced) <= anchor / 10 && percentile(paced, 95) < anchor && cold <= anchor;
    out << "targets (median <= 0.1x, p95 < 1x, cold <= 1x): " << (met ? "met" : "NOT met") << "\n";
    return 0;
}
