/*
 * Drives ArchivePlacement::place over prepared catalogues and checks what it writes. Each picture
 * path is split at '/' into a scratch sheet. The folder two above the file (the volume) and, on
 * item-level sheets, the file's parent folder (the item) are looked up in the index to find a
 * catalogue row. Only the first picture of each document is placed: column A gets its path, and
 * column B gets either "kk" plus the general date from the placement's clock or, on volume-level
 * sheets, the next picture's path. The checks read A and B from row 2 on and require every other
 * cell to stay as it was.
 */
#include "platform/grid/ComponentError.h"
#include "platform/desktop/GeneralDate.h"
#include "platform/grid/Workbook.h"
#include "sheet/ArchiveIndexBuild.h"
#include "sheet/ArchiveKeyIndex.h"
#include "sheet/ArchivePlacement.h"
#include "sheet/FillProgress.h"

#include <QTest>

namespace {
const QString ItemSheet = QStringLiteral("卷内目录");
const QString VolumeSheet = QStringLiteral("案卷目录");
// A fixed clock time makes every stamp of a fill the same predictable text.
const QDateTime FillTime(QDate(2026, 3, 7), QTime(14, 5, 9));
const QString Stamp = QStringLiteral("STAMP"); // stands for the stamp in the tables

// A prepared catalogue sheet with its index, as the import leaves it. Each row text is
// "volume,item" (item-level, into G and I) or "volume" (into E); a title goes into D so
// that every row is used.
struct Catalogue
{
    // A1 carries the marker, so with one picture the build takes the sheet as prepared and reads
    // E, or G and I, without shifting. A partial choice is used only when rows start somewhere
    // other than 2, so the index's firstRow equals the first catalogue row.
    Catalogue(const QString& name, const QStringList& rows, int firstRow = 2)
    {
        book.rename(1, name);
        Worksheet& sheet = *book.activeSheet();
        sheet.setText(1, 1, QStringLiteral("Velmora"));
        const bool itemLevel = name.contains(QStringLiteral("卷内"));
        for (int k = 0; k < rows.size(); ++k) {
            const QStringList cells = rows.at(k).split(QLatin1Char(','));
            const int row = firstRow + k;
            sheet.setText(row, 4, QStringLiteral("题名%1").arg(row));
            if (itemLevel) {
                sheet.setText(row, 7, cells.value(0));
                sheet.setText(row, 9, cells.value(1));
            } else {
                sheet.setText(row, 5, cells.value(0));
            }
        }
        const ArchiveRowChoice choice { firstRow != 2, QString::number(firstRow),
            QString::number(firstRow + rows.size() - 1) };
        FillProgress buildProgress;
        if (!buildArchiveKeyIndex(book, 1, choice, buildProgress, index))
            qFatal("the catalogue could not be indexed");
        // The clock is fixed before any place call, and a test may replace it afterwards.
        placement.setClock([] { return FillTime; });
    }

    // Progress runs from 0 to the number of pictures. The scratch sheet is kept between calls, so
    // an earlier fill can leave cells behind.
    void place(const QStringList& pictures)
    {
        progress.setRange(0, int(pictures.size()));
        placement.place(book, scratch, PictureEntries::of(pictures), index, progress);
    }

    Worksheet& sheet() { return *book.activeSheet(); }

    Workbook book;
    Worksheet scratch { QStringLiteral("Sheet1") };
    ArchiveKeyIndex index;
    ArchivePlacement placement;
    FillProgress progress;
};

QString stamp()
{
    // The mark expected in B for FillTime.
    return QStringLiteral("kk") + generalDateText(FillTime);
}

// Columns A and B of every row from 2 on, as "A|B", with the stamp shown as STAMP.
QStringList pathsAndMarks(const Worksheet& sheet)
{
    QStringList out;
    // Runs from row 2 to the last used row, so rows without writes still show as "|" when a later
    // row is used.
    for (int row = 2; row <= sheet.usedRange().lastRow(); ++row) {
        QString mark = sheet.cell(row, 2).toText();
        if (mark == stamp())
            mark = Stamp;
        out << sheet.cell(row, 1).toText() + QLatin1Char('|') + mark;
    }
    return out;
}

// Every cell outside columns A and B, row by row.
QStringList otherCells(const Worksheet& sheet)
{
    QStringList out;
    // Row 1 and columns C onward are listed with their texts. Comparing the lists before and after
    // shows that placing wrote only A and B below the heading.
    sheet.forEachCell([&out](int row, int column, const CellValue& value) {
        if (column > 2 || row == 1)
            out << QStringLiteral("%1,%2=%3").arg(row).arg(column).arg(value.toText());
    });
    return out;
}
} // namespace

