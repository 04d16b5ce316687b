/*
 * Walks the focus chain of a shown, active Form1 with Tab and Shift+Tab and compares the stops
 * with DesignerOrder. Other tests cover Tab inside the two sheets, a workbook path box that Tab
 * never stops on, key presses on focused buttons, and arrow keys between the two range options.
 * init installs a file chooser that chooses nothing, an answerer that says Ok and an office helper
 * path that does not exist, so a pressed button opens nothing real; cleanup hides the window
 * before destroying it and clears all three.
 */
#include "app/Form1.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/grid/SheetView.h"
#include "platform/grid/Workbook.h"
#include "platform/office/OfficeClient.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

namespace {
// The forward order of stops starting at Command4; the option group has a single stop, the chosen
// option, so bufen appears only when it replaces quanbu.
const QStringList DesignerOrder {
    "Command4",
    "W1",
    "Command5",
    "Command1",
    "Command2",
    "Command3",
    "List1",
    "Text1",
    "Text2",
    "Command6",
    "Text3",
    "Command10",
    "sp2",
    "Command9",
    "Command7",
    "Text5",
    "x0",
    "y0",
    "X1",
    "Y1",
    "quanbu",
    "hang1",
    "hang2",
    "Check1",
    "Command11",
    "Combo1",
    "x000",
    "y000",
    "X001",
    "Y001",
    "ssp1",
    "Command8",
    "wb1",
    "Combo2",
    "Text8",
    "Text9",
    "Textd",
    "Textr",
    "Check2",
};

// The inventory control that holds the focus widget.
QString stopOf(const Form1& form, QWidget* focus)
{
    // Climbs from the focus widget through its parents to the first control in DesignerOrder, or
    // bufen, so focus on a grid's inner view or cell editor counts as its sheet.
    for (QWidget* w = focus; w && w != &form; w = w->parentWidget()) {
        if (DesignerOrder.contains(w->objectName()) || w == form.bufen)
            return w->objectName();
    }
    return focus ? QStringLiteral("<%1>").arg(focus->metaObject()->className()) : QStringLiteral("<none>");
}

// One press of Tab (or Shift+Tab) on the focused control, as the operator makes it: in the entry
// sheet, whose cells take Tab, Ctrl+Tab is the way out.
void pressTab(Form1& form, bool forward = true)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    Qt::KeyboardModifiers modifiers = forward ? Qt::NoModifier : Qt::ShiftModifier;
    // Ctrl is added only when the focus is inside the entry sheet.
    if (form.ssp1->isAncestorOf(focus))
        modifiers |= Qt::ControlModifier;
    QTest::keyClick(focus, forward ? Qt::Key_Tab : Qt::Key_Backtab, modifiers);
}

// The stops from Command4 round to Command4 again; every press must reach a new stop.
QStringList walkOneRound(Form1& form, bool forward = true)
{
    // The walk always starts from Command4.
    form.Command4->setFocus(Qt::TabFocusReason);
    QStringList stops { stopOf(form, QApplication::focusWidget()) };
    // Up to 80 presses, about twice the 39 stops, so a chain that never returns to Command4 still
    // ends; the walk stops at the first return.
    for (int i = 0; i < 80; ++i) {
        pressTab(form, forward);
        const QString stop = stopOf(form, QApplication::focusWidget());
        if (stop == stops.first())
            break;
        stops << stop;
    }
    return stops;
}

QStringList backwards(QStringList order)
{
    // Keeps the first stop and reverses the rest, the order Shift+Tab gives from the same start:
    // A, B, C becomes A, C, B.
    std::reverse(order.begin() + 1, order.end());
    return order;
}
} // namespace

class MainWindowTabOrderTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tabVisitsTheControlsInDesignerOrder_data();
    void tabVisitsTheControlsInDesignerOrder();
    void rowBoxesAreStopsOnceAPartRangeIsChosen();
    void tabKeysInTheGrids_data();
    void tabKeysInTheGrids();
    void tabNeverStopsOnTheWorkbookPath();
    void focusedCoveredButtonIsPressedByKey_data();
    void focusedCoveredButtonIsPressedByKey();
    void arrowKeysMoveBetweenAndChooseTheOptions();

