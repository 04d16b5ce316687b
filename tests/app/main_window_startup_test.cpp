/*
 * Checks a Form1 as construction leaves it: each named control's kind, container, text and place
 * in twips, which overlapping controls lie behind which, the range controls below Frame3's edge,
 * start-up values, the two sheets' workbooks, the menu bar and the about box. initTestCase builds
 * one window that the read-only tests share; tests that click, trigger or show build their own
 * Form1. cleanup clears the Shell opener and the message answerer after each test, so a test that
 * installs one leaves nothing behind. The helpers read a control's text, a combo box's items and a
 * widget's place among its siblings.
 */
#include "app/Form1.h"
#include "app/Form3.h"
#include "app/Twips.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/grid/SheetView.h"
#include "platform/desktop/Shell.h"
#include "platform/grid/Workbook.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {
// The text a control shows, whatever its kind.
QString shownText(const QWidget* control)
{
    // Checked in this order; QAbstractButton covers push, check and radio buttons, so each gives
    // its caption.
    if (auto* b = qobject_cast<const QAbstractButton*>(control))
        return b->text();
    if (auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    if (auto* g = qobject_cast<const QGroupBox*>(control))
        return g->title();
    if (auto* l = qobject_cast<const QLabel*>(control))
        return l->text();
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(control))
        return p->toPlainText();
    // Kinds with no text of their own, such as list views, progress bars and sheets, give an empty
    // string, which their table rows expect.
    return QString();
}

QStringList itemTexts(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

int stackIndex(const QWidget* control)
{
    // The index among all of the parent's QObject children; widgets later in that list are painted
    // above earlier siblings.
    return control->parentWidget()->children().indexOf(const_cast<QWidget*>(control));
}
} // namespace

class MainWindowStartupTest : public QObject
{
    Q_OBJECT
private slots:
    // One window, as start-up leaves it, for the tests that only look; the others make their own.
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void controlsStandInTheirContainersAtTheirPlaces_data();
    void controlsStandInTheirContainersAtTheirPlaces();
    void coveredControlsLieBehindTheirCover_data();
    void coveredControlsLieBehindTheirCover();
    void rangeControlsLieBelowTheirFrame();
    void startUpSetsTheDefaults();
    void entrySheetStartsAtSheet1H4();
    void scratchSheetHasItsOwnSizes();
    void coveredScratchGridLaysOutItsRowsWhenTabReachesIt();
    void windowCoversTheScreen();
    void rowBoxesFollowTheChosenOption();
    void menuCommandsStandOnTheBar();
    void codeTableMenuRunsTheEditorProcedure();
    void visitOpensTheVendorAddressAndReportsNothing_data();
    void visitOpensTheVendorAddressAndReportsNothing();
    void aboutShowsOneBoxAndANewOneAfterClosing();

private:
    // Shared by the read-only tests; it is built once and never shown by initTestCase.
    std::unique_ptr<Form1> m_form;
};

void MainWindowStartupTest::initTestCase()
{
    m_form = std::make_unique<Form1>();
}

void MainWindowStartupTest::cleanupTestCase()
{
    m_form.reset();
}

void MainWindowStartupTest::cleanup()
{
    Shell::setOpener(nullptr);
    MessageBoxes::setAnswerer(nullptr);
}

