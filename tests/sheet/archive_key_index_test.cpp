/*
 * Exercises buildArchiveKeyIndex and ArchiveKeyIndex lookups on workbooks built in memory.
 * Building reads a catalogue sheet whose name decides its kind, may first insert two columns at A,
 * and appends one record per scanned row. Item-level records are "/" plus the volume padded to
 * five and the item padded to three, then "/". Volume-level records are "////" plus the volume
 * padded to five, then "/". Longer texts are kept whole. rowOf maps the first occurrence of a key
 * back to firstRow + (position + 1) / 10, where restart sets firstRow before append adds text.
 * Message boxes are answered by a scoped hook, so a build that refuses its input can be checked
 * without a desktop.
 */
#include "platform/desktop/MessageBoxes.h"
#include "platform/grid/Workbook.h"
#include "sheet/ArchiveIndexBuild.h"
#include "sheet/ArchiveKeyIndex.h"
#include "sheet/FillProgress.h"

#include <QTest>

namespace {
// Sheet names whose words decide the kind: 卷内 makes a sheet item-level, and 案卷 alone makes it
// volume-level; the name cases in recordOfOneRow_data check both rules and the precedence.
const QString ItemSheet = QStringLiteral("卷内目录");
const QString VolumeSheet = QStringLiteral("案卷目录");

// A catalogue sheet as it is opened, before the import inserts its two columns: item-level
// sheets hold the volume in E and the item in G, volume-level sheets the volume in C.
// Each row text is "volume,item" (item-level) or "volume"; cells are typed as an operator does.
void fillCatalogue(Worksheet& sheet, const QStringList& rows, int firstRow = 2)
{
    // The kind is chosen by the same substring test the builder is checked against. The heading in
    // A1 and a title in B for each row make every row used, and 档号 in A1 is not the marker, so the
    // build inserts its columns.
    const bool itemLevel = sheet.name().contains(QStringLiteral("卷内"));
    sheet.setText(1, 1, QStringLiteral("档号"));
    for (int k = 0; k < rows.size(); ++k) {
        // split always gives at least one element and value() yields an empty string past the end,
        // so "" or "," leave the volume and item cells empty.
        const QStringList cells = rows.at(k).split(QLatin1Char(','));
        sheet.setText(firstRow + k, 2, QStringLiteral("题名%1").arg(k));
        if (itemLevel) {
            sheet.setText(firstRow + k, 5, cells.value(0));
            sheet.setText(firstRow + k, 7, cells.value(1));
        } else {
            sheet.setText(firstRow + k, 3, cells.value(0));
        }
    }
}

// Records every message-box text and answers Ok, so a build that reports a problem returns instead
// of waiting. Destruction passes null to remove the hook again, so it ends with the test function
// that made it.
struct Messages
{
    Messages()
    {
        MessageBoxes::setAnswerer([this](const MessageBoxes::Request& r) {
            texts << r.text;
            return MessageBoxes::Answer::Ok;
        });
    }
    ~Messages() { MessageBoxes::setAnswerer(nullptr); }
    QStringList texts;
};
} // namespace

class ArchiveKeyIndexTest : public QObject
{
    Q_OBJECT
private slots:
    void recordOfOneRow_data();
    void recordOfOneRow();
    void scannedRows_data();
    void scannedRows();
    void preparation_data();
    void preparation();
    void unusableRowBoxesChangeNothing_data();
    void unusableRowBoxesChangeNothing();
    void keyBelongsToRowOfItsPosition_data();
    void keyBelongsToRowOfItsPosition();
    void lookupFindsTheFirstOccurrenceOfAnyKey();
    void wholeRowRangeGivesARecordForEveryRow();
};

