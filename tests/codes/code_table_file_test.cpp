/*
 * Checks CodeTableFile's load and save against FakeOfficeFile: which cells pass between the file's
 * second sheet and a worksheet, and how the office steps are counted. fillFile builds a
 * three-sheet file with stray values in columns A and D that must never be read or changed.
 * fillTable writes pairs into a worksheet starting at row 2. The save cases compare every cell of
 * the file's second sheet, a few rows past both the old and the new table end, against
 * expectations derived from the table. Failure cases check that a ComponentError is thrown, that
 * the application is quit, and that the file is left as it was.
 */
#include "FakeOffice.h"

#include "codes/CodeTableFile.h"
#include "codes/CodeTableStartWorkbook.h"
#include "platform/grid/Workbook.h"
#include "platform/grid/Worksheet.h"

#include <QTest>

namespace {

using Pairs = QList<QPair<CellValue, CellValue>>;

CellValue t(const char* s)
{
    return CellValue::text(QString::fromUtf8(s));
}

// The four pairs the file holds before each test. They fill rows 2 to 5.
Pairs shippedPairs()
{
    return { { t("k01"), t("文书档案") }, { t("k02"), t("会计档案") }, { t("k03"), t("科技档案") },
        { t("k04"), t("声像档案") } };
}

// The file: Sheet1 with a note, Sheet2 the table with a remark in A3 and D4, Sheet3 empty.
void fillFile(FakeOfficeFile& file, const Pairs& pairs)
{
    CellBlock table = FakeOfficeFile::pairsSheet(pairs);
    // Row index 2 is row 3, so column A of the second pair gets a value that a load must not copy.
    // The size check keeps short tables from being indexed past their end.
    if (table.size() > 2)
        table[2][0] = t("column A is not ours");
    CellBlock first { { t("note") } };
    file.setSheets({ first, table, CellBlock() });
    // The extra cell is appended after the row's cells to form column D of row 4. The used range
    // is widened to four columns so that it covers this cell.
    if (table.size() > 3) {
        file.sheets[1][3].append(t("nor is D"));
        file.used[1].columnCount = 4;
    }
}

// Only sets cells, clearing nothing. An empty CellValue pair therefore writes two empty cells,
// which makes gap rows possible.
void fillTable(Worksheet& table, const Pairs& pairs)
{
    for (int i = 0; i < pairs.size(); ++i) {
        table.setCell(i + 2, 2, pairs[i].first);
        table.setCell(i + 2, 3, pairs[i].second);
    }
}

} // namespace

// Registering the metatype lets a list of pairs serve as a QTest data column.
Q_DECLARE_METATYPE(Pairs)