class ArchivePlacementTest : public QObject
{
    Q_OBJECT
private slots:
    void placesFirstPictureOfEachDocument_data();
    void placesFirstPictureOfEachDocument();
    void placesFromTheFirstScannedRow();
    void nothingIsPlacedWithoutUsableIndexOrKind_data();
    void nothingIsPlacedWithoutUsableIndexOrKind();
    void stampCarriesTheGeneralDate_data();
    void stampCarriesTheGeneralDate();
    void scratchSheetKeepsTheSplitPathsAsText();
    void progressEndsOneShortOfFull();
    void rowPastTheSheetEndsTheFill();
};

void ArchivePlacementTest::placesFirstPictureOfEachDocument_data()
{
    QTest::addColumn<QString>("sheetName");
    QTest::addColumn<QStringList>("catalogue"); // rows 2, 3, ...
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<QStringList>("expected"); // A|B of rows 2, 3, ...

    // Three pictures make two documents: 005/002.jpg continues the first document and is not
    // placed. On an item-level sheet B holds the stamp.
    QTest::newRow("item documents of several pictures")
        << ItemSheet << QStringList { "1234,5", "1234,6" }
        << QStringList { "/scan/1234/005/001.jpg", "/scan/1234/005/002.jpg", "/scan/1234/006/001.jpg" }
        << QStringList { "/scan/1234/005/001.jpg|STAMP", "/scan/1234/006/001.jpg|STAMP" };
    // On a volume-level sheet B holds the next picture's path when that picture's parent folder
    // has the same name.
    QTest::newRow("volume row takes the next picture of the same folder")
        << VolumeSheet << QStringList { "7" }
        << QStringList { "/scan/0007/a/001.jpg", "/scan/0007/a/002.jpg" }
        << QStringList { "/scan/0007/a/001.jpg|/scan/0007/a/002.jpg" };
    QTest::newRow("next picture in another folder leaves the stamp")
        << VolumeSheet << QStringList { "7" }
        << QStringList { "/scan/0007/a/001.jpg", "/scan/0007/b/002.jpg" }
        << QStringList { "/scan/0007/a/001.jpg|STAMP" };
    // 0007/a and 0008/a share the parent name a, so row 2 gets the next path even though the
    // volume differs. The last picture has no next one, so it gets the stamp.
    QTest::newRow("next folder compared by name alone; last entry keeps the stamp")
        << VolumeSheet << QStringList { "7", "8" } << QStringList { "/s/0007/a/1.jpg", "/s/0008/a/1.jpg" }
        << QStringList { "/s/0007/a/1.jpg|/s/0008/a/1.jpg", "/s/0008/a/1.jpg|STAMP" };
    QTest::newRow("five-character volume folder")
        << VolumeSheet << QStringList { "5", "12345" } << QStringList { "/s/12345/x/1.jpg" }
        << QStringList { "|", "/s/12345/x/1.jpg|STAMP" };
    // Some hits land only the stamp in B and leave A empty, as here and in the item-folder and
    // long-record cases below.
    QTest::newRow("short volume key hits inside a record: stamp only")
        << VolumeSheet << QStringList { "7" } << QStringList { "/s/7/a/1.jpg" } << QStringList { "|STAMP" };
    QTest::newRow("item folder is not lengthened: stamp only")
        << ItemSheet << QStringList { "1234,500" } << QStringList { "/s/1234/5/1.jpg" }
        << QStringList { "|STAMP" };
    // 01234 and 1234 differ as folder texts, so the second picture starts a new document. It finds
    // row 2 again and overwrites both cells.
    QTest::newRow("1234 then 01234: a new document on the same row")
        << VolumeSheet << QStringList { "1234" } << QStringList { "/s/01234/a/1.jpg", "/s/1234/a/1.jpg" }
        << QStringList { "/s/1234/a/1.jpg|STAMP" };
    QTest::newRow("empty volume cell takes folder 0000")
        << VolumeSheet << QStringList { "" } << QStringList { "/s/0000/a/1.jpg" }
        << QStringList { "/s/0000/a/1.jpg|STAMP" };
    QTest::newRow("empty volume cell takes folder 00000")
        << VolumeSheet << QStringList { "" } << QStringList { "/s/00000/a/1.jpg" }
        << QStringList { "/s/00000/a/1.jpg|STAMP" };
    QTest::newRow("zeros typed as text in the catalogue")
        << ItemSheet << QStringList { "'01234,'005" } << QStringList { "/s/1234/005/1.jpg" }
        << QStringList { "/s/1234/005/1.jpg|STAMP" };
    QTest::newRow("chinese folders above the volume")
        << ItemSheet << QStringList { "1234,5" } << QStringList { "/扫描/档案/1234/005/第一页.jpg" }
        << QStringList { "/扫描/档案/1234/005/第一页.jpg|STAMP" };
    QTest::newRow("chinese volume folder finds nothing")
        << VolumeSheet << QStringList { "7" } << QStringList { "/s/第七卷/a/1.jpg" } << QStringList { "|" };
    QTest::newRow("key not in the index") << ItemSheet << QStringList { "1234,5" }
                                          << QStringList { "/s/1234/007/1.jpg" } << QStringList { "|" };
    QTest::newRow("long and decimal cells match folders of the same text")
        << VolumeSheet << QStringList { "12.5", "ABCDEFG" }
        << QStringList { "/s/012.5/a/1.jpg", "/s/ABCDEFG/a/1.jpg" }
        << QStringList { "/s/012.5/a/1.jpg|/s/ABCDEFG/a/1.jpg", "/s/ABCDEFG/a/1.jpg|STAMP" };
    // The 15-character first record shifts the one after it, so the hit maps to row 4, past both
    // catalogue rows.
    QTest::newRow("a long record moves later keys a row down")
        << VolumeSheet << QStringList { "ABCDEFGHIJ", "8" } << QStringList { "/s/0008/a/1.jpg" }
        << QStringList { "|", "|", "|STAMP" };
    // Paths of one or two parts are skipped without any write.
    QTest::newRow("pictures with too few parts are passed over")
        << VolumeSheet << QStringList { "7" }
        << QStringList { "/1.jpg", "2.jpg", "/s/0007/a/1.jpg", "/x.jpg" }
        << QStringList { "/s/0007/a/1.jpg|STAMP" };
    QTest::newRow("both words make an item-level sheet")
        << "案卷卷内" << QStringList { "1234,5" } << QStringList { "/s/1234/005/1.jpg" }
        << QStringList { "/s/1234/005/1.jpg|STAMP" };
    QTest::newRow("same item folder under another volume begins a document")
        << ItemSheet << QStringList { "1,1", "2,1" }
        << QStringList { "/s/0001/001/1.jpg", "/s/0002/001/1.jpg" }
        << QStringList { "/s/0001/001/1.jpg|STAMP", "/s/0002/001/1.jpg|STAMP" };
    // Documents are told apart by their volume and item folder names only, so a different top
    // folder does not start a new one.
    QTest::newRow("same numbers under other parents stay one document")
        << ItemSheet << QStringList { "1234,5" } << QStringList { "/a/1234/005/1.jpg", "/b/1234/005/1.jpg" }
        << QStringList { "/a/1234/005/1.jpg|STAMP" };
    // Both paths find row 2, and the second document's writes replace the first's.
    QTest::newRow("two documents finding one row: the later writes stand")
        << ItemSheet << QStringList { "1234,5" } << QStringList { "/s/1234/005/1.jpg", "/s/01234/005/1.jpg" }
        << QStringList { "/s/01234/005/1.jpg|STAMP" };
}