// Each case fills one catalogue row at row 2 and expects its record. For example, "12,3" gives
// volume 00012 and item 003, making "/00012003/"; an empty volume still pads to five zeros.
void ArchiveKeyIndexTest::recordOfOneRow_data()
{
    QTest::addColumn<QString>("sheetName");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("index");
    QTest::newRow("item numbers padded") << ItemSheet << "12,3"
                                         << "/00012003/";
    QTest::newRow("item cells empty") << ItemSheet << ","
                                      << "/00000000/";
    QTest::newRow("volume padded") << VolumeSheet << "7"
                                   << "////00007/";
    QTest::newRow("volume empty") << VolumeSheet << ""
                                  << "////00000/";
    QTest::newRow("six-character volume used whole") << VolumeSheet << "123456"
                                                     << "////123456/";
    // The leading apostrophe makes the cell text, so "0012" keeps its zeros and still gains one
    // more: 00012.
    QTest::newRow("zeros kept in a text cell") << VolumeSheet << "'0012"
                                               << "////00012/";
    // Seven and four characters exceed the widths of five and three, so both are used whole and
    // the record grows to 13 characters, which shifts the rows that later keys map to.
    QTest::newRow("long texts used whole") << ItemSheet << "ABCDEFG,WXYZ"
                                           << "/ABCDEFGWXYZ/";
    // 12.5 and 3.25 are four characters each: the volume gains one zero to reach five, while the
    // item already exceeds three and is kept as it is.
    QTest::newRow("decimals as their plain form") << ItemSheet << "12.5,3.25"
                                                  << "/012.53.25/";
    // -3 is padded as its text, two characters, so three zeros go before the sign.
    QTest::newRow("negative number") << VolumeSheet << "-3"
                                     << "////000-3/";
    QTest::newRow("chinese text") << ItemSheet << "甲,乙"
                                  << "/0000甲00乙/";
    // No record is built, yet the row is still scanned, as the progress check in recordOfOneRow
    // shows.
    QTest::newRow("name with neither word") << "Sheet1"
                                            << "12"
                                            << "";
    // 卷内 wins when both words appear in the name.
    QTest::newRow("name with both words is item-level") << "案卷卷内"
                                                        << "12,3"
                                                        << "/00012003/";
    QTest::newRow("words are case-exact substrings") << "x卷内y"
                                                     << "1,1"
                                                     << "/00001001/";
}

// One picture and a default row choice: the columns are inserted because A1 holds 档号, all used
// rows are scanned, and progress runs to the last used row, 2, which is also the value at the end.
void ArchiveKeyIndexTest::recordOfOneRow()
{
    QFETCH(QString, sheetName);
    QFETCH(QString, row);
    QFETCH(QString, index);
    Workbook book;
    book.rename(1, sheetName);
    fillCatalogue(*book.activeSheet(), { row });
    ArchiveKeyIndex built;
    FillProgress progress;
    QVERIFY(buildArchiveKeyIndex(book, 1, {}, progress, built));
    QCOMPARE(built.text(), index);
    QCOMPARE(built.firstRow(), 2);
    QCOMPARE(progress.maximum(), 2);
    QCOMPARE(progress.value(), 2); // the row is scanned whatever the sheet's kind
}

// Five volume rows at 2 to 6 make the progress maximum 6, the last used row. With partial set,
// start and end are trimmed and read as row numbers, and the value ends at the last row scanned,
// or 0 when none is. For example, 3 to 4 scans rows 3 and 4, which hold volumes 2 and 3, so
// firstRow is 3 and the value is 4.
void ArchiveKeyIndexTest::scannedRows_data()
{
    QTest::addColumn<QStringList>("volumes"); // rows 2, 3, ...
    QTest::addColumn<bool>("partial");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("index");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("progressMaximum");
    QTest::addColumn<int>("progressValue");
    const QStringList five { "1", "2", "3", "4", "5" }; // rows 2 to 6
    QTest::newRow("all rows") << five << false << "2"
                              << "100"
                              << "////00001/////00002/////00003/////00004/////00005/" << 2 << 6 << 6;
    QTest::newRow("part of the rows") << five << true << "3"
                                      << "4"
                                      << "////00002/////00003/" << 3 << 6 << 4;
    QTest::newRow("blanks around the numbers") << five << true << " 3 "
                                               << "3 "
                                               << "////00002/" << 3 << 6 << 3;
    // firstRow still follows the start box even though no record is appended.
    QTest::newRow("start above end scans nothing") << five << true << "5"
                                                   << "3"
                                                   << "" << 5 << 6 << 0;
    // Rows 7 and 8 are empty and give 00000. The value of 8 passes the maximum of 6, which counts
    // used rows only.
    QTest::newRow("beyond the used rows gives zeros")
        << five << true << "5"
        << "8"
        << "////00004/////00005/////00000/////00000/" << 5 << 6 << 8;
    // Row 1's volume column E is empty after insertion, since 档号 moved from A1 to C1.
    QTest::newRow("heading row included when asked") << five << true << "1"
                                                     << "2"
                                                     << "////00000/////00001/" << 1 << 6 << 2;
    // With no data rows the maximum is the heading row, 1, and nothing is scanned.
    QTest::newRow("only the heading row") << QStringList() << false << "2"
                                          << "100"
                                          << "" << 2 << 1 << 0;
    // Without partial, empty start and end boxes are ignored. A partial choice with an empty box
    // is refused, as unusableRowBoxesChangeNothing shows.
    QTest::newRow("empty volume cells keep their place") << QStringList { "1", "", "3" } << false << ""
                                                         << ""
                                                         << "////00001/////00000/////00003/" << 2 << 4 << 4;
}

