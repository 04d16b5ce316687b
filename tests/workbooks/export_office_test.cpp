/*
 * Writes a Workbook with SheetExport::writeFile and checks the file in the real office. The first
 * test reads every sheet's name and cells back through OfficeClientLauncher. The second has
 * soffice convert the file to tab-separated text and compares what the office shows with the
 * grid's shownText for each number format, then reads the cells back through the helper and
 * compares again. Both skip when the helper isn't built, and the second also skips when soffice
 * isn't on the path.
 */
#include "platform/grid/NumberFormats.h"
#include "platform/grid/Workbook.h"
#include "platform/office/OfficeClient.h"
#include "workbooks/SheetExport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// The exported file as the spreadsheet application reads it, cell by cell against the grid.
class ExportOfficeTest : public QObject
{
    Q_OBJECT
private slots:
    void officeReadsWhatTheGridHolds();
    void officeShowsFormattedCellsAsTheGridDoes();
};

void ExportOfficeTest::officeReadsWhatTheGridHolds()
{
    if (!QFileInfo::exists(OfficeClientLauncher::defaultHelperPath()))
        QSKIP("the office helper is not built");
    QTemporaryDir dir;
    Workbook book;
    // A sheet name with & and < checks escaping in names.
    book.rename(1, QStringLiteral("卷内目录 & <1>"));
    Worksheet* first = book.sheet(1);
    // The values cover leading zeros, XML special characters, quotes, a line break inside a cell,
    // and large, negative and fractional numbers.
    first->setCell(1, 1, CellValue::text("Tabulyn图片信息快速采集"));
    first->setCell(2, 1, CellValue::text("/扫描/卷 1/0001.jpg"));
    first->setCell(2, 2, CellValue::text("Velmora"));
    first->setCell(2, 4, CellValue::text("007"));
    first->setCell(3, 2, CellValue::text("A&B <c> \"q\" 'r'"));
    first->setCell(3, 3, CellValue::number(0.1));
    first->setCell(3, 4, CellValue::number(-1234567.125));
    first->setCell(4, 1, CellValue::number(1e20));
    first->setCell(5, 3, CellValue::text("第一行\n第二行"));
    // An empty sheet between filled ones checks that count and order still match.
    book.add(QStringLiteral("空表"));
    Worksheet* third = book.add(QStringLiteral("案卷"));
    third->setCell(3, 3, CellValue::number(42));

    const QString path = dir.filePath(QStringLiteral("202637140509.xml"));
    QString reason;
    // writeFile reports why it failed through reason, which becomes the failure message.
    QVERIFY2(SheetExport::writeFile(book, path, &reason), qPrintable(reason));

    OfficeClientOptions options;
    options.profileDir = dir.filePath(QStringLiteral("profile"));
    // The helper runs with its own profile inside the temporary folder.
    std::unique_ptr<OfficeApplication> app = OfficeClientLauncher(options).start();
    app->open(path);
    // The office must see the same number of sheets, each under the same name.
    QCOMPARE(app->worksheetCount(), book.count());
    for (int i = 1; i <= book.count(); ++i) {
        const Worksheet* sheet = book.sheet(i);
        QCOMPARE(app->worksheetName(i), sheet->name());
        // Empty sheets are compared by name only.
        if (sheet->isEmpty())
            continue;
        const UsedRange used = sheet->usedRange();
        // from A1, so that a shifted cell shows
        const CellBlock got = app->readRange(i, 1, 1, used.lastRow(), used.lastColumn());
        // Every cell of the rectangle from A1 to the used range's end is compared, empty ones
        // included, so a shifted or added cell fails.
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

// Every format a catalogue uses, and formats the grid does not render: exported, the office
// opens the file and shows (in its own CSV of it) what the grid showed; read back through
// the helper, the cells carry the same formats again.
void ExportOfficeTest::officeShowsFormattedCellsAsTheGridDoes()
{
    if (!QFileInfo::exists(OfficeClientLauncher::defaultHelperPath()))
        QSKIP("the office helper is not built");
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("soffice is not installed");
    struct Case
    {
        const char* code;
        CellValue value;
        bool rendered; // false: the grid shows the plain value, the office may show more
    };
    const QList<Case> cases {
        { "YYYY-MM-DD", CellValue::number(46098), true },
        { "YYYY/M/D", CellValue::number(46098), true },
        { "YYYY\"年\"M\"月\"D\"日\"", CellValue::number(46098), true },
        { "[$-804]YYYY\"年\"M\"月\"D\"日\"", CellValue::number(46098.75), true },
        { "YYYY-MM-DD HH:MM:SS", CellValue::number(46098.354166666664), true },
        { "HH:MM:SS", CellValue::number(8.5 / 24), true },
        { "HH:MM", CellValue::number(0.75), true },
        { "0.00%", CellValue::number(0.45), true },
        { "0%", CellValue::number(0.125), true }, // halves round away from zero
        { "0.00", CellValue::number(1.005), true },
        { "#,##0.00", CellValue::number(1234.5), true },
        { "#,##0", CellValue::number(-9876543.4), true },
        { "0.000", CellValue::number(12.5), true },
        { "@", CellValue::text("007"), true },
        { "YYYY-MM-DD", CellValue::text("未知日期"), true },
        { "YYYY-MM-DD", CellValue::number(3000000), false }, // after 9999
        { "YYYY-MM-DD", CellValue::number(-5), false }, // a negative serial
        { "[>100]0;0.00", CellValue::number(12.5), false },
    };
    QTemporaryDir dir;
    Workbook book;
    Worksheet* sheet = book.sheet(1);
    // Row 1 holds one case per column, each value carrying the format index NumberFormats gives
    // its code.
    for (int i = 0; i < cases.size(); ++i)
        sheet->setCell(
            1, i + 1, cases[i].value.withFormat(NumberFormats::indexOf(QString::fromUtf8(cases[i].code))));
    // The converted CSV gets this name with .csv, in the same folder.
    const QString path = dir.filePath(QStringLiteral("20263171200.xml"));
    QString reason;
    QVERIFY2(SheetExport::writeFile(book, path, &reason), qPrintable(reason));

    QProcess convert;
    // soffice runs with its own convert profile, apart from the helper's, and its filter options
    // must give tab-separated fields because the output is split on tabs below.
    convert.start(soffice,
        { QStringLiteral("-env:UserInstallation=")
                + QUrl::fromLocalFile(dir.filePath(QStringLiteral("convert-profile"))).toString(),
            QStringLiteral("--headless"), QStringLiteral("--convert-to"),
            QStringLiteral("csv:Text - txt - csv (StarCalc):9,34,76"), QStringLiteral("--outdir"), dir.path(),
            path });
    // Waits up to two minutes for the conversion.
    QVERIFY(convert.waitForFinished(120000));
    QFile csv(dir.filePath(QStringLiteral("20263171200.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // One row: trimmed, then split on tabs into one field per case.
    const QStringList officeShows = QString::fromUtf8(csv.readAll()).trimmed().split(u'\t');
    QCOMPARE(officeShows.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i)
        if (cases[i].rendered)
            QVERIFY2(officeShows[i] == sheet->cell(1, i + 1).shownText(),
                qPrintable(QStringLiteral("%1: the office shows \"%2\", the grid \"%3\"")
                               .arg(QString::fromUtf8(cases[i].code), officeShows[i],
                                   sheet->cell(1, i + 1).shownText())));

    OfficeClientOptions options;
    options.profileDir = dir.filePath(QStringLiteral("profile"));
    std::unique_ptr<OfficeApplication> app = OfficeClientLauncher(options).start();
    app->open(path);
    // Reads the single row from A1 across every case, and closes the office before comparing.
    const CellBlock back = app->readRange(1, 1, 1, 1, int(cases.size()));
    app->closeWithoutSaving();
    app->quit();
    for (int i = 0; i < cases.size(); ++i)
        if (cases[i].rendered)
            QCOMPARE(back[0][i].shownText(), sheet->cell(1, i + 1).shownText());
}

QTEST_GUILESS_MAIN(ExportOfficeTest)
#include "export_office_test.moc"