void ArchivePlacementTest::placesFirstPictureOfEachDocument()
{
    QFETCH(QString, sheetName);
    QFETCH(QStringList, catalogue);
    QFETCH(QStringList, pictures);
    QFETCH(QStringList, expected);
    Catalogue c(sheetName, catalogue);
    const QStringList before = otherCells(c.sheet());
    c.place(pictures);
    QCOMPARE(pathsAndMarks(c.sheet()), expected);
    QCOMPARE(otherCells(c.sheet()), before);
    // importSheet reports the name of the sheet the pictures were placed on.
    QCOMPARE(c.placement.importSheet(), sheetName);
}

void ArchivePlacementTest::placesFromTheFirstScannedRow()
{
    // The index starts at row 5. The pictures arrive out of order, each lands on its own row, and
    // rows 2 to 4 stay empty.
    Catalogue c(ItemSheet, { "1,1", "1,2" }, 5);
    c.place({ "/s/0001/002/a.jpg", "/s/0001/001/a.jpg" });
    QCOMPARE(pathsAndMarks(c.sheet()),
        QStringList({ "|", "|", "|", "/s/0001/001/a.jpg|STAMP", "/s/0001/002/a.jpg|STAMP" }));
}

void ArchivePlacementTest::nothingIsPlacedWithoutUsableIndexOrKind_data()
{
    QTest::addColumn<QString>("placedOn");
    QTest::addColumn<bool>("emptyIndex");
    QTest::newRow("name with neither word") << "Sheet1" << false;
    QTest::newRow("empty index") << VolumeSheet << true;
}

