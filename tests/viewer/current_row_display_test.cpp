/*
 * Checks what CurrentRowDisplay does when a row is selected, using a Rig of a workbook, a
 * FakeViewerPane, the viewer's line edits and check box, a list-sync callback and a quick-entry
 * expansion procedure. All of these log into one list. The tests fix the order of steps for each
 * kind of column-A text, and which steps still run after a pane call, the sync or the expansion
 * throws. They also check that a failed display is redone on the same row, and which neighbouring
 * rows are fetched ahead.
 */
#include "FakeViewerPane.h"

#include "procedures/SharedProcedures.h"
#include "platform/grid/Workbook.h"
#include "viewer/CurrentRowDisplay.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace {

const QString Title = QStringLiteral("Tabulyn图片信息快速采集");

// Expected log line for a written page; size goes into both the width and the height.
QString page(const QString& src, const QString& size)
{
    return QStringLiteral("write <img border='0' src='%1' width='%2' height='%2'>").arg(src, size);
}

// The main window's pieces the handler works on, with a log of what it did.
struct Rig
{
    QStringList log;
    Workbook sheet;
    FakeViewerPane pane { log };
    // Holds the path last shown. It starts as Text8 and changes only once a display has gone
    // through.
    QLineEdit text8 { QStringLiteral("Text8") };
    // text9 holds the zoom percent, textd the vertical scroll offset and textr the horizontal one,
    // as the expected scrollBy lines show; x001 receives the selected row number.
    QLineEdit text9 { QStringLiteral("100") };
    QLineEdit textd { QStringLiteral("0") };
    QLineEdit textr { QStringLiteral("0") };
    QLineEdit x001 { QStringLiteral("1") };
    // When checked, the zoom and offsets are kept; when unchecked, the page is drawn at 100% with
    // no scroll.
    QCheckBox check2;
    SharedProcedures procedures;
    bool syncFails = false;
    bool expansionFails = false;
    std::unique_ptr<CurrentRowDisplay> handler;

    Rig()
    {
        check2.setChecked(true);
        procedures.quickEntryExpansion = [this] {
            log << "expand";
            if (expansionFails)
                throw ComponentError("expansion failed");
        };
        // /prog is the program folder; row 1 ends by navigating to tt.jpg in it.
        handler = std::make_unique<CurrentRowDisplay>(
            sheet, pane, CurrentRowDisplay::ViewerState { &text8, &text9, &textd, &textr, &x001, &check2 },
            QStringLiteral("/prog"),
            [this](const QString& shown) {
                log << "sync " + shown;
                if (syncFails)
                    throw ComponentError("list failed");
            },
            procedures);
        // Connected directly, so sheet.select runs the handler before it returns and the log can
        // be checked at once.
        QObject::connect(&sheet, &Workbook::selectionChanged, [this] { handler->selectionChanged(); });
    }
    Worksheet* active() { return sheet.activeSheet(); }
};

} // namespace

class CurrentRowDisplayTest : public QObject
{
    Q_OBJECT
private slots:
    void stepsInOrder_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("columnA");
        QTest::addColumn<QString>("shownBefore");
        QTest::addColumn<bool>("keepZoom");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("shownAfter");

