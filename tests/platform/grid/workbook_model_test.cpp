/*
 * Qt Test cases that drive Worksheet and Workbook only through their public calls and check what
 * reads back: how typed text is parsed, bounds errors, the used range, column insertion, sheet
 * management, selection and bulk-update signals, and a long randomized run compared against a
 * std::map model. Each slot builds its own sheet or book, so no state passes from one test to the
 * next. The data-driven cases pair a _data slot that adds named rows with a slot of the same name
 * that reads them back through QFETCH.
 */
#include "platform/grid/ComponentError.h"
#include "platform/grid/NumberFormats.h"
#include "platform/grid/Workbook.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <map>

// QTest runs the private slots as test functions, and each *_data slot supplies the rows for the
// slot named without the suffix.
class WorkbookModelTest : public QObject
{
    Q_OBJECT
private slots:
    void typedInput_data();
    void typedInput();
    void readingOutsideTheSheetFails_data();
    void readingOutsideTheSheetFails();
    void usedRangeIsTheBoundingBoxOfFilledCells();
    void insertingColumnAShiftsEveryCellRight();
    void sheetsAreAddedRemovedAndRenamed();
    void everyMoveOfTheActiveCellIsReported();
    void bulkWritesResetViewsOnce();
    void storageAgreesWithAPlainMapThroughEveryChange();
    void cellsShareTheirTextsAndKeepTheirFormats();
};

void WorkbookModelTest::typedInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("readBack");
    // The kinds are stored as plain ints, and typedInput casts the cell's kind the same way before
    // comparing.
    const int text = int(CellValue::Kind::Text), number = int(CellValue::Kind::Number),
              empty = int(CellValue::Kind::Empty);
    QTest::newRow("apostrophe keeps zeros") << "'00123" << text << "00123";
    // Leading zeros vanish once the text is parsed as a number, so "00123" reads back as "123".
    QTest::newRow("digits become a number") << "00123" << number << "123";
    QTest::newRow("decimal") << "1.50" << number << "1.5";
    QTest::newRow("negative") << "-7" << number << "-7";
    // A twelve-digit integer must read back in full, not in exponent form.
    QTest::newRow("large integer stays plain") << "123456789012" << number << "123456789012";
    QTest::newRow("path is text") << "/scan/0001/a.jpg" << text << "/scan/0001/a.jpg";
    QTest::newRow("chinese text") << "卷内目录" << text << "卷内目录";
    QTest::newRow("empty") << "" << empty << "";
    // An apostrophe with nothing after it gives an empty cell, not an empty text.
    QTest::newRow("lone apostrophe is empty") << "'" << empty << "";
    // "nan" must not be parsed as a number.
    QTest::newRow("nan is text") << "nan" << text << "nan";
}

void WorkbookModelTest::typedInput()
{
    QFETCH(QString, typed);
    QFETCH(int, kind);
    QFETCH(QString, readBack);
    Worksheet sheet(QStringLiteral("S"));
    // A cell away from A1, so the check cannot depend on the first cell being special.
    sheet.setText(3, 4, typed);
    QCOMPARE(int(sheet.cell(3, 4).kind()), kind);
    QCOMPARE(sheet.cell(3, 4).toText(), readBack);
}

void WorkbookModelTest::readingOutsideTheSheetFails_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // Rows and columns count from 1, so index 0 and one past each maximum are all outside the
    // sheet.
    QTest::newRow("row 0") << 0 << 1;
    QTest::newRow("column 0") << 1 << 0;
    QTest::newRow("past last row") << Worksheet::MaxRows + 1 << 1;
    QTest::newRow("past last column") << 1 << Worksheet::MaxColumns + 1;
}

void WorkbookModelTest::readingOutsideTheSheetFails()
{
    QFETCH(int, row);
    QFETCH(int, column);
    Worksheet sheet(QStringLiteral("S"));
    // Reading and writing must both reject the position.
    QVERIFY_THROWS_EXCEPTION(ComponentError, sheet.cell(row, column));
    QVERIFY_THROWS_EXCEPTION(ComponentError, sheet.setCell(row, column, CellValue::number(1)));
}

void WorkbookModelTest::usedRangeIsTheBoundingBoxOfFilledCells()
{
    Worksheet sheet(QStringLiteral("S"));
    QCOMPARE(sheet.usedRange().rowCount, 1); // an empty sheet reports A1
    sheet.setText(5, 3, QStringLiteral("x"));
    sheet.setText(9, 7, QStringLiteral("y"));
    UsedRange r = sheet.usedRange();
    QCOMPARE(r.firstRow, 5);
    QCOMPARE(r.firstColumn, 3);
    // Filled cells at (5,3) and (9,7) span rows 5..9 and columns 3..7: 9-5+1 = 5 each way.
    QCOMPARE(r.rowCount, 5);
    QCOMPARE(r.columnCount, 5);
    // Only (5,3) is left, so the range collapses to that single cell, which ends at column 3.
    sheet.setCell(9, 7, CellValue()); // emptying shrinks it again
    r = sheet.usedRange();
    QCOMPARE(r.rowCount, 1);
    QCOMPARE(r.lastColumn(), 3);
}

