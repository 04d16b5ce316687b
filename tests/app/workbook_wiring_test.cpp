/*
 * Checks that three buttons of Form1 reach their workbook commands. Message boxes are answered Ok
 * and recorded, and file dialogs are replaced per test. The office helper path points at nothing,
 * so any command that needs an office reports an error instead. init sets these hooks and cleanup
 * resets them. cleanup also restores the working folder, because the export test changes it.
 */
#include "app/Form1.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/office/OfficeClient.h"
#include "platform/grid/SheetView.h"
#include "platform/grid/Workbook.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The three workbook buttons of the main window reach their commands. The office is
// pointed at a helper that does not exist, so that no office starts.
class WorkbookWiringTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cancelledCopyInEmptiesThePathBoxAndSelectsA2();
    void chosenWorkbookWithoutOfficeIsReported_data();
    void chosenWorkbookWithoutOfficeIsReported();
    void exportWritesIntoTheCurrentFolder();

private:
    QStringList m_messages;
    QString m_startFolder;
};

void WorkbookWiringTest::init()
{
    m_messages.clear();
    // Saved so that cleanup can return here after exportWritesIntoTheCurrentFolder changes the
    // working folder.
    m_startFolder = QDir::currentPath();
    OfficeClientLauncher::setDefaultHelperPath(QStringLiteral("/nonexistent/vellumpix-office"));
    MessageBoxes::setAnswerer([this](const MessageBoxes::Request& r) {
        m_messages << r.text;
        return MessageBoxes::Answer::Ok;
    });
}

void WorkbookWiringTest::cleanup()
{
    // Resets every hook that a test may have set.
    OfficeClientLauncher::setDefaultHelperPath(QString());
    MessageBoxes::setAnswerer(nullptr);
    FileDialogs::setChooser(nullptr);
    QDir::setCurrent(m_startFolder);
}

void WorkbookWiringTest::cancelledCopyInEmptiesThePathBoxAndSelectsA2()
{
    Form1 form;
    form.Text6->setPlainText(QStringLiteral("/earlier/path.xls"));
    // An empty list stands for a cancelled dialog.
    FileDialogs::setChooser([](const FileDialogs::Request&) { return QStringList(); });
    form.Command8->click();

    QVERIFY(m_messages.isEmpty());
    // Cancelling empties the path box and raises no message.
    QCOMPARE(form.Text6->toPlainText(), QString());
    const Worksheet* active = form.ssp1->workbook()->activeSheet();
    // The active cell becomes row 2, column 1.
    QCOMPARE(active->activeRow(), 2);
    QCOMPARE(active->activeColumn(), 1);
}

void WorkbookWiringTest::chosenWorkbookWithoutOfficeIsReported_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("pathBox");
    // Command8's request asks for *.xlsx, so the chooser returns the path; the path lands in
    // Text6, and then the office fails to start.
    QTest::newRow("打开excel文件") << "Command8"
                                   << "/archive/目录.xlsx";
    // Command9's request has no *.xlsx filter, so the chooser returns nothing and Text6 keeps its
    // text; one message is still expected.
    QTest::newRow("打开EXCEL文件") << "Command9"
                                   << "untouched";
}

void WorkbookWiringTest::chosenWorkbookWithoutOfficeIsReported()
{
    QFETCH(QString, button);
    QFETCH(QString, pathBox);
    Form1 form;
    form.Text6->setPlainText(QStringLiteral("untouched"));
    FileDialogs::setChooser([](const FileDialogs::Request& r) {
        return r.filter.contains(QLatin1String("*.xlsx")) ? QStringList { "/archive/目录.xlsx" }
                                                          : QStringList();
    });
    form.findChild<QPushButton*>(button)->click();

    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages[0].contains(QLatin1String("LibreOffice")));
    QCOMPARE(form.Text6->toPlainText(), pathBox);
    // The workbook still has its three sheets; the failure adds none.
    QCOMPARE(form.ssp1->workbook()->count(), 3);
}

void WorkbookWiringTest::exportWritesIntoTheCurrentFolder()
{
    QTemporaryDir folder;
    // Set before the form is built; the export writes its file into the working folder.
    QVERIFY(QDir::setCurrent(folder.path()));
    Form1 form;
    form.ssp1->workbook()->sheet(1)->setCell(2, 1, CellValue::text("/扫描/0001.jpg"));
    form.Command11->click();

    QVERIFY(m_messages.isEmpty());
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    // Exactly one file is written, an .xml file.
    QCOMPARE(files.size(), 1);
    QVERIFY(files[0].endsWith(QLatin1String(".xml")));
}

QTEST_MAIN(WorkbookWiringTest)
#include "workbook_wiring_test.moc"
