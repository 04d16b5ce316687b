// Times the viewer pane turning the pages of multi-page files (a TIFF of JPEG-compressed
// A4 scans and a PDF of the same scans): the next page cold, with nothing fetched ahead,
// and after the current page has been shown for a while, when it has been fetched
// ahead; beside tiffcp of that page and pdftoppm -r 96 of that page. Then a zoom chord
// held for 3 s on an A4 scan: how long after the release the program is idle, and how
// far its memory grew. Run through bench/page-turn.
#include "platform/pane/PictureLoader.h"
#include "platform/pane/ViewerPane.h"
#include "viewer/PicturePage.h"

#include "scan_page.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <sys/resource.h>
#include <vector>

namespace {

QTextStream out(stdout);
// Each file holds 4 pages; a pass opens page 0 and turns to pages 1 to 3, so each pass adds 3
// samples of each kind.
constexpr int Pages = 4;
constexpr QSize A4(2480, 3508);

// An A4 page scanned at 300 dpi: lines of text, a stamp, and scanner noise.
QImage scan(int seed)
{
    QImage page(A4, QImage::Format_RGB32);
    page.fill(QColor(246, 244, 238));
    QRandomGenerator random(quint32(seed) * 7919u + 17u);
    QPainter p(&page);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(38);
    p.setFont(font);
    p.setPen(QColor(30, 30, 35));
    // 50 lines from y 260 to 3298, each the same words with a random number from 0 to 999 and an
    // indent of 220 to 249 pixels.
    for (int y = 260; y < 3300; y += 62)
        p.drawText(220 + int(random.bounded(30)), y,
            QStringLiteral("档案 卷内 目录 Volume 1957 会议 记录 第三 page %1").arg(random.bounded(1000)));
    p.setPen(QPen(QColor(190, 30, 30), 8));
    p.drawEllipse(QPoint(1800 + int(random.bounded(200)), 3000), 180, 180);
    // The painter must end before addScannerNoise writes the raw pixels.
    p.end();
    addScannerNoise(page, random);
    return page;
}

// Wall time of a whole process, start-up included; a non-zero exit, or a program that cannot start
// or crashes, gives -1.
double processMs(const QString& program, const QStringList& arguments)
{
    QElapsedTimer clock;
    clock.start();
    const int code = QProcess::execute(program, arguments);
    return code == 0 ? clock.nsecsElapsed() / 1e6 : -1;
}

// Runs the event loop for ms milliseconds, so timers, paints and loader work go on during the
// wait.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Returns at once if the loader is already idle; otherwise waits for its idle signal, at most 20
// s.
void waitIdle(PictureLoader& loader)
{
    QEventLoop loop;
    if (!loader.isIdle()) {
        QObject::connect(&loader, &PictureLoader::idle, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// From the call to the end of the first paint that shows it whole.
template <typename Step> double untilPainted(ViewerPane& pane, Step step)
{
    QEventLoop loop;
    double ms = -1;
    QElapsedTimer clock;
    // Connected before step runs, so a paint made inside step still sets ms; only the first paint
    // counts. If that paint already came, the loop is never entered; with none in 20 s the result
    // is -1.
    auto painted = QObject::connect(&pane, &ViewerPane::contentPainted, [&] {
        if (ms < 0)
            ms = clock.nsecsElapsed() / 1e6;
        loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    clock.start();
    step();
    if (ms < 0)
        loop.exec();
    QObject::disconnect(painted);
    return ms;
}

struct Turns
{
    // Samples of the next page's display: cold with the cache emptied just before, ahead with the
    // cache kept while the page shown sat idle and was read.
    std::vector<double> cold, ahead;
};

Turns turnPages(const QString& file, int rounds)
{
    Turns turns;
    ViewerPane pane;
    pane.resize(790, 1030); // the left third of a maximised 1920 x 1080 window
    pane.show();
    PictureLoader& loader = pane.loader();
    for (int round = 0; round < rounds; ++round) {
        loader.cache().clear();
        // Opening the file shows page 0 untimed, from an empty cache at the start of each pass.
        untilPainted(pane, [&] { pane.navigate(file); });
        for (int page = 1; page < Pages; ++page) {
            // The loader goes idle first, so clearing the cache drops whatever it fetched ahead
            // and no leftover work runs into the timed turn.
            waitIdle(loader);
            loader.cache().clear(); // nothing fetched ahead
            turns.cold.push_back(untilPainted(pane, [&] { pane.showPage(page); }));
        }
        // Leaving for a blank page, so the next navigate opens the file again at its page 0.
        pane.navigate(QStringLiteral("about:blank"));
        loader.cache().clear();
        untilPainted(pane, [&] { pane.navigate(file); });
        for (int page = 1; page < Pages; ++page) {
            // Here the cache is kept, so the page fetched ahead while the loader worked and the
            // operator read is there for the turn.
            waitIdle(loader);
            wait(300); // the operator reads the page
            turns.ahead.push_back(untilPainted(pane, [&] { pane.showPage(page); }));
        }
        pane.navigate(QStringLiteral("about:blank"));
    }
    return turns;
}

double cpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // User plus system time of this process; 1 s user and 0.5 s system give 1500 ms.
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // At least 1 round, default 5: 15 turns of each kind per file.
    const int rounds = args.size() > 1 ? std::max(1, args[1].toInt()) : 5;
    const QString folder = args.size() > 2 ? args[2]
                                           : QStandardPaths::writableLocation(QStandardPaths::TempLocation)
            + QStringLiteral("/vellumpix-page-turn");
    QDir().mkpath(folder);
    const QString tif = folder + QStringLiteral("/four-pages.tif");
    const QString pdf = folder + QStringLiteral("/four-pages.pdf");
    const QString jpg = folder + QStringLiteral("/scan.jpg");
    // Any one missing file remakes all three.
    if (!QFileInfo::exists(tif) || !QFileInfo::exists(pdf) || !QFileInfo::exists(jpg)) {
        out << "making " << Pages << " A4 300 dpi scans in " << folder << "\n";
        out.flush();
        QStringList singles;
        // At 300 dpi with no margins an A4 page measures 2480 x 3508 dots, the size of each scan,
        // so drawing it at the origin fills the page.
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        for (int i = 0; i < Pages; ++i) {
            const QImage page = scan(i);
            const QString single = folder + QStringLiteral("/page-%1.tif").arg(i);
            page.convertToFormat(QImage::Format_RGB888).save(single, "TIFF");
            singles << single;
            if (i > 0)
                writer.newPage();
            painter.drawImage(QRect(QPoint(0, 0), A4), page);
            // Page 0 also becomes the JPEG for the zoom test.
            if (i == 0)
                page.save(jpg, "JPEG", 85);
        }
        painter.end();
        // tiffcp joins the single pages into one TIFF at JPEG quality 85, 16 rows per strip; the
        // single pages are removed only once that succeeds.
        if (QProcess::execute(
                QStringLiteral("tiffcp"), QStringList { "-c", "jpeg:85", "-r", "16" } << singles << tif)
            != 0) {
            out << "tiffcp failed or is missing (package libtiff-tools): cannot make the TIFF\n";
            return 1;
        }
        for (const QString& single : singles)
            QFile::remove(single);
    }

    // anchors: the same pages by the standard tools, whole processes, same run
    std::vector<double> tiffcp, pdftoppm;
    for (int round = 0; round < rounds; ++round)
        for (int page = 1; page < Pages; ++page) {
            // tiffcp takes the page by its 0-based index after the comma and writes it
            // uncompressed; pdftoppm counts pages from 1, hence page + 1, so both anchors handle
            // the page the pane turns to.
            tiffcp.push_back(processMs(QStringLiteral("tiffcp"),
                { "-c", "none", tif + QStringLiteral(",%1").arg(page), folder + "/tiffcp-out.tif" }));
            pdftoppm.push_back(processMs(QStringLiteral("pdftoppm"),
                { "-r", "96", "-f", QString::number(page + 1), "-l", QString::number(page + 1), pdf,
                    folder + "/pdftoppm-out" }));
        }

    const Turns tiff = turnPages(tif, rounds);
    const Turns pdfTurns = turnPages(pdf, rounds);

    auto ms = [](double v) { return QString::number(v, 'f', 1) + QStringLiteral(" ms"); };
    auto ratio = [](double a, double b) { return QString::number(a / b, 'f', 2) + QStringLiteral("x"); };
    auto report = [&](const char* what, const Turns& turns, double anchor, const char* anchorName) {
        // With a cold median of 80 ms the targets pass only when ahead is at most 20 ms and the
        // anchor at least 80 ms.
        const double cold = median(turns.cold), ahead = median(turns.ahead);
        out << what << " next page (medians of " << turns.cold.size() << "): cold " << ms(cold)
            << ", fetched ahead " << ms(ahead) << " (" << ratio(ahead, cold) << " of cold); anchor "
            << anchorName << " " << ms(anchor) << ", cold " << ratio(cold, anchor) << " of it\n";
        out << "  targets (ahead <= 0.25x cold, cold <= 1x anchor): "
            << (ahead <= cold / 4 && cold <= anchor ? "met" : "NOT met") << "\n";
    };
    report("TIFF", tiff, median(tiffcp), "tiffcp of that page");
    report("PDF", pdfTurns, median(pdftoppm), "pdftoppm -r 96 of that page");

    // A held Ctrl+W: the zoom percent steps up by one every 10 ms tick for 3 s.
    {
        ViewerPane pane;
        pane.resize(790, 1030);
        pane.show();
        int zoom = 100;
        // Page 0 written at zoom 100 and painted before the hold begins.
        untilPainted(pane, [&] {
            pane.documentOpen();
            pane.documentWrite(PicturePage::zoomed(jpg, QString::number(zoom)));
            pane.documentClose();
        });
        waitIdle(pane.loader());
        wait(200);
        // Differences of these readings are divided by 1024 for MiB and multiplied by 1024 for
        // bytes, so they are taken as KiB.
        const long before = residentKiB();
        long peak = before;
        const double cpuBefore = cpuMs();
        QTimer tick;
        tick.setInterval(10);
        // Each tick rewrites the page one percent larger and samples memory; 3 s at 10 ms allows
        // up to 300 ticks, and the steps actually taken print as zoom - 100.
        QObject::connect(&tick, &QTimer::timeout, [&] {
            ++zoom;
            pane.documentOpen();
            pane.documentWrite(PicturePage::zoomed(jpg, QString::number(zoom)));
            pane.documentClose();
            peak = std::max(peak, residentKiB());
        });
        tick.start();
        wait(3000);
        tick.stop();
        QElapsedTimer released;
        released.start();
        waitIdle(pane.loader());
        const double idleAfter = released.nsecsElapsed() / 1e6;
        peak = std::max(peak, residentKiB());
        out << "Ctrl+W held 3 s on a 2480 x 3508 scan (" << zoom - 100 << " steps): idle " << ms(idleAfter)
            << " after the release; " << ms(cpuMs() - cpuBefore)
            << " of processor time over the hold; VmRSS +" << (peak - before) / 1024
            << " MiB at most over its start (cache limit " << (PictureCache::DefaultBudget >> 20)
            << " MiB)\n";
        // Growth in KiB times 1024 gives bytes against the budget: 204800 KiB is 209715200 bytes,
        // 200 MiB.
        out << "  targets (idle <= 500 ms, growth <= cache limit): "
            << (idleAfter <= 500 && (peak - before) * 1024 <= PictureCache::DefaultBudget ? "met" : "NOT met")
            << "\n";
    }
    return 0;
}