void WorkbookModelTest::insertingColumnAShiftsEveryCellRight()
{
    Worksheet sheet(QStringLiteral("S"));
    sheet.setText(1, 1, QStringLiteral("a"));
    sheet.setText(2, 5, QStringLiteral("12"));
    // This cell sits in the last column, so the insert pushes it off the sheet.
    sheet.setText(1, Worksheet::MaxColumns, QStringLiteral("edge"));
    sheet.setColumnWidth(1, 55.5);
    sheet.insertColumnAtA();
    QVERIFY(sheet.cell(1, 1).isEmpty());
    QCOMPARE(sheet.cell(1, 2).toText(), QStringLiteral("a"));
    QCOMPARE(sheet.cell(2, 6).toNumber(), 12.0);
    // Three cells were written and the edge cell was dropped, leaving 2.
    QCOMPARE(sheet.cellCount(), 2);
    QCOMPARE(sheet.columnWidth(2), 55.5);
    // The new column A gets the standard width, and the old width moves with its column.
    QCOMPARE(sheet.columnWidth(1), Worksheet::StandardColumnWidth);
}

void WorkbookModelTest::sheetsAreAddedRemovedAndRenamed()
{
    // A new workbook already holds one sheet, so two adds make three, numbered from 1 and named
    // SheetN.
    Workbook book;
    book.add();
    book.add();
    QCOMPARE(book.count(), 3);
    QCOMPARE(book.sheet(3)->name(), QStringLiteral("Sheet3"));
    // Names clash without regard to case, so "sheet1" collides with "Sheet1"; the failed rename
    // leaves the old name.
    QVERIFY_THROWS_EXCEPTION(ComponentError, book.rename(2, QStringLiteral("sheet1")));
    QCOMPARE(book.sheet(2)->name(), QStringLiteral("Sheet2"));
    book.rename(2, QStringLiteral("卷内"));
    QCOMPARE(book.sheet(2)->name(), QStringLiteral("卷内"));
    book.setActiveSheet(3);
    // Removing a sheet before the active one keeps the same sheet active, now at index 2.
    book.remove(2);
    QCOMPARE(book.count(), 2);
    QCOMPARE(book.activeSheet()->name(), QStringLiteral("Sheet3"));
    QVERIFY_THROWS_EXCEPTION(ComponentError, book.sheet(3));
    book.remove(1);
    // Only one sheet is left, and the last sheet cannot be removed.
    QVERIFY_THROWS_EXCEPTION(ComponentError, book.remove(1));
}

void WorkbookModelTest::everyMoveOfTheActiveCellIsReported()
{
    Workbook book;
    book.add();
    QSignalSpy spy(&book, &Workbook::selectionChanged);
    book.select(4, 8);
    // Selecting the cell that is already selected still emits, so the count is 2, not 1.
    book.select(4, 8);
    QCOMPARE(spy.count(), 2);
    book.sheet(2)->setActiveCell(2, 2); // not the active sheet: no event
    QCOMPARE(spy.count(), 2);
    // Switching the active sheet reports the new sheet's active cell as one more event.
    book.setActiveSheet(2);
    QCOMPARE(spy.count(), 3);
}

void WorkbookModelTest::bulkWritesResetViewsOnce()
{
    Worksheet sheet(QStringLiteral("S"));
    QSignalSpy resets(&sheet, &Worksheet::contentReset);
    QSignalSpy changes(&sheet, &Worksheet::cellsChanged);
    {
        // While the guard is alive, single-cell change signals are held back; when the braces end
        // its life, one contentReset is sent in their place.
        Worksheet::BulkUpdate bulk(sheet);
        // Rows 2..10001 give 10000 rows and 20000 writes, yet one reset and no cellsChanged
        // signals.
        for (int row = 2; row < 10002; ++row) {
            sheet.setText(row, 2, QStringLiteral("Velmora"));
            sheet.setText(row, 1, QStringLiteral("/scan/%1.jpg").arg(row));
        }
    }
    QCOMPARE(resets.count(), 1);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(sheet.usedRange().lastRow(), 10001);
}