// Three pictures and 档号 in A1 force insertion, so the volumes typed in C are read from E after the
// shift.
void ArchiveKeyIndexTest::scannedRows()
{
    QFETCH(QStringList, volumes);
    QFETCH(bool, partial);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, index);
    QFETCH(int, firstRow);
    QFETCH(int, progressMaximum);
    QFETCH(int, progressValue);
    Workbook book;
    book.rename(1, VolumeSheet);
    fillCatalogue(*book.activeSheet(), volumes);
    ArchiveKeyIndex built;
    FillProgress progress;
    QVERIFY(buildArchiveKeyIndex(book, 3, { partial, start, end }, progress, built));
    QCOMPARE(built.text(), index);
    QCOMPARE(built.firstRow(), firstRow);
    QCOMPARE(progress.minimum(), 0);
    QCOMPARE(progress.maximum(), progressMaximum);
    QCOMPARE(progress.value(), progressValue);
}

// A1 decides whether the sheet counts as already prepared. When there are pictures, only text
// containing the case-exact marker Velmora skips the insertion. With an empty picture list, even
// Velmora itself is shifted.
void ArchiveKeyIndexTest::preparation_data()
{
    QTest::addColumn<int>("pictureCount");
    QTest::addColumn<QString>("a1");
    QTest::addColumn<bool>("inserted");
    QTest::newRow("empty list inserts whatever A1 holds") << 0 << "Velmora" << true;
    QTest::newRow("fresh catalogue") << 4 << "档号" << true;
    QTest::newRow("marker inside a longer text") << 4 << "xxVelmoraxx" << false;
    QTest::newRow("marker is case-exact") << 4 << "velmora" << true;
    QTest::newRow("sheet filled since shows the title") << 4 << "Tabulyn图片信息快速采集" << true;
}

// After insertion A1 holds the marker, the old A1 sits in C1, and every other cell moves two
// columns right, so the cell count grows by one.
void ArchiveKeyIndexTest::preparation()
{
    QFETCH(int, pictureCount);
    QFETCH(QString, a1);
    QFETCH(bool, inserted);
    Workbook book;
    book.rename(1, VolumeSheet);
    Worksheet& sheet = *book.activeSheet();
    sheet.setText(1, 1, a1);
    sheet.setText(2, 1, QStringLiteral("7"));
    sheet.setText(2, 3, QStringLiteral("9"));
    ArchiveKeyIndex built;
    FillProgress progress;
    QVERIFY(buildArchiveKeyIndex(book, pictureCount, {}, progress, built));
    QCOMPARE(sheet.cell(1, 1).toText(), inserted ? QStringLiteral("Velmora") : a1);
    const int shift = inserted ? 2 : 0;
    QCOMPARE(sheet.cell(2, 1 + shift).toText(), QStringLiteral("7"));
    QCOMPARE(sheet.cell(2, 3 + shift).toText(), QStringLiteral("9"));
    if (inserted)
        QCOMPARE(sheet.cell(1, 3).toText(), a1);
    QCOMPARE(sheet.cellCount(), inserted ? 4 : 3);
    // a sheet taken as prepared is not shifted, so its column E is read as it stands
    QCOMPARE(built.text(), inserted ? QStringLiteral("////00009/") : QStringLiteral("////00000/"));
}

