/*
 * Tests Form5 as a top-level wait window: its label's text, font and proportions, that showPainted
 * shows it modeless, and that given another window it centres over that window's frame while still
 * having no parent.
 */
#include "workbooks/Form5.h"

#include <QLabel>
#include <QTest>

class WaitWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void showsItsTextModelessAndPainted();
    void standsCentredOverTheWindowThatStartedIt();
};

void WaitWindowTest::showsItsTextModelessAndPainted()
{
    Form5 form;
    QCOMPARE(form.objectName(), QStringLiteral("Form5"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Tabulyn"));
    QVERIFY(form.isWindow());
    QVERIFY(!form.parentWidget());
    QCOMPARE(form.label()->text(), QStringLiteral("正在打开，请稍等"));
    QCOMPARE(form.label()->font().family(), QStringLiteral("微软雅黑"));
    QCOMPARE(form.label()->font().pointSize(), 24);
    // 4650 x 1200 twips with the label at 360, 240, 3975 x 615: the label sits inside
    QVERIFY(form.rect().contains(form.label()->geometry()));
    // Width to height must be exactly 4650 to 1200, the twip size noted above.
    QCOMPARE(form.width() * 1200, form.height() * 4650);

    form.showPainted();
    QVERIFY(form.isVisible());
    QVERIFY(!form.isModal());
    QVERIFY(form.label()->isVisible());
    form.hide();
    QVERIFY(!form.isVisible());
}

void WaitWindowTest::standsCentredOverTheWindowThatStartedIt()
{
    QWidget main;
    main.setGeometry(150, 100, 500, 400);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    Form5 form;
    form.showPainted(&main);
    QVERIFY(!form.parentWidget()); // still without an owner
    // The centres may differ by at most 3 pixels in Manhattan distance, which allows for rounding.
    QVERIFY((form.geometry().center() - main.frameGeometry().center()).manhattanLength() <= 3);
}

QTEST_MAIN(WaitWindowTest)
#include "wait_window_test.moc"
