/*
 * Drives ZoomScrollKeys one tick at a time with a fake key state and a fake pane that logs its
 * calls, then checks the log and the Text9, Textd and Textr fields. A tick tries six Ctrl chords
 * in a fixed order: W and S raise or lower the zoom by one and rewrite the page, D and Q scroll 30
 * down or up, and R and F scroll 30 right or left, each scroll adding to its offset field.
 */
#include "FakeViewerPane.h"

#include "support/FakeKeyState.h"
#include "viewer/ZoomScrollKeys.h"

#include <QLineEdit>
#include <QtTest>

namespace {

struct Rig
{
    QStringList log;
    FakeKeyState keys;
    FakeViewerPane pane { log };
    QLineEdit text8 { QStringLiteral("Text8") };
    QLineEdit text9 { QStringLiteral("100") };
    QLineEdit textd { QStringLiteral("0") };
    QLineEdit textr { QStringLiteral("0") };
    // Declared last, so the keys, pane and fields it points at are built before it and destroyed
    // after it.
    ZoomScrollKeys timer { keys, pane, { &text8, &text9, &textd, &textr } };
};

// The log line the fake pane records for a page written at zoom z, with the same figure in width
// and height.
QString zoomedPage(const QString& path, const QString& z)
{
    return QStringLiteral("write <img border='0' src='%1' width='%2%' height='%2%'>").arg(path, z);
}

} // namespace

class ZoomScrollKeysTest : public QObject
{
    Q_OBJECT
private slots:
    void chords_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("zoom");
        QTest::addColumn<QString>("held"); // letters held down with Ctrl
        QTest::addColumn<QString>("pressed"); // letters pressed since the last look, with Ctrl
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("after"); // Text9, Textd, Textr

