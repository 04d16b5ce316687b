/*
 * Drives a shown SheetView with real key, mouse, input-method and wheel events, and checks what
 * reaches the Workbook, its Worksheets and the undo stack. An edit opens a QLineEdit named
 * cellEditor inside the grid, and commit keys write through the model and move the active cell.
 * The grid's current index must agree with the sheet's active cell, and the Workbook's
 * selectionChanged is counted to catch duplicate or missing moves. Later tests cover clipboard
 * round trips, sheet tabs, point-based sizes and views that load their million rows late.
 */
#include "platform/grid/CellClipboard.h"
#include "platform/grid/SheetModel.h"
#include "platform/grid/SheetView.h"
#include "platform/grid/Workbook.h"
#include "support/ShownSheetView.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QUndoStack>
#include <QWheelEvent>
#include <functional>
#include <utility>

namespace {

// A shown, focused view of a fresh three-sheet workbook.
struct Fixture : ShownSheetView
{
    Fixture()
        : ShownSheetView(3)
    {
    }

    // Falls back to the grid when no widget has focus, so key events always have a receiver.
    QWidget* focus() const { return QApplication::focusWidget() ? QApplication::focusWidget() : grid; }
    // Null while no edit is open, so tests use it both to reach the editor and to check that none
    // is open.
    QLineEdit* editor() const { return grid->findChild<QLineEdit*>(QStringLiteral("cellEditor")); }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focus(), Qt::Key(key), modifiers);
    }
    // Types latin text key by key to whatever has the focus, as an operator would.
    void type(const QString& text)
    {
        // Latin-1 only: each QChar is narrowed to a single char key.
        for (QChar ch : text)
            QTest::keyClick(focus(), ch.toLatin1());
    }
    // x is the row and y the column.
    QPoint active() const { return { sheet()->activeRow(), sheet()->activeColumn() }; }
    // Takes 1-based inclusive corners and replaces any existing selection with that block.
    void selectRange(int top, int left, int bottom, int right)
    {
        auto* model = grid->model();
        grid->selectionModel()->select(
            QItemSelection(model->index(top - 1, left - 1), model->index(bottom - 1, right - 1)),
            QItemSelectionModel::ClearAndSelect);
    }
};

} // namespace

class SheetViewTest : public QObject
{
    Q_OBJECT
private slots:
    void typingReplacesTheCellAndCommitKeysMove_data();
    void typingReplacesTheCellAndCommitKeysMove();
    void f2EditsTheExistingContent_data();
    void f2EditsTheExistingContent();
    void inputMethodTextStartsAnEdit_data();
    void inputMethodTextStartsAnEdit();
    void deleteEmptiesTheSelectionAndUndoBringsItBack_data();
    void deleteEmptiesTheSelectionAndUndoBringsItBack();
    void copyAndPasteKeepTypedCells();
    void pastingTextFromOtherPrograms();
    void everyMoveRaisesOneSelectionChange_data();
    void everyMoveRaisesOneSelectionChange();
    void extendingASelectionKeepsTheActiveCell_data();
    void extendingASelectionKeepsTheActiveCell();
    void typingAfterExtendingGoesToTheActiveCell();
    void dragHeldBelowTheCellsScrollsOnAndExtends();
    void programSelectMovesTheView();
    void viewFollowsSheetsAndTheirOwnActiveCells();
    void bulkWriteResetsOnceAndKeepsTheCurrentCell();
    void undoShowsTheSheetAndCellItChanges();
    void programResetsEndTheUndoHistory();
    void viewerKeysAreLeftAlone_data();
    void viewerKeysAreLeftAlone();
    void sizesComeFromTheSheetInPoints();
    void viewShownWhenFirstUsedTakesTheSheetThen_data();
    void viewShownWhenFirstUsedTakesTheSheetThen();
    void viewShowingFirstRowsFirstTakesTheRestAfterItsFirstPaint_data();
    void viewShowingFirstRowsFirstTakesTheRestAfterItsFirstPaint();
    void viewOutlivesItsWorkbook();
};

void SheetViewTest::typingReplacesTheCellAndCommitKeysMove_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("commitKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<CellValue>("stored");
    QTest::addColumn<QPoint>("movedTo");
    // Modifiers are stored as int and turned back into Qt::KeyboardModifiers when the key is sent.
    const int none = Qt::NoModifier, shift = Qt::ShiftModifier;
    // From E5, Enter moves one row down to row 6.
    QTest::newRow("number, Enter moves down")
        << "12.50" << int(Qt::Key_Return) << none << CellValue::number(12.5) << QPoint(6, 5);
    QTest::newRow("text, Tab moves right")
        << "abc" << int(Qt::Key_Tab) << none << CellValue::text("abc") << QPoint(5, 6);
    // A Shift+Tab press arrives as Backtab with Shift and moves left to column 4; the apostrophe
    // makes 007 text.
    QTest::newRow("apostrophe, Shift+Tab moves left")
        << "'007" << int(Qt::Key_Backtab) << shift << CellValue::text("007") << QPoint(5, 4);
    QTest::newRow("Shift+Enter moves up")
        << "-3" << int(Qt::Key_Return) << shift << CellValue::number(-3) << QPoint(4, 5);
    // An arrow key ends the typed entry and moves like Enter.
    QTest::newRow("arrow commits a typed entry")
        << "x9" << int(Qt::Key_Down) << none << CellValue::text("x9") << QPoint(6, 5);
    // Escape discards the edit and leaves both the cell and the active cell unchanged.
    QTest::newRow("Escape keeps the old value")
        << "zzz" << int(Qt::Key_Escape) << none << CellValue::text("old") << QPoint(5, 5);
}

