#include "platform/grid/ComponentError.h"
#include "platform/grid/Workbook.h"

#include <QSignalSpy>
#include <QTest>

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
};

void WorkbookModelTest::typedInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("readBack");
    const int text = int(CellValue::Kind::Text), number = int(CellValue::Kind::Number),
              empty = int(CellValue::Kind::Empty);
    QTest::newRow("apostrophe keeps zeros") << "'00123" << text << "00123";
    QTest::newRow("digits become a number") << "00123" << number << "123";
    QTest::newRow("decimal") << "1.50" << number << "1.5";
    QTest::newRow("negative") << "-7" << number << "-7";
    QTest::newRow("large integer stays plain") << "123456789012" << number << "123456789012";
    QTest::newRow("path is text") << "/scan/0001/a.jpg" << text << "/scan/0001/a.jpg";
    QTest::newRow("chinese text") << "卷内目录" << text << "卷内目录";
    QTest::newRow("empty") << "" << empty << "";
    QTest::newRow("lone apostrophe is empty") << "'" << empty << "";
    QTest::newRow("nan is text") << "nan" << text << "nan";
}

void WorkbookModelTest::typedInput()
{
    QFETCH(QString, typed);
    QFETCH(int, kind);
    QFETCH(QString, readBack);
    Worksheet sheet(QStringLiteral("S"));
    sheet.setText(3, 4, typed);
    QCOMPARE(int(sheet.cell(3, 4).kind()), kind);
    QCOMPARE(sheet.cell(3, 4).toText(), readBack);
}

void WorkbookModelTest::readingOutsideTheSheetFails_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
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
    QCOMPARE(r.rowCount, 5);
    QCOMPARE(r.columnCount, 5);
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
    sheet.setText(1, Worksheet::MaxColumns, QStringLiteral("edge"));
    sheet.setColumnWidth(1, 55.5);
    sheet.insertColumnAtA();
    QVERIFY(sheet.cell(1, 1).isEmpty());
    QCOMPARE(sheet.cell(1, 2).toText(), QStringLiteral("a"));
    QCOMPARE(sheet.cell(2, 6).toNumber(), 12.0);
    QCOMPARE(sheet.cellCount(), 2);
    QCOMPARE(sheet.columnWidth(2), 55.5);
    QCOMPARE(sheet.columnWidth(1), Worksheet::StandardColumnWidth);
}

void WorkbookModelTest::sheetsAreAddedRemovedAndRenamed()
{
    Workbook book;
    book.add();
    book.add();
    QCOMPARE(book.count(), 3);
    QCOMPARE(book.sheet(3)->name(), QStringLiteral("Sheet3"));
    QVERIFY_THROWS_EXCEPTION(ComponentError, book.rename(2, QStringLiteral("sheet1")));
    QCOMPARE(book.sheet(2)->name(), QStringLiteral("Sheet2"));
    book.rename(2, QStringLiteral("卷内"));
    QCOMPARE(book.sheet(2)->name(), QStringLiteral("卷内"));
    book.setActiveSheet(3);
    book.remove(2);
    QCOMPARE(book.count(), 2);
    QCOMPARE(book.activeSheet()->name(), QStringLiteral("Sheet3"));
    QVERIFY_THROWS_EXCEPTION(ComponentError, book.sheet(3));
    book.remove(1);
    QVERIFY_THROWS_EXCEPTION(ComponentError, book.remove(1));
}

void WorkbookModelTest::everyMoveOfTheActiveCellIsReported()
{
    Workbook book;
    book.add();
    QSignalSpy spy(&book, &Workbook::selectionChanged);
    book.select(4, 8);
    book.select(4, 8);
    QCOMPARE(spy.count(), 2);
    book.sheet(2)->setActiveCell(2, 2); // not the active sheet: no event
    QCOMPARE(spy.count(), 2);
    book.setActiveSheet(2);
    QCOMPARE(spy.count(), 3);
}

void WorkbookModelTest::bulkWritesResetViewsOnce()
{
    Worksheet sheet(QStringLiteral("S"));
    QSignalSpy resets(&sheet, &Worksheet::contentReset);
    QSignalSpy changes(&sheet, &Worksheet::cellsChanged);
    {
        Worksheet::BulkUpdate bulk(sheet);
        for (int row = 2; row < 10002; ++row) {
            sheet.setText(row, 2, QStringLiteral("Velmora"));
            sheet.setText(row, 1, QStringLiteral("/scan/%1.jpg").arg(row));
        }
    }
    QCOMPARE(resets.count(), 1);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(sheet.usedRange().lastRow(), 10001);
}

QTEST_MAIN(WorkbookModelTest)
#include "workbook_model_test.moc"