void MainWindowStartupTest::controlsStandInTheirContainersAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("text"); // after start-up
    QTest::addColumn<QRectF>("place");
    // The name serves as the row tag and as the object name looked up; place is left, top, width
    // and height in twips within the container.
    auto row = [](const char* name, const char* kind, const char* container, const QString& text,
                   QRectF place) { QTest::newRow(name) << name << kind << container << text << place; };
    row("wb1", "ViewerPane", "clientArea", "", { 0, 0, 7815, 11175 });
    row("Frame1", "QGroupBox", "clientArea", "Step1: 选择文件", { 7920, 0, 10815, 2535 });
    row("Command1", "QPushButton", "Frame1", " 添加文件", { 120, 240, 1575, 495 });
    row("Command5", "QPushButton", "Frame1", "添加目录", { 1680, 240, 1575, 495 });
    row("Command2", "QPushButton", "Frame1", "下一个", { 3240, 240, 1695, 495 });
    row("Command3", "QPushButton", "Frame1", "上一个", { 4920, 240, 1335, 495 });
    row("Command6", "QPushButton", "Frame1", "清空", { 6240, 240, 1575, 495 });
    row("Text5", "QLineEdit", "Frame1", "", { 7800, 480, 2775, 285 });
    row("List1", "QListView", "Frame1", "", { 120, 720, 10455, 1290 });
    row("PBar1", "QProgressBar", "Frame1", "", { 120, 2160, 8415, 255 });
    row("Check2", "QCheckBox", "Frame1", " 固定图片比例", { 8880, 2160, 1695, 195 });
    row("Frame2", "QGroupBox", "clientArea", "Step2:录入信息【换行图片随之同步改变】",
        { 7920, 2640, 10815, 8535 });
    row("Command11", "QPushButton", "Frame2", "导出Excel", { 7440, 240, 3255, 495 });
    row("ssp1", "SheetView", "Frame2", "", { 240, 840, 10455, 7575 });
    // sp2 sits in Frame1 over List1, and Frame3 over both, which the cover table below checks.
    row("sp2", "SheetView", "Frame1", "", { 3000, 720, 4845, 735 });
    row("Frame3", "QGroupBox", "Frame1", "", { 600, 840, 1935, 495 });
    row("Check1", "QCheckBox", "Frame3", "导入时自动对位", { 120, 240, 1575, 195 });
    // These rows lie at a top of 1200 twips inside Frame3, whose height is only 495, so they fall
    // below its bottom edge.
    row("quanbu", "QRadioButton", "Frame3", "全部数据", { 360, 1200, 1095, 255 });
    row("bufen", "QRadioButton", "Frame3", "部分数据", { 1560, 1200, 1215, 255 });
    row("Label1", "QLabel", "Frame3", "起始行：", { 2760, 1200, 735, 255 });
    row("hang1", "QLineEdit", "Frame3", "2", { 3840, 1200, 735, 285 });
    row("Label2", "QLabel", "Frame3", "终止行：", { 4560, 1200, 735, 255 });
    row("hang2", "QLineEdit", "Frame3", "100", { 5280, 1200, 735, 285 });
    row("Command8", "QPushButton", "Frame2", "打开excel文件", { 960, 1680, 1335, 495 });
    row("Text6", "QPlainTextEdit", "Frame2", "", { 2400, 1680, 1335, 495 });
    row("Frame5", "QGroupBox", "Frame2", "自动保存时间（分钟）", { 7920, 2040, 2295, 615 });
    row("Combo1", "QComboBox", "Frame5", "3", { 1080, 240, 975, 315 });
    row("Command7", "QPushButton", "clientArea", "Step2:导入", { 8760, 840, 1575, 495 });
    row("Text8", "QLineEdit", "clientArea", "Text8", { 0, 10320, 7815, 285 });
    row("Text9", "QLineEdit", "clientArea", "100", { 3600, 720, 1695, 495 });
    row("Textd", "QLineEdit", "clientArea", "0", { 6000, 360, 1215, 615 });
    row("Textr", "QLineEdit", "clientArea", "0", { 5040, 360, 975, 615 });
    row("Combo2", "QComboBox", "clientArea", "100%", { 5520, 960, 1695, 315 });
    row("X001", "QLineEdit", "clientArea", "1", { 9840, 3360, 1215, 615 });
    row("Command4", "QPushButton", "clientArea", "Command4", { 9840, 7560, 1935, 735 });
    row("W1", "ViewerPane", "clientArea", "", { 9720, 7800, 3255, 135 });
    row("Command9", "QPushButton", "clientArea", "打开EXCEL文件", { 14880, 5040, 2055, 615 });
    row("Command10", "QPushButton", "clientArea", "导出保存EXCEL文件", { 14880, 5760, 2055, 615 });
    row("Text3", "QLineEdit", "clientArea", "", { 8160, 3000, 7695, 525 });
    row("Y001", "QLineEdit", "clientArea", "1", { 9840, 4320, 1215, 615 });
    row("x000", "QLineEdit", "clientArea", "1", { 8280, 3360, 1215, 495 });
    row("y000", "QLineEdit", "clientArea", "1", { 8280, 4200, 1215, 615 });
    row("Text1", "QLineEdit", "clientArea", "Text1", { 11280, 6120, 1575, 615 });
    row("Text2", "QLineEdit", "clientArea", "Text2", { 12240, 5400, 1695, 615 });
    row("x0", "QLineEdit", "clientArea", "1", { 9480, 360, 1215, 495 });
    row("y0", "QLineEdit", "clientArea", "1", { 9600, 840, 1215, 615 });
    row("X1", "QLineEdit", "clientArea", "1", { 11160, 240, 855, 615 });
    row("Y1", "QLineEdit", "clientArea", "1", { 11160, 1080, 855, 495 });
}

