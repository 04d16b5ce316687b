#include "platform/office/OfficeClient.h"
#include "platform/grid/Workbook.h"
#include "workbooks/SheetExport.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The exported file as the spreadsheet application reads it, cell by cell against the grid.
class ExportOfficeTest : public QObject
{
    Q_OBJECT
private slots:
    void officeReadsWhatTheGridHolds();
};

void ExportOfficeTest::officeReadsWhatTheGridHolds()
{
    if (!QFileInfo::exists(OfficeClientLauncher::defaultHelperPath()))
        QSKIP("the office helper is not built");
    QTemporaryDir dir;
    Workbook book;
    book.rename(1, QStringLiteral("卷内目录 & <1>"));
    Worksheet* first = book.sheet(1);
    first->setCell(1, 1, CellValue::text("Tabulyn图片信息快速采集"));
    first->setCell(2, 1, CellValue::text("/扫描/卷 1/0001.jpg"));
    first->setCell(2, 2, CellValue::text("Velmora"));
    first->setCell(2, 4, CellValue::text("007"));
    first->setCell(3, 2, CellValue::text("A&B <c> \"q\" 'r'"));
    first->setCell(3, 3, CellValue::number(0.1));
    first->setCell(3, 4, CellValue::number(-1234567.125));
    first->setCell(4, 1, CellValue::number(1e20));
    first->setCell(5, 3, CellValue::text("第一行\n第二行"));
    book.add(QStringLiteral("空表"));
    Worksheet* third = book.add(QStringLiteral("案卷"));
    third->setCell(3, 3, CellValue::number(42));

    const QString path = dir.filePath(QStringLiteral("202637140509.xml"));
    QString reason;
    QVERIFY2(SheetExport::writeFile(book, path, &reason), qPrintable(reason));

    OfficeClientOptions options;
    options.profileDir = dir.filePath(QStringLiteral("profile"));
    std::unique_ptr<OfficeApplication> app = OfficeClientLauncher(options).start();
    app->open(path);
    QCOMPARE(app->worksheetCount(), book.count());
    for (int i = 1; i <= book.count(); ++i) {
        const Worksheet* sheet = book.sheet(i);
        QCOMPARE(app->worksheetName(i), sheet->name());
        if (sheet->isEmpty())
            continue;
        const UsedRange used = sheet->usedRange();
        // from A1, so that a shifted cell shows
        const CellBlock got = app->readRange(i, 1, 1, used.lastRow(), used.lastColumn());
        for (int r = 1; r <= used.lastRow(); ++r)
            for (int c = 1; c <= used.lastColumn(); ++c)
                QVERIFY2(got[r - 1][c - 1] == sheet->cell(r, c),
                    qPrintable(QStringLiteral("sheet %1, cell (%2, %3): \"%4\" read as \"%5\"")
                                   .arg(i)
                                   .arg(r)
                                   .arg(c)
                                   .arg(sheet->cell(r, c).toText(), got[r - 1][c - 1].toText())));
    }
    app->closeWithoutSaving();
    app->quit();
}

QTEST_GUILESS_MAIN(ExportOfficeTest)
#include "export_office_test.moc"
