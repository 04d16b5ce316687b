// Times the archive import on large made-up catalogues and scan trees:
//   archive_bench [pictures]   (default 100000)
// The anchor is a plain fill of the same number of rows (path and marker per row), measured
// in the same run, so that figures from different machines can be compared.
#include "platform/grid/Workbook.h"
#include "sheet/ArchiveIndexBuild.h"
#include "sheet/ArchiveKeyIndex.h"
#include "sheet/ArchivePlacement.h"
#include "sheet/FillProgress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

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
    const QStringList fivePerDocument = scanTree(pictures, 5);
    out << "anchor, plain fill of " << pictures << " rows: " << plainFillMs(fivePerDocument) << " ms"
        << Qt::endl;
    placement("five pictures a document", pictures / 5, fivePerDocument);
    placement("one picture a document", pictures, scanTree(pictures, 1));
    placement("one picture a document, every tenth missing", pictures, scanTree(pictures, 1, 10));
    return 0;
}