void MainWindowStartupTest::controlsStandInTheirContainersAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, container);
    QFETCH(QString, text);
    QFETCH(QRectF, place);
    // Exactly one match, so every name is unique in the window.
    const auto found = m_form->findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);
    QWidget* control = found.first();
    // inherits also accepts subclasses of the named kind.
    QVERIFY(control->inherits(kind.toLatin1()));
    QCOMPARE(control->parentWidget()->objectName(), container);
    QCOMPARE(shownText(control), text);
    // placeOf gives back the design place recorded for the control, in twips.
    QCOMPARE(Twips::placeOf(control), std::optional<QRectF>(place));
    const double dpiX = control->logicalDpiX();
    const double dpiY = control->logicalDpiY();
    // Each twips value is converted at the control's own logical DPI; a twip is 1/1440 inch, so at
    // 96 dpi Command1's left of 120 twips is 8 pixels.
    QCOMPARE(control->geometry(),
        QRect(Twips::toPixels(place.left(), dpiX), Twips::toPixels(place.top(), dpiY),
            Twips::toPixels(place.width(), dpiX), Twips::toPixels(place.height(), dpiY)));
}

void MainWindowStartupTest::coveredControlsLieBehindTheirCover_data()
{
    QTest::addColumn<QString>("covered");
    QTest::addColumn<QString>("cover");
    // Each cover maps to the controls drawn behind it, and each pair becomes one test row.
    const QList<std::pair<const char*, QStringList>> covers {
        { "List1", { "sp2", "Frame3" } },
        { "ssp1", { "Command8", "Text6", "Frame5" } },
        { "Frame1", { "Command7", "x0", "y0", "X1", "Y1" } },
        { "wb1", { "Text8", "Text9", "Textd", "Textr", "Combo2" } },
        { "Frame2",
            { "X001", "Command4", "W1", "Command9", "Command10", "Text3", "Y001", "x000", "y000", "Text1",
                "Text2" } },
    };
    for (const auto& [cover, covered] : covers) {
        for (const QString& name : covered)
            QTest::addRow("%s behind %s", qPrintable(name), cover) << name << QString::fromLatin1(cover);
    }
}

void MainWindowStartupTest::coveredControlsLieBehindTheirCover()
{
    QFETCH(QString, covered);
    QFETCH(QString, cover);
    auto* under = m_form->findChild<QWidget*>(covered);
    auto* over = m_form->findChild<QWidget*>(cover);
    // Stacking order can only be compared between siblings, so both must share a parent.
    QCOMPARE(under->parentWidget(), over->parentWidget());
    // They really overlap, so which one is drawn in front matters.
    QVERIFY(over->geometry().intersects(under->geometry()));
    QVERIFY2(stackIndex(under) < stackIndex(over), "a later sibling is drawn in front");
    QVERIFY(under->isVisibleTo(m_form.get())); // covered, not hidden: the handlers use it
}

