/*
 * Drives a CodeTableEditor against a fake office file and a message-box answerer that records each
 * text and answers Ok, checking when the code table window is loaded, shown, hidden and unloaded.
 * Each test starts with a fresh three-sheet file whose second sheet holds two code pairs, and with
 * a new editor built over it. The fake's starts and quits counters show how often the file was
 * opened, so a test can tell a reused window from a new read. show() loads and displays, table()
 * loads without showing, a save click hides while staying loaded, and the close box or unload()
 * drops the window.
 */
#include "FakeOffice.h"

#include "codes/CodeTableEditor.h"
#include "codes/Form4.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/grid/SheetView.h"
#include "platform/grid/Worksheet.h"

#include <QPushButton>
#include <QScreen>
#include <QTest>

// The code table window's three states and what moves it between them.
class CodeTableEditorTest : public QObject
{
    Q_OBJECT
private:
    // The fake file behind the launcher. Tests set failAt on it to make a step fail, and read its
    // cells and counters after the editor has acted.
    FakeOfficeFile m_file;
    // Every message-box text the editor raised, in order. It lets a test assert both the wording
    // and that exactly one message appeared.
    QStringList m_messages;
    std::unique_ptr<CodeTableEditor> m_editor;

    // Builds a text cell from a UTF-8 literal, so the Chinese literals compare as text values
    // rather than as empty or number cells.
    CellValue t(const char* s) { return CellValue::text(QString::fromUtf8(s)); }
    // Runs pending deferred deletions, so an object queued with deleteLater is destroyed before
    // the following checks look at the editor.
    void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private slots:
    void init()
    {
        m_file = FakeOfficeFile();
        // The code pairs sit on the second of three sheets, which matches the sheet number 2 the
        // tests pass to m_file.cell.
        m_file.setSheets({ CellBlock(),
            FakeOfficeFile::pairsSheet({ { t("k01"), t("文书档案") }, { t("k02"), t("会计档案") } }),
            CellBlock() });
        m_messages.clear();
        // Answering Ok immediately keeps any dialog from blocking the test run, and each text is
        // kept for later assertions.
        MessageBoxes::setAnswerer([this](const MessageBoxes::Request& r) {
            m_messages.append(r.text);
            return MessageBoxes::Answer::Ok;
        });
        m_editor
            = std::make_unique<CodeTableEditor>(std::make_unique<FakeOfficeLauncher>(m_file), m_file.path);
    }
    void cleanup()
    {
        // The editor is destroyed while the recording answerer is still installed; the answerer is
        // removed afterwards.
        m_editor.reset();
        MessageBoxes::setAnswerer(nullptr);
    }