void SheetViewTest::typingReplacesTheCellAndCommitKeysMove()
{
    QFETCH(QString, typed);
    QFETCH(int, commitKey);
    QFETCH(int, modifiers);
    QFETCH(CellValue, stored);
    QFETCH(QPoint, movedTo);
    Fixture f;
    f.sheet()->setText(5, 5, QStringLiteral("old"));
    // select moves the active cell without opening an editor; typing then starts one.
    f.book.select(5, 5);
    f.type(typed);
    QVERIFY(f.editor());
    QCOMPARE(f.editor()->text(), typed); // the old content is replaced, not extended
    f.key(commitKey, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.sheet()->cell(5, 5), stored);
    QCOMPARE(f.active(), movedTo);
    // The grid's 0-based current index must sit on the same cell as the sheet's active cell.
    QCOMPARE(f.grid->currentIndex(), f.grid->model()->index(movedTo.x() - 1, movedTo.y() - 1));
    // The editor may close only after the key has been handled, so its absence is polled.
    QTRY_VERIFY(!f.editor());
}

void SheetViewTest::f2EditsTheExistingContent_data()
{
    QTest::addColumn<int>("startKey");
    QTest::addColumn<CellValue>("before");
    QTest::addColumn<QString>("added");
    QTest::addColumn<CellValue>("after");
    const int f2 = Qt::Key_F2;
    // F2 opens the editor on the existing text with the cursor after it, so typed characters are
    // appended.
    QTest::newRow("text is extended") << f2 << CellValue::text("abc") << "d" << CellValue::text("abcd");
    // Editing a number appends to its text: 12 followed by 3 gives the number 123.
    QTest::newRow("number is extended") << f2 << CellValue::number(12) << "3" << CellValue::number(123);
    // With nothing typed, committing the editor's own text keeps digits-as-text as text.
    QTest::newRow("text of digits stays text")
        << f2 << CellValue::text("00123") << "" << CellValue::text("00123");
    // Backspace opens an empty editor, so only the typed z is stored.
    QTest::newRow("Backspace starts afresh")
        << int(Qt::Key_Backspace) << CellValue::text("abc") << "z" << CellValue::text("z");
}

void SheetViewTest::f2EditsTheExistingContent()
{
    QFETCH(int, startKey);
    QFETCH(CellValue, before);
    QFETCH(QString, added);
    QFETCH(CellValue, after);
    Fixture f;
    f.sheet()->setCell(2, 2, before);
    f.book.select(2, 2);
    f.key(startKey);
    QVERIFY(f.editor());
    f.type(added);
    f.key(Qt::Key_Return);
    QCOMPARE(f.sheet()->cell(2, 2), after);
    // Enter after an F2 edit moves down, as it does after typing.
    QCOMPARE(f.active(), QPoint(3, 2));
}

void SheetViewTest::inputMethodTextStartsAnEdit_data()
{
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("commit");
    // Input-method text may arrive as a commit with no composition before it.
    QTest::newRow("commit alone") << ""
                                  << "卷内目录";
    QTest::newRow("composition, then commit") << "juan"
                                              << "卷";
}

void SheetViewTest::inputMethodTextStartsAnEdit()
{
    QFETCH(QString, preedit);
    QFETCH(QString, commit);
    Fixture f;
    f.sheet()->setText(3, 3, QStringLiteral("old"));
    f.book.select(3, 3);
    // The grid must accept input-method events, or composed text would never reach it.
    QVERIFY(f.grid->testAttribute(Qt::WA_InputMethodEnabled));
    if (!preedit.isEmpty()) {
        // A preedit string alone already opens the editor.
        QInputMethodEvent composing(preedit, {});
        QApplication::sendEvent(f.focus(), &composing);
        QVERIFY(f.editor());
    }
    // An event carrying only a commit string, as sent when a composition ends.
    QInputMethodEvent done;
    done.setCommitString(commit);
    QApplication::sendEvent(f.focus(), &done);
    QVERIFY(f.editor());
    // The committed text replaces the old content instead of extending it.
    QCOMPARE(f.editor()->text(), commit);
    f.key(Qt::Key_Return);
    QCOMPARE(f.sheet()->cell(3, 3), CellValue::text(commit));
    QCOMPARE(f.active(), QPoint(4, 3));
}

void SheetViewTest::deleteEmptiesTheSelectionAndUndoBringsItBack_data()
{
    QTest::addColumn<QRect>("selection"); // columns as x, rows as y
    QTest::addColumn<int>("modifiers");
    QTest::newRow("block") << QRect(QPoint(2, 2), QPoint(3, 3)) << int(Qt::NoModifier);
    // KeypadModifier covers the Delete key on the numeric keypad.
    QTest::newRow("keypad Delete") << QRect(QPoint(1, 4), QPoint(4, 4)) << int(Qt::KeypadModifier);
    // The whole of column B; only the filled 4×4 corner is checked.
    QTest::newRow("whole column") << QRect(QPoint(2, 1), QPoint(2, Worksheet::MaxRows))
                                  << int(Qt::NoModifier);
}