void MainWindowStartupTest::rangeControlsLieBelowTheirFrame()
{
    const Form1& form = *m_form;
    // The option buttons, labels and row boxes of the range group all lie in Frame3.
    for (QWidget* control :
        QList<QWidget*> { form.quanbu, form.bufen, form.Label1, form.hang1, form.Label2, form.hang2 }) {
        QCOMPARE(control->parentWidget(), form.Frame3);
        // A top at or beyond Frame3's height puts the control outside the frame's visible area,
        // for example 1200 twips against a height of 495.
        QVERIFY2(control->y() >= form.Frame3->height(), qPrintable(control->objectName()));
    }
    // Check1 is the only one of these controls inside Frame3's area.
    QVERIFY(form.Frame3->rect().contains(form.Check1->geometry()));
}

void MainWindowStartupTest::startUpSetsTheDefaults()
{
    Form1& form = *m_form;
    QCOMPARE(form.windowTitle(), QStringLiteral("图片信息批量提取-Tabulyn 1.0"));
    // Passes whether the list has no model yet or an empty one.
    QVERIFY(!form.List1->model() || form.List1->model()->rowCount() == 0);
    QVERIFY(form.List1->acceptDrops());
    QCOMPARE(form.Text5->text(), QString());
    QCOMPARE(form.PBar1->minimum(), 0);
    QCOMPARE(form.PBar1->maximum(), 100);
    // The progress bar starts full, at its maximum of 100.
    QCOMPARE(form.PBar1->value(), 100);
    QVERIFY(form.Check2->isChecked());
    QVERIFY(!form.Check1->isChecked());
    QVERIFY(form.quanbu->isChecked());
    QVERIFY(!form.bufen->isChecked());
    // The row boxes start disabled because the whole-data option is chosen.
    QVERIFY(!form.hang1->isEnabled());
    QVERIFY(!form.hang2->isEnabled());
    QVERIFY(!form.Text6->isEnabled());
    QCOMPARE(form.Text9->text(), QStringLiteral("100"));
    QCOMPARE(form.Text8->text(), QStringLiteral("Text8"));

    QStringList percents;
    // Combo2 holds "1%" to "300%" in order, 300 entries, with 100% chosen.
    for (int i = 1; i <= 300; ++i)
        percents << QStringLiteral("%1%").arg(i);
    QCOMPARE(itemTexts(form.Combo2), percents);
    QCOMPARE(form.Combo2->currentText(), QStringLiteral("100%"));
    QStringList minutes;
    // Combo1 holds the numbers 1 to 30, with 3 chosen.
    for (int i = 1; i <= 30; ++i)
        minutes << QString::number(i);
    QCOMPARE(itemTexts(form.Combo1), minutes);
    QCOMPARE(form.Combo1->currentText(), QStringLiteral("3"));

    // Only Text5 carries an accessible name, and it equals its object name.
    QCOMPARE(form.Text5->accessibleName(), QStringLiteral("Text5"));
    QCOMPARE(form.Command1->accessibleName(), QString()); // its caption speaks for it
    QCOMPARE(form.hang1->accessibleName(), QString()); // announced by "起始行："

    QVERIFY(form.Timer2->isActive());
    // Timer2 runs from start-up with a 10 ms interval.
    QCOMPARE(form.Timer2->interval(), 10);
    QVERIFY(form.layoutRecords().designScaleWidth() > 0);
}

void MainWindowStartupTest::entrySheetStartsAtSheet1H4()
{
    const Workbook* book = m_form->ssp1->workbook();
    // Sheets are numbered from 1: sheet(1) to sheet(3) are Sheet1 to Sheet3, each empty, with
    // default column width 54 and row height 12.75.
    QCOMPARE(book->count(), 3);
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(book->sheet(i)->name(), QStringLiteral("Sheet%1").arg(i));
        QVERIFY(book->sheet(i)->isEmpty());
        QCOMPARE(book->sheet(i)->defaultColumnWidth(), 54.0);
        QCOMPARE(book->sheet(i)->defaultRowHeight(), 12.75);
    }
    QCOMPARE(book->activeIndex(), 1);
    // Row 4, column 8 is cell H4 on Sheet1.
    QCOMPARE(book->activeSheet()->activeRow(), 4);
    QCOMPARE(book->activeSheet()->activeColumn(), 8);
    // Only column 1 of Sheet1 differs from the default width; column 2 and Sheet2's first column
    // keep 54.
    QCOMPARE(book->sheet(1)->columnWidth(1), 55.5);
    QCOMPARE(book->sheet(1)->columnWidth(2), 54.0);
    QCOMPARE(book->sheet(2)->columnWidth(1), 54.0);
    // opened at the top left corner, the current cell in view
    const QTableView* grid = m_form->ssp1->grid();
    // Both scroll bars start at 0, so the grid shows its top left corner.
    QCOMPARE(grid->horizontalScrollBar()->value(), 0);
    QCOMPARE(grid->verticalScrollBar()->value(), 0);
}

