// Times the whole "添加目录" command, from the chosen folder to the filled sheet, on a
// tree made by "make-tree", and reports the memory the list and the sheet hold.
#include "pictures/FolderWalk.h"
#include "pictures/HorizontalExtent.h"
#include "pictures/PictureFilter.h"
#include "pictures/PictureList.h"
#include "pictures/PictureListCommands.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/grid/Workbook.h"
#include "procedures/SharedProcedures.h"
#include "sheet/SheetFill.h"

#include "figures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {

// 4 + 32 + 256 + 1792 = 2084 folders, four levels deep, the files in the deepest level.
int makeTree(const QString& root, int files)
{
    // Fan-out per level; the leaves that remain after the loop number 4 × 8 × 8 × 7 = 1792, named
    // "levelN" on the first three levels and "Box N" on the last.
    const int fanout[] = { 4, 8, 8, 7 };
    QStringList leaves { root };
    for (int level = 0; level < 4; ++level) {
        QStringList next;
        for (const QString& parent : leaves)
            for (int i = 0; i < fanout[level]; ++i)
                next << QStringLiteral("%1/%2%3").arg(
                    parent, level == 3 ? "Box " : "level", QString::number(i + 1));
        // Only the newest level is kept, so after the fourth pass the list holds just the deepest
        // folders.
        leaves = next;
    }
    // mkpath makes every missing parent as well, so creating the 1792 leaves also creates the 292
    // folders above them.
    for (const QString& leaf : leaves)
        if (!QDir().mkpath(leaf))
            return 1;
    // The eight endings are taken in turn by i % 8, mixing letter case and non-picture types; file
    // 5, for instance, ends in ".txt".
    static const char* const extensions[]
        = { ".jpg", ".JPG", ".png", ".tif", ".jpg", ".txt", ".xml", ".jpg" };
    for (int i = 0; i < files; ++i) {
        // Files go round-robin over the leaves: 100000 files give 1440 leaves 56 files and the
        // other 352 leaves 55.
        const QString& leaf = leaves[i % leaves.size()];
        const QByteArray name
            = QFile::encodeName(leaf) + "/IMG_" + QByteArray::number(100000 + i) + extensions[i % 8];
        // O_CREAT makes an empty file; only its name matters here, so it is closed at once.
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0)
            return 1;
        ::close(fd);
    }
    // The folder count adds the three upper levels (4 + 32 + 256) to the leaves; the root itself
    // is not counted.
    std::printf("made %d files in %lld folders under %s\n", files, qlonglong(leaves.size()) + 4 + 32 + 256,
        qPrintable(root));
    return 0;
}

// Year / volume / item folders of about ten files each, as scanned archives are kept,
// with the extensions mixed: .jpg, .JPG, .tif, .pdf, .txt.
int makeItems(const QString& root, int files)
{
    static const char* const extensions[]
        = { ".jpg", ".JPG", ".tif", ".pdf", ".txt", ".jpg", ".jpg", ".tif", ".JPG", ".jpg" };
    // Ten files an item, and at least one item, so a count below ten still makes a folder.
    const int items = std::max(1, files / 10);
    const int years = 10;
    const int perYear = std::max(1, items / years);
    // Volumes a year are the rounded-up square root of items a year; for 100000 files, 10000 items
    // make 1000 a year, 32 volumes of up to 32 items, the last holding 8.
    const int volumes = std::max(1, int(std::ceil(std::sqrt(double(perYear)))));
    const int perVolume = (perYear + volumes - 1) / volumes;
    int made = 0;
    int folders = 0;
    // The loop ends on the file count, not the year count, so leftovers spill into later years:
    // 105 files make 10 items of one a year, and the eleventh item, holding the last 5 files,
    // lands in 2000.
    for (int item = 0; made < files; ++item) {
        // The item number splits into year, volume within the year and item within the volume;
        // volumes are padded to five digits and items to three.
        const int year = item / perYear, volume = (item % perYear) / perVolume, within = item % perVolume;
        const QByteArray folder = QFile::encodeName(root) + "/" + QByteArray::number(1990 + year) + "/"
            + QByteArray::number(volume + 1).rightJustified(5, '0') + "/"
            + QByteArray::number(within + 1).rightJustified(3, '0');
        if (!QDir().mkpath(QFile::decodeName(folder)))
            return 1;
        ++folders;
        // Up to ten files a folder, the last folder possibly short; the file's position picks its
        // ending, so every full folder has the same mix.
        for (int i = 0; i < 10 && made < files; ++i, ++made) {
            const QByteArray name
                = folder + "/" + QByteArray::number(i + 1).rightJustified(4, '0') + extensions[i];
            const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
            if (fd < 0)
                return 1;
            ::close(fd);
        }
    }
    std::printf("made %d files in %d item folders under %s\n", made, folders, qPrintable(root));
    return 0;
}

// What the paths' texts take: Qt's header and the UTF-16 characters with their end.
double pathBytes(const PictureList& list)
{
    // Estimated bytes: a 24-byte header plus two bytes for each UTF-16 character and the
    // terminator, so a 40-character path counts 24 + 82 = 106.
    double bytes = 0;
    for (int i = 0; i < list.count(); ++i)
        bytes += 24 + 2.0 * double(list.at(i).size() + 1);
    return bytes;
}