void SheetViewTest::deleteEmptiesTheSelectionAndUndoBringsItBack()
{
    QFETCH(QRect, selection);
    QFETCH(int, modifiers);
    Fixture f;
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c)
            f.sheet()->setText(r, c, QString::number(r * 10 + c));
    f.selectRange(selection.top(), selection.left(), selection.bottom(), selection.right());
    f.key(Qt::Key_Delete, Qt::KeyboardModifiers(modifiers));
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c)
            QCOMPARE(f.sheet()->cell(r, c).isEmpty(), selection.contains(c, r));
    f.key(Qt::Key_Z, Qt::ControlModifier);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c)
            QCOMPARE(f.sheet()->cell(r, c), CellValue::number(r * 10 + c));
}

void SheetViewTest::copyAndPasteKeepTypedCells()
{
    Fixture f;
    // Two rows of three cells: an empty cell, digits kept as text, a tab inside text and a leading
    // apostrophe.
    const CellBlock cells { { CellValue::number(1.25), CellValue::text("00123"), CellValue() },
        { CellValue::text("a\tb"), CellValue::text("卷内"), CellValue::text("'q") } };
    f.sheet()->setBlock(2, 2, cells);
    f.sheet()->setText(20, 20, QStringLiteral("kept under the paste"));
    // Selects rows 2..3 and columns 2..4, exactly the block.
    f.selectRange(2, 2, 3, 4);
    f.key(Qt::Key_C, Qt::ControlModifier);
    // The copy carries the program's own MIME format beside plain text.
    QVERIFY(QApplication::clipboard()->mimeData()->hasFormat(QString::fromLatin1(CellClipboard::MimeType)));
    // The plain text is tab-separated, and the empty third cell still leaves its tab before the
    // newline.
    QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("1.25\t00123\t\n")));
    f.sheet()->setText(21, 22, QStringLiteral("overwritten"));
    // The paste's top-left is (20, 21), so the block covers rows 20..21 and columns 21..23,
    // including the cell at (21, 22).
    f.book.select(20, 21);
    f.key(Qt::Key_V, Qt::ControlModifier);
    // The private format brings each cell back with its type, so the whole block compares equal.
    QCOMPARE(f.sheet()->block(20, 21, 2, 3), cells);
    QCOMPARE(f.sheet()->cell(20, 20).toText(), QStringLiteral("kept under the paste"));
    // One undo removes the whole paste and restores the overwritten cell.
    f.key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(f.sheet()->cell(20, 21).isEmpty());
    QCOMPARE(f.sheet()->cell(21, 22).toText(), QStringLiteral("overwritten"));
}

void SheetViewTest::pastingTextFromOtherPrograms()
{
    Fixture f;
    // Rows end in CRLF and cells are tab-separated; the quoted field holds a tab that must stay
    // inside its cell.
    QApplication::clipboard()->setText(QStringLiteral("7\tabc\r\n'007\t\"x\ty\"\r\n"));
    f.book.select(Worksheet::MaxRows, 1); // the second row falls off the sheet
    f.key(Qt::Key_V, Qt::ControlModifier);
    // Only the first row lands, on the last sheet row; the second row is dropped without an error.
    QCOMPARE(f.sheet()->cell(Worksheet::MaxRows, 1), CellValue::number(7));
    QCOMPARE(f.sheet()->cell(Worksheet::MaxRows, 2), CellValue::text("abc"));
    f.book.select(1, 1);
    f.key(Qt::Key_V, Qt::ControlModifier);
    // The apostrophe marks text, so 007 keeps its zeros.
    QCOMPARE(f.sheet()->cell(2, 1), CellValue::text("007"));
    // The quotes are removed, and the tab inside them stays.
    QCOMPARE(f.sheet()->cell(2, 2), CellValue::text("x\ty"));
}

void SheetViewTest::everyMoveRaisesOneSelectionChange_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("movedTo");
    QTest::newRow("down") << int(Qt::Key_Down) << QPoint(5, 8);
    QTest::newRow("right") << int(Qt::Key_Right) << QPoint(4, 9);
    QTest::newRow("Enter") << int(Qt::Key_Return) << QPoint(5, 8);
    QTest::newRow("Tab") << int(Qt::Key_Tab) << QPoint(4, 9);
    // Key 0 marks the mouse case, where movedTo is the cell clicked.
    QTest::newRow("mouse") << 0 << QPoint(2, 3);
}

