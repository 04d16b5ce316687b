/*
 * Tests WorkbookCopyIn and WorkbookOpenIn. Both copy the sheets of a workbook chosen in a file
 * dialog into an entry Workbook, through an office application driven by FakeLauncher. The file
 * dialog and message boxes are replaced by hooks, and copyIn() also passes path and wait-window
 * hooks that record their calls. Each entry sheet carries a marker cell that shows whether it was
 * cleared, and the clipboard holds the operator's text before each test. The launcher's recorded
 * calls and its start and quit counts show what the office was asked to do, and in which order.
 */
#include "FakeOffice.h"

#include "platform/desktop/FileDialogs.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/grid/CellClipboard.h"
#include "platform/grid/NumberFormats.h"
#include "platform/grid/Workbook.h"
#include "workbooks/WorkbookChoice.h"
#include "workbooks/WorkbookCopyIn.h"
#include "workbooks/WorkbookOpenIn.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>

namespace {

// Non-ASCII path returned by the dialog hook; messages must contain it unchanged.
const QString ChosenPath = QStringLiteral("/archive/目录/catalogue.xlsx");

// Renames sheet 1 and adds the other names in order, so the entry holds exactly these names; an
// empty list gives sheet 1 the empty name from names.value(0).
void makeEntry(Workbook& book, const QStringList& names)
{
    book.rename(1, names.value(0));
    for (int i = 1; i < names.size(); ++i)
        book.add(names[i]);
    // something of the operator's on every sheet, to see what is cleared
    for (int i = 1; i <= book.count(); ++i)
        book.sheet(i)->setCell(9, 26, CellValue::text("old"));
}

QStringList namesOf(const Workbook& book)
{
    QStringList names;
    for (int i = 1; i <= book.count(); ++i)
        names << book.sheet(i)->name();
    return names;
}

// Source sheet k holds its own name and k in its first row.
QList<FakeSheet> sourceSheets(const QStringList& names)
{
    QList<FakeSheet> sheets;
    for (int k = 0; k < names.size(); ++k)
        sheets.append({ names[k], 1, 1, { { CellValue::text(names[k]), CellValue::number(k + 1) } } });
    return sheets;
}

// True when the clipboard holds no data or no formats at all.
bool clipboardIsEmpty()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return !data || data->formats().isEmpty();
}

struct Run
{
    QStringList messages;
    // The launcher's quit count when the last message was shown, or -1 if no message appeared.
    int quitsWhenTold = -1;
    QStringList pathShown;
    int waitShown = 0;
    int waitHidden = 0;
    // Called inside showWaitWindow, so a test can look at the workbook and the launcher at that
    // moment.
    std::function<void()> onWaitShown;
};

void copyIn(Workbook& entry, FakeLauncher& launcher, const QString& chosen, Run& run)
{
    FileDialogs::setChooser([chosen](const FileDialogs::Request&) {
        // An empty chosen path means a cancelled dialog, which returns an empty list.
        return chosen.isEmpty() ? QStringList() : QStringList { chosen };
    });
    MessageBoxes::setAnswerer([&run, &launcher](const MessageBoxes::Request& r) {
        run.messages << r.text;
        run.quitsWhenTold = launcher.state.quits;
        return MessageBoxes::Answer::Ok;
    });
    WorkbookCopyIn::Surroundings around;
    around.showPath = [&run](const QString& p) { run.pathShown << p; };
    around.showWaitWindow = [&run] {
        ++run.waitShown;
        if (run.onWaitShown)
            run.onWaitShown();
    };
    around.hideWaitWindow = [&run] { ++run.waitHidden; };
    // Runs to completion; the hooks are cleared afterwards so none reaches the next test.
    WorkbookCopyIn(entry, launcher, around).run();
    FileDialogs::setChooser(nullptr);
    MessageBoxes::setAnswerer(nullptr);
}

} // namespace

class WorkbookCopyInTest : public QObject
{
    Q_OBJECT
private slots:
    // Each test starts with known clipboard text, so a test can tell whether a run emptied the
    // clipboard or left it alone.
    void init() { QGuiApplication::clipboard()->setText(QStringLiteral("the operator's own text")); }

    void sheetsMatchedByPosition_data();
    void sheetsMatchedByPosition();
    void usedRangeArrivesAtA1WithItsTypes();
    void cancelLeavesTheSheetAlone();
    void failedReadPastesNothingForeign();
    void waitWindowCoversTheCopyOnly();
    void applicationThatWillNotStartIsReported();
    void workbookThatWillNotOpenIsReported_data();
    void workbookThatWillNotOpenIsReported();
    void dialogOffersBothCases_data();
    void dialogOffersBothCases();
    void openInCopiesWithoutTrimmingOrClearing();
    void openInAddsForExtraSheets();
    void openInCancelled();
};

