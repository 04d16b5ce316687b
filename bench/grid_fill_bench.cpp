// Fills a sheet with rows of picture paths through one bulk update, shows it, jumps to the
// end and pages back up, printing how long each step takes. The same steps on an empty
// sheet and the fill without a view are the anchors. Then the memory the cells hold: the
// heap taken by a filled sheet beyond the paths themselves, which the picture list already
// holds, per row and per cell, and what a number format adds to a cell.

#include "platform/grid/SheetView.h"
#include "platform/grid/Workbook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTableView>
#include <cstdio>
#include <malloc.h>
#include <vector>

#if __has_include("platform/grid/NumberFormats.h")
#include "platform/grid/NumberFormats.h"
#define HAS_NUMBER_FORMATS 1
#endif

namespace {

double fill(Worksheet& sheet, int rows)
{
    QElapsedTimer timer;
    timer.start();
    Worksheet::BulkUpdate bulk(sheet);
    sheet.setText(1, 1, QStringLiteral("Tabulyn图片信息快速采集"));
    for (int row = 2; row <= rows + 1; ++row) {
        sheet.setText(row, 1,
            QStringLiteral("/archive/scans/%1/%2/page-%3.jpg").arg(row / 1000).arg(row % 97).arg(row));
        sheet.setText(row, 2, QStringLiteral("Velmora"));
    }
    return timer.nsecsElapsed() / 1e6;
}

struct ViewTimes
{
    double fill = 0, firstPaint = 0, jumpToEnd = 0, pageFrame = 0;
};

ViewTimes measure(int rows, int pages)
{
    Workbook book;
    SheetView view(&book);
    view.resize(1200, 800);
    view.show();
    QApplication::processEvents();
    QTableView* grid = view.grid();
    ViewTimes t;
    QElapsedTimer timer;
    if (rows > 0)
        t.fill = fill(*book.activeSheet(), rows);
    timer.start();
    grid->viewport()->repaint();
    QApplication::processEvents();
    t.firstPaint = timer.nsecsElapsed() / 1e6;
    timer.restart();
    book.select(rows + 1, 1);
    grid->viewport()->repaint();
    QApplication::processEvents();
    t.jumpToEnd = timer.nsecsElapsed() / 1e6;
    timer.restart();
    for (int i = 0; i < pages; ++i) {
        grid->setFocus();
        QKeyEvent pageUp(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
        QApplication::sendEvent(grid, &pageUp);
        grid->viewport()->repaint();
    }
    QApplication::processEvents();
    t.pageFrame = timer.nsecsElapsed() / 1e6 / pages;
    return t;
}

std::size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

struct CellMemory
{
    double perRow = 0; // A (path) and B ("Velmora")
    double perNumber = 0; // a number cell in C
    double perDate = -1; // a number cell in D with a date format; -1 when cells have none
};

// The heap a sheet takes for its cells, with the paths made beforehand as the picture list holds them.
CellMemory cellMemory(int rows)
{
    std::vector<QString> paths;
    paths.reserve(std::size_t(rows));
    for (int row = 0; row < rows; ++row)
        paths.push_back(
            QStringLiteral("/archive/scans/%1/%2/page-%3.jpg").arg(row / 1000).arg(row % 97).arg(row));
    const QString marker = QStringLiteral("Velmora");
    CellMemory m;
    Worksheet sheet(QStringLiteral("S"));
    malloc_trim(0);
    std::size_t before = heapInUse();
    {
        Worksheet::BulkUpdate bulk(sheet);
        for (int row = 0; row < rows; ++row) {
            sheet.setCell(row + 2, 1, CellValue::text(paths[std::size_t(row)]));
            sheet.setCell(row + 2, 2, CellValue::text(marker));
        }
    }
    std::size_t after = heapInUse();
    m.perRow = double(after - before) / rows;
    before = after;
    {
        Worksheet::BulkUpdate bulk(sheet);
        for (int row = 0; row < rows; ++row)
            sheet.setCell(row + 2, 3, CellValue::number(46098 + row % 365));
    }
    after = heapInUse();
    m.perNumber = double(after - before) / rows;
#ifdef HAS_NUMBER_FORMATS
    before = after;
    const quint32 date = NumberFormats::indexOf(QStringLiteral("YYYY-MM-DD"));
    {
        Worksheet::BulkUpdate bulk(sheet);
        for (int row = 0; row < rows; ++row)
            sheet.setCell(row + 2, 4, CellValue::number(46098 + row % 365).withFormat(date));
    }
    after = heapInUse();
    m.perDate = double(after - before) / rows;
#endif
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int pages = 200;

    Worksheet bare(QStringLiteral("S"));
    const double bareFill = fill(bare, rows);
    const ViewTimes empty = measure(0, pages);
    const ViewTimes full = measure(rows, pages);

    std::printf("rows                                   %d\n", rows);
    std::printf("anchor: fill, no view                  %8.1f ms\n", bareFill);
    std::printf("fill with the view shown (one reset)   %8.1f ms\n", full.fill);
    std::printf("anchor: first paint, empty sheet       %8.2f ms\n", empty.firstPaint);
    std::printf("first paint after the fill             %8.2f ms\n", full.firstPaint);
    std::printf("anchor: jump to row %-7d, empty sheet %6.2f ms\n", rows + 1, empty.jumpToEnd);
    std::printf("jump to the last row and paint         %8.2f ms\n", full.jumpToEnd);
    std::printf("anchor: page up and paint, empty sheet %8.2f ms a page\n", empty.pageFrame);
    std::printf("page up and paint, filled sheet        %8.2f ms a page (%d pages)\n", full.pageFrame, pages);

    const CellMemory memory = cellMemory(rows);
    std::printf("heap per row, path in A and marker in B %7.1f bytes (%.1f a cell; the paths not counted)\n",
        memory.perRow, memory.perRow / 2);
    std::printf("heap per number cell                    %7.1f bytes\n", memory.perNumber);
    if (memory.perDate >= 0)
        std::printf("heap per number cell with a date format %7.1f bytes\n", memory.perDate);
    return 0;
}