void SheetViewTest::everyMoveRaisesOneSelectionChange()
{
    QFETCH(int, key);
    QFETCH(QPoint, movedTo);
    Fixture f;
    f.book.sheet(1)->setActiveCell(4, 8); // the start content's H4
    QSignalSpy moves(&f.book, &Workbook::selectionChanged);
    if (key) {
        f.key(key);
    } else {
        // The cell's rectangle in viewport coordinates; its centre is clicked.
        const QRect cell = f.grid->visualRect(f.grid->model()->index(movedTo.x() - 1, movedTo.y() - 1));
        QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Exactly one change, whether the move comes from a key or from a click.
    QCOMPARE(moves.count(), 1);
    QCOMPARE(f.active(), movedTo);
}

void SheetViewTest::extendingASelectionKeepsTheActiveCell_data()
{
    // gestures from C2: "shift+down" and the like are keys; "shift+click r c", "drag r c" use the mouse
    QTest::addColumn<QStringList>("gestures");
    QTest::addColumn<QRect>("selected"); // x: column, y: row
    QTest::addColumn<QPoint>("active");
    // The anchor as QPoint(row, column): row 2, column 3.
    const QPoint c2(2, 3);
    // Two steps down from row 2 select rows 2..4 in column 3.
    QTest::newRow("Shift+Down twice")
        << QStringList { "shift+down", "shift+down" } << QRect(QPoint(3, 2), QPoint(3, 4)) << c2;
    // Down and right make rows 2..3 by columns 3..4; up then shrinks the rows back to row 2.
    QTest::newRow("Shift+Down, Shift+Right, Shift+Up")
        << QStringList { "shift+down", "shift+right", "shift+up" } << QRect(QPoint(3, 2), QPoint(4, 2)) << c2;
    // Row 1 is the top, so the third Shift+Up changes nothing.
    QTest::newRow("Shift+Up stops at row 1")
        << QStringList { "shift+up", "shift+up", "shift+up" } << QRect(QPoint(3, 1), QPoint(3, 2)) << c2;
    // Left stops at column 1 after two steps, so the third does nothing; three steps right then
    // end at column 4.
    QTest::newRow("Shift+Left to column A, then back over the anchor") << QStringList {
        "shift+left", "shift+left", "shift+left", "shift+right", "shift+right", "shift+right"
    } << QRect(QPoint(3, 2), QPoint(4, 2)) << c2;
    // A page's height depends on the window, so the null QRect tells the test to check the
    // selection's shape instead.
    QTest::newRow("Shift+PageDown") << QStringList { "shift+pagedown" } << QRect() << c2;
    QTest::newRow("Shift+click") << QStringList { "shift+click 5 3" } << QRect(QPoint(3, 2), QPoint(3, 5))
                                 << c2;
    // The further Shift+Down moves the clicked corner from row 5 to row 6, not the anchor.
    QTest::newRow("Shift+click, then further Shift+Down")
        << QStringList { "shift+click 5 4", "shift+down" } << QRect(QPoint(3, 2), QPoint(4, 6)) << c2;
    QTest::newRow("drag") << QStringList { "drag 5 3" } << QRect(QPoint(3, 2), QPoint(3, 5)) << c2;
    // Dragging from the anchor to A1 selects up and to the left: rows 1..2 and columns 1..3.
    QTest::newRow("drag up and left")
        << QStringList { "drag 1 1" } << QRect(QPoint(1, 1), QPoint(3, 2)) << c2;
    // a plain move afterwards starts from the active cell and drops the extension
    QTest::newRow("Shift+Down twice, then Down") << QStringList { "shift+down", "shift+down", "down" }
                                                 << QRect(QPoint(3, 3), QPoint(3, 3)) << QPoint(3, 3);
}

void SheetViewTest::extendingASelectionKeepsTheActiveCell()
{
    QFETCH(QStringList, gestures);
    QFETCH(QRect, selected);
    QFETCH(QPoint, active);
    Fixture f;
    f.sheet()->setActiveCell(2, 3);
    QList<QPoint> reported; // the active cell as each selection-change event finds it
    // Recording the active cell at every signal catches any moment where the moving end is
    // reported as active.
    QObject::connect(&f.book, &Workbook::selectionChanged, [&] { reported << f.active(); });
    // The centre of a cell given as 1-based (row, column), in viewport coordinates.
    auto centre = [&](int row, int column) {
        return f.grid->visualRect(f.grid->model()->index(row - 1, column - 1)).center();
    };
    const QHash<QString, int> keys { { "up", Qt::Key_Up }, { "down", Qt::Key_Down }, { "left", Qt::Key_Left },
        { "right", Qt::Key_Right }, { "pagedown", Qt::Key_PageDown } };
    for (const QString& gesture : gestures) {
        const QStringList words = gesture.split(' ');
        if (words[0] == "shift+click") {
            QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                centre(words[1].toInt(), words[2].toInt()));
        } else if (words[0] == "drag") {
            // Every drag starts from the anchor cell.
            QTest::mousePress(f.grid->viewport(), Qt::LeftButton, {}, centre(2, 3));
            QTest::mouseMove(f.grid->viewport(), centre(words[1].toInt(), words[2].toInt()));
            QTest::mouseRelease(
                f.grid->viewport(), Qt::LeftButton, {}, centre(words[1].toInt(), words[2].toInt()));
        } else if (gesture.startsWith("shift+")) {
            // mid(6) removes the six characters of "shift+".
            f.key(keys.value(gesture.mid(6)), Qt::ShiftModifier);
        } else {
            f.key(keys.value(gesture));
        }
    }

    QCOMPARE(f.active(), active);
    QCOMPARE(f.grid->currentIndex(), f.grid->model()->index(active.x() - 1, active.y() - 1));
    QVERIFY(!reported.isEmpty());
    for (const QPoint& cell : reported)
        QVERIFY2(cell == QPoint(2, 3) || cell == active, "an event reported the moving end");
    // The last event must report the final active cell.
    QCOMPARE(reported.last(), active);
    // the selection is one rectangle holding the active cell
    const QModelIndexList cells = f.grid->selectionModel()->selectedIndexes();
    QRect box;
    for (const QModelIndex& cell : cells)
        box |= QRect(cell.column() + 1, cell.row() + 1, 1, 1);
    // The number of selected cells equals the bounding box's area, so the selection fills its box
    // with no gaps.
    QCOMPARE(qsizetype(box.width()) * box.height(), cells.size());
    // The box has column as x, so contains takes the active cell's column first, then its row.
    QVERIFY(box.contains(active.y(), active.x()));
    if (!selected.isNull()) {
        QCOMPARE(box, selected);
    } else { // a page down: more than one row, one column, from the anchor down
        QCOMPARE(box.topLeft(), QPoint(3, 2));
        // The anchor, column 3 and row 2, is the top-left corner, and the page spans more than two
        // rows in a single column.
        QVERIFY(box.height() > 2 && box.width() == 1);
    }
}

