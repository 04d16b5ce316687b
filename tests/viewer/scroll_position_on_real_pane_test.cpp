#include "platform/grid/Workbook.h"
#include "platform/pane/ViewerPane.h"
#include "procedures/SharedProcedures.h"
#include "support/FakeKeyState.h"
#include "viewer/CurrentRowDisplay.h"
#include "viewer/ZoomScrollKeys.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Where the real pane's view stands after the selection-change handler and the zoom keys
// write a page: a fresh page starts at its top left corner, so kept offsets never pile up.
class ScrollPositionOnRealPaneTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_first, m_second;

    struct Rig
    {
        Workbook sheet;
        ViewerPane pane;
        FakeKeyState keys;
        QLineEdit text8 { QStringLiteral("Text8") };
        QLineEdit text9 { QStringLiteral("300") };
        QLineEdit textd { QStringLiteral("0") };
        QLineEdit textr { QStringLiteral("0") };
        QLineEdit x001 { QStringLiteral("1") };
        QCheckBox check2;
        SharedProcedures procedures;
        std::unique_ptr<CurrentRowDisplay> display;
        std::unique_ptr<ZoomScrollKeys> timer;

        Rig()
        {
            check2.setChecked(true);
            display = std::make_unique<CurrentRowDisplay>(
                sheet, pane,
                CurrentRowDisplay::ViewerState { &text8, &text9, &textd, &textr, &x001, &check2 },
                QStringLiteral("/prog"), [](const QString&) {}, procedures);
            timer = std::make_unique<ZoomScrollKeys>(
                keys, pane, ZoomScrollKeys::ViewerState { &text8, &text9, &textd, &textr });
            QObject::connect(&sheet, &Workbook::selectionChanged, [this] { display->selectionChanged(); });
            pane.resize(500, 400);
            pane.show();
        }
        // One tick of Timer2 with Ctrl and `letter` held.
        void chord(char letter, int ticks = 1)
        {
            keys.hold(KeyState::Control);
            keys.hold(letter);
            for (int i = 0; i < ticks; ++i)
                timer->tick();
            keys.releaseAll();
        }
    };

private slots:
    void initTestCase()
    {
        QImage page(640, 480, QImage::Format_RGB32);
        page.fill(QColor(255, 128, 0));
        m_first = m_dir.filePath("page-0001.jpg");
        m_second = m_dir.filePath("page-0002.jpg");
        QVERIFY(page.save(m_first, "JPEG", 90));
        QVERIFY(page.save(m_second, "JPEG", 90));
    }

    void aNewPageStartsAtTheTopLeftAndTheNextPictureAtTheKeptOffsets()
    {
        Rig rig;
        QVERIFY(QTest::qWaitForWindowExposed(&rig.pane));
        rig.sheet.activeSheet()->setCell(2, 1, CellValue::text(m_first));
        rig.sheet.activeSheet()->setCell(3, 1, CellValue::text(m_second));
        rig.sheet.select(2, 3);
        QCOMPARE(rig.pane.scrollPosition(), QPoint(0, 0));

        // a page three times the pane, scrolled down and right with the keys
        rig.chord('D', 3);
        rig.chord('R', 2);
        QCOMPARE(rig.pane.scrollPosition(), QPoint(60, 90));

        // Ctrl+W writes the page afresh: it shows from its top left corner
        rig.chord('W');
        QCOMPARE(rig.text9.text(), QStringLiteral("301"));
        QCOMPARE(rig.pane.scrollPosition(), QPoint(0, 0));
        rig.chord('D', 2);
        QCOMPARE(rig.textd.text(), QStringLiteral("150"));
        QCOMPARE(rig.pane.scrollPosition(), QPoint(0, 60));

        // the next picture is shown exactly at the kept offsets, not on top of where the view stood
        rig.sheet.select(3, 3);
        QCOMPARE(rig.pane.shownPath(), m_second);
        QCOMPARE(rig.pane.scrollPosition(), QPoint(60, 150));

        // back to the first, scrolled further by hand: again exactly at the kept offsets
        rig.pane.scrollBy(200, 200);
        rig.sheet.select(2, 3);
        QCOMPARE(rig.pane.scrollPosition(), QPoint(60, 150));
    }
};

QTEST_MAIN(ScrollPositionOnRealPaneTest)
#include "scroll_position_on_real_pane_test.moc"
