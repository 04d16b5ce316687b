/*
 * Tests spreadsheet-style jumps across data. SheetNavigation::dataEdge and lastUsedCell are first
 * checked directly on a Worksheet, then the same moves are driven by Ctrl and Ctrl+Shift key
 * presses on a shown view over a Workbook. Later tests cover cut, paste and undo across sheets and
 * into a second view over another workbook. Positions are QPoint(row, column) from 1, except where
 * a selection range is turned into a QRect.
 */
#include "platform/grid/SheetNavigation.h"
#include "platform/grid/SheetView.h"
#include "platform/grid/Workbook.h"
#include "support/ShownSheetView.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

using SheetNavigation::Direction;

// Registers Direction with the meta-type system, so QTest data rows can carry it as a column type.
Q_DECLARE_METATYPE(Direction)

namespace {
// The sheet's last row and column, where a jump stops when no data lies ahead.
constexpr int LastRow = Worksheet::MaxRows;
constexpr int LastColumn = Worksheet::MaxColumns;

// Column B: a block in rows 2..4, a lone cell in row 8, a block in rows 10..11.
// Row 3: a block in columns B..D, a lone cell in column G.
void fillBlocks(Worksheet& sheet)
{
    for (int row : { 2, 3, 4, 8, 10, 11 })
        sheet.setText(row, 2, QStringLiteral("b%1").arg(row));
    // B3 comes from the loop above, so it starts the row block that C3 and D3 continue.
    for (int column : { 3, 4, 7 })
        sheet.setText(3, column, QStringLiteral("r%1").arg(column));
}

// A shown, focused view of a two-sheet workbook.
struct Fixture : ShownSheetView
{
    Fixture()
        : ShownSheetView(2)
    {
    }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Key presses go to the grid widget itself.
        QTest::keyClick(grid, Qt::Key(key), modifiers);
    }
    // Moves the cell through the sheet, and the view is expected to follow.
    void goTo(int row, int column) { sheet()->setActiveCell(row, column); }
    // x is the row and y the column, matching the data rows below.
    QPoint active() const { return { sheet()->activeRow(), sheet()->activeColumn() }; }
    // The selected cells as (row, column) from (1, 1).
    QList<QPoint> selected() const
    {
        QList<QPoint> cells;
        for (const QModelIndex& index : grid->selectionModel()->selectedIndexes())
            cells << QPoint(index.row() + 1, index.column() + 1);
        // Sorts by row, then column, so the list compares equal whatever order the selection model
        // reports.
        std::sort(cells.begin(), cells.end(),
            [](QPoint a, QPoint b) { return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y()); });
        return cells;
    }
    QString text(int row, int column) const { return sheet()->cell(row, column).toText(); }
};

} // namespace

class SheetNavigationTest : public QObject
{
    Q_OBJECT
private slots:
    void ctrlArrowStopsAtTheEdgeOfTheDataBlock_data();
    void ctrlArrowStopsAtTheEdgeOfTheDataBlock();
    void ctrlEndGoesToTheUsedRangesBottomRight();

    void ctrlKeysMoveTheCurrentCellLikeAPlainArrow_data();
    void ctrlKeysMoveTheCurrentCellLikeAPlainArrow();
    void ctrlShiftArrowExtendsTheSelection();
    void cutEmptiesAtOnceAndPastesOnAnotherSheetAsOneUndoStep();
    void cutCellsPasteIntoAnotherGrid();
    void ctrlYRedoesLikeCtrlShiftZ();
};