void SheetViewTest::typingAfterExtendingGoesToTheActiveCell()
{
    Fixture f;
    f.sheet()->setActiveCell(2, 3);
    // Two Shift+Down presses extend to row 4 while the active cell stays at row 2.
    f.key(Qt::Key_Down, Qt::ShiftModifier);
    f.key(Qt::Key_Down, Qt::ShiftModifier);
    f.type("k01");
    f.key(Qt::Key_Return);
    QCOMPARE(f.sheet()->cell(2, 3), CellValue::text("k01"));
    // The selection's moving end at row 4 is left untouched.
    QVERIFY(f.sheet()->cell(4, 3).isEmpty());
}

void SheetViewTest::dragHeldBelowTheCellsScrollsOnAndExtends()
{
    Fixture f;
    f.sheet()->setActiveCell(2, 3);
    QWidget* cells = f.grid->viewport();
    // The centre of row 2, column 3, at 0-based index (1, 2).
    const QPoint c2 = f.grid->visualRect(f.grid->model()->index(1, 2)).center();
    QTest::mousePress(cells, Qt::LeftButton, {}, c2);
    // Holding the button below the viewport makes the grid scroll by itself; no further move
    // events are sent.
    QTest::mouseMove(cells, QPoint(c2.x(), cells->height() + 20)); // below the last row shown
    // Scrolling goes on under a timer while the button is held, so the value is polled.
    QTRY_VERIFY(f.grid->verticalScrollBar()->value() > 5);
    QTest::mouseRelease(cells, Qt::LeftButton, {}, QPoint(c2.x(), cells->height() + 20));
    const int scrolled = f.grid->verticalScrollBar()->value();
    // Waits 200 ms after the release, after which the scroll value must not have changed.
    QTest::qWait(200);
    QCOMPARE(f.grid->verticalScrollBar()->value(), scrolled); // the release ends the scrolling

    QCOMPARE(f.active(), QPoint(2, 3));
    const QModelIndexList selected = f.grid->selectionModel()->selectedIndexes();
    int bottom = 0;
    for (const QModelIndex& cell : selected)
        bottom = std::max(bottom, cell.row() + 1);
    // rowAt(0) is the 0-based row at the top of the scrolled viewport, and the selection's bottom
    // lies beyond it.
    QVERIFY(bottom > f.grid->rowAt(0) + 1); // the selection reaches the rows scrolled into view
    // Rows 2..bottom in one column hold bottom - 1 cells, so the selection is a single unbroken
    // column.
    QCOMPARE(selected.size(), bottom - 1);
}

void SheetViewTest::programSelectMovesTheView()
{
    Fixture f;
    QSignalSpy moves(&f.book, &Workbook::selectionChanged);
    // A program select counts as one move, and the view scrolls far enough to show the cell.
    f.book.select(90000, 30);
    QCOMPARE(moves.count(), 1);
    const QModelIndex target = f.grid->model()->index(89999, 29);
    QCOMPARE(f.grid->currentIndex(), target);
    // The target's rectangle overlaps the viewport, so the cell has been scrolled into view.
    QVERIFY(f.grid->viewport()->rect().intersects(f.grid->visualRect(target)));
    // Setting the sheet's active cell directly also moves the view, with its own signal.
    f.sheet()->setActiveCell(1, 1);
    QCOMPARE(moves.count(), 2);
    QCOMPARE(f.grid->currentIndex(), f.grid->model()->index(0, 0));
}

void SheetViewTest::viewFollowsSheetsAndTheirOwnActiveCells()
{
    Fixture f;
    // Tab indexes count from 0 while sheets count from 1: tab 1 is sheet 2.
    QTabBar* tabs = f.view->findChild<QTabBar*>(QStringLiteral("sheetTabs"));
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 3);
    f.book.sheet(2)->setText(7, 2, QStringLiteral("second"));
    f.book.sheet(2)->setActiveCell(7, 2);
    // Scrolls the first sheet down so its position can be checked after switching back.
    f.book.select(5000, 3);
    const int firstSheetScroll = f.grid->verticalScrollBar()->value();
    QSignalSpy moves(&f.book, &Workbook::selectionChanged);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(f.book.activeIndex(), 2);
    QCOMPARE(moves.count(), 1);
    // The second sheet shows its own active cell, row 7 column 2, at index (6, 1).
    QCOMPARE(f.grid->currentIndex(), f.grid->model()->index(6, 1));
    QCOMPARE(f.grid->currentIndex().data().toString(), QStringLiteral("second"));
    // That sheet was never scrolled, so its scroll bar is at the top.
    QCOMPARE(f.grid->verticalScrollBar()->value(), 0);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QCOMPARE(f.grid->verticalScrollBar()->value(), firstSheetScroll); // back where it was left
    QCOMPARE(f.active(), QPoint(5000, 3));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());

    // Sheet 3 is tab 2.
    f.book.rename(3, QStringLiteral("案卷"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("案卷"));
    f.book.add();
    QCOMPARE(tabs->count(), 4);
    f.book.setActiveSheet(3);
    QCOMPARE(tabs->currentIndex(), 2);
    // Removing the active sheet leaves another sheet active, and both the tab bar and the model
    // follow it.
    f.book.remove(3);
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->currentIndex(), f.book.activeIndex() - 1);
    QCOMPARE(qobject_cast<SheetModel*>(f.grid->model())->sheet(), f.book.activeSheet());
}

