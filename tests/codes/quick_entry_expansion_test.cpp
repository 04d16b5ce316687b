/*
 * Tests QuickEntryExpansion::run. Given an entry workbook, it looks at the four neighbours of the
 * active cell and replaces the first one whose value equals a code in the code table with that
 * code's meaning. Cells and table rows are written in a small notation read by address and value.
 * The table is supplied through a counted callback, which shows whether run asked for it at all.
 * Each case names the one cell expected to change, and the test then compares every cell of the
 * sheet, kind included.
 */
#include "codes/QuickEntryExpansion.h"
#include "platform/grid/Workbook.h"
#include "platform/grid/Worksheet.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// "C5" -> row 5, column 3; "R1048576C2" for addresses at the sheet's edge.
QPair<int, int> address(const QString& ref)
{
    // The R…C… form is for addresses beyond what the letter parsing below is used for, such as the
    // sheet's last row.
    static const QRegularExpression rc(QStringLiteral("^R(\\d+)C(\\d+)$"));
    const auto m = rc.match(ref);
    if (m.hasMatch())
        return { m.captured(1).toInt(), m.captured(2).toInt() };
    int column = 0;
    int i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        column = column * 26 + (ref[i].unicode() - 'A' + 1);
    return { ref.mid(i).toInt(), column };
}

// "'text" is a text, "#12" a number, "" empty.
CellValue value(const QString& v)
{
    // Any string without a leading # or apostrophe, including "", gives an empty cell. So "k01"
    // without the apostrophe would be empty.
    if (v.startsWith(QLatin1Char('#')))
        return CellValue::number(v.mid(1).toDouble());
    if (v.startsWith(QLatin1Char('\'')))
        return CellValue::text(v.mid(1));
    return {};
}

} // namespace