void WorkbookCopyInTest::sheetsMatchedByPosition_data()
{
    QTest::addColumn<QStringList>("entrySheets");
    QTest::addColumn<QStringList>("workbookSheets");
    QTest::addColumn<QStringList>("expectedNames");
    QTest::addColumn<int>("sheetsCopied");

    const QStringList three { "Sheet1", "Sheet2", "Sheet3" };
    // Entry sheet 1 takes the single source name; sheets 2 and 3 keep their names but are emptied.
    QTest::newRow("one into three") << three << QStringList { "卷内目录" }
                                    << QStringList { "卷内目录", "Sheet2", "Sheet3" } << 1;
    // Five source sheets into a three-sheet entry: two sheets are added and all five are named.
    QTest::newRow("five into three") << three << QStringList { "a", "b", "c", "d", "e" }
                                     << QStringList { "a", "b", "c", "d", "e" } << 5;
    // A five-sheet entry is cut to three from the end; the third keeps the name Sheet3 but is
    // emptied.
    QTest::newRow("two into five, trimmed from the last")
        << QStringList { "Sheet1", "Sheet2", "Sheet3", "x4", "x5" } << QStringList { "a", "b" }
        << QStringList { "a", "b", "Sheet3" } << 2;
    // No sheet is renamed when the source names are the entry's own in another order, yet all
    // three sheets receive their contents.
    QTest::newRow("same names in another order are refused")
        << three << QStringList { "Sheet2", "Sheet1", "Sheet3" } << three << 3;
    // SHEET3 clashes with Sheet3 when case is ignored, so sheet 1 keeps its name while sheet 2 is
    // still renamed.
    QTest::newRow("a name differing only in case is refused")
        << three << QStringList { "SHEET3", "案卷" } << QStringList { "Sheet1", "案卷", "Sheet3" } << 2;
    // A one-sheet entry grows only to three sheets, so source sheets four and five are neither
    // named nor copied.
    QTest::newRow("entry sheet of one takes only three of five")
        << QStringList { "Sheet1" } << QStringList { "a", "b", "c", "d", "e" }
        << QStringList { "a", "b", "c" } << 3;
    // 300 distinctly named source sheets must all arrive, each under its own name.
    QStringList many;
    for (int i = 1; i <= 300; ++i)
        many << QStringLiteral("表%1").arg(i);
    QTest::newRow("three hundred sheets") << three << many << many << 300;
}

void WorkbookCopyInTest::sheetsMatchedByPosition()
{
    QFETCH(QStringList, entrySheets);
    QFETCH(QStringList, workbookSheets);
    QFETCH(QStringList, expectedNames);
    QFETCH(int, sheetsCopied);

    Workbook entry;
    makeEntry(entry, entrySheets);
    FakeLauncher launcher;
    launcher.state.sheets = sourceSheets(workbookSheets);
    Run run;
    copyIn(entry, launcher, ChosenPath, run);

    QCOMPARE(namesOf(entry), expectedNames);
    for (int i = 1; i <= entry.count(); ++i) {
        const Worksheet* sheet = entry.sheet(i);
        QVERIFY2(sheet->cell(9, 26).isEmpty(), "every sheet is cleared");
        // Copied sheets hold exactly the two source cells; every other sheet is left empty.
        if (i <= sheetsCopied) {
            QCOMPARE(sheet->cell(1, 1), CellValue::text(workbookSheets[i - 1]));
            QCOMPARE(sheet->cell(1, 2), CellValue::number(i));
            QCOMPARE(sheet->cellCount(), 2);
        } else {
            QVERIFY(sheet->isEmpty());
        }
    }
    QVERIFY(run.messages.isEmpty());
    QCOMPARE(run.pathShown, QStringList { ChosenPath });
    QVERIFY(clipboardIsEmpty());
    // After a copy the cursor stands on row 2, column 1.
    QCOMPARE(entry.activeSheet()->activeRow(), 2);
    QCOMPARE(entry.activeSheet()->activeColumn(), 1);
    QCOMPARE(launcher.state.starts, 1);
    QCOMPARE(launcher.state.quits, 1);
    QCOMPARE(launcher.state.calls.count("close"), 1);
    // One read per copied sheet, so sheets beyond those copied are never read.
    QCOMPARE(launcher.state.calls.filter(QRegularExpression("^read ")).size(), sheetsCopied);
}