void SheetViewTest::bulkWriteResetsOnceAndKeepsTheCurrentCell()
{
    Fixture f;
    f.book.select(4, 8);
    QSignalSpy resets(f.grid->model(), &QAbstractItemModel::modelReset);
    QSignalSpy moves(&f.book, &Workbook::selectionChanged);
    {
        // While bulk is alive no per-cell signals go out; its end at the closing brace resets the
        // model once.
        Worksheet::BulkUpdate bulk(*f.sheet());
        f.sheet()->setText(1, 1, QStringLiteral("Tabulyn图片信息快速采集"));
        for (int row = 2; row <= 100001; ++row) {
            f.sheet()->setText(row, 1, QStringLiteral("/scan/%1/page.jpg").arg(row));
            f.sheet()->setText(row, 2, QStringLiteral("Velmora"));
        }
    }
    QCOMPARE(resets.count(), 1);
    // The reset must neither move the active cell nor raise a selection change.
    QCOMPARE(moves.count(), 0);
    // Row 4, column 8 in 0-based terms: the cell selected before the write.
    QCOMPARE(f.grid->currentIndex(), f.grid->model()->index(3, 7));
    // Rows written in bulk can be read through the model after the reset.
    f.book.select(100001, 1);
    QCOMPARE(f.grid->currentIndex().data().toString(), QStringLiteral("/scan/100001/page.jpg"));
}

void SheetViewTest::undoShowsTheSheetAndCellItChanges()
{
    Fixture f;
    f.book.select(6, 3);
    // Types 5 into row 6, column 3 of the first sheet.
    f.type(QStringLiteral("5"));
    f.key(Qt::Key_Return);
    f.book.setActiveSheet(2);
    f.book.select(40, 9);
    QSignalSpy moves(&f.book, &Workbook::selectionChanged);
    // The undo acts on the first sheet while the second is shown.
    f.key(Qt::Key_Z, Qt::ControlModifier);
    // activeIndex counts sheets from 1, so undo has switched back to sheet 1.
    QCOMPARE(f.book.activeIndex(), 1);
    QVERIFY(f.book.sheet(1)->cell(6, 3).isEmpty());
    QCOMPARE(f.active(), QPoint(6, 3));
    QCOMPARE(f.grid->currentIndex(), f.grid->model()->index(5, 2));
    QCOMPARE(moves.count(), 2); // the sheet switch and the move to the cell
    // Redo writes the 5 back into the same cell of the sheet already shown.
    f.key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.book.sheet(1)->cell(6, 3), CellValue::number(5));
    QCOMPARE(moves.count(), 2); // already there: no move
}

void SheetViewTest::programResetsEndTheUndoHistory()
{
    Fixture f;
    QString lines;
    // 200 lines make one column of paths in rows 1..200.
    for (int i = 1; i <= 200; ++i)
        lines += QStringLiteral("/scan/%1.jpg\n").arg(i);
    QApplication::clipboard()->setText(lines);
    f.book.select(1, 1);
    f.key(Qt::Key_V, Qt::ControlModifier); // large enough to reset the views itself
    // Even a paste that resets the views is one undoable step.
    QCOMPARE(f.view->undoStack()->count(), 1);
    f.key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(f.sheet()->cell(200, 1).isEmpty());
    f.key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.sheet()->cell(200, 1).toText(), QStringLiteral("/scan/200.jpg"));

    f.book.select(5, 2);
    // This edit to row 5, column 2 goes onto the undo stack.
    f.type(QStringLiteral("5"));
    f.key(Qt::Key_Return);
    f.sheet()->insertColumnAtA(); // the typed 5 moves to C5, the path of A5 to B5
    // The column insert is a program write that resets the views and ends the undo history, so
    // this undo finds nothing to take back. Both cells stay where the insert moved them.
    f.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.sheet()->cell(5, 3), CellValue::number(5));
    QCOMPARE(f.sheet()->cell(5, 2).toText(), QStringLiteral("/scan/5.jpg"));
}

void SheetViewTest::viewerKeysAreLeftAlone_data()
{
    QTest::addColumn<int>("key");
    // Row names are the key sequences, such as Ctrl+D.
    for (int key : { Qt::Key_D, Qt::Key_Q, Qt::Key_R, Qt::Key_F, Qt::Key_W, Qt::Key_S })
        QTest::newRow(qPrintable(QKeySequence(key | Qt::ControlModifier).toString())) << key;
}