void MainWindowStartupTest::scratchSheetHasItsOwnSizes()
{
    // The scratch sheet has a workbook of its own, not the entry sheet's.
    const Workbook* book = m_form->sp2->workbook();
    QVERIFY(book != m_form->ssp1->workbook());
    QCOMPARE(book->count(), 3);
    QCOMPARE(book->sheet(3)->name(), QStringLiteral("Sheet3"));
    QCOMPARE(book->activeIndex(), 1);
    const Worksheet* first = book->sheet(1);
    QCOMPARE(first->columnWidth(1), 54.0);
    // Its first sheet sets its own sizes: column 2 is 87.75 wide and rows 1 to 4 have four
    // different heights.
    QCOMPARE(first->columnWidth(2), 87.75);
    QCOMPARE(first->rowHeight(1), 11.25);
    QCOMPARE(first->rowHeight(2), 10.5);
    QCOMPARE(first->rowHeight(3), 12.0);
    QCOMPARE(first->rowHeight(4), 12.75);
}

void MainWindowStartupTest::coveredScratchGridLaysOutItsRowsWhenTabReachesIt()
{
    Form1 form;
    form.show();
    // Waiting for exposure and processing pending events lets any start-up layout run before
    // counting rows.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
    QCOMPARE(form.ssp1->grid()->model()->rowCount(), Worksheet::MaxRows);
    // The covered scratch grid lays out no rows until it is reached.
    QCOMPARE(form.sp2->grid()->model()->rowCount(), 0); // covered: nothing laid out at start

    // Command10 comes just before sp2 in the tab order, so one Tab from it moves the focus into
    // the scratch grid.
    form.Command10->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(form.sp2->isAncestorOf(QApplication::focusWidget()));
    const QTableView* grid = form.sp2->grid();
    // Once reached, the grid has all rows and columns laid out and its current cell at the top
    // left.
    QCOMPARE(grid->model()->rowCount(), Worksheet::MaxRows);
    QCOMPARE(grid->model()->columnCount(), Worksheet::MaxColumns);
    QCOMPARE(grid->currentIndex(), grid->model()->index(0, 0));
}

void MainWindowStartupTest::windowCoversTheScreen()
{
    QCOMPARE(m_form->pos(), QPoint(0, 0));
    // The window is placed at 0,0 with the size of the primary screen's whole geometry.
    QCOMPARE(m_form->size(), QGuiApplication::primaryScreen()->geometry().size());
}

void MainWindowStartupTest::rowBoxesFollowTheChosenOption()
{
    Form1 form;
    // Text set before the options change, to see that it survives being disabled.
    form.hang1->setText(QStringLiteral("5"));
    form.bufen->click();
    QVERIFY(form.hang1->isEnabled());
    QVERIFY(form.hang2->isEnabled());
    form.quanbu->click();
    QVERIFY(!form.hang1->isEnabled());
    QVERIFY(!form.hang2->isEnabled());
    QCOMPARE(form.hang1->text(), QStringLiteral("5")); // a disabled box keeps its text
    QCOMPARE(form.hang2->text(), QStringLiteral("100"));
    form.bufen->click();
    // Clicking an option that is already checked leaves it checked and the boxes enabled.
    form.bufen->click(); // choosing the chosen option again changes nothing
    QVERIFY(form.hang1->isEnabled());
}