private:
    std::unique_ptr<Form1> m_form;
};

void MainWindowTabOrderTest::init()
{
    // a pressed button must open no real dialog or box, and start no office
    FileDialogs::setChooser([](const FileDialogs::Request&) { return QStringList(); });
    // Every box is answered Ok, so any message a pressed button shows returns at once.
    MessageBoxes::setAnswerer([](const MessageBoxes::Request&) { return MessageBoxes::Answer::Ok; });
    OfficeClientLauncher::setDefaultHelperPath(QStringLiteral("/nonexistent/vellumpix-office"));
    m_form = std::make_unique<Form1>();
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void MainWindowTabOrderTest::cleanup()
{
    m_form->hide(); // no close: that would ask to quit
    m_form.reset();
    FileDialogs::setChooser(nullptr);
    MessageBoxes::setAnswerer(nullptr);
    OfficeClientLauncher::setDefaultHelperPath(QString());
}

void MainWindowTabOrderTest::tabVisitsTheControlsInDesignerOrder_data()
{
    QTest::addColumn<bool>("forward");
    QTest::newRow("Tab") << true;
    QTest::newRow("Shift+Tab") << false;
}

void MainWindowTabOrderTest::tabVisitsTheControlsInDesignerOrder()
{
    QFETCH(bool, forward);
    QStringList expected = DesignerOrder;
    // Both row boxes are disabled at start and so are not stops.
    expected.removeAll("hang1"); // disabled while "全部数据" is chosen
    expected.removeAll("hang2");
    QCOMPARE(walkOneRound(*m_form, forward), forward ? expected : backwards(expected));
}

void MainWindowTabOrderTest::rowBoxesAreStopsOnceAPartRangeIsChosen()
{
    m_form->bufen->click();
    QStringList expected = DesignerOrder;
    // After bufen is chosen, the row boxes are enabled and join the walk in their DesignerOrder
    // places.
    expected.replace(expected.indexOf("quanbu"), "bufen"); // the group's stop is its chosen option
    QCOMPARE(walkOneRound(*m_form), expected);
}

void MainWindowTabOrderTest::tabKeysInTheGrids_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("stop"); // where the focus is afterwards
    QTest::addColumn<int>("columnMove"); // how far the grid's current cell moved
    QTest::addColumn<QString>("typed"); // typed into the cell first, an editor open
    // Keys and modifiers are stored as ints, as the row columns expect.
    const int shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier, none = Qt::NoModifier;
    // In the entry sheet a plain Tab or Shift+Tab moves the current cell one column and keeps the
    // focus there; Ctrl leaves the sheet for Command8 forward or Y001 backward, its neighbours in
    // DesignerOrder.
    QTest::newRow("entry sheet, Tab") << "ssp1" << int(Qt::Key_Tab) << none << "ssp1" << 1 << "";
    QTest::newRow("entry sheet, Shift+Tab") << "ssp1" << int(Qt::Key_Backtab) << shift << "ssp1" << -1 << "";
    QTest::newRow("entry sheet, Ctrl+Tab") << "ssp1" << int(Qt::Key_Tab) << ctrl << "Command8" << 0 << "";
    QTest::newRow("entry sheet, Ctrl+Shift+Tab")
        << "ssp1" << int(Qt::Key_Backtab) << (ctrl | shift) << "Y001" << 0 << "";
    // In the scratch sheet Tab leaves the grid with or without Ctrl: forward to Command9, backward
    // to Command10, and the cell does not move.
    QTest::newRow("scratch sheet, Tab") << "sp2" << int(Qt::Key_Tab) << none << "Command9" << 0 << "";
    QTest::newRow("scratch sheet, Shift+Tab")
        << "sp2" << int(Qt::Key_Backtab) << shift << "Command10" << 0 << "";
    QTest::newRow("scratch sheet, Ctrl+Tab") << "sp2" << int(Qt::Key_Tab) << ctrl << "Command9" << 0 << "";
    QTest::newRow("scratch sheet, Ctrl+Shift+Tab")
        << "sp2" << int(Qt::Key_Backtab) << (ctrl | shift) << "Command10" << 0 << "";
    // what is being typed stays in its cell whichever way the focus goes
    QTest::newRow("entry sheet, typing, Tab") << "ssp1" << int(Qt::Key_Tab) << none << "ssp1" << 1 << "ab";
    QTest::newRow("entry sheet, typing, Ctrl+Tab")
        << "ssp1" << int(Qt::Key_Tab) << ctrl << "Command8" << 0 << "ab";
    QTest::newRow("entry sheet, typing, Ctrl+Shift+Tab")
        << "ssp1" << int(Qt::Key_Backtab) << (ctrl | shift) << "Y001" << 0 << "ab";
    QTest::newRow("scratch sheet, typing, Tab")
        << "sp2" << int(Qt::Key_Tab) << none << "Command9" << 0 << "ab";
}