void WorkbookCopyInTest::usedRangeArrivesAtA1WithItsTypes()
{
    Workbook entry;
    makeEntry(entry, { "Sheet1", "Sheet2", "Sheet3" });
    FakeLauncher launcher;
    // a used range from C5: a text with zeros in front, a date, a gap, Chinese on two lines
    const quint32 date = NumberFormats::indexOf(QStringLiteral("YYYY\"年\"M\"月\"D\"日\""));
    // The sheet's used range starts at row 5, column 3, with two rows of four values; the empty
    // CellValues are gaps that must stay empty.
    launcher.state.sheets.append({ "卷内", 5, 3,
        { { CellValue::text("007"), CellValue::number(46098).withFormat(date), CellValue(),
              CellValue::text("档案\n第二行") },
            { CellValue(), CellValue(), CellValue(), CellValue::number(-0.1) } } });
    Run run;
    copyIn(entry, launcher, ChosenPath, run);

    const Worksheet* sheet = entry.sheet(1);
    QCOMPARE(sheet->cell(1, 1), CellValue::text("007"));
    QCOMPARE(sheet->cell(1, 2), CellValue::number(46098));
    QCOMPARE(sheet->cell(1, 2).shownText(), QStringLiteral("2026年3月17日")); // its format came along
    // its column widens so that the date shows; the others keep the default width
    QVERIFY(sheet->columnWidth(2) > sheet->defaultColumnWidth());
    QCOMPARE(sheet->columnWidth(1), sheet->defaultColumnWidth());
    QCOMPARE(sheet->columnWidth(4), sheet->defaultColumnWidth());
    QVERIFY(sheet->cell(1, 3).isEmpty());
    QCOMPARE(sheet->cell(1, 4), CellValue::text("档案\n第二行"));
    QCOMPARE(sheet->cell(2, 4), CellValue::number(-0.1));
    // Four non-empty values out of the eight positions.
    QCOMPARE(sheet->cellCount(), 4);
    // Nothing is placed at the source position C5.
    QVERIFY(sheet->cell(5, 3).isEmpty());
    // rows and columns are shown before the range is read, and the read is one call
    const QStringList calls = launcher.state.calls;
    // unhide must come before the read, and one read covers the whole range.
    QVERIFY(calls.indexOf("unhide 1") >= 0);
    QVERIFY(calls.indexOf("unhide 1") < calls.indexOf("read 1"));
    QCOMPARE(calls.count("read 1"), 1);
    QVERIFY(clipboardIsEmpty());
}

void WorkbookCopyInTest::cancelLeavesTheSheetAlone()
{
    Workbook entry;
    makeEntry(entry, { "Sheet1", "Sheet2", "Sheet3", "Sheet4" });
    // The selection is moved off row 2 so the test shows where a cancel leaves the cursor.
    entry.select(7, 7);
    FakeLauncher launcher;
    launcher.state.sheets = sourceSheets({ "a" });
    Run run;
    copyIn(entry, launcher, QString(), run);

    QCOMPARE(namesOf(entry), (QStringList { "Sheet1", "Sheet2", "Sheet3", "Sheet4" }));
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(entry.sheet(i)->cell(9, 26), CellValue::text("old"));
    // On cancel the path hook is still called, with an empty path.
    QCOMPARE(run.pathShown, QStringList { QString() });
    // The office is started before the dialog and quit after it, with no call in between.
    QCOMPARE(launcher.state.calls, (QStringList { "start", "quit" }));
    QCOMPARE(run.waitShown, 0);
    QVERIFY(run.messages.isEmpty());
    // Even after a cancel the cursor is on row 2, column 1.
    QCOMPARE(entry.activeSheet()->activeRow(), 2);
    QCOMPARE(entry.activeSheet()->activeColumn(), 1);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("the operator's own text"));
}

void WorkbookCopyInTest::failedReadPastesNothingForeign()
{
    Workbook entry;
    makeEntry(entry, { "Sheet1", "Sheet2", "Sheet3" });
    FakeLauncher launcher;
    launcher.state.sheets = sourceSheets({ "a", "b" });
    // Source sheet 1 cannot be read; sheet 2 still copies and no message is shown.
    launcher.state.unreadableSheets = { 1 };
    Run run;
    copyIn(entry, launcher, ChosenPath, run);

    // Names follow the source even for the sheet that could not be read.
    QCOMPARE(namesOf(entry), (QStringList { "a", "b", "Sheet3" }));
    QVERIFY2(entry.sheet(1)->isEmpty(), "the clipboard's earlier text must not land in the sheet");
    QCOMPARE(entry.sheet(2)->cell(1, 1), CellValue::text("b"));
    QVERIFY(run.messages.isEmpty());
    QVERIFY(clipboardIsEmpty());
}