        const QString p = "/s/p1.jpg";
        QTest::newRow("Ctrl+W raises the zoom and rewrites the page")
            << p << "100"
            << "W"
            << "" << QStringList { "open", zoomedPage(p, "101"), "close" } << QStringList { "101", "0", "0" };
        QTest::newRow("Ctrl+S lowers it")
            << p << "1"
            << "S"
            << "" << QStringList { "open", zoomedPage(p, "0"), "close" } << QStringList { "0", "0", "0" };
        // S steps below zero too: 0 becomes -1.
        QTest::newRow("no lower bound")
            << p << "0"
            << "S"
            << "" << QStringList { "open", zoomedPage(p, "-1"), "close" } << QStringList { "-1", "0", "0" };
        // The step is added to a fraction as well: 99.5 becomes 100.5.
        QTest::newRow("a fraction stays") << p << "99.5"
                                          << "W"
                                          << "" << QStringList { "open", zoomedPage(p, "100.5"), "close" }
                                          << QStringList { "100.5", "0", "0" };
        // Each zoom chord writes its own page in the same tick, so W then S gives two full
        // open-write-close runs.
        QTest::newRow("W and S together write twice and end where they began")
            << p << "100"
            << "WS"
            << ""
            << QStringList { "open", zoomedPage(p, "101"), "close", "open", zoomedPage(p, "100"), "close" }
            << QStringList { "100", "0", "0" };
        // With Text8 at its starting text no page is written and the zoom stays at 100.
        QTest::newRow("no zoom before a picture is shown")
            << "Text8"
            << "100"
            << "WS"
            << "" << QStringList {} << QStringList { "100", "0", "0" };
        // Scrolls don't wait for a picture: each scrolls the pane and adds 30 to Textd or Textr.
        QTest::newRow("scrolls act before a picture is shown")
            << "Text8"
            << "100"
            << "DR"
            << "" << QStringList { "scrollBy 0,30", "scrollBy 30,0" } << QStringList { "100", "30", "30" };
        QTest::newRow("Ctrl+Q and Ctrl+F scroll back")
            << p << "100"
            << "QF"
            << "" << QStringList { "scrollBy 0,-30", "scrollBy -30,0" }
            << QStringList { "100", "-30", "-30" };
        QTest::newRow("all six in table order")
            << p << "100"
            << "FRQDSW"
            << ""
            << QStringList { "open", zoomedPage(p, "101"), "close", "open", zoomedPage(p, "100"), "close",
                   "scrollBy 0,30", "scrollBy 0,-30", "scrollBy 30,0", "scrollBy -30,0" }
            << QStringList { "100", "0", "0" };
        // A Ctrl and letter pressed since the last poll act like held ones.
        QTest::newRow("pressed since the last look, both keys")
            << p << "100"
            << ""
            << "W" << QStringList { "open", zoomedPage(p, "101"), "close" }
            << QStringList { "101", "0", "0" };
        // Ctrl's pressed state is used up by the W chord, so D in the same tick finds no Ctrl and
        // does nothing.
        QTest::newRow("Ctrl's pressed flag is spent on the first chord")
            << p << "100"
            << ""
            << "WD" << QStringList { "open", zoomedPage(p, "101"), "close" }
            << QStringList { "101", "0", "0" };
        // For a tif the pane gets the new percent through its navigated-zoom call instead of a
        // written page.
        QTest::newRow("a tif view takes the new percent")
            << "/s/p.tif"
            << "100"
            << "W"
            << "" << QStringList { "zoomNavigated /s/p.tif 101" } << QStringList { "101", "0", "0" };
        // Adding one at this size changes nothing, so the zoom text stays the same.
        QTest::newRow("twenty-digit zoom")
            << p << "100000000000000000000"
            << "W"
            << "" << QStringList { "open", zoomedPage(p, "100000000000000000000"), "close" }
            << QStringList { "100000000000000000000", "0", "0" };
        // 1e20 is read as a number and written back in plain digits.
        QTest::newRow("zoom in exponent form")
            << p << "1e20"
            << "W"
            << "" << QStringList { "open", zoomedPage(p, "100000000000000000000"), "close" }
            << QStringList { "100000000000000000000", "0", "0" };
        // A zoom that doesn't parse leaves the field as it is and calls nothing on the pane.
        QTest::newRow("zoom that is no number does nothing")
            << p << "big"
            << "W"
            << "" << QStringList {} << QStringList { "big", "0", "0" };
        // A five-character path such as a.jpg also writes nothing.
        QTest::newRow("path of five characters") << "a.jpg"
                                                 << "100"
                                                 << "W"
                                                 << "" << QStringList {} << QStringList { "100", "0", "0" };
        // The rewritten page escapes the shown path's apostrophe as &#39;.
        QTest::newRow("apostrophe in the shown path")
            << "/s/O'N.jpg"
            << "100"
            << "W"
            << "" << QStringList { "open", zoomedPage("/s/O&#39;N.jpg", "101"), "close" }
            << QStringList { "101", "0", "0" };
    }
    // Ctrl is held or pressed only when some letter in that column is; then exactly one tick runs.
    void chords()
    {
        QFETCH(QString, shown);
        QFETCH(QString, zoom);
        QFETCH(QString, held);
        QFETCH(QString, pressed);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, after);

        Rig rig;
        rig.text8.setText(shown);
        rig.text9.setText(zoom);
        if (!held.isEmpty())
            rig.keys.hold(KeyState::Control);
        for (QChar c : held)
            rig.keys.hold(c.unicode());
        if (!pressed.isEmpty())
            rig.keys.press(KeyState::Control);
        for (QChar c : pressed)
            rig.keys.press(c.unicode());
        rig.timer.tick();
        QCOMPARE(rig.log, calls);
        QCOMPARE((QStringList { rig.text9.text(), rig.textd.text(), rig.textr.text() }), after);
    }

    // Each chord reads 0x11 and then its letter even when nothing is held, twelve reads per tick
    // in chord order.
    void keysAreReadCtrlFirstForEveryChord()
    {
        Rig rig;
        rig.timer.tick();
        const QVector<int> expected { 0x11, 'W', 0x11, 'S', 0x11, 'D', 0x11, 'Q', 0x11, 'R', 0x11, 'F' };
        QCOMPARE(rig.keys.reads, expected);
    }

    void letterWithoutCtrlDoesNothing()
    {
        Rig rig;
        rig.text8.setText("/s/p1.jpg");
        rig.keys.hold('W');
        rig.keys.hold('D');
        rig.timer.tick();
        QVERIFY(rig.log.isEmpty());
    }

    // A held chord repeats every tick: five ticks take 100 to 105, and releasing W stops it.
    void chordHeldActsEveryTick()
    {
        Rig rig;
        rig.text8.setText("/s/p1.jpg");
        rig.keys.hold(KeyState::Control);
        rig.keys.hold('W');
        for (int i = 0; i < 5; ++i)
            rig.timer.tick();
        QCOMPARE(rig.text9.text(), QStringLiteral("105"));
        rig.keys.release('W');
        rig.timer.tick();
        QCOMPARE(rig.text9.text(), QStringLiteral("105"));
    }

    // A throwing pane call doesn't end the tick: the zoom keeps its new value 101, the page's
    // write and close are skipped, and the D scroll still runs.
    void failedPaneCallKeepsTheValueAndGoesOn()
    {
        Rig rig;
        rig.text8.setText("/s/p1.jpg");
        rig.pane.failOn = "open";
        rig.keys.hold(KeyState::Control);
        rig.keys.hold('W');
        rig.keys.hold('D');
        rig.timer.tick();
        QCOMPARE(rig.log, (QStringList { "open", "scrollBy 0,30" }));
        QCOMPARE(rig.text9.text(), QStringLiteral("101"));

        // With every scrollBy throwing, both offsets still grow: Textd goes from 30 to 60 and
        // Textr from 0 to 30.
        rig.pane.failOn = "scrollBy";
        rig.log.clear();
        rig.keys.release('W');
        rig.keys.hold('R');
        rig.timer.tick();
        QCOMPARE(rig.log, (QStringList { "scrollBy 0,30", "scrollBy 30,0" }));
        QCOMPARE(rig.textd.text(), QStringLiteral("60"));
        QCOMPARE(rig.textr.text(), QStringLiteral("30"));
    }

    // An offset that doesn't parse skips only its own chord; the other, with spaces around it, is
    // read as 15 and becomes 45.
    void offsetThatIsNoNumberLeavesThatChordOnly()
    {
        Rig rig;
        rig.textd.setText("x");
        rig.textr.setText(" 15 ");
        rig.keys.hold(KeyState::Control);
        rig.keys.hold('D');
        rig.keys.hold('R');
        rig.timer.tick();
        QCOMPARE(rig.log, QStringList { "scrollBy 30,0" });
        QCOMPARE(rig.textd.text(), QStringLiteral("x"));
        QCOMPARE(rig.textr.text(), QStringLiteral("45"));
    }
};

QTEST_MAIN(ZoomScrollKeysTest)
#include "zoom_scroll_keys_test.moc"
