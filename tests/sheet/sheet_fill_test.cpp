/*
 * Checks what SheetFill::zrdr does to the fixture's workbook, progress bar and procedures. Before
 * each test, init rebuilds these through resetFill and counts calls to emptyArchiveIndex. One
 * answerer, set for the whole run, records every message box as title and text and answers Ok. The
 * cases cover an empty list, a refill over an earlier fill, a non-first active sheet, the signals
 * views receive, and archive matching with a working, throwing or absent placement procedure.
 */
#include "pictures/PictureList.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/grid/ComponentError.h"
#include "platform/grid/Workbook.h"
#include "procedures/SharedProcedures.h"
#include "sheet/FillProgress.h"
#include "sheet/SheetFill.h"
#include "support/SheetFillFixture.h"

#include <QProgressBar>
#include <QtTest>

class SheetFillTest : public QObject, protected SheetFillFixture
{
    Q_OBJECT

private:
    QStringList m_messages;
    int m_emptied = 0;

    // Builds n paths like /old/p000.jpg. The three-digit padding keeps text order equal to index
    // order, so list entry i and paths(...).at(i) name the same file.
    static QStringList paths(int n, const QString& stem)
    {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << QStringLiteral("/%1/p%2.jpg").arg(stem).arg(i, 3, 10, QChar('0'));
        return out;
    }
    QString text(int row, int column) const { return m_book->activeSheet()->cell(row, column).toText(); }

private slots:
    void initTestCase()
    {
        MessageBoxes::setAnswerer([this](const MessageBoxes::Request& r) {
            m_messages << r.title + "|" + r.text;
            return MessageBoxes::Answer::Ok;
        });
    }

    // resetFill replaces m_procedures with an empty set, so the counting procedure has to be
    // installed after it.
    void init()
    {
        m_messages.clear();
        m_emptied = 0;
        resetFill();
        m_procedures.emptyArchiveIndex = [this] { ++m_emptied; };
    }

    // With no pictures, zrdr only shows the message: A1 and the cell count stay, the bar keeps the
    // fixture's 100 of 100, and the index is not emptied.
    void emptyListOnlyReports()
    {
        m_book->activeSheet()->setText(1, 1, "earlier title");
        fill().zrdr();
        QCOMPARE(m_messages, QStringList { MessageBoxes::applicationTitle() + "|没有选择文件！" });
        QCOMPARE(text(1, 1), QStringLiteral("earlier title"));
        QCOMPARE(m_book->activeSheet()->cellCount(), 1);
        QCOMPARE(m_bar->maximum(), 100);
        QCOMPARE(m_bar->value(), 100);
        QCOMPARE(m_emptied, 0);
    }

    void fillWritesTitlePathsAndMarkersAndKeepsTheRest()
    {
        m_list->add(paths(10, "old"));
        fill().zrdr();
        Worksheet* sheet = m_book->activeSheet();
        sheet->setText(1, 1, "typed over");
        sheet->setText(3, 3, "catalogue data");
        m_list->clear();
        m_list->add(paths(3, "new"));
        fill().zrdr();

        QCOMPARE(text(1, 1), QStringLiteral("Tabulyn图片信息快速采集"));
        QCOMPARE(text(1, 2), QString());
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(text(i + 2, 1), m_list->entry(i));
            QCOMPARE(text(i + 2, 2), QStringLiteral("Velmora"));
        }
        // C3 survives because the fill writes only columns A and B.
        QCOMPARE(text(3, 3), QStringLiteral("catalogue data"));
        // rows below the new list keep the earlier fill
        for (int row = 5; row <= 11; ++row) {
            // Row 5 still holds the first fill's fourth path, at(3), because the second fill wrote
            // only rows 2 to 4.
            QCOMPARE(text(row, 1), paths(10, "old").at(row - 2));
            QCOMPARE(text(row, 2), QStringLiteral("Velmora"));
        }
        QCOMPARE(text(12, 1), QString());
        QCOMPARE(m_bar->minimum(), 0);
        // The bar's range becomes 0 to the list's count, here 3, and the bar ends full.
        QCOMPARE(m_bar->maximum(), 3);
        QCOMPARE(m_bar->value(), 3);
        QCOMPARE(m_emptied, 2);
        QVERIFY(m_messages.isEmpty());
    }

    void fillWritesTheActiveSheetOnly()
    {
        Worksheet* catalogue = m_book->add(QStringLiteral("卷内目录"));
        catalogue->setText(2, 4, "title of item");
        m_book->setActiveSheet(m_book->indexOf(catalogue));
        m_list->add(paths(2, "scan"));
        fill().zrdr();
        QCOMPARE(catalogue->cell(2, 1).toText(), m_list->entry(0));
        QCOMPARE(catalogue->cell(2, 4).toText(), QStringLiteral("title of item"));
        QVERIFY(m_book->sheet(1)->isEmpty());
    }

    void viewsHearOfTheFillOnce()
    {
        m_list->add(paths(50, "scan"));
        QSignalSpy cells(m_book->activeSheet(), &Worksheet::cellsChanged);
        QSignalSpy reset(m_book->activeSheet(), &Worksheet::contentReset);
        // Fifty rows raise one contentReset and no cellsChanged, so views refresh once per fill.
        fill().zrdr();
        QCOMPARE(cells.count(), 0);
        QCOMPARE(reset.count(), 1);
    }

    void archiveMatchingTakesOverTheRows()
    {
        m_matching = true;
        m_list->add(paths(4, "scan"));
        int placements = 0;
        // With matching on, the title is already in A1 when placement runs, and placement gets a
        // progress running from 0 to the list's count.
        m_procedures.archivePlacement = [&](FillProgress& progress) {
            ++placements;
            QCOMPARE(progress.minimum(), 0);
            QCOMPARE(progress.maximum(), 4);
            QCOMPARE(text(1, 1), QStringLiteral("Tabulyn图片信息快速采集"));
        };
        fill().zrdr();
        QCOMPARE(placements, 1);
        // The rows are left to the placement procedure, so neither the path nor the marker is
        // written to row 2.
        QCOMPARE(text(2, 1), QString());
        QCOMPARE(text(2, 2), QString());
        QCOMPARE(m_emptied, 1);
    }

    void failedPlacementKeepsTheIndex()
    {
        m_matching = true;
        m_list->add(paths(2, "scan"));
        // The ComponentError does not escape zrdr. The title stays, and because emptying comes
        // only after a successful placement, the index is kept.
        m_procedures.archivePlacement = [](FillProgress&) { throw ComponentError("grid gone"); };
        fill().zrdr();
        QCOMPARE(text(1, 1), QStringLiteral("Tabulyn图片信息快速采集"));
        QCOMPARE(m_emptied, 0);
    }

    void missingProceduresAreSkipped()
    {
        m_matching = true;
        // An empty SharedProcedures has neither placement nor emptying set; the fill still writes
        // the title and returns.
        m_procedures = SharedProcedures();
        m_list->add(paths(1, "scan"));
        fill().zrdr();
        QCOMPARE(text(1, 1), QStringLiteral("Tabulyn图片信息快速采集"));
    }
};

QTEST_MAIN(SheetFillTest)
#include "sheet_fill_test.moc"