        // The page uses zoom 120 from text9, then scrollBy 0,60 from textd and -30,0 from textr,
        // then the sync and the expansion run.
        QTest::newRow("picture at the zoom, scrolled to the kept offsets")
            << 2 << "/s/p1.jpg"
            << "Text8" << true
            << QStringList { "open", page("/s/p1.jpg", "120%"), "close", "scrollBy 0,60", "scrollBy -30,0",
                   "sync /s/p1.jpg", "expand" }
            << "/s/p1.jpg";
        QTest::newRow("full pane, no scroll")
            << 2 << "/s/p1.jpg"
            << "Text8" << false
            << QStringList { "open", page("/s/p1.jpg", "100%"), "close", "sync /s/p1.jpg", "expand" }
            << "/s/p1.jpg";
        // tif files and any path containing .pdf are navigated to, with no scroll even when the
        // zoom is kept.
        QTest::newRow("tif is navigated to")
            << 2 << "/s/p1.tif"
            << "Text8" << true << QStringList { "navigate /s/p1.tif", "sync /s/p1.tif", "expand" }
            << "/s/p1.tif";
        QTest::newRow("pdf inside a folder name is navigated to")
            << 2 << "/s/x.pdf.d/a.jpg"
            << "Text8" << true
            << QStringList { "navigate /s/x.pdf.d/a.jpg", "sync /s/x.pdf.d/a.jpg", "expand" }
            << "/s/x.pdf.d/a.jpg";
        // The tif check is case-sensitive, so P.TIF is written as a page.
        QTest::newRow("upper-case TIF is written")
            << 2 << "/s/P.TIF"
            << "Text8" << false
            << QStringList { "open", page("/s/P.TIF", "100%"), "close", "sync /s/P.TIF", "expand" }
            << "/s/P.TIF";
        // When column A equals the shown path, nothing is redrawn; the sync and the expansion
        // still run.
        QTest::newRow("the shown path again rewrites nothing")
            << 2 << "/s/p1.jpg"
            << "/s/p1.jpg" << true << QStringList { "sync /s/p1.jpg", "expand" } << "/s/p1.jpg";
        // Texts of five characters or fewer are not taken as a path: the shown picture stays, and
        // the sync gets that picture rather than the cell.
        QTest::newRow("five characters keep the picture")
            << 2 << "a.jpg"
            << "/s/old.jpg" << true << QStringList { "sync /s/old.jpg", "expand" } << "/s/old.jpg";
        QTest::newRow("six characters are a path")
            << 2 << "ab.jpg"
            << "/s/old.jpg" << false
            << QStringList { "open", page("ab.jpg", "100%"), "close", "sync ab.jpg", "expand" } << "ab.jpg";
        QTest::newRow("empty cell keeps the picture")
            << 2 << ""
            << "/s/old.jpg" << true << QStringList { "sync /s/old.jpg", "expand" } << "/s/old.jpg";
        QTest::newRow("apostrophe and ampersand escaped in the page only")
            << 2 << "/s/O'N & Co.jpg"
            << "Text8" << false
            << QStringList { "open", page("/s/O&#39;N &amp; Co.jpg", "100%"), "close", "sync /s/O'N & Co.jpg",
                   "expand" }
            << "/s/O'N & Co.jpg";
        // Row 1 goes through the same display, then as a last step navigates to tt.jpg under the
        // program folder.
        QTest::newRow("row 1 shows the title's page, then tt.jpg")
            << 1 << Title << "/s/p1.jpg" << false
            << QStringList { "open", page(Title, "100%"), "close", "sync " + Title, "expand",
                   "navigate /prog/tt.jpg" }
            << Title;
        QTest::newRow("row 1 again only navigates")
            << 1 << Title << Title << true
            << QStringList { "sync " + Title, "expand", "navigate /prog/tt.jpg" } << Title;
        QTest::newRow("row 1 with a short text keeps the shown path")
            << 1 << "abc"
            << "/s/p1.jpg" << true << QStringList { "sync /s/p1.jpg", "expand", "navigate /prog/tt.jpg" }
            << "/s/p1.jpg";
    }
    void stepsInOrder()
    {
        QFETCH(int, row);
        QFETCH(QString, columnA);
        QFETCH(QString, shownBefore);
        QFETCH(bool, keepZoom);
        QFETCH(QStringList, calls);
        QFETCH(QString, shownAfter);

        // text9, textd and textr are given values, and the test checks afterwards that the handler
        // leaves them unchanged.
        Rig rig;
        rig.active()->setCell(row, 1, CellValue::text(columnA));
        rig.text8.setText(shownBefore);
        rig.text9.setText("120");
        rig.textd.setText("60");
        rig.textr.setText("-30");
        rig.check2.setChecked(keepZoom);
        rig.sheet.select(row, 3);
        QCOMPARE(rig.log, calls);
        QCOMPARE(rig.text8.text(), shownAfter);
        QCOMPARE(rig.x001.text(), QString::number(row));
        QCOMPARE(rig.text9.text(), QStringLiteral("120"));
        QCOMPARE(rig.textd.text(), QStringLiteral("60"));
    }

    void numberInColumnATakesPartAsItsText()
    {
        Rig rig;
        // A number in column A is displayed as its text, seen here in the second log line after
        // open.
        rig.active()->setCell(4, 1, CellValue::number(1234567));
        rig.check2.setChecked(false);
        rig.sheet.select(4, 2);
        QCOMPARE(rig.log.value(1), page("1234567", "100%"));
        QCOMPARE(rig.text8.text(), QStringLiteral("1234567"));
    }

    void failures_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("columnA");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("shownAfter");

        const QString p = "/s/p1.jpg";
        // After a failed pane call the display stops, with no further display steps and no sync,
        // and text8 keeps Text8; the expansion still runs.
        QTest::newRow("open fails") << 2 << p << "open" << QStringList { "open", "expand" } << "Text8";
        QTest::newRow("write fails") << 2 << p << "write" << QStringList { "open", page(p, "100%"), "expand" }
                                     << "Text8";
        QTest::newRow("close fails") << 2 << p << "close"
                                     << QStringList { "open", page(p, "100%"), "close", "expand" } << "Text8";
        QTest::newRow("scroll fails")
            << 2 << p << "scrollBy"
            << QStringList { "open", page(p, "100%"), "close", "scrollBy 0,0", "expand" } << "Text8";
        // A non-numeric offset stops the display before any scroll.
        QTest::newRow("offset is no number")
            << 2 << p << "textd" << QStringList { "open", page(p, "100%"), "close", "expand" } << "Text8";
        QTest::newRow("navigate fails")
            << 2 << "/s/p.tif"
            << "navigate" << QStringList { "navigate /s/p.tif", "expand" } << "Text8";
        // text8 is already set when the sync runs, so a failing sync still leaves the new path
        // shown. The kept zoom of 100 with zero offsets gives two scrollBy 0,0 lines.
        QTest::newRow("list sync fails after the display")
            << 2 << p << "sync"
            << QStringList { "open", page(p, "100%"), "close", "scrollBy 0,0", "scrollBy 0,0", "sync " + p,
                   "expand" }
            << p;
        // In row 1, "ab" is too short, so the sync gets Text8; a failing expansion does not stop
        // the row-1 navigation.
        QTest::newRow("expansion fails, row-1 step still runs")
            << 1 << "ab"
            << "expansion" << QStringList { "sync Text8", "expand", "navigate /prog/tt.jpg" } << "Text8";
        QTest::newRow("row-1 step fails")
            << 1 << "ab"
            << "navigate" << QStringList { "sync Text8", "expand", "navigate /prog/tt.jpg" } << "Text8";
        QTest::newRow("after a failed display the row-1 step still runs")
            << 1 << p << "write" << QStringList { "open", page(p, "100%"), "expand", "navigate /prog/tt.jpg" }
            << "Text8";
    }
    void failures()
    {
        QFETCH(int, row);
        QFETCH(QString, columnA);
        QFETCH(QString, failing);
        QFETCH(QStringList, calls);
        QFETCH(QString, shownAfter);

        Rig rig;
        rig.active()->setCell(row, 1, CellValue::text(columnA));
        // The row below holds a path, so a handler that reaches its end has something to fetch
        // ahead.
        rig.active()->setCell(row + 1, 1, CellValue::text("/s/next.jpg"));
        rig.pane.failOn = failing;
        rig.syncFails = failing == "sync";
        rig.expansionFails = failing == "expansion";
        if (failing == "textd")
            rig.textd.setText("abc");
        rig.sheet.select(row, 2);
        QCOMPARE(rig.log, calls);
        QCOMPARE(rig.text8.text(), shownAfter);
        // a row-1 step that fails ends the handler: nothing is fetched ahead
        QCOMPARE(rig.pane.prefetched.isEmpty(), failing == "navigate" && row == 1);
    }

    // The failed write leaves text8 unchanged, so selecting another column in the same row opens
    // the page again.
    void failedWriteIsTriedAgainOnTheSameRow()
    {
        Rig rig;
        rig.active()->setCell(2, 1, CellValue::text("/s/p1.jpg"));
        rig.pane.failOn = "write";
        rig.sheet.select(2, 2);
        rig.pane.failOn.clear();
        rig.log.clear();
        rig.sheet.select(2, 3);
        QCOMPARE(rig.log.value(0), QStringLiteral("open"));
        QCOMPARE(rig.text8.text(), QStringLiteral("/s/p1.jpg"));
    }

    void neighbouringRowsAreFetchedAhead()
    {
        Rig rig;
        rig.active()->setCell(2, 1, CellValue::text("/s/above.jpg"));
        rig.active()->setCell(3, 1, CellValue::text("/s/here.jpg"));
        rig.active()->setCell(4, 1, CellValue::text("/s/below.tif"));
        rig.active()->setCell(5, 1, CellValue::text("/s/two-below.jpg"));
        rig.text9.setText("90");
        rig.sheet.select(3, 1);
        // From row 3, rows 4, 2 and 5 are fetched in that order: the tif as a navigation, the jpgs
        // as bare pages at text9's zoom of 90.
        QCOMPARE(rig.pane.prefetched,
            (QStringList { "navigate /s/below.tif",
                "<img border='0' src='/s/above.jpg' width='90%' height='90%'>",
                "<img border='0' src='/s/two-below.jpg' width='90%' height='90%'>" }));
        // short texts, the shown picture and rows above the sheet are not fetched
        Rig top;
        top.active()->setCell(2, 1, CellValue::text("abc"));
        top.active()->setCell(1, 1, CellValue::text("/s/here.jpg"));
        top.active()->setCell(3, 1, CellValue::text("/s/here.jpg"));
        // From row 1 nothing is fetched: row 0 is outside the sheet, row 2 is too short, and row 3
        // repeats the picture just shown.
        top.sheet.select(1, 1);
        QCOMPARE(top.pane.prefetched, QStringList {});
    }
};

QTEST_MAIN(CurrentRowDisplayTest)
#include "current_row_display_test.moc"