// Random writes, removals, range clears and column inserts across row-chunk borders and the
// sheet's right edge: after each, every way of reading the sheet agrees with a plain map.
void WorkbookModelTest::storageAgreesWithAPlainMapThroughEveryChange()
{
    Worksheet sheet(QStringLiteral("S"));
    std::map<std::pair<int, int>, CellValue> expected; // (row, column), so row-major order
    // A fixed seed makes every run replay the same sequence of operations.
    QRandomGenerator random(20260317);
    // The rows fall on both sides of 128 and 256, and the list includes the last row.
    const int rows[] = { 1, 2, 127, 128, 129, 130, 255, 256, 257, 1000, Worksheet::MaxRows };
    // The last two columns let a column insert push cells off the right edge.
    const int columns[] = { 1, 2, 3, 7, Worksheet::MaxColumns - 1, Worksheet::MaxColumns };
    const quint32 date = NumberFormats::indexOf(QStringLiteral("YYYY-MM-DD"));
    for (int step = 0; step < 3000; ++step) {
        const int row = rows[random.bounded(int(std::size(rows)))];
        const int column = columns[random.bounded(int(std::size(columns)))];
        // Out of 20, ops 0-11 write, 12-16 empty one cell, 17-18 clear a range, and 19 inserts a
        // column.
        const int op = random.bounded(20);
        if (op < 12) {
            // An odd op writes a number and an even op writes text. A number gets the date format
            // unless op is a multiple of 3: op 5 gives a date, op 3 gives format 0.
            const CellValue v = op % 2 ? CellValue::number(step).withFormat(op % 3 ? date : 0)
                                       : CellValue::text(QString::number(step));
            sheet.setCell(row, column, v);
            expected[{ row, column }] = v;
        } else if (op < 17) {
            sheet.setCell(row, column, CellValue());
            expected.erase({ row, column });
        } else if (op < 19) {
            // Taking the max keeps the range from ending above where it starts.
            const int bottom = std::max(row, rows[random.bounded(int(std::size(rows)))]);
            sheet.clearRange(row, 1, bottom, column);
            // Same inclusive bounds as clearRange: rows row..bottom, columns 1..column.
            std::erase_if(expected, [&](const auto& e) {
                return e.first.first >= row && e.first.first <= bottom && e.first.second <= column;
            });
        } else {
            sheet.insertColumnAtA();
            std::map<std::pair<int, int>, CellValue> moved;
            // Mirror the insert by moving every key one column right and dropping keys already in
            // the last column.
            for (const auto& [at, v] : expected)
                if (at.second < Worksheet::MaxColumns)
                    moved[{ at.first, at.second + 1 }] = v;
            expected.swap(moved);
        }

        QCOMPARE(sheet.cellCount(), int(expected.size()));
        const UsedRange used = sheet.usedRange();
        if (expected.empty()) {
            // An empty sheet still reports A1 as its used range.
            QCOMPARE(used.lastRow(), 1);
            QCOMPARE(used.lastColumn(), 1);
            continue;
        }
        int top = INT_MAX, bottom = 0, left = INT_MAX, right = 0;
        for (const auto& [at, v] : expected) {
            top = std::min(top, at.first);
            bottom = std::max(bottom, at.first);
            left = std::min(left, at.second);
            right = std::max(right, at.second);
        }
        QCOMPARE(used.firstRow, top);
        QCOMPARE(used.lastRow(), bottom);
        QCOMPARE(used.firstColumn, left);
        QCOMPARE(used.lastColumn(), right);
        // The full walk runs only every 50th step. forEachCell must visit cells in the same
        // row-major order as the map and keep each cell's format.
        if (step % 50 == 0) {
            auto next = expected.begin();
            sheet.forEachCell([&](int r, int c, const CellValue& v) {
                QVERIFY(next != expected.end());
                QCOMPARE(std::make_pair(r, c), next->first);
                QCOMPARE(v, next->second);
                QCOMPARE(v.format(), next->second.format());
                ++next;
            });
            QVERIFY(next == expected.end());
            // A 20-by-8 block from row 120 crosses row 128 and is indexed from 0 within the block.
            const CellBlock block = sheet.block(120, 1, 20, 8);
            for (int r = 0; r < 20; ++r)
                for (int c = 0; c < 8; ++c) {
                    const auto it = expected.find({ 120 + r, 1 + c });
                    // A position with no cell must read back as an empty CellValue.
                    QCOMPARE(block[r][c], it == expected.end() ? CellValue() : it->second);
                }
        }
    }
}

void WorkbookModelTest::cellsShareTheirTextsAndKeepTheirFormats()
{
    Worksheet sheet(QStringLiteral("S"));
    const QString path = QStringLiteral("/扫描/卷 1/0001.jpg");
    sheet.setCell(2, 1, CellValue::text(path));
    // the cell holds the caller's text itself, not a copy of it
    QCOMPARE(sheet.cell(2, 1).toText().constData(), path.constData());
    // The format is referred to by its index in NumberFormats.
    const quint32 percent = NumberFormats::indexOf(QStringLiteral("0%"));
    sheet.setCell(3, 3, CellValue::number(0.45).withFormat(percent));
    QCOMPARE(sheet.cell(3, 3).format(), percent);
    // 0.45 shown through "0%" gives "45%".
    QCOMPARE(sheet.cell(3, 3).shownText(), QStringLiteral("45%"));
    sheet.setCell(3, 3, CellValue::number(0.5)); // a program write sets the format with the value
    QCOMPARE(sheet.cell(3, 3).format(), NumberFormats::General);
}

// QTEST_MAIN supplies main(), and the moc include is needed because this Q_OBJECT class is
// declared in a .cpp file.
QTEST_MAIN(WorkbookModelTest)
#include "workbook_model_test.moc"