    // The first show() reads the file once. A second show() returns the same form without another
    // read.
    void theMenuLoadsOnceAndShowsTheWindowAsDesigned()
    {
        QVERIFY(!m_editor->isLoaded());
        m_editor->show();
        Form4* form = m_editor->form();
        QVERIFY(form && form->isVisible());
        QCOMPARE(m_file.starts, 1);
        QCOMPARE(form->objectName(), QStringLiteral("Form4"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Tabulyn"));
        QVERIFY(!form->parentWidget()); // no owner
        // The designed sizes are scaled by logical DPI over 96. At 144 dpi the scale is 1.5, so
        // the width 691 becomes qRound(1036.5) = 1037.
        const double scale = form->logicalDpiX() / 96.0;
        QCOMPARE(form->size(), QSize(qRound(691 * scale), qRound(430 * scale)));
        auto* sp10 = form->findChild<SheetView*>(QStringLiteral("sp10"));
        QVERIFY(sp10);
        QCOMPARE(sp10->geometry(),
            QRect(qRound(32 * scale), qRound(16 * scale), qRound(649 * scale), qRound(345 * scale)));
        auto* command1 = form->findChild<QPushButton*>(QStringLiteral("Command1"));
        QVERIFY(command1);
        QCOMPARE(command1->text(), QStringLiteral("保存代码表"));
        QCOMPARE(command1->geometry(),
            QRect(qRound(424 * scale), qRound(376 * scale), qRound(257 * scale), qRound(49 * scale)));
        QCOMPARE(form->frameGeometry().center(), form->screen()->availableGeometry().center());
        // the start workbook, then the file's pairs
        Workbook* book = form->workbook();
        // These values come from the start workbook: three sheets, the second one active with
        // cursor at row 9, column 3, and column C 160.5 wide. The pairs are then written into it,
        // pair i landing at row i + 2.
        QCOMPARE(book->count(), 3);
        QCOMPARE(book->activeIndex(), 1);
        QCOMPARE(book->sheet(1)->activeRow(), 9);
        QCOMPARE(book->sheet(1)->activeColumn(), 3);
        QCOMPARE(book->sheet(1)->columnWidth(3), 160.5);
        QCOMPARE(form->table()->cell(1, 1), t("序号"));
        QCOMPARE(form->table()->cell(3, 3), t("会计档案"));

        m_editor->show();
        QCOMPARE(m_editor->form(), form);
        QCOMPARE(m_file.starts, 1); // shown again without reading the file again
        QVERIFY(m_messages.isEmpty());
    }

    void theExpansionLoadsTheWindowHidden()
    {
        const Worksheet& table = m_editor->table();
        QVERIFY(m_editor->isLoaded());
        QVERIFY(!m_editor->form()->isVisible());
        QCOMPARE(table.cell(2, 2), t("k01"));
        m_editor->table();
        QCOMPARE(m_file.starts, 1);
    }

    // The test empties the second pair and edits the first meaning. After saving, the file's sheet
    // 2 must show the new C2 and an empty B3.
    void savingHidesTheWindowAndKeepsItLoaded()
    {
        m_editor->show();
        Form4* form = m_editor->form();
        form->table()->setCell(3, 2, CellValue());
        form->table()->setCell(3, 3, CellValue());
        form->table()->setCell(2, 3, t("档案"));
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(m_messages, QStringList { QStringLiteral("保存成功！") });
        QVERIFY(m_editor->isLoaded());
        QVERIFY(!form->isVisible());
        QCOMPARE(m_file.cell(2, 2, 3), t("档案"));
        QVERIFY(m_file.cell(2, 3, 2).isEmpty());
        m_editor->show();
        QCOMPARE(m_editor->form(), form);
        // starts counts 2: one for the load and one for the save.
        QCOMPARE(m_file.starts, 2); // the load and the save; showing again reads nothing
    }

    // Closing without saving throws the grid away. The next table() call then reloads from the
    // file, so the unsaved text is gone and starts reaches 2.
    void theCloseBoxDiscardsEditsAndUnloads()
    {
        m_editor->show();
        m_editor->form()->table()->setCell(2, 3, t("not saved"));
        m_editor->form()->close();
        flushDeletes();
        QVERIFY(!m_editor->isLoaded());
        QCOMPARE(m_editor->table().cell(2, 3), t("文书档案"));
        QCOMPARE(m_file.starts, 2);
    }

    // A failure while opening the file is reported in exactly one message. The editor still counts
    // as loaded and holds only the start workbook's heading row, and later table() calls neither
    // retry nor report again.
    void aFailedLoadIsToldOnceAndLeavesTheHeadings()
    {
        m_file.failAt = QStringLiteral("open");
        m_editor->show();
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(!m_messages[0].isEmpty());
        QVERIFY(m_editor->isLoaded());
        QCOMPARE(m_editor->table().usedRange().lastRow(), 1);
        m_editor->table();
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_file.quits, 1);
    }

    // When the save fails, the window stays visible with the edits still in its grid, the message
    // is not the success text, and the file keeps its old meaning.
    void aFailedSaveKeepsTheWindowOpenWithTheEdits()
    {
        m_editor->show();
        Form4* form = m_editor->form();
        form->table()->setCell(2, 3, t("edited"));
        m_file.failAt = QStringLiteral("save");
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0] != QStringLiteral("保存成功！"));
        QVERIFY(form->isVisible());
        QCOMPARE(form->table()->cell(2, 3), t("edited"));
        QCOMPARE(m_file.cell(2, 2, 3), t("文书档案"));
    }

    // unload() destroys the form right away: the QPointer is null without any deferred events
    // being flushed.
    void programEndTakesTheWindowAlong()
    {
        m_editor->show();
        QPointer<Form4> form = m_editor->form();
        m_editor->unload();
        QVERIFY(form.isNull());
        QVERIFY(!m_editor->isLoaded());
    }
};

QTEST_MAIN(CodeTableEditorTest)
#include "code_table_editor_test.moc"