void SheetViewTest::viewerKeysAreLeftAlone()
{
    QFETCH(int, key);
    Fixture f;
    f.sheet()->setText(2, 2, QStringLiteral("abc"));
    f.book.select(2, 2);
    // A real Ctrl+letter press carries the matching control character as its text, Ctrl+D giving
    // 4; the grid must neither take it as typing nor accept it.
    QKeyEvent onGrid(QEvent::KeyPress, key, Qt::ControlModifier, QString(QChar(key - Qt::Key_A + 1)));
    QApplication::sendEvent(f.grid, &onGrid);
    // Not accepted, so the event goes on to the parent widgets, where window shortcuts are found.
    QVERIFY(!onGrid.isAccepted());
    QVERIFY(!f.editor());

    f.key(Qt::Key_F2);
    // Home puts the cursor at 0, so any cursor move made by the key would show.
    f.key(Qt::Key_Home);
    QKeyEvent overriding(QEvent::ShortcutOverride, key, Qt::ControlModifier);
    QApplication::sendEvent(f.editor(), &overriding);
    // Not accepting ShortcutOverride leaves the key to the application's shortcuts rather than to
    // the line edit.
    QVERIFY(!overriding.isAccepted());
    QKeyEvent onEditor(QEvent::KeyPress, key, Qt::ControlModifier);
    QApplication::sendEvent(f.editor(), &onEditor);
    // The line edit's own handling of the key must neither change the text nor move the cursor.
    QCOMPARE(f.editor()->text(), QStringLiteral("abc"));
    QCOMPARE(f.editor()->cursorPosition(), 0);
    f.key(Qt::Key_Return);
    QCOMPARE(f.sheet()->cell(2, 2).toText(), QStringLiteral("abc"));
}

void SheetViewTest::sizesComeFromTheSheetInPoints()
{
    Fixture f;
    f.sheet()->setColumnWidth(1, 55.5);
    f.sheet()->setRowHeight(2, 10.5);
    QHeaderView* columns = f.grid->horizontalHeader();
    QHeaderView* rows = f.grid->verticalHeader();
    // Logical DPI, the same values the view converts with.
    const double dpiX = f.view->logicalDpiX(), dpiY = f.view->logicalDpiY();
    // Pixels are points × dpi / 72, rounded: at 96 dpi, 55.5 pt is 74 px.
    QCOMPARE(columns->sectionSize(0), qRound(55.5 * dpiX / 72));
    // Untouched columns take the default 54 pt, which is 72 px at 96 dpi.
    QCOMPARE(columns->sectionSize(1), qRound(54 * dpiX / 72));
    QCOMPARE(rows->sectionSize(1), qRound(10.5 * dpiY / 72));
    // Untouched rows take the default 12.75 pt, which is 17 px at 96 dpi.
    QCOMPARE(rows->sectionSize(0), qRound(12.75 * dpiY / 72));
    f.sheet()->insertColumnAtA(); // the wide column moves right with its cells
    QCOMPARE(columns->sectionSize(0), qRound(54 * dpiX / 72));
    QCOMPARE(columns->sectionSize(1), qRound(55.5 * dpiX / 72));
    f.book.setActiveSheet(2); // each sheet keeps its own sizes
    // The second sheet keeps the default width and height.
    QCOMPARE(columns->sectionSize(1), qRound(54 * dpiX / 72));
    QCOMPARE(rows->sectionSize(1), qRound(12.75 * dpiY / 72));
}

void SheetViewTest::viewShownWhenFirstUsedTakesTheSheetThen_data()
{
    QTest::addColumn<bool>("byFocus"); // else by being painted
    QTest::newRow("taking the focus") << true;
    QTest::newRow("painted") << false;
}

