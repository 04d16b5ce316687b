/*
 * Drives Form1 through its buttons, a folder drop and the sheet's current cell, and checks that
 * the picture list, the count line, the sheet and the progress bar agree. The form's message boxes
 * and file dialogs are replaced in initTestCase: each message's text is collected in m_messages,
 * and each dialog returns whatever m_chosen holds at that moment. One tree of empty files is built
 * once in a temporary folder and shared by every test. m_messages is also shared, so each test
 * clears it before checking it or after use.
 */
#include "app/Form1.h"
#include "pictures/PictureList.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/office/OfficeClient.h"
#include "platform/grid/SheetView.h"
#include "platform/grid/Workbook.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class PictureWiringTest : public QObject
{
    Q_OBJECT

private:
    // Holds the shared file tree for every test function; the folder is removed when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    // Text of each message box the form raised, in order, as collected by the answerer set in
    // initTestCase.
    QStringList m_messages;
    // The list the replaced file dialog returns; a test sets it before clicking the button that
    // opens the dialog.
    QStringList m_chosen;

    // Creates empty files under m_dir, making their parent folders first. A failing QVERIFY here
    // returns only from this helper.
    void makeFiles(const QStringList& relative)
    {
        for (const QString& r : relative) {
            const QString path = m_dir.path() + "/" + r;
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
    // Reads a cell of the active sheet as text, in the same row and column numbering that setText
    // and select use.
    static QString text(Form1& form, int row, int column)
    {
        return form.ssp1->workbook()->activeSheet()->cell(row, column).toText();
    }
    // The texts of List1's model in column 0, top to bottom.
    static QStringList shownEntries(Form1& form)
    {
        QStringList out;
        QAbstractItemModel* model = form.List1->model();
        for (int row = 0; row < model->rowCount(); ++row)
            out << model->index(row, 0).data().toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Four pictures with mixed-case extensions in nested folders, and one text file. The
        // expected lists below leave the text file out and are ordered by path, not by the order
        // in which the files are created here.
        makeFiles({ "scan/b/IMG_0002.JPG", "scan/a/IMG_0001.jpg", "scan/a/notes.txt", "scan/a/p.png",
            "scan/c.tif" });
        // Every request is answered Ok.
        MessageBoxes::setAnswerer([this](const MessageBoxes::Request& r) {
            m_messages << r.text;
            return MessageBoxes::Answer::Ok; // also No for the closing prompt's question
        });
        // Captures this rather than a copy, so the list assigned to m_chosen later in a test is
        // what the dialog returns.
        FileDialogs::setChooser([this](const FileDialogs::Request&) { return m_chosen; });
        // moving into the sheet loads the code table: no office is started for it here
        OfficeClientLauncher::setDefaultHelperPath(QStringLiteral("/nonexistent/vellumpix-office"));
    }

    void addFolderFillsListCountLineAndSheet()
    {
        Form1 form;
        // Written before the fill. The check at the end shows that the fill writes only the title
        // row and one row per entry, and leaves row 9 alone.
        form.ssp1->workbook()->activeSheet()->setText(9, 1, "kept below the list");
        m_chosen = { m_dir.path() + "/scan" };
        QTest::mouseClick(form.Command5, Qt::LeftButton);

        const QString root = m_dir.path() + "/scan/";
        const QStringList expected
            = { root + "a/IMG_0001.jpg", root + "a/p.png", root + "b/IMG_0002.JPG", root + "c.tif" };
        // The walk goes into the subfolders and keeps only the picture files.
        QCOMPARE(shownEntries(form), expected);
        QCOMPARE(form.procedures.pictureList->count(), 4);
        QCOMPARE(form.Text5->text(), QStringLiteral("共选择图片文件-4-个"));
        QCOMPARE(text(form, 1, 1), QStringLiteral("Tabulyn图片信息快速采集"));
        // Entry i is on sheet row i + 2, because row 1 holds the title. Column 2 of every entry
        // row holds the same fixed text.
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(text(form, i + 2, 1), expected[i]);
            QCOMPARE(text(form, i + 2, 2), QStringLiteral("Velmora"));
        }
        QCOMPARE(text(form, 9, 1), QStringLiteral("kept below the list"));
        // The bar's maximum is the entry count, and the bar ends full.
        QCOMPARE(form.PBar1->maximum(), 4);
        QCOMPARE(form.PBar1->value(), 4);
        QVERIFY(m_messages.isEmpty());

        // moving the sheet's current cell selects the row's entry in the list
        form.ssp1->workbook()->select(4, 3);
        QCOMPARE(form.List1->currentIndex().row(), 2);

        // next and previous move the list's selection only
        QTest::mouseClick(form.Command2, Qt::LeftButton);
        QTest::mouseClick(form.Command2, Qt::LeftButton);
        QTest::mouseClick(form.Command3, Qt::LeftButton);
        // With four entries (rows 0 to 3), the expected row 2 fits Next stopping at the last row:
        // 2 → 3 → 3, then Previous goes back to 2.
        QCOMPARE(form.List1->selectionModel()->selectedRows().value(0).row(), 2);

        // Command6 empties both the list and the whole sheet, the title row included.
        QTest::mouseClick(form.Command6, Qt::LeftButton);
        QCOMPARE(form.procedures.pictureList->count(), 0);
        QVERIFY(form.ssp1->workbook()->activeSheet()->isEmpty());
        // Cleared so that the next test can count exactly the messages it causes.
        m_messages.clear();
    }

    void emptyFolderReportsNoFiles()
    {
        Form1 form;
        // Cleared because messages left by earlier tests would still be in the shared list.
        m_messages.clear();
        // This path runs through a file, so no folder exists there. The walk finds nothing: the
        // count line shows 0 and exactly one message is raised.
        m_chosen = { m_dir.path() + "/scan/a/notes.txt/none" };
        QTest::mouseClick(form.Command5, Qt::LeftButton);
        QCOMPARE(form.Text5->text(), QStringLiteral("共选择图片文件-0-个"));
        QCOMPARE(m_messages, QStringList { QStringLiteral("没有选择文件！") });
        m_messages.clear();
    }

    void droppedFolderIsWalked()
    {
        Form1 form;
        QMimeData mime;
        mime.setUrls({ QUrl::fromLocalFile(m_dir.path() + "/scan/a") });
        // The drop is only checked after the enter event is accepted, as a real drag would
        // require.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.List1->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.List1->viewport(), &drop);
        const QString a = m_dir.path() + "/scan/a";
        // The dropped folder itself is the first entry, followed by its pictures; notes.txt is
        // still skipped.
        QCOMPARE(shownEntries(form), QStringList({ a, a + "/IMG_0001.jpg", a + "/p.png" }));
        QCOMPARE(form.Text5->text(), QStringLiteral("共选择图片文件-3-个"));
        QCOMPARE(text(form, 2, 1), a);
        m_messages.clear();
    }
};

QTEST_MAIN(PictureWiringTest)
#include "picture_wiring_test.moc"