// Only a plain row number from 1 up to the sheet's last row passes. Each case breaks that in one
// box, including a value too large for any integer and full-width digits.
void ArchiveKeyIndexTest::unusableRowBoxesChangeNothing_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("letters") << "abc"
                             << "10";
    QTest::newRow("empty box") << "2"
                               << "";
    QTest::newRow("zero") << "0"
                          << "10";
    QTest::newRow("negative") << "-1"
                              << "10";
    QTest::newRow("decimal") << "2.5"
                             << "10";
    QTest::newRow("digits then letters") << "2x"
                                         << "10";
    QTest::newRow("past the last row of a sheet") << "2"
                                                  << "1048577";
    QTest::newRow("huge") << "2"
                          << "99999999999999999999";
    QTest::newRow("full-width digits") << "２"
                                       << "10";
}

// The build must check both boxes before it changes anything. It shows one message naming 起始行 and
// returns false, and the sheet, the earlier index (row 7, one record) and progress at 100 all stay
// as they were.
void ArchiveKeyIndexTest::unusableRowBoxesChangeNothing()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    Messages messages;
    Workbook book;
    book.rename(1, VolumeSheet);
    fillCatalogue(*book.activeSheet(), { "1", "2" });
    ArchiveKeyIndex built;
    built.restart(7);
    built.append(QStringLiteral("////00042/"));
    FillProgress progress;
    progress.setRange(0, 100);
    progress.setValue(100);
    QVERIFY(!buildArchiveKeyIndex(book, 2, { true, start, end }, progress, built));
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY(messages.texts.first().contains(QStringLiteral("起始行")));
    const Worksheet& sheet = *book.activeSheet();
    QCOMPARE(sheet.cell(1, 1).toText(), QStringLiteral("档号"));
    QCOMPARE(sheet.cell(2, 3).toText(), QStringLiteral("1"));
    // Five cells: 档号 in A1 plus a title and a volume in each of two rows, so no columns were
    // inserted.
    QCOMPARE(sheet.cellCount(), 5);
    QCOMPARE(built.text(), QStringLiteral("////00042/"));
    QCOMPARE(built.firstRow(), 7);
    QCOMPARE(progress.value(), 100);
}

// For "01234006" in the item text the match starts at position 11, and 12 / 10 = 1 gives row 3.
// From firstRow 5 the same key gives row 6.
void ArchiveKeyIndexTest::keyBelongsToRowOfItsPosition_data()
{
    QTest::addColumn<QString>("index");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("row");
    const QString items = QStringLiteral("/01234005//01234006/");
    QTest::newRow("first item record") << items << 2 << "01234005" << 2;
    QTest::newRow("second item record") << items << 2 << "01234006" << 3;
    QTest::newRow("from row 5, position 12 is row 6") << items << 5 << "01234006" << 6;
    // 00008 starts at 14, and 15 / 10 = 1 gives row 3.
    QTest::newRow("volume key at 10k + 5") << "////00007/////00008/" << 2 << "00008" << 3;
    QTest::newRow("hit inside a record") << "////00007/" << 2 << "7" << 2;
    // A key that straddles the slashes between records still counts; it starts at 6, and 7 / 10 =
    // 0 keeps it on row 2.
    QTest::newRow("hit across two records") << items << 2 << "005//0" << 2;
    QTest::newRow("first of several hits") << "////00007/////00007/" << 2 << "00007" << 2;
    // The first record is 15 characters long, so 00007 starts at 19 and 20 / 10 = 2 gives row 4
    // rather than 3.
    QTest::newRow("a long record shifts the rows after it")
        << "////1234567890/////00007/" << 2 << "00007" << 4;
    QTest::newRow("missing key") << items << 2 << "01234007" << 0;
    // An empty key maps to 0, no row, just like a missing one.
    QTest::newRow("empty key occurs nowhere") << items << 2 << "" << 0;
    QTest::newRow("empty index") << "" << 2 << "00007" << 0;
    QTest::newRow("case-exact") << "////0000a/" << 2 << "0000A" << 0;
}