class QuickEntryExpansionTest : public QObject
{
    Q_OBJECT
private slots:
    void expandsTheFirstMatchingNeighbour_data()
    {
        QTest::addColumn<QStringList>("cells"); // "C5='k01"
        QTest::addColumn<QString>("current"); // the cell moved to
        QTest::addColumn<QStringList>("table"); // "code|meaning", rows 2, 3, ... of the table
        QTest::addColumn<QString>("expected"); // the one cell changed and its new value, or ""
        QTest::addColumn<bool>("tableAsked");

        const QStringList table { "'k01|'文书档案", "'k02|'会计档案", "'k03|'科技档案" };
        // From a move down, up, right or left, the cell that was just left is the one expanded.
        QTest::newRow("moved down: the cell above")
            << QStringList { "C5='k01" } << "C6" << table << "C5='文书档案" << true;
        QTest::newRow("moved up: the cell below")
            << QStringList { "C5='k01" } << "C4" << table << "C5='文书档案" << true;
        QTest::newRow("moved right: the cell to the left")
            << QStringList { "C5='k01" } << "D5" << table << "C5='文书档案" << true;
        QTest::newRow("moved left: the cell to the right")
            << QStringList { "C5='k01" } << "B5" << table << "C5='文书档案" << true;
        QTest::newRow("two rows away: nothing") << QStringList { "C5='k01" } << "C7" << table << "" << true;
        // When two neighbours match, the one above wins over the one to the left.
        QTest::newRow("same code above and left: above only")
            << QStringList { "C5='k02", "B6='k02" } << "C6" << table << "C5='会计档案" << true;
        // Table rows are searched first and neighbours second. k01 comes first in the table, so
        // the right neighbour D6 changes even though the cell above matches k02.
        QTest::newRow("table order beats neighbour order")
            << QStringList { "C5='k02", "D6='k01" } << "C6" << table << "D6='文书档案" << true;
        // Matching is exact: neither case nor spaces are adjusted.
        QTest::newRow("letter case counts") << QStringList { "C5='K01" } << "C6" << table << "" << true;
        QTest::newRow("nothing trimmed") << QStringList { "C5='k01 " } << "C6" << table << "" << true;
        // When the cursor is in row 1 or column A, run returns without asking for the table.
        QTest::newRow("row 1: nothing, table untouched")
            << QStringList { "C2='k01" } << "C1" << table << "" << false;
        QTest::newRow("column A: nothing, table untouched")
            << QStringList { "B5='k01" } << "A5" << table << "" << false;
        // In row 2 the heading row above still counts as a neighbour.
        QTest::newRow("row 2: a heading above takes part")
            << QStringList { "C1='k03" } << "C2" << table << "C1='科技档案" << true;
        // Only one replacement is made: k01 becomes k02, and k02 is not looked up again.
        QTest::newRow("a meaning that is a code is not expanded again")
            << QStringList { "C5='k01" } << "C6" << QStringList { "'k01|'k02", "'k02|'x" } << "C5='k02"
            << true;
        QTest::newRow("an empty meaning empties the cell")
            << QStringList { "C5='k09" } << "C6" << QStringList { "'k09|" } << "C5=" << true;
        QTest::newRow("a number meaning arrives as a number")
            << QStringList { "C5='k05" } << "C6" << QStringList { "'k05|#42" } << "C5=#42" << true;
        // A code matches only a cell of the same kind: number 12 matches number 12, but not the
        // text "12".
        QTest::newRow("number code, number cell")
            << QStringList { "C5=#12" } << "C6" << QStringList { "#12|'twelve" } << "C5='twelve" << true;
        QTest::newRow("number code, text cell")
            << QStringList { "C5='12" } << "C6" << QStringList { "#12|'twelve" } << "" << true;
        QTest::newRow("text code, number cell")
            << QStringList { "C5=#12" } << "C6" << QStringList { "'12|'twelve" } << "" << true;
        // An empty code row is skipped rather than matched against empty neighbours, and a number
        // code 0 does not equal an empty cell either.
        QTest::newRow("an empty code never matches an empty cell")
            << QStringList {} << "C6" << QStringList { "|'boom", "'k01|'文书档案" } << "" << true;
        QTest::newRow("code 0 does not match an empty cell")
            << QStringList {} << "C6" << QStringList { "#0|'zero" } << "" << true;
        QTest::newRow("an empty code row is passed over")
            << QStringList { "C5='k01" } << "C6" << QStringList { "|'boom", "'k01|'文书档案" }
            << "C5='文书档案" << true;
        QTest::newRow("headings alone: nothing")
            << QStringList { "C5='k01" } << "C6" << QStringList {} << "" << true;
        // When the cursor is on the sheet's last row, nothing is expanded and the table is never
        // asked for, even though the cell above holds k01.
        QTest::newRow("last row: the row below cannot be read")
            << QStringList { "R1048575C3='k01" } << "R1048576C3" << table << "" << false;
    }
    void expandsTheFirstMatchingNeighbour()
    {
        QFETCH(QStringList, cells);
        QFETCH(QString, current);
        QFETCH(QStringList, table);
        QFETCH(QString, expected);
        QFETCH(bool, tableAsked);

        Workbook entry;
        Worksheet& sheet = *entry.activeSheet();
        for (const QString& c : cells) {
            const auto [row, column] = address(c.section(QLatin1Char('='), 0, 0));
            sheet.setCell(row, column, value(c.section(QLatin1Char('='), 1)));
        }
        // The code table is laid out like the start workbook: headings in row 1, then code in B
        // and meaning in C from row 2.
        Worksheet codes(QStringLiteral("Sheet1"));
        codes.setCell(1, 1, CellValue::text("序号"));
        codes.setCell(1, 2, CellValue::text("代码"));
        codes.setCell(1, 3, CellValue::text("含义"));
        for (int k = 0; k < table.size(); ++k) {
            codes.setCell(k + 2, 2, value(table[k].section(QLatin1Char('|'), 0, 0)));
            codes.setCell(k + 2, 3, value(table[k].section(QLatin1Char('|'), 1)));
        }
        const auto [row, column] = address(current);
        sheet.setActiveCell(row, column);

        // what the sheet should hold afterwards
        QMap<QPair<int, int>, CellValue> want;
        // The expected sheet is the current sheet with the one expected change applied.
        sheet.forEachCell([&](int r, int c, const CellValue& v) { want[{ r, c }] = v; });
        if (!expected.isEmpty()) {
            const auto at = address(expected.section(QLatin1Char('='), 0, 0));
            want[at] = value(expected.section(QLatin1Char('='), 1));
            // An emptied cell is dropped from the expectation, because the key comparison then
            // requires it to be missing from what forEachCell reports.
            if (want[at].isEmpty())
                want.remove(at);
        }

        int asked = 0;
        // The counter records whether run requested the table.
        const bool changed = QuickEntryExpansion::run(entry, [&]() -> const Worksheet& {
            ++asked;
            return codes;
        });

        // run reports true exactly when a cell was changed.
        QCOMPARE(changed, !expected.isEmpty());
        QCOMPARE(asked > 0, tableAsked);
        QMap<QPair<int, int>, CellValue> got;
        sheet.forEachCell([&](int r, int c, const CellValue& v) { got[{ r, c }] = v; });
        QCOMPARE(got.keys(), want.keys());
        for (auto it = want.cbegin(); it != want.cend(); ++it) {
            // The kind is checked on its own, so a number meaning written back as text fails here.
            QCOMPARE(got[it.key()].kind(), it.value().kind());
            QCOMPARE(got[it.key()], it.value());
        }
    }
};

QTEST_GUILESS_MAIN(QuickEntryExpansionTest)
#include "quick_entry_expansion_test.moc"