void MainWindowTabOrderTest::tabKeysInTheGrids()
{
    QFETCH(QString, grid);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, stop);
    QFETCH(int, columnMove);
    QFETCH(QString, typed);
    auto* sheet = m_form->findChild<SheetView*>(grid);
    QVERIFY(sheet);
    Worksheet* active = sheet->workbook()->activeSheet();
    // Row 4, column 3 leaves room to move one column either way.
    active->setActiveCell(4, 3);
    sheet->setFocus(Qt::TabFocusReason);
    QVERIFY(sheet->isAncestorOf(QApplication::focusWidget()));
    for (QChar ch : typed) // the first key opens the cell's editor, which takes the rest
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(stopOf(*m_form, QApplication::focusWidget()), stop);
    QCOMPARE(active->activeRow(), 4);
    QCOMPARE(active->activeColumn(), 3 + columnMove);
    // The typed text stays in cell (4,3) whatever the key did; rows with nothing typed require the
    // cell to stay empty.
    QCOMPARE(active->cell(4, 3).toText(), typed);
}

void MainWindowTabOrderTest::tabNeverStopsOnTheWorkbookPath()
{
    m_form->Command8->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 80; ++i) {
        // 40 presses forward, then 40 backward, from Command8; the focus must never land on Text6.
        pressTab(*m_form, i < 40);
        QVERIFY(QApplication::focusWidget() != static_cast<QWidget*>(m_form->Text6));
    }
}

void MainWindowTabOrderTest::focusedCoveredButtonIsPressedByKey_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    // Four buttons, each pressed with space, Return and Enter, twelve rows in all.
    for (const char* name : { "Command7", "Command8", "Command4", "Command1" }) {
        QTest::addRow("%s space", name) << name << int(Qt::Key_Space);
        QTest::addRow("%s return", name) << name << int(Qt::Key_Return);
        QTest::addRow("%s enter", name) << name << int(Qt::Key_Enter);
    }
}

void MainWindowTabOrderTest::focusedCoveredButtonIsPressedByKey()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    auto* target = m_form->findChild<QPushButton*>(button);
    QVERIFY(target);
    QSignalSpy clicks(target, &QPushButton::clicked);
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key(key));
    // Each key press must emit clicked exactly once.
    QCOMPARE(clicks.count(), 1);
}

void MainWindowTabOrderTest::arrowKeysMoveBetweenAndChooseTheOptions()
{
    Form1& form = *m_form;
    form.quanbu->setFocus(Qt::TabFocusReason);
    // Right from quanbu moves the focus to bufen and checks it, which enables both row boxes; Left
    // moves back and disables them.
    QTest::keyClick(form.quanbu, Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), form.bufen);
    QVERIFY(form.bufen->isChecked());
    QVERIFY(!form.quanbu->isChecked());
    QVERIFY(form.hang1->isEnabled() && form.hang2->isEnabled());

    QTest::keyClick(form.bufen, Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), form.quanbu);
    QVERIFY(form.quanbu->isChecked());
    QVERIFY(!form.hang1->isEnabled() && !form.hang2->isEnabled());
}

QTEST_MAIN(MainWindowTabOrderTest)
#include "main_window_tab_order_test.moc"