void SheetNavigationTest::ctrlArrowStopsAtTheEdgeOfTheDataBlock_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<QPoint>("to");

    // Inside a block, the jump stops on the block's last filled cell: from row 2 of the block in
    // rows 2..4, it lands on row 4.
    QTest::newRow("inside a block: its last cell") << QPoint(2, 2) << Direction::Down << QPoint(4, 2);
    // From a block's last cell the next cell is empty, so the jump skips the gap to the next
    // filled cell, row 8.
    QTest::newRow("at a block's end: the next filled cell")
        << QPoint(4, 2) << Direction::Down << QPoint(8, 2);
    // Row 9 is empty, so from the lone cell at row 8 the jump lands on the start of the block at
    // row 10, not its end.
    QTest::newRow("lone cell: the next block's start") << QPoint(8, 2) << Direction::Down << QPoint(10, 2);
    // Nothing is filled below row 11, so the jump runs to the sheet edge.
    QTest::newRow("last block: the sheet's last row")
        << QPoint(11, 2) << Direction::Down << QPoint(LastRow, 2);
    QTest::newRow("empty cell above the data") << QPoint(1, 2) << Direction::Down << QPoint(2, 2);
    QTest::newRow("up from an empty cell") << QPoint(9, 2) << Direction::Up << QPoint(8, 2);
    QTest::newRow("up inside a block") << QPoint(4, 2) << Direction::Up << QPoint(2, 2);
    // Row 1 is empty above the top block, so the upward jump ends on the sheet's first row.
    QTest::newRow("up from the top block: row 1") << QPoint(2, 2) << Direction::Up << QPoint(1, 2);
    QTest::newRow("right inside a row's block") << QPoint(3, 2) << Direction::Right << QPoint(3, 4);
    // E3 and F3 are empty, so from D3 the jump lands on the next filled cell, G3.
    QTest::newRow("right over empties") << QPoint(3, 4) << Direction::Right << QPoint(3, 7);
    QTest::newRow("right past the data: column XFD")
        << QPoint(3, 7) << Direction::Right << QPoint(3, LastColumn);
    QTest::newRow("left from far away") << QPoint(3, 100) << Direction::Left << QPoint(3, 7);
    // Column A is empty, so the jump runs to the first column.
    QTest::newRow("left off the data: column A") << QPoint(3, 2) << Direction::Left << QPoint(3, 1);
    QTest::newRow("empty column: the last row") << QPoint(5, 9) << Direction::Down << QPoint(LastRow, 9);
    // At the edge in the jump's direction, the position does not change.
    QTest::newRow("at the last row down stays")
        << QPoint(LastRow, 2) << Direction::Down << QPoint(LastRow, 2);
    QTest::newRow("from the last row up to the data") << QPoint(LastRow, 2) << Direction::Up << QPoint(11, 2);
    QTest::newRow("at column XFD right stays")
        << QPoint(3, LastColumn) << Direction::Right << QPoint(3, LastColumn);
    QTest::newRow("from column XFD left to the data")
        << QPoint(3, LastColumn) << Direction::Left << QPoint(3, 7);
    QTest::newRow("at A1 up stays") << QPoint(1, 1) << Direction::Up << QPoint(1, 1);
}

void SheetNavigationTest::ctrlArrowStopsAtTheEdgeOfTheDataBlock()
{
    QFETCH(QPoint, from);
    QFETCH(Direction, direction);
    QFETCH(QPoint, to);
    Worksheet sheet(QStringLiteral("Sheet1"));
    fillBlocks(sheet);
    // dataEdge works on a sheet alone, with no view involved.
    QCOMPARE(SheetNavigation::dataEdge(sheet, from, direction), to);
}

void SheetNavigationTest::ctrlEndGoesToTheUsedRangesBottomRight()
{
    Worksheet sheet(QStringLiteral("Sheet1"));
    // An empty sheet reports A1.
    QCOMPARE(SheetNavigation::lastUsedCell(sheet), QPoint(1, 1));
    fillBlocks(sheet);
    // Row 11 comes from column B and column 7 from row 3; the corner combines the largest filled
    // row with the largest filled column.
    QCOMPARE(SheetNavigation::lastUsedCell(sheet), QPoint(11, 7)); // no cell of its own there
    // A cell in the very corner moves the result to the sheet's limits.
    sheet.setText(LastRow, LastColumn, QStringLiteral("corner"));
    QCOMPARE(SheetNavigation::lastUsedCell(sheet), QPoint(LastRow, LastColumn));
}