// restart sets the row of the first record and append takes raw text, so any string can stand as
// the index here.
void ArchiveKeyIndexTest::keyBelongsToRowOfItsPosition()
{
    QFETCH(QString, index);
    QFETCH(int, firstRow);
    QFETCH(QString, key);
    QFETCH(int, row);
    ArchiveKeyIndex built;
    built.restart(firstRow);
    built.append(index);
    QCOMPARE(built.rowOf(key), row);
}

// The lookup keeps tables of the index's windows; whatever the key's length, it must find
// what a plain search of the whole text finds.
void ArchiveKeyIndexTest::lookupFindsTheFirstOccurrenceOfAnyKey()
{
    ArchiveKeyIndex index;
    index.restart(3);
    QString text;
    // Small numbers repeat across 300 records of both kinds, so many keys occur several times and
    // only the first occurrence may decide the row. The text built alongside is the reference.
    for (int row = 0; row < 300; ++row) {
        const QString record = row % 7 == 0
            ? ArchiveKeyIndex::volumeRecord(CellValue::number(row % 40))
            : ArchiveKeyIndex::itemRecord(CellValue::number(row % 23), CellValue::number(row % 11));
        index.append(record);
        text += record;
    }
    // A 13-character record with Chinese text breaks the ten-character rhythm at the end.
    index.append(QStringLiteral("/卷内123456789/"));
    text += QStringLiteral("/卷内123456789/");
    QCOMPARE(index.text(), text);
    for (qsizetype length = 1; length <= 14; ++length) {
        // Keys of 1 to 14 characters are cut every 13 positions. Each must map to 3 + (indexOf +
        // 1) / 10, the row of its first occurrence.
        for (qsizetype start = 0; start + length <= text.size(); start += 13) {
            const QString key = text.mid(start, length);
            const qsizetype p = text.indexOf(key) + 1;
            QCOMPARE(index.rowOf(key), int(3 + p / 10));
        }
        // 'x' never occurs in the text, so this key is absent whatever its length.
        const QString absent = QString(length, QLatin1Char('9')) + QLatin1Char('x');
        QCOMPARE(index.rowOf(absent), 0);
    }
    // appending after a lookup is seen by the next lookup
    index.append(QStringLiteral("////77777/"));
    // 77777 occurs nowhere earlier. It starts four characters past the old end, so p is
    // text.size() + 5.
    QCOMPARE(index.rowOf(QStringLiteral("77777")), int(3 + (text.size() + 5) / 10));
}

// A partial choice from 2 to Worksheet::MaxRows scans every row of the sheet. The index then holds
// MaxRows - 1 records of ten characters, and rows past the data give /00000000/.
void ArchiveKeyIndexTest::wholeRowRangeGivesARecordForEveryRow()
{
    Workbook book;
    book.rename(1, ItemSheet);
    fillCatalogue(*book.activeSheet(), { "12,3", "", "1234,5" });
    ArchiveKeyIndex index;
    FillProgress progress;
    const ArchiveRowChoice wholeSheet { true, QStringLiteral("2"), QString::number(Worksheet::MaxRows) };
    QVERIFY(buildArchiveKeyIndex(book, 1, wholeSheet, progress, index));
    const QString& text = index.text();
    QCOMPARE(text.size(), qsizetype(Worksheet::MaxRows - 1) * 10);
    // The empty second row keeps its place as zeros, so 01234005 is the third record.
    QCOMPARE(text.first(40), QStringLiteral("/00012003//00000000//01234005//00000000/"));
    QCOMPARE(text.last(10), QStringLiteral("/00000000/"));
    QCOMPARE(progress.value(), Worksheet::MaxRows);
    // a few keys over the whole range find what a plain search of the text finds
    for (const QString key : { "01234005", "00000000", "0012003", "99999999" }) {
        const qsizetype p = text.indexOf(key) + 1;
        // p == 0 means indexOf found nothing. "00000000" first occurs in row 3's record, and
        // "0012003" starts inside row 2's record.
        QCOMPARE(index.rowOf(key), p == 0 ? 0 : int(2 + p / 10));
    }
}

QTEST_MAIN(ArchiveKeyIndexTest)
#include "archive_key_index_test.moc"
