// The grid's row and column headers take the size Qt's own headers would measure for a
// million-row, 16 384-column sheet, so row 1 048 576's number still fits, and behave as a
// table view's own headers.
#include "platform/grid/SheetModel.h"
#include "platform/grid/SheetView.h"
#include "platform/grid/Workbook.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

// Each test builds its own Workbook and SheetView on the stack, so nothing carries over between
// data rows.
class SheetHeaderTest : public QObject
{
    Q_OBJECT
private slots:
    void headersMeasureAsQtsOwn_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("points");
        QTest::newRow("the sheet's 宋体 11 points") << QStringLiteral("宋体") << 11;
        // An empty family leaves the grid's font untouched, so the application font is what gets
        // measured.
        QTest::newRow("application font") << QString() << 0;
        QTest::newRow("large sans") << QStringLiteral("DejaVu Sans") << 24;
        QTest::newRow("proportional serif") << QStringLiteral("DejaVu Serif") << 9;
    }

    void headersMeasureAsQtsOwn()
    {
        QFETCH(QString, family);
        QFETCH(int, points);
        Workbook book;
        book.add();
        SheetView view(&book);
        QTableView* grid = view.grid();
        if (!family.isEmpty()) {
            QFont font(family);
            font.setPointSize(points);
            grid->setFont(font);
        }
        // The view is shown and exposed before measuring, so the headers have been laid out.
        view.resize(600, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The model must expose all 1,048,576 rows, so the plain header measures the same widest
        // row number that the view's own header has to fit.
        QCOMPARE(grid->model()->rowCount(), 1048576);

        for (Qt::Orientation orientation : { Qt::Vertical, Qt::Horizontal }) {
            // A bare header on the same model and font is the reference measurement; being on the
            // stack, it is destroyed at the end of each loop turn.
            QHeaderView plain(orientation, grid);
            plain.setModel(grid->model());
            plain.setFont(grid->font());
            const QHeaderView* own
                = orientation == Qt::Vertical ? grid->verticalHeader() : grid->horizontalHeader();
            if (orientation == Qt::Vertical) {
                QCOMPARE(own->sizeHint().width(), plain.sizeHint().width());
                // Besides the hint, the laid-out width is checked, so the view cannot report one
                // width and lay out another.
                QCOMPARE(own->width(), plain.sizeHint().width());
            } else {
                QCOMPARE(own->sizeHint().height(), plain.sizeHint().height());
            }
        }
    }

    // Clickable sections and section highlighting are what a QTableView turns on for its own
    // headers; the test reads both flags on each header.
    void headersSelectAndHighlightAsATableViews()
    {
        Workbook book;
        book.add();
        SheetView view(&book);
        for (const QHeaderView* header : { view.grid()->verticalHeader(), view.grid()->horizontalHeader() }) {
            QVERIFY(header->sectionsClickable());
            QVERIFY(header->highlightSections());
        }
    }
};

// A full application is built, since the views are shown and measured.
QTEST_MAIN(SheetHeaderTest)
#include "sheet_header_test.moc"