void WorkbookCopyInTest::waitWindowCoversTheCopyOnly()
{
    Workbook entry;
    makeEntry(entry, { "Sheet1", "Sheet2", "Sheet3" });
    FakeLauncher launcher;
    launcher.state.sheets = sourceSheets({ "a", "b", "c", "d" });
    Run run;
    int sheetsWhenShown = 0;
    QStringList callsWhenShown;
    run.onWaitShown = [&] {
        sheetsWhenShown = entry.count();
        callsWhenShown = launcher.state.calls;
    };
    copyIn(entry, launcher, ChosenPath, run);

    QCOMPARE(run.waitShown, 1);
    QCOMPARE(run.waitHidden, 1);
    // When the wait window appears, the entry has already grown to four sheets, but no sheet has
    // yet been named, read or unhidden.
    QCOMPARE(sheetsWhenShown, 4);
    QVERIFY(callsWhenShown.filter(QRegularExpression("^(name|read|unhide) ")).isEmpty());
    // quit is the last call made to the office.
    QCOMPARE(launcher.state.calls.last(), QStringLiteral("quit"));
}

void WorkbookCopyInTest::applicationThatWillNotStartIsReported()
{
    Workbook entry;
    makeEntry(entry, { "Sheet1", "Sheet2", "Sheet3", "Sheet4" });
    FakeLauncher launcher;
    launcher.state.startFails = true;
    Run run;
    copyIn(entry, launcher, ChosenPath, run);

    QCOMPARE(run.messages.size(), 1);
    // The message names the office application.
    QVERIFY(run.messages[0].contains("LibreOffice"));
    // The entry is untouched: four sheets remain and the marker is still there.
    QCOMPARE(entry.count(), 4);
    QCOMPARE(entry.sheet(4)->cell(9, 26), CellValue::text("old"));
    QCOMPARE(run.waitShown, 0);

    // a cancelled dialog needs no application, so its failure to start goes unmentioned
    Run cancelled;
    copyIn(entry, launcher, QString(), cancelled);
    QVERIFY(cancelled.messages.isEmpty());
}

void WorkbookCopyInTest::workbookThatWillNotOpenIsReported_data()
{
    QTest::addColumn<int>("failure"); // -1: the office refused the file
    QTest::addColumn<QString>("told");
    QTest::newRow("refused") << -1 << "可能已损坏、设有密码，或者不是表格文件";
    QTest::newRow("office stopped") << int(OfficeError::Kind::Stopped) << "停止了运行";
    QTest::newRow("damaged") << int(OfficeError::Kind::Damaged) << "已损坏，没有复制任何内容";
}

void WorkbookCopyInTest::workbookThatWillNotOpenIsReported()
{
    QFETCH(int, failure);
    QFETCH(QString, told);
    Workbook entry;
    makeEntry(entry, { "Sheet1", "Sheet2", "Sheet3", "Sheet4" });
    FakeLauncher launcher;
    launcher.state.openFails = true;
    // Without a kind the fake refuses the file; otherwise the open fails with the given
    // OfficeError kind.
    if (failure >= 0)
        launcher.state.openFailsAs = OfficeError::Kind(failure);
    Run run;
    copyIn(entry, launcher, ChosenPath, run);

    QCOMPARE(run.messages.size(), 1);
    QVERIFY2(run.messages[0].contains(ChosenPath), "the message names the file");
    QVERIFY2(run.messages[0].contains(told), qPrintable(run.messages[0]));
    // a failed open finds the sheet already trimmed and cleared
    QCOMPARE(namesOf(entry), (QStringList { "Sheet1", "Sheet2", "Sheet3" }));
    for (int i = 1; i <= 3; ++i)
        QVERIFY(entry.sheet(i)->isEmpty());
    // The wait window is never shown for a workbook that will not open.
    QCOMPARE(run.waitShown, 0);
    QCOMPARE(launcher.state.quits, 1);
    QCOMPARE(run.quitsWhenTold, 1); // no office runs on while the message is read
    QCOMPARE(entry.activeSheet()->activeRow(), 2);
}