void SheetViewTest::viewShownWhenFirstUsedTakesTheSheetThen()
{
    QFETCH(bool, byFocus);
    Workbook book;
    book.add();
    // With WhenFirstUsed, the model stays empty until the view is focused or painted.
    SheetView view(&book, nullptr, SheetView::Showing::WhenFirstUsed);
    QTableView* grid = view.grid();
    QCOMPARE(grid->model()->rowCount(), 0); // no million rows laid out before they are needed
    // written and moved while unseen, as the archive import does
    book.setActiveSheet(2);
    Worksheet* sheet = book.activeSheet();
    sheet->setText(3, 2, QStringLiteral("x"));
    sheet->setRowHeight(3, 30);
    sheet->setActiveCell(3, 2);
    QCOMPARE(grid->model()->rowCount(), 0);

    if (byFocus) {
        // A focus-in event alone, without showing the window.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(grid, &focusIn);
    } else {
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
    // The sheet may be taken on a later turn of the event loop, so the row count is polled.
    QTRY_COMPARE(grid->model()->rowCount(), Worksheet::MaxRows);
    QCOMPARE(grid->model()->columnCount(), Worksheet::MaxColumns);
    // Sheet cell (3, 2) is index (2, 1): the view has picked up the active cell set while it was
    // unseen.
    QCOMPARE(grid->currentIndex(), grid->model()->index(2, 1));
    QCOMPARE(grid->model()->index(2, 1).data().toString(), QStringLiteral("x"));
    // verticalPixels turns points into pixels in the same way as the view's own sizing.
    QCOMPARE(grid->verticalHeader()->sectionSize(2), view.verticalPixels(30));
    // Row 4 keeps the default 12.75 points.
    QCOMPARE(grid->verticalHeader()->sectionSize(3), view.verticalPixels(12.75));
    // from now on it follows the workbook like any view
    book.setActiveSheet(1);
    QCOMPARE(static_cast<SheetModel*>(grid->model())->sheet(), book.sheet(1));
}

void SheetViewTest::viewShowingFirstRowsFirstTakesTheRestAfterItsFirstPaint_data()
{
    QTest::addColumn<QString>("reach");
    QTest::newRow("painted") << "paint";
    QTest::newRow("a key before the paint") << "key";
    QTest::newRow("a click before the paint") << "click";
    QTest::newRow("a wheel turn before the paint") << "wheel";
    QTest::newRow("the active cell moved further down") << "active cell";
}

void SheetViewTest::viewShowingFirstRowsFirstTakesTheRestAfterItsFirstPaint()
{
    QFETCH(QString, reach);
    Workbook book;
    Worksheet* sheet = book.activeSheet();
    // Its height must still apply once all rows are loaded, which is checked as section 2999
    // below.
    sheet->setRowHeight(3000, 30); // on a row the view holds back at first
    SheetView view(&book, nullptr, SheetView::Showing::FirstRowsFirst);
    view.resize(400, 300);
    QTableView* grid = view.grid();
    // FirstRowsFirst starts with only part of the rows.
    QVERIFY(grid->model()->rowCount() < Worksheet::MaxRows);
    // the scroll bar and the row numbers' width are those of the whole sheet from the start
    QMetaObject::invokeMethod(grid, "updateGeometries");
    const int scrollRange = grid->verticalScrollBar()->maximum();
    const int headerWidth = grid->verticalHeader()->sizeHint().width();
    Workbook otherBook;
    // A view laid out at once gives the reference header width.
    SheetView laidOutAtOnce(&otherBook);
    QCOMPARE(headerWidth, laidOutAtOnce.grid()->verticalHeader()->sizeHint().width());

    int rowsAtFirstPaint = -1;
    int scrollRangeAtFirstPaint = -1;
    // Watches the viewport: on the first paint it records the row count and scroll range, then
    // clears its callback with std::exchange so later paints record nothing. Returning false lets
    // each paint go ahead.
    struct PaintWatch : QObject {
        std::function<void()> onPaint;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && onPaint)
                std::exchange(onPaint, nullptr)();
            return false;
        }
    } watch;
    watch.onPaint = [&] {
        rowsAtFirstPaint = grid->model()->rowCount();
        scrollRangeAtFirstPaint = grid->verticalScrollBar()->maximum();
    };
    grid->viewport()->installEventFilter(&watch);

    // Unlike the fixtures, x is the column and y the row here.
    QPoint active(1, 1);
    if (reach == QLatin1String("paint")) {
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    } else if (reach == QLatin1String("key")) {
        // Down from A1 reaches row 2.
        QTest::keyClick(grid, Qt::Key_Down);
        active = QPoint(1, 2);
    } else if (reach == QLatin1String("click")) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    } else if (reach == QLatin1String("wheel")) {
        QWheelEvent wheel(QPointF(5, 5), grid->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &wheel);
    } else {
        // Moving the active cell far below the first rows also needs every row loaded.
        sheet->setActiveCell(500000, 2);
        active = QPoint(2, 500000);
    }
    if (reach != QLatin1String("paint"))
        QCOMPARE(grid->model()->rowCount(), Worksheet::MaxRows); // at once, before anything else
    QTRY_COMPARE(grid->model()->rowCount(), Worksheet::MaxRows);
    if (reach == QLatin1String("paint")) {
        // The first paint saw some of the rows, neither none nor all.
        QVERIFY(rowsAtFirstPaint > 0 && rowsAtFirstPaint < Worksheet::MaxRows);
        // Loading the rest did not change the scroll range shown at the first paint.
        QCOMPARE(grid->verticalScrollBar()->maximum(), scrollRangeAtFirstPaint);
    }
    // The (column, row) point is converted to a 0-based (row, column) index.
    QCOMPARE(grid->currentIndex(), grid->model()->index(active.y() - 1, active.x() - 1));
    QCOMPARE(grid->verticalHeader()->sectionSize(2999), view.verticalPixels(30));
    // The row numbers' width stays what it was before all rows loaded.
    QCOMPARE(grid->verticalHeader()->sizeHint().width(), headerWidth);
    QMetaObject::invokeMethod(grid, "updateGeometries");
    if (reach != QLatin1String("paint")) // shown, the viewport has another height
        QCOMPARE(grid->verticalScrollBar()->maximum(), scrollRange);
}

void SheetViewTest::viewOutlivesItsWorkbook()
{
    // a window's members (the workbook) end before its child widgets (the view)
    auto* book = new Workbook;
    book->activeSheet()->setText(1, 1, QStringLiteral("x"));
    SheetView view(book);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The workbook goes first while the view is still showing it.
    delete book;
    // Repainting, a key move and an undo all run with the workbook gone, after which the model
    // reports no rows.
    view.grid()->viewport()->repaint();
    QTest::keyClick(view.grid(), Qt::Key_Down);
    QTest::keyClick(view.grid(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(view.grid()->model()->rowCount(), 0);
}

// A full application is built for the shown widgets.
QTEST_MAIN(SheetViewTest)
#include "sheet_view_test.moc"