void ArchivePlacementTest::nothingIsPlacedWithoutUsableIndexOrKind()
{
    QFETCH(QString, placedOn);
    QFETCH(bool, emptyIndex);
    // The catalogue is indexed as volume-level before the rename, so only the placement sees a
    // name with neither word. clear empties the index for the other case.
    Catalogue c(VolumeSheet, { "7" });
    c.book.rename(1, placedOn);
    if (emptyIndex)
        c.index.clear();
    const QStringList before = otherCells(c.sheet());
    c.place({ "/s/0007/a/1.jpg", "/s/0007/a/2.jpg" });
    QCOMPARE(pathsAndMarks(c.sheet()), QStringList({ "|" }));
    QCOMPARE(otherCells(c.sheet()), before);
    // the scratch rows are written all the same
    QCOMPARE(c.scratch.cell(1, 1).toText(), QStringLiteral("2.jpg"));
}

void ArchivePlacementTest::stampCarriesTheGeneralDate_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<bool>("hasTime");
    QTest::newRow("afternoon") << QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)) << true;
    // At midnight the general date has no time part, so the mark is kk followed by the short date
    // alone.
    QTest::newRow("exactly midnight") << QDateTime(QDate(2026, 3, 7), QTime(0, 0)) << false;
}

void ArchivePlacementTest::stampCarriesTheGeneralDate()
{
    QFETCH(QDateTime, when);
    QFETCH(bool, hasTime);
    Catalogue c(VolumeSheet, { "7" });
    c.placement.setClock([when] { return when; });
    // Folder 0008 finds no row, and /s/7/a/1.jpg reaches row 2 as the last picture, so B gets the
    // stamp.
    c.place({ "/s/0008/a/1.jpg", "/s/7/a/1.jpg" });
    // The short date in the system locale must open the mark whether or not a time follows it.
    const QString date = QLocale::system().toString(when.date(), QLocale::ShortFormat);
    const QString mark = c.sheet().cell(2, 2).toText();
    QVERIFY2(mark.startsWith(QStringLiteral("kk") + date), qPrintable(mark));
    QCOMPARE(mark == QStringLiteral("kk") + date, !hasTime);
    QCOMPARE(mark, QStringLiteral("kk") + generalDateText(when));
}

// Two fills share the scratch sheet. Each picture's path goes into a row split at '/' in reverse,
// file name first, so the empty part before the leading slash comes last.
void ArchivePlacementTest::scratchSheetKeepsTheSplitPathsAsText()
{
    Catalogue c(VolumeSheet, { "7" });
    c.place({ "/a/b/c/d/e/1.jpg" });
    c.place({ "/s/0007/a/001.jpg", "/s/0007/a/002.jpg" });
    const Worksheet& s = c.scratch;
    const auto row = [&s](int r) {
        QStringList cells;
        for (int column = 1; column <= 7; ++column)
            cells << s.cell(r, column).toText();
        return cells;
    };
    // the current picture over what the longer path of the earlier fill left there
    QCOMPARE(row(1), QStringList({ "002.jpg", "a", "0007", "s", "", "a", "" }));
    // Rows 2 and 3 hold the pictures in list order, while row 1 is left with the last one.
    QCOMPARE(row(2), QStringList({ "001.jpg", "a", "0007", "s", "", "", "" }));
    QCOMPARE(row(3), QStringList({ "002.jpg", "a", "0007", "s", "", "", "" }));
    // 0007 stays text rather than becoming the number 7.
    QVERIFY(s.cell(1, 3).isText());
}

void ArchivePlacementTest::progressEndsOneShortOfFull()
{
    Catalogue c(VolumeSheet, { "7" });
    // With three pictures the value stops at 2, the position of the last picture counted from 0,
    // not 3.
    c.place({ "/s/0007/a/1.jpg", "/s/0007/a/2.jpg", "/s/0007/a/3.jpg" });
    QCOMPARE(c.progress.maximum(), 3);
    QCOMPARE(c.progress.value(), 2);
}

void ArchivePlacementTest::rowPastTheSheetEndsTheFill()
{
    Catalogue c(VolumeSheet, { "7" });
    // Starting the index at the sheet's last row puts the second record one row past it, and
    // placing there throws ComponentError.
    c.index.restart(Worksheet::MaxRows);
    c.index.append(QStringLiteral("////00007/////00008/"));
    QVERIFY_THROWS_EXCEPTION(ComponentError, c.place({ "/s/0008/a/1.jpg", "/s/0009/a/1.jpg" }));
    // The throw comes while the value is still 0, yet the second picture's scratch row is already
    // written, so all scratch rows are filled before any placing.
    QCOMPARE(c.progress.value(), 0);
    QCOMPARE(c.scratch.cell(3, 3).toText(), QStringLiteral("0009"));
}

QTEST_GUILESS_MAIN(ArchivePlacementTest)
#include "archive_placement_test.moc"