class CodeTableFileTest : public QObject
{
    Q_OBJECT
private slots:
    // Loading into the start workbook keeps its headings in row 1 and fills B and C from row 2.
    // The four pairs therefore end at row 5, column 3.
    void loadCopiesThePairsIntoColumnsBAndC()
    {
        FakeOfficeFile file;
        fillFile(file, shippedPairs());
        FakeOfficeLauncher launcher(file);
        Workbook book;
        CodeTableStartWorkbook::fill(book);
        CodeTableFile(launcher, file.path).load(*book.sheet(1));

        Worksheet& table = *book.sheet(1);
        QCOMPARE(table.cell(1, 1), t("序号"));
        QCOMPARE(table.cell(1, 2), t("代码"));
        QCOMPARE(table.cell(1, 3), t("含义"));
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(table.cell(i + 2, 2), shippedPairs()[i].first);
            QCOMPARE(table.cell(i + 2, 3), shippedPairs()[i].second);
        }
        QVERIFY(table.cell(3, 1).isEmpty()); // column A of the file is never read
        QCOMPARE(table.usedRange().lastRow(), 5);
        QCOMPARE(table.usedRange().lastColumn(), 3);
        // A load opens and quits the office once and never saves.
        QVERIFY(!file.calls.contains(QStringLiteral("save")));
        QCOMPARE(file.starts, 1);
        QCOMPARE(file.quits, 1);
        // one bulk read of B2:C5
        QCOMPARE(file.calls.filter(QStringLiteral("read")), QStringList { QStringLiteral("read 2 2 2 4 2") });
    }

    void loadTakesTheUsedRangesRowCount()
    {
        // a used range starting in row 3 counts 3 rows up to row 5: rows 2 and 3 are read
        FakeOfficeFile file;
        fillFile(file, shippedPairs());
        // The file still holds k03 in row 4, yet B4 stays empty. How far the load reads depends on
        // the used range's row count, not on its last row.
        file.used[1] = { 3, 2, 3, 2 };
        FakeOfficeLauncher launcher(file);
        Worksheet table(QStringLiteral("Sheet1"));
        CodeTableFile(launcher, file.path).load(table);
        QCOMPARE(table.cell(3, 2), t("k02"));
        QVERIFY(table.cell(4, 2).isEmpty());
    }

    void saveWritesTheTableAndEmptiesTheOldTail_data()
    {
        QTest::addColumn<Pairs>("table");
        QTest::addColumn<bool>("headings");
        const Pairs shipped = shippedPairs();
        const Pairs gap { { CellValue(), CellValue() } };
        // Same length as the file, with one meaning changed and a fourth pair made of numbers, so
        // values must be written as numbers and not as text.
        const Pairs edited { { t("k01"), t("档案") }, shipped[1], shipped[2],
            { CellValue::number(7), CellValue::number(0.5) } };
        const Pairs longer = shipped + Pairs { { t("k05"), t("照片档案") }, { t("k06"), t("实物档案") } };
        QTest::newRow("same length, edited") << edited << true;
        QTest::newRow("two pairs removed") << shipped.mid(0, 2) << true;
        QTest::newRow("longer") << longer << true;
        QTest::newRow("a pair emptied in the middle")
            << Pairs { shipped[0], { CellValue(), CellValue() }, shipped[2], shipped[3] } << true;
        // An empty table means all four old pair rows must be emptied in the file.
        QTest::newRow("headings alone") << Pairs {} << true;
        // the used range then starts in row 2: its row count is one short of its last row
        QTest::newRow("headings emptied") << shipped << false;
        QTest::newRow("headings emptied, a gap row") << shipped.mid(0, 2) + gap + shipped.mid(2) << false;
        QTest::newRow("headings emptied, table shorter") << shipped.mid(0, 3) << false;
        // Both the first row and the headings are empty, so the used range starts below row 2.
        QTest::newRow("first pair and headings emptied") << gap + shipped.mid(1) << false;
    }
    void saveWritesTheTableAndEmptiesTheOldTail()
    {
        QFETCH(Pairs, table);
        QFETCH(bool, headings);
        FakeOfficeFile file;
        fillFile(file, shippedPairs());
        const FakeOfficeFile before = file;
        FakeOfficeLauncher launcher(file);
        Workbook book;
        CodeTableStartWorkbook::fill(book);
        fillTable(*book.sheet(1), table);
        // A value typed in column A must not reach the file: only columns B and C are written.
        book.sheet(1)->setCell(4, 1, t("typed into column A")); // never reaches the file
        if (!headings) {
            for (int column = 1; column <= 3; ++column)
                book.sheet(1)->setCell(1, column, CellValue());
        }

        CodeTableFile(launcher, file.path).save(*book.sheet(1));

        QVERIFY(file.calls.contains(QStringLiteral("save")));
        QCOMPARE(file.quits, 1);
        // The check covers two rows past the longer of the new and old tables. Six pairs give
        // max(7, 5) + 2 = 9; four pairs give max(5, 5) + 2 = 7.
        const int last = qMax(int(table.size()) + 1, 5) + 2;
        for (int row = 1; row <= last; ++row) {
            for (int column = 1; column <= 4; ++column) {
                // By default a cell must be unchanged. This covers row 1 even when the table's
                // headings were emptied, as well as columns A and D.
                CellValue want = before.cell(2, row, column);
                if (row >= 2 && (column == 2 || column == 3)) {
                    // rows of the table hold it; rows below it that the file used are empty
                    want = row - 2 < table.size()
                        ? (column == 2 ? table[row - 2].first : table[row - 2].second)
                        : CellValue();
                }
                QVERIFY2(file.cell(2, row, column) == want,
                    qPrintable(QStringLiteral("row %1 column %2: %3")
                                   .arg(row)
                                   .arg(column)
                                   .arg(file.cell(2, row, column).toText())));
            }
        }
        // The first and third sheets must be unchanged.
        QCOMPARE(file.sheets[0], before.sheets[0]);
        QCOMPARE(file.sheets[2], before.sheets[2]);
    }

    void aFailedStepEndsTheUseAndQuitsTheApplication_data()
    {
        QTest::addColumn<QString>("failAt");
        QTest::addColumn<bool>("saving");
        // Each name is a step at which the fake fails, for the load path and for the save path.
        for (const char* step : { "start", "open", "count", "used", "read" })
            QTest::addRow("load, %s", step) << QString::fromLatin1(step) << false;
        for (const char* step : { "start", "open", "count", "used", "write", "save" })
            QTest::addRow("save, %s", step) << QString::fromLatin1(step) << true;
    }
    void aFailedStepEndsTheUseAndQuitsTheApplication()
    {
        QFETCH(QString, failAt);
        QFETCH(bool, saving);
        FakeOfficeFile file;
        fillFile(file, shippedPairs());
        const FakeOfficeFile before = file;
        file.failAt = failAt;
        FakeOfficeLauncher launcher(file);
        Workbook book;
        CodeTableStartWorkbook::fill(book);
        const Pairs edited { { t("x1"), t("y1") } };
        if (saving)
            fillTable(*book.sheet(1), edited);
        CodeTableFile codeTable(launcher, file.path);

        QVERIFY_THROWS_EXCEPTION(
            ComponentError, saving ? codeTable.save(*book.sheet(1)) : codeTable.load(*book.sheet(1)));

        // A failed start leaves nothing to quit. Every later step must quit the application
        // exactly once.
        QCOMPARE(file.quits, failAt == QLatin1String("start") ? 0 : 1);
        // The sheets are compared in full, so even a failed write or save must change no cell.
        QCOMPARE(file.sheets, before.sheets); // the file is untouched
        // the table is as it was: headings alone after a load, the edits after a save
        QCOMPARE(book.sheet(1)->usedRange().lastRow(), saving ? 2 : 1);
    }

    // A workbook without a second sheet is refused. The error text must contain the phrase checked
    // below, the table stays empty, and the application is still quit.
    void aWorkbookWithOneSheetIsNoCodeTable()
    {
        FakeOfficeFile file;
        file.setSheets({ FakeOfficeFile::pairsSheet(shippedPairs()) });
        FakeOfficeLauncher launcher(file);
        Worksheet table(QStringLiteral("Sheet1"));
        try {
            CodeTableFile(launcher, file.path).load(table);
            QFAIL("a workbook of one sheet was taken for a code table");
        } catch (const ComponentError& e) {
            QVERIFY(QString::fromStdString(e.what()).contains(QStringLiteral("第二个工作表")));
        }
        QVERIFY(table.isEmpty());
        QCOMPARE(file.quits, 1);
    }
};

QTEST_GUILESS_MAIN(CodeTableFileTest)
#include "code_table_file_test.moc"
