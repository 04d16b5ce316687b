/*
 * Checks the question asked before a fill that would shift rows the operator has typed into.
 * TypedRowShift::fillMovesTypedRows is checked directly against sheets laid out by prepare.
 * SheetFill::mayMoveTypedRows is checked against the recorded Yes/No request and the answer given.
 * A drop through PictureListCommands, first declined and then accepted, is checked against the
 * list, selection, count line, sheet and bar. An undo after a fill is checked against the sheet.
 */
#include "pictures/PictureList.h"
#include "pictures/PictureListCommands.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/grid/SheetModel.h"
#include "platform/grid/SheetView.h"
#include "platform/grid/Workbook.h"
#include "procedures/SharedProcedures.h"
#include "sheet/SheetFill.h"
#include "sheet/TypedRowShift.h"
#include "support/SheetFillFixture.h"

#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QUndoStack>
#include <QtTest>

namespace {
using Cells = QList<QPair<QPoint, QString>>; // (row, column) and text

// A sheet as a plain fill of `listed` left it, with the operator's typing on top.
void prepare(Worksheet& sheet, const QStringList& listed, const Cells& typed)
{
    // Lays out what a plain fill writes: the title in A1, then from row 2 a path in column A
    // beside the marker in column B. It then writes each typed cell, whose point holds the row in
    // x and the column in y.
    sheet.setText(1, 1, SheetFill::Title);
    for (int i = 0; i < listed.size(); ++i) {
        sheet.setText(i + 2, 2, SheetFill::Marker);
        sheet.setCell(i + 2, 1, CellValue::text(listed[i]));
    }
    for (const auto& [cell, text] : typed)
        sheet.setText(cell.x(), cell.y(), text);
}
} // namespace

class TypedRowQuestionTest : public QObject, protected SheetFillFixture
{
    Q_OBJECT

private:
    QList<MessageBoxes::Request> m_asked;
    // The answer given to Yes/No questions; every other box is answered Ok.
    MessageBoxes::Answer m_answer = MessageBoxes::Answer::No;

    Worksheet& sheet() const { return *m_book->activeSheet(); }

private slots:
    void initTestCase()
    {
        MessageBoxes::setAnswerer([this](const MessageBoxes::Request& r) {
            m_asked << r;
            return r.yesNo ? m_answer : MessageBoxes::Answer::Ok;
        });
    }

    void init()
    {
        m_asked.clear();
        resetFill();
    }

    void onlyAFillThatMovesTypedRowsCounts_data()
    {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<Cells>("typed");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<bool>("moves");

        // The earlier fill put b, c and d on rows 2 to 4, and the typed cell C3 sits beside c.
        const QStringList abc { "/s/b.jpg", "/s/c.jpg", "/s/d.jpg" };
        const Cells onRow3 { { QPoint(3, 3), "卷1" } };
        // a sorts first and pushes b to row 3, so the typing in C3 would end up beside b instead
        // of c.
        QTest::newRow("a picture sorting first moves the typed row")
            << abc << onRow3 << (QStringList { "/s/a.jpg" } + abc) << true;
        QTest::newRow("a picture sorting last leaves it")
            << abc << onRow3 << (abc + QStringList { "/s/e.jpg" }) << false;
        QTest::newRow("the same list again") << abc << onRow3 << abc << false;
        QTest::newRow("nothing typed yet") << abc << Cells() << (QStringList { "/s/a.jpg" } + abc) << false;
        // bb lands on row 3 and moves c and d down, but the typing on row 2 stays beside b.
        QTest::newRow("typing only above the moved rows")
            << abc << Cells { { QPoint(2, 3), "x" } }
            << (QStringList { "/s/b.jpg", "/s/bb.jpg", "/s/c.jpg", "/s/d.jpg" }) << false;
        // Row 9 lies below rows 2 to 5, which are all a four-picture list writes.
        QTest::newRow("typing below the rows the fill writes")
            << abc << Cells { { QPoint(9, 5), "x" } } << (QStringList { "/s/a.jpg" } + abc) << false;
        // With nothing listed before, row 2 had no path for the typing to belong to.
        QTest::newRow("typing beside no picture yet")
            << QStringList() << Cells { { QPoint(2, 3), "x" } } << QStringList { "/s/a.jpg" } << false;
        QTest::newRow("another folder replaces the list")
            << abc << Cells { { QPoint(4, 7), "x" } } << QStringList { "/t/1.jpg", "/t/2.jpg", "/t/3.jpg" }
            << true;
        // Every row's path changes here, so the typing in row 4 counts however far right it is.
        QTest::newRow("a wide sheet, typing far right")
            << abc << Cells { { QPoint(4, 900), "x" } } << QStringList { "/a.jpg", "/b.jpg", "/c.jpg" }
            << true;
        QTest::newRow("a wide sheet, typing far right above the moved rows")
            << abc << Cells { { QPoint(2, 900), "x" } }
            << QStringList { "/s/b.jpg", "/s/bb.jpg", "/s/c.jpg", "/s/d.jpg" } << false;
        // Text in column B, the marker column, is not treated as typing.
        QTest::newRow("the marker column alone is not typing")
            << abc << Cells { { QPoint(3, 2), "mine" } } << (QStringList { "/s/a.jpg" } + abc) << false;
    }

    void onlyAFillThatMovesTypedRowsCounts()
    {
        QFETCH(QStringList, listed);
        QFETCH(Cells, typed);
        QFETCH(QStringList, list);
        QFETCH(bool, moves);
        prepare(sheet(), listed, typed);
        m_list->add(list);
        QCOMPARE(TypedRowShift::fillMovesTypedRows(sheet(), *m_list), moves);
    }