void SheetNavigationTest::ctrlKeysMoveTheCurrentCellLikeAPlainArrow_data()
{
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("to");

    // Ctrl+End lands on the used range's corner computed in the test above.
    QTest::newRow("Ctrl+End") << true << QPoint(1, 1) << int(Qt::Key_End) << QPoint(11, 7);
    // On an empty sheet, Ctrl+End goes to A1 from anywhere.
    QTest::newRow("Ctrl+End on an empty sheet") << false << QPoint(4, 8) << int(Qt::Key_End) << QPoint(1, 1);
    // Ctrl+Home goes to A1, however much data the sheet holds.
    QTest::newRow("Ctrl+Home") << true << QPoint(11, 7) << int(Qt::Key_Home) << QPoint(1, 1);
    QTest::newRow("Ctrl+Down") << true << QPoint(2, 2) << int(Qt::Key_Down) << QPoint(4, 2);
    QTest::newRow("Ctrl+Down at the last row")
        << true << QPoint(LastRow, 2) << int(Qt::Key_Down) << QPoint(LastRow, 2);
    QTest::newRow("Ctrl+Right to column XFD")
        << true << QPoint(3, 7) << int(Qt::Key_Right) << QPoint(3, LastColumn);
    QTest::newRow("Ctrl+Up") << true << QPoint(9, 2) << int(Qt::Key_Up) << QPoint(8, 2);
    QTest::newRow("Ctrl+Left") << true << QPoint(3, 4) << int(Qt::Key_Left) << QPoint(3, 2);
}