void WorkbookCopyInTest::dialogOffersBothCases_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("offered");
    QTest::newRow("xls") << "a.xls" << true;
    QTest::newRow("XLS") << "B.XLS" << true;
    QTest::newRow("xlsx") << "目录.xlsx" << true;
    QTest::newRow("XLSX") << "D.XLSX" << true;
    QTest::newRow("csv") << "e.csv" << false;
    QTest::newRow("xls inside the name") << "f.xls.txt" << false;
}

void WorkbookCopyInTest::dialogOffersBothCases()
{
    QFETCH(QString, fileName);
    QFETCH(bool, offered);
    const QString filter = WorkbookChoice::filter();
    // The filter must begin with this exact text; its patterns are then taken from the last
    // parenthesised part and split on spaces.
    QVERIFY(filter.startsWith(QStringLiteral("excel文件（*.xls,;*.xlsx;)")));
    const QString patterns = filter.mid(filter.lastIndexOf('(') + 1).chopped(1);
    bool matched = false;
    for (const QString& p : patterns.split(' ', Qt::SkipEmptyParts)) {
        // The converted pattern is anchored and case-sensitive. So B.XLS is offered only if the
        // filter lists upper-case patterns, and f.xls.txt does not match *.xls.
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p));
        matched = matched || re.match(fileName).hasMatch();
    }
    QCOMPARE(matched, offered);
}

void WorkbookCopyInTest::openInCopiesWithoutTrimmingOrClearing()
{
    Workbook entry;
    makeEntry(entry, { "Sheet1", "Sheet2", "Sheet3", "Sheet4", "Sheet5" });
    entry.select(7, 7);
    FakeLauncher launcher;
    launcher.state.sheets = sourceSheets({ "a", "b" });
    // Source sheet 2 cannot be read; it gets its name, but only the marker stays, hence a cell
    // count of 1.
    launcher.state.unreadableSheets = { 2 };
    FileDialogs::setChooser([](const FileDialogs::Request&) { return QStringList { ChosenPath }; });
    WorkbookOpenIn(entry, launcher).run();
    FileDialogs::setChooser(nullptr);

    // All five sheets remain: open-in renames by position but neither trims nor clears.
    QCOMPARE(namesOf(entry), (QStringList { "a", "b", "Sheet3", "Sheet4", "Sheet5" }));
    QCOMPARE(entry.sheet(1)->cell(1, 1), CellValue::text("a"));
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(entry.sheet(i)->cell(9, 26), CellValue::text("old"));
    QCOMPARE(entry.sheet(2)->cellCount(), 1);
    // Unlike copy-in, open-in leaves the cursor where the operator put it.
    QCOMPARE(entry.activeSheet()->activeRow(), 7);
    // No unhide and no close are sent to the office, yet it is quit once and the clipboard still
    // ends up empty.
    QVERIFY(launcher.state.calls.filter("unhide").isEmpty());
    QVERIFY(!launcher.state.calls.contains("close"));
    QCOMPARE(launcher.state.quits, 1);
    QVERIFY(clipboardIsEmpty());
}

void WorkbookCopyInTest::openInAddsForExtraSheets()
{
    Workbook entry;
    makeEntry(entry, { "Sheet1", "Sheet2", "Sheet3" });
    FakeLauncher launcher;
    launcher.state.sheets = sourceSheets({ "a", "b", "c", "d", "e" });
    FileDialogs::setChooser([](const FileDialogs::Request&) { return QStringList { ChosenPath }; });
    WorkbookOpenIn(entry, launcher).run();
    FileDialogs::setChooser(nullptr);

    // Three entry sheets and five source sheets give five, the last holding the number 5 in B1.
    QCOMPARE(namesOf(entry), (QStringList { "a", "b", "c", "d", "e" }));
    QCOMPARE(entry.sheet(5)->cell(1, 2), CellValue::number(5));
}

void WorkbookCopyInTest::openInCancelled()
{
    Workbook entry;
    makeEntry(entry, { "Sheet1", "Sheet2", "Sheet3" });
    FakeLauncher launcher;
    launcher.state.sheets = sourceSheets({ "a" });
    FileDialogs::setChooser([](const FileDialogs::Request&) { return QStringList(); });
    WorkbookOpenIn(entry, launcher).run();
    FileDialogs::setChooser(nullptr);

    // Cancelling the dialog leaves only start and quit, the names unchanged and the clipboard as
    // it was.
    QCOMPARE(launcher.state.calls, (QStringList { "start", "quit" }));
    QCOMPARE(entry.sheet(1)->name(), QStringLiteral("Sheet1"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("the operator's own text"));
}

QTEST_MAIN(WorkbookCopyInTest)
#include "workbook_copy_in_test.moc"
