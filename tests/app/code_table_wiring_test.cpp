/*
 * Tests how Form1 reaches its single code table window, a parentless Form4, through the daima menu
 * action and the quick-entry expansion procedure. Windows are found by scanning top-level widgets.
 * init points the office helper at a path that does not exist and installs an answerer that
 * records each message text and answers Ok; cleanup clears both. The tests count the windows,
 * their visibility, the messages and any cell change.
 */
#include "app/Form1.h"
#include "codes/Form4.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/office/OfficeClient.h"
#include "platform/grid/SheetView.h"
#include "platform/grid/Workbook.h"
#include "platform/grid/Worksheet.h"

#include <QAction>
#include <QApplication>
#include <QTest>

namespace {
// Collects every top-level widget that is a Form4; a parentless window is found here and not among
// the form's children.
QList<Form4*> codeTableWindows()
{
    QList<Form4*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Form4*>(w))
            found.append(f);
    return found;
}
} // namespace

// The main window's menu and entry sheet reach the one code table window. No office here:
// the helper points nowhere, so every load fails and is told once.
class CodeTableWiringTest : public QObject
{
    Q_OBJECT
private:
    QStringList m_messages;

private slots:
    void init()
    {
        OfficeClientLauncher::setDefaultHelperPath(QStringLiteral("/nonexistent/vellumpix-office"));
        m_messages.clear();
        MessageBoxes::setAnswerer([this](const MessageBoxes::Request& r) {
            m_messages.append(r.text);
            return MessageBoxes::Answer::Ok;
        });
    }
    void cleanup()
    {
        MessageBoxes::setAnswerer(nullptr);
        OfficeClientLauncher::setDefaultHelperPath(QString());
    }

    void theMenuShowsTheOneWindowAndTheMainWindowTakesItAlong()
    {
        // A QPointer becomes null when its Form4 is deleted, so it can be checked after the form's
        // scope ends.
        QPointer<Form4> shown;
        {
            Form1 form;
            form.daima->trigger();
            QCOMPARE(codeTableWindows().size(), 1);
            shown = codeTableWindows().first();
            QVERIFY(shown->isVisible());
            // The window has no parent, yet the check after the scope shows it is deleted along
            // with the form.
            QVERIFY(!shown->parentWidget());
            QCOMPARE(m_messages.size(), 1); // the failed load, told once
            // A second trigger reuses the same window and tells nothing new: still one window and
            // one message.
            form.daima->trigger();
            QCOMPARE(codeTableWindows(), QList<Form4*> { shown.data() });
            QCOMPARE(m_messages.size(), 1);
        }
        QVERIFY(shown.isNull());
    }

    void theExpansionLoadsTheWindowHiddenOnlyOutsideRow1AndColumnA()
    {
        Form1 form;
        Worksheet& sheet = *form.ssp1->workbook()->activeSheet();
        // Puts a value in row 2, column 3 to see whether an expansion changes it.
        sheet.setCell(2, 3, CellValue::text("k01"));
        // With the active cell in row 1 or in column 1, expansion does nothing: no window is
        // loaded and no message is shown.
        sheet.setActiveCell(1, 3);
        form.procedures.quickEntryExpansion();
        sheet.setActiveCell(2, 1);
        form.procedures.quickEntryExpansion();
        QVERIFY(codeTableWindows().isEmpty());
        QVERIFY(m_messages.isEmpty());

        // From row 3, column 3 the window is loaded but stays hidden, the failed load is told
        // once, and the cell in row 2 keeps its value.
        sheet.setActiveCell(3, 3);
        form.procedures.quickEntryExpansion();
        QCOMPARE(codeTableWindows().size(), 1);
        QVERIFY(!codeTableWindows().first()->isVisible());
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(sheet.cell(2, 3), CellValue::text("k01")); // no table, nothing expanded
    }
};

QTEST_MAIN(CodeTableWiringTest)
#include "code_table_wiring_test.moc"