void MainWindowStartupTest::menuCommandsStandOnTheBar()
{
    const QList<QAction*> actions = m_form->menuBar()->actions();
    // Exactly three actions stand directly on the bar, each with no submenu.
    QCOMPARE(actions.size(), 3);
    const QStringList names { "daima", "visit", "about" };
    const QStringList texts { "快速录入代码表", "访问我们", "关于" };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(actions[i]->objectName(), names[i]);
        QCOMPARE(actions[i]->text(), texts[i]);
        QVERIFY(!actions[i]->menu());
    }
}

void MainWindowStartupTest::codeTableMenuRunsTheEditorProcedure()
{
    auto form = std::make_unique<Form1>();
    // showCodeTable is still empty here, and triggering the action must do nothing.
    form->daima->trigger(); // nothing wired yet: nothing happens
    int shown = 0;
    // The action calls whatever procedure is set at the time it fires, so one assigned after
    // construction runs on every later trigger.
    form->procedures.showCodeTable = [&shown] { ++shown; };
    form->daima->trigger();
    form->daima->trigger();
    QCOMPARE(shown, 2);
}

void MainWindowStartupTest::visitOpensTheVendorAddressAndReportsNothing_data()
{
    QTest::addColumn<bool>("desktopOpensIt");
    QTest::newRow("opened") << true;
    QTest::newRow("no browser") << false;
}

void MainWindowStartupTest::visitOpensTheVendorAddressAndReportsNothing()
{
    auto form = std::make_unique<Form1>();
    QFETCH(bool, desktopOpensIt);
    QList<QUrl> opened;
    // The opener records each URL and returns the row's result; false stands for a desktop that
    // could not open it.
    Shell::setOpener([&](const QUrl& url) {
        opened << url;
        return desktopOpensIt;
    });
    int boxes = 0;
    MessageBoxes::setAnswerer([&boxes](const MessageBoxes::Request&) {
        ++boxes;
        return MessageBoxes::Answer::Ok;
    });
    form->visit->trigger();
    // Exactly one URL is opened, the vendor address, and no message box follows in either row.
    QCOMPARE(opened, QList<QUrl> { QUrl(QStringLiteral(VELLUMPIX_VENDOR_ADDRESS)) });
    QCOMPARE(boxes, 0);
}

void MainWindowStartupTest::aboutShowsOneBoxAndANewOneAfterClosing()
{
    auto form = std::make_unique<Form1>();
    form->about->trigger();
    Form3* box = form->aboutBox();
    QVERIFY(box);
    QVERIFY(box->isVisible());
    // The about box has no parent, is not modal and has no maximise button.
    QVERIFY(!box->parentWidget());
    QVERIFY(!box->isModal());
    QVERIFY(!(box->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(box->windowTitle(), QStringLiteral("Tabulyn"));
    QCOMPARE(box->Frame16->title(), QStringLiteral("Tabulyn"));
    QVERIFY(!box->Picture1->pixmap().isNull());
    QCOMPARE(box->Frame11->title(), QStringLiteral("打开网址"));
    QCOMPARE(box->Label1->text(), QStringLiteral(VELLUMPIX_VENDOR_ADDRESS));
    QVERIFY(box->Label1->font().underline());
    QCOMPARE(box->Label1->font().pointSize(), 15);

    form->about->trigger();
    // A second trigger brings back the same box, and only one Form3 is visible among top-level
    // windows.
    QCOMPARE(form->aboutBox(), box);
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(windows.begin(), windows.end(),
                 [](QWidget* w) { return qobject_cast<Form3*>(w) && w->isVisible(); }),
        1);

    QPointer<Form3> closed(box);
    box->close();
    QTRY_VERIFY(!closed); // closing unloads it
    // Once the box is deleted the form reports none, and the next trigger makes and shows a new
    // one.
    QVERIFY(!form->aboutBox());
    form->about->trigger();
    QVERIFY(form->aboutBox());
    QVERIFY(form->aboutBox()->isVisible());
}

QTEST_MAIN(MainWindowStartupTest)
#include "main_window_startup_test.moc"