    void theQuestionAndItsAnswer_data()
    {
        QTest::addColumn<bool>("matching");
        QTest::addColumn<MessageBoxes::Answer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("Yes goes on") << false << MessageBoxes::Answer::Yes << true << true;
        QTest::newRow("No stops") << false << MessageBoxes::Answer::No << true << false;
        // With archive matching on, no question is asked and the fill goes ahead even though the
        // answer would be No.
        QTest::newRow("archive matching never asks") << true << MessageBoxes::Answer::No << false << true;
    }

    void theQuestionAndItsAnswer()
    {
        QFETCH(bool, matching);
        QFETCH(MessageBoxes::Answer, answer);
        QFETCH(bool, asked);
        QFETCH(bool, goesOn);
        // b is listed with typing in C2; adding a moves b to row 3, which is what raises the
        // question.
        prepare(sheet(), { "/s/b.jpg" }, { { QPoint(2, 3), "卷1" } });
        m_list->add(QStringList { "/s/a.jpg", "/s/b.jpg" });
        m_matching = matching;
        m_answer = answer;
        QCOMPARE(fill().mayMoveTypedRows(), goesOn);
        QCOMPARE(m_asked.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(m_asked[0].title, QStringLiteral("Tabulyn"));
            QVERIFY(m_asked[0].yesNo); // Yes and No, No preselected
            QVERIFY(m_asked[0].text.contains(QStringLiteral("不再对应")));
        }
    }

    void declinedAdditionLeavesListSheetAndBarAsTheyWere()
    {
        QListView view;
        view.setModel(m_list.get());
        QLineEdit countLine;
        prepare(sheet(), { "/s/b.jpg", "/s/c.jpg" }, { { QPoint(3, 3), "卷1" } });
        m_list->add(QStringList { "/s/b.jpg", "/s/c.jpg" });
        countLine.setText(PictureListCommands::countLine(2));
        m_bar->setRange(0, 2);
        m_bar->setValue(2);
        // Shared so that the procedures below and the commands reach one SheetFill. The controls
        // give no window, the workbook, the bar and matching off.
        auto sheetFill = std::make_shared<SheetFill>(*m_list,
            SheetFill::Controls { nullptr, m_book.get(), m_bar.get(), [] { return false; } }, m_procedures);
        // PictureListCommands reaches the fill only through these procedures, which are set before
        // commands is built.
        m_procedures.zrdr = [sheetFill] { sheetFill->zrdr(); };
        m_procedures.fillMayMoveTypedRows = [sheetFill] { return sheetFill->mayMoveTypedRows(); };
        PictureListCommands commands(*m_list, { nullptr, &view, &countLine, m_book.get() }, m_procedures);
        const CellBlock before = sheet().block(1, 1, 4, 3);
        view.setCurrentIndex(m_list->index(1));

        m_answer = MessageBoxes::Answer::No;
        // a sorts before b, so the drop asks. Answered No, the list, the selected row 1, the count
        // line, the sheet block and the bar all stay as set up.
        commands.drop({ "/s/a.jpg", "/s/d.jpg" });
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_list->entries(), (QStringList { "/s/b.jpg", "/s/c.jpg" }));
        QCOMPARE(view.selectionModel()->selectedRows(), QModelIndexList { m_list->index(1) });
        QCOMPARE(countLine.text(), PictureListCommands::countLine(2));
        QVERIFY(sheet().block(1, 1, 4, 3) == before);
        QCOMPARE(m_bar->maximum(), 2);
        QCOMPARE(m_bar->value(), 2);

        m_answer = MessageBoxes::Answer::Yes;
        // Answered Yes, a is added and the fill runs: a goes to A2, the typed C3 stays where it
        // was, and the bar's range follows the new count of 3.
        commands.drop({ "/s/a.jpg" });
        QCOMPARE(m_asked.size(), 2);
        QCOMPARE(m_list->entries(), (QStringList { "/s/a.jpg", "/s/b.jpg", "/s/c.jpg" }));
        QCOMPARE(countLine.text(), PictureListCommands::countLine(3));
        QCOMPARE(sheet().cell(2, 1).toText(), QStringLiteral("/s/a.jpg"));
        QCOMPARE(sheet().cell(3, 3).toText(), QStringLiteral("卷1")); // the operator said so
        QCOMPARE(m_bar->maximum(), 3);
    }

    void undoAfterAFillBringsNothingOldBack()
    {
        SheetView view(m_book.get());
        prepare(sheet(), { "/s/b.jpg" }, {});
        // the operator's own edit of A2, then a fill over it
        sheet().setActiveCell(2, 1);
        // Model index (1, 0) is zero-based and addresses A2; the edit leaves one entry on the undo
        // stack.
        view.model()->setData(view.model()->index(1, 0), QStringLiteral("typed"));
        QCOMPARE(view.undoStack()->count(), 1);
        m_list->add(QStringList { "/s/a.jpg", "/s/b.jpg" });
        fill().zrdr();
        // An undo after the fill must not bring back the typed text in A2; both rows still show
        // the fill's paths.
        view.undoStack()->undo();
        QCOMPARE(sheet().cell(2, 1).toText(), QStringLiteral("/s/a.jpg"));
        QCOMPARE(sheet().cell(3, 1).toText(), QStringLiteral("/s/b.jpg"));
    }
};

QTEST_MAIN(TypedRowQuestionTest)
#include "typed_row_question_test.moc"