void SheetNavigationTest::ctrlKeysMoveTheCurrentCellLikeAPlainArrow()
{
    QFETCH(bool, filled);
    QFETCH(QPoint, from);
    QFETCH(int, key);
    QFETCH(QPoint, to);
    // Each row gets a fresh shown view, so focus and selection start clean.
    Fixture f;
    if (filled)
        fillBlocks(*f.sheet());
    f.goTo(from.x(), from.y());
    // The spy listens on the workbook, which reports cell moves made through the view.
    QSignalSpy changes(&f.book, &Workbook::selectionChanged);

    f.key(key, Qt::ControlModifier);
    QCOMPARE(f.active(), to);
    // the selection moves along: no cell stays highlighted behind
    QCOMPARE(f.selected(), QList<QPoint> { to });
    // A jump that stays in place, as at the last row, raises no change at all.
    QCOMPARE(changes.count(), to == from ? 0 : 1);

    // a plain arrow afterwards moves on from the new cell, raising the same one change
    changes.clear();
    // Up when the row allows it, otherwise Down, so the plain key always moves the cell.
    f.key(to.x() > 1 ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(changes.count(), 1);
    // The plain move must also leave exactly one selected cell.
    QCOMPARE(f.selected(), QList<QPoint> { f.active() });
}

void SheetNavigationTest::ctrlShiftArrowExtendsTheSelection()
{
    Fixture f;
    fillBlocks(*f.sheet());
    f.goTo(2, 2);
    // the active cell stays at the anchor; the selection's other corner jumps
    f.key(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.active(), QPoint(2, 2));
    QCOMPARE(f.selected(), (QList<QPoint> { { 2, 2 }, { 3, 2 }, { 4, 2 } }));
    // The moving corner is now at row 4, and row 4 has nothing right of B, so Ctrl+Shift+Right
    // runs to the last column while the rows stay 2..4.
    f.key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.active(), QPoint(2, 2));
    // The extended selection is a single range, not a set of separate cells.
    QCOMPARE(f.grid->selectionModel()->selection().size(), 1);
    const QItemSelectionRange range = f.grid->selectionModel()->selection().first();
    // The range is 0-based, so 1 is added. The result has column as x: columns 2..LastColumn give
    // a width of LastColumn - 1, and rows 2..4 give a height of 3.
    QCOMPARE(QRect(range.left() + 1, range.top() + 1, range.width(), range.height()),
        QRect(2, 2, LastColumn - 1, 3));

    // a plain jump afterwards leaves one cell selected
    f.key(Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(f.selected(), QList<QPoint> { QPoint(1, 1) });
}

void SheetNavigationTest::cutEmptiesAtOnceAndPastesOnAnotherSheetAsOneUndoStep()
{
    Fixture f;
    f.sheet()->setText(2, 2, QStringLiteral("卷1"));
    f.sheet()->setText(3, 2, QStringLiteral("42"));
    f.goTo(2, 2);
    // Shift+Down selects B2 and B3 together.
    f.key(Qt::Key_Down, Qt::ShiftModifier);

    // Cutting empties the cells at once rather than on paste, as a single undo step.
    f.key(Qt::Key_X, Qt::ControlModifier);
    QVERIFY(f.sheet()->cell(2, 2).isEmpty());
    QVERIFY(f.sheet()->cell(3, 2).isEmpty());
    QCOMPARE(f.view->undoStack()->count(), 1);

    Worksheet* first = f.sheet();
    // Sheets are numbered from 1, so 2 is the workbook's second sheet.
    f.book.setActiveSheet(2);
    f.goTo(5, 3);
    f.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.text(5, 3), QStringLiteral("卷1"));
    QCOMPARE(f.sheet()->cell(6, 3).toText(), QStringLiteral("42"));
    QVERIFY(f.sheet()->cell(6, 3).isNumber()); // typed cells travel as they were

    f.key(Qt::Key_Z, Qt::ControlModifier); // the paste
    QVERIFY(f.sheet()->cell(5, 3).isEmpty());
    f.key(Qt::Key_Z, Qt::ControlModifier); // the whole cut at once, back on its own sheet
    QCOMPARE(f.book.activeSheet(), first);
    QCOMPARE(first->cell(2, 2).toText(), QStringLiteral("卷1"));
    QCOMPARE(first->cell(3, 2).toText(), QStringLiteral("42"));
}

void SheetNavigationTest::cutCellsPasteIntoAnotherGrid()
{
    // the code table window is a grid of its own over another workbook
    Fixture f;
    f.sheet()->setText(4, 3, QStringLiteral("档案"));
    f.goTo(4, 3);
    f.key(Qt::Key_X, Qt::ControlModifier);

    // A second workbook and view are shown and focused, so the paste key reaches that view's grid.
    Workbook table;
    SheetView other(&table);
    other.show();
    other.activateWindow();
    other.grid()->setFocus();
    // The test waits for the other window to become active before sending the key.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    table.activeSheet()->setActiveCell(2, 2);
    QTest::keyClick(other.grid(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(table.activeSheet()->cell(2, 2).toText(), QStringLiteral("档案"));
    // The cut source stays empty after the paste elsewhere.
    QVERIFY(f.sheet()->cell(4, 3).isEmpty());
}

void SheetNavigationTest::ctrlYRedoesLikeCtrlShiftZ()
{
    Fixture f;
    f.sheet()->setText(2, 2, QStringLiteral("x"));
    f.goTo(2, 2);
    // Delete empties the active cell as an undoable step.
    f.key(Qt::Key_Delete);
    f.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.text(2, 2), QStringLiteral("x"));
    // Ctrl+Y redoes the Delete.
    f.key(Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(f.sheet()->cell(2, 2).isEmpty());
    f.key(Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z redoes as well, emptying the cell again.
    f.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(f.sheet()->cell(2, 2).isEmpty());
}

// A full application is built for the shown views and their key events.
QTEST_MAIN(SheetNavigationTest)
#include "sheet_navigation_test.moc"
