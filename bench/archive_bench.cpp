// Times the archive import on large made-up catalogues and scan trees:
//   archive_bench [pictures]   (default 100000)
// The anchor is a plain fill of the same number of rows (path and marker per row), measured
// in the same run, so that figures from different machines can be compared. The import over
// the whole row range ("部分数据" 2 to 1048576) with a few pictures stands beside a plain
// search of their keys in the same index text, and reports the memory it took.
#include "platform/grid/Workbook.h"
#include "sheet/ArchiveIndexBuild.h"
#include "sheet/ArchiveKeyIndex.h"
#include "sheet/ArchivePlacement.h"
#include "sheet/FillProgress.h"

#include "figures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <algorithm>

namespace {
QTextStream out(stdout);

// An item-level catalogue of the given rows: volume v in G, item i in I, 50 items a volume.
void fillItemCatalogue(Worksheet& sheet, int rows)
{
    Worksheet::BulkUpdate bulk(sheet);
    sheet.setText(1, 1, QStringLiteral("Velmora"));
    for (int k = 0; k < rows; ++k) {
        sheet.setCell(k + 2, 4, CellValue::text(QStringLiteral("题名%1").arg(k)));
        sheet.setCell(k + 2, 7, CellValue::number(1000 + k / 50));
        sheet.setCell(k + 2, 9, CellValue::number(1 + k % 50));
    }
}

// Pictures of documents, picturesPerDocument each, one document per catalogue row;
// missingEvery > 0 makes every such document's item folder absent from the catalogue.
QStringList scanTree(int pictures, int picturesPerDocument, int missingEvery = 0)
{
    QStringList list;
    list.reserve(pictures);
    for (int n = 0; n < pictures; ++n) {
        const int document = n / picturesPerDocument;
        const bool missing = missingEvery > 0 && document % missingEvery == 0;
        list << QStringLiteral("/srv/扫描/%1/%2/%3.jpg")
                    .arg(1000 + document / 50)
                    .arg(missing ? 900 : 1 + document % 50, 3, 10, QLatin1Char('0'))
                    .arg(n % picturesPerDocument + 1, 4, 10, QLatin1Char('0'));
    }
    return list;
}

double plainFillMs(const QStringList& pictures)
{
    Workbook book;
    Worksheet& sheet = *book.activeSheet();
    QElapsedTimer t;
    t.start();
    Worksheet::BulkUpdate bulk(sheet);
    for (int i = 0; i < pictures.size(); ++i) {
        sheet.setCell(i + 2, 2, CellValue::text(QStringLiteral("Velmora")));
        sheet.setCell(i + 2, 1, CellValue::text(pictures.at(i)));
    }
    return t.nsecsElapsed() / 1e6;
}

// The peak resident memory from now on is read as VmHWM.
void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// "部分数据" from row 2 to the sheet's last row over a catalogue of the given rows, with a few
// pictures whose documents lie near the catalogue's end, one of them in no row.
void wholeRange(int rows, int pictures, int runs)
{
    Workbook book;
    book.rename(1, QStringLiteral("卷内目录"));
    fillItemCatalogue(*book.activeSheet(), rows);
    QStringList list;
    for (int n = 0; n < pictures; ++n) {
        const int document = rows - 1 - n * 37;
        list << QStringLiteral("/srv/扫描/%1/%2/0001.jpg")
                    .arg(1000 + document / 50)
                    .arg(n == pictures - 1 ? 900 : 1 + document % 50, 3, 10, QLatin1Char('0'));
    }
    const ArchiveRowChoice wholeSheet { true, QStringLiteral("2"), QString::number(Worksheet::MaxRows) };
    std::vector<double> importMs, searchMs;
    long aboveKiB = -1;
    for (int run = 0; run < runs; ++run) {
        ArchiveKeyIndex index;
        FillProgress progress;
        Worksheet scratch(QStringLiteral("Sheet1"));
        ArchivePlacement placer;
        const long before = statusKiB("VmRSS:");
        resetPeakMemory();
        QElapsedTimer t;
        t.start();
        buildArchiveKeyIndex(book, int(list.size()), wholeSheet, progress, index);
        progress.setRange(0, int(list.size()));
        placer.place(book, scratch, PictureEntries::of(list), index, progress);
        importMs.push_back(t.nsecsElapsed() / 1e6);
        // memory freed by one run is used again by the next: the first run tells
        if (run == 0)
            aboveKiB = statusKiB("VmHWM:") - before;

        // the anchor: the same keys found by a plain search of the same text
        const QString& text = index.text();
        t.restart();
        qsizetype found = 0;
        for (const QString& path : list) {
            const QStringList parts = path.split(QLatin1Char('/'));
            const QString key = QLatin1Char('0') + parts.at(parts.size() - 3) + parts.at(parts.size() - 2);
            found += text.indexOf(key);
        }
        searchMs.push_back(t.nsecsElapsed() / 1e6);
        if (found == -2)
            out << ""; // keeps the search from being optimised away
    }
    out << "whole row range 2 to " << Worksheet::MaxRows << ", catalogue of " << rows << " rows, " << pictures
        << " pictures, median of " << runs << ": import (index and placement) " << median(importMs)
        << " ms, +" << aboveKiB / 1024 << " MiB peak in the first run; anchor, plain search of the "
        << pictures << " keys: " << median(searchMs) << " ms" << Qt::endl;
}

void placement(const char* label, int rows, const QStringList& pictures)
{
    Workbook book;
    book.rename(1, QStringLiteral("卷内目录"));
    fillItemCatalogue(*book.activeSheet(), rows);
    ArchiveKeyIndex index;
    FillProgress progress;
    QElapsedTimer t;
    t.start();
    buildArchiveKeyIndex(book, int(pictures.size()), {}, progress, index);
    const double buildMs = t.nsecsElapsed() / 1e6;
    Worksheet scratch(QStringLiteral("Sheet1"));
    ArchivePlacement placer;
    progress.setRange(0, int(pictures.size()));
    t.restart();
    placer.place(book, scratch, PictureEntries::of(pictures), index, progress);
    const double placeMs = t.nsecsElapsed() / 1e6;
    out << label << ": " << rows << " rows, " << pictures.size() << " pictures: index " << buildMs
        << " ms, placement " << placeMs << " ms" << Qt::endl;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int pictures = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    // first, while the heap holds nothing freed that would hide what the import takes
    wholeRange(pictures, 8, 5);
    const QStringList fivePerDocument = scanTree(pictures, 5);
    out << "anchor, plain fill of " << pictures << " rows: " << plainFillMs(fivePerDocument) << " ms"
        << Qt::endl;
    placement("five pictures a document", pictures / 5, fivePerDocument);
    placement("one picture a document", pictures, scanTree(pictures, 1));
    placement("one picture a document, every tenth missing", pictures, scanTree(pictures, 1, 10));
    return 0;
}