int run(const QString& root, int repeats)
{
    // The folder dialog returns the root without showing, and every message box is answered Ok, so
    // the command runs without waiting on anyone.
    FileDialogs::setChooser([&](const FileDialogs::Request&) { return QStringList { root }; });
    MessageBoxes::setAnswerer([](const MessageBoxes::Request&) { return MessageBoxes::Answer::Ok; });

    QWidget window;
    QListView view(&window);
    view.setUniformItemSizes(true);
    QLineEdit countLine(&window);
    QProgressBar bar(&window);
    // The window is shown and its events handled before the baseline, so widget memory is already
    // in `before` and not charged to the list.
    window.show();
    QApplication::processEvents();
    // Returning freed heap to the system first lets the resident figure follow what is really
    // held.
    malloc_trim(0);
    const long before = residentKiB();

    Workbook book;
    PictureList list;
    view.setModel(&list);
    SharedProcedures procedures;
    procedures.pictureList = &list;
    SheetFill fill(list, { &window, &book, &bar, {} }, procedures);
    // The fill is reached through the shared procedures, so the command's call to zrdr runs this
    // SheetFill.
    procedures.zrdr = [&] { fill.zrdr(); };
    PictureListCommands commands(list, { &window, &view, &countLine, &book }, procedures);

    std::vector<double> times;
    long held = 0;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        // Each repeat runs the whole command again on the same list and sheet.
        commands.addFolder();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        QApplication::processEvents(); // the view catches up, outside the timing
        // Memory is read only after the first run, while later runs reuse the heap the first one
        // left.
        if (i == 0) {
            malloc_trim(0);
            held = residentKiB() - before;
        }
    }
    std::sort(times.begin(), times.end());
    const double middle = median(times);
    // At least one row, so the per-row figures never divide by zero on an empty list.
    const int rows = std::max(1, list.count());
    // The cell at row count + 1, column 1, shows how far the sheet was filled.
    std::printf("entries %d, count line %s, A%d = %s\n", list.count(), qPrintable(countLine.text()),
        list.count() + 1, qPrintable(book.activeSheet()->cell(list.count() + 1, 1).toText()));
    std::printf("command ms: best %.1f median %.1f\n", times.front(), middle);
    // the list's own share: one text reference a row, its text shared with the cell
    const double listOwn = double(sizeof(QString));
    // held is in KiB: dividing by 1024 gives MiB, and multiplying by 1024 then dividing by rows
    // gives bytes per row.
    std::printf("memory held with list and sheet: %.1f MiB, %.0f bytes a row (the list's own share %.0f "
                "bytes a row, the path texts it shares with the cells %.0f bytes a row)\n",
        double(held) / 1024.0, double(held) * 1024.0 / rows, listOwn, pathBytes(list) / rows);
    // A fixed tag line for scripts that collect the median.
    std::printf("MEDIAN_MS %.1f\n", middle);
    return 0;
}

// The command's steps one by one, to see where the time goes.
int phases(const QString& root)
{
    QListView view;
    view.setUniformItemSizes(true);
    Workbook book;
    PictureList list;
    view.setModel(&list);
    SharedProcedures procedures;
    // No parent window and no progress bar, so the fill runs without either.
    SheetFill fill(list, { nullptr, &book, nullptr, {} }, procedures);
    QElapsedTimer timer;
    // The time is read before the trim and the print, and the timer restarts after them, so
    // neither is charged to any step.
    auto lap = [&](const char* what) {
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        malloc_trim(0);
        std::printf("  %-8s %7.1f ms  %7.1f MiB resident\n", what, ms, double(residentKiB()) / 1024.0);
        timer.restart();
    };
    // Two rounds: in the second, clear empties the list the first round built.
    for (int round = 0; round < 2; ++round) {
        timer.start();
        list.clear();
        lap("clear");
        QString folder = root;
        const QStringList found = FolderWalk::find(folder, PictureFilter::folderPatterns());
        lap("walk");
        list.add(found);
        lap("list");
        HorizontalExtent::of(&view)->setExtent(HorizontalExtent::measure(list, view.font()));
        lap("extent");
        list.removeIf([](const QString& p) { return !PictureFilter::hasPictureText(p); });
        lap("filter");
        fill.zrdr();
        lap("fill");
    }
    return 0;
}

} // namespace

// The first argument picks the mode; file counts default to 100000 and repeats to 5, never fewer
// than one.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("make-tree"))
        return makeTree(args[2], args.value(3, QStringLiteral("100000")).toInt());
    if (args.size() >= 3 && args[1] == QLatin1String("make-items"))
        return makeItems(args[2], args.value(3, QStringLiteral("100000")).toInt());
    if (args.size() >= 3 && args[1] == QLatin1String("run"))
        return run(args[2], std::max(1, args.value(3, QStringLiteral("5")).toInt()));
    if (args.size() >= 3 && args[1] == QLatin1String("phases"))
        return phases(args[2]);
    std::fprintf(stderr,
        "usage: %s make-tree DIR [FILES] | make-items DIR [FILES] | run DIR [REPEATS] | phases DIR\n",
        argv[0]);
    // Exit code 2 for a missing or unknown mode.
    return 2;
}
