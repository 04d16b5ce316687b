/*
 * Tests the commands of PictureListCommands (add folder, add files, drop, previous, next and
 * clear) against a PictureList shown in a QListView, a count line and a Workbook. initTestCase
 * replaces message boxes and file dialogs with lambdas that record each request. The dialog lambda
 * returns m_answer, and an empty answer stands for a cancel. init builds a fresh list, view and
 * command object before every test, and makes the zrdr procedure count its calls and take a
 * snapshot of the list. This lets each test check both how often zrdr ran and what the list held
 * at the time.
 */
#include "pictures/HorizontalExtent.h"
#include "pictures/PictureFilter.h"
#include "pictures/PictureList.h"
#include "pictures/PictureListCommands.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/grid/Workbook.h"
#include "procedures/SharedProcedures.h"

#include "TestTree.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class PictureListCommandsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QStringList m_messages;
    // Each file or folder dialog request, in the order the commands made them.
    QList<FileDialogs::Request> m_requests;
    QStringList m_answer; // what the fake dialog hands back
    // Number of zrdr calls since init.
    int m_fills = 0;
    // The list's entries at the most recent zrdr call.
    QStringList m_listAtFill;

    std::unique_ptr<PictureList> m_list;
    std::unique_ptr<QListView> m_view;
    std::unique_ptr<QLineEdit> m_countLine;
    std::unique_ptr<Workbook> m_book;
    SharedProcedures m_procedures;
    std::unique_ptr<PictureListCommands> m_commands;

    QString path(const QString& relative) const { return m_dir.path() + "/" + relative; }
    // Replaces the list's contents instead of adding to them.
    void setEntries(const QStringList& entries)
    {
        m_list->clear();
        m_list->add(entries);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(buildTree(m_dir.path(),
            {
                "camera/IMG_0001.JPG",
                "camera/IMG_0002.JPG",
                "camera/IMG_0003.jpg",
                "camera/notes.txt",
                "camera/scan.tiff",
                "camera/contract.pdf",
                "camera/IMG_0004.PDF",
                "camera/x.jpg/inner.png",
                "box1/a.jpg",
                "box1/doc.pdf",
                "box1/sub/b.Tif",
                "box2/c.bmp",
                "p.jpeg",
                "empty/",
                "names/a\\b/right.jpg",
                "names/a/b/wrong.jpg",
            }));
        // Each message is recorded as "title|text" and always answered with Ok.
        MessageBoxes::setAnswerer([this](const MessageBoxes::Request& r) {
            m_messages << r.title + "|" + r.text;
            return MessageBoxes::Answer::Ok;
        });
        FileDialogs::setChooser([this](const FileDialogs::Request& r) {
            m_requests << r;
            return m_answer;
        });
    }

    void init()
    {
        m_messages.clear();
        m_requests.clear();
        m_answer.clear();
        m_fills = 0;
        m_list = std::make_unique<PictureList>(QLocale("en_US"));
        m_view = std::make_unique<QListView>();
        m_view->setUniformItemSizes(true);
        m_view->setSelectionMode(QAbstractItemView::SingleSelection);
        m_view->setModel(m_list.get());
        m_countLine = std::make_unique<QLineEdit>();
        m_book = std::make_unique<Workbook>();
        m_procedures = SharedProcedures();
        m_procedures.pictureList = m_list.get();
        m_procedures.zrdr = [this] {
            ++m_fills;
            m_listAtFill = m_list->entries();
        };
        m_commands = std::make_unique<PictureListCommands>(*m_list,
            PictureListControls { nullptr, m_view.get(), m_countLine.get(), m_book.get() }, m_procedures);
    }

    // Every command must leave no override cursor behind, including on its early returns.
    void cleanup() { QCOMPARE(QApplication::overrideCursor(), nullptr); }

    void addFolderKeepsPicturesWhateverTheCaseOfTheirExtension()
    {
        setEntries({ "/earlier/one.jpg" });
        // addFolder replaces the list. camera is walked with the picture patterns, and "*.tif"
        // also finds scan.tiff.
        m_answer = { path("camera") };
        m_commands->addFolder();
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(m_requests[0].kind, FileDialogs::Request::Kind::Folder);
        // The folder picker opens at the desktop folder.
        QCOMPARE(m_requests[0].startFolder, FileDialogs::desktopFolder());
        // the earlier entry is gone; the folder x.jpg is found and kept; notes.txt and
        // the PDF files are never found; scan.tiff is found by "*.tif" and kept
        const QStringList expected
            = { path("camera/IMG_0001.JPG"), path("camera/IMG_0002.JPG"), path("camera/IMG_0003.jpg"),
                  path("camera/scan.tiff"), path("camera/x.jpg"), path("camera/x.jpg/inner.png") };
        QCOMPARE(m_list->entries(), expected);
        QCOMPARE(m_countLine->text(), QStringLiteral("共选择图片文件-6-个"));
        QCOMPARE(m_fills, 1);
        // zrdr runs once, after the list has reached its final content.
        QCOMPARE(m_listAtFill, expected);
        QVERIFY(m_messages.isEmpty());
    }

    // An empty folder still clears the earlier entries, sets the count to 0 and calls zrdr.
    void addFolderWithoutPicturesLeavesAnEmptyList()
    {
        setEntries({ "/earlier/one.jpg" });
        m_answer = { path("empty") };
        m_commands->addFolder();
        QCOMPARE(m_list->count(), 0);
        QCOMPARE(m_countLine->text(), QStringLiteral("共选择图片文件-0-个"));
        QCOMPARE(m_fills, 1);
    }

    void cancelledFolderPickerChangesNothing()
    {
        setEntries({ "/earlier/one.jpg", "/earlier/two.jpg" });
        m_countLine->setText("before");
        m_commands->addFolder();
        // With no folder chosen, one message appears and the command stops before touching the
        // list, the count line or zrdr.
        QCOMPARE(m_messages, QStringList { MessageBoxes::applicationTitle() + "|请选择目录" });
        QCOMPARE(m_list->count(), 2);
        QCOMPARE(m_countLine->text(), QStringLiteral("before"));
        QCOMPARE(m_fills, 0);
    }

    void addFolderSetsTheExtentToTheWidestEntry()
    {
        m_view->resize(120, 80);
        m_view->show();
        m_answer = { path("camera") };
        m_commands->addFolder();
        // measured before the filter: the longest found path is camera/x.jpg/inner.png
        const int widest = QFontMetrics(m_view->font()).horizontalAdvance(path("camera/x.jpg/inner.png"));
        // The extent is the pixel width of the widest path plus 10.
        QCOMPARE(HorizontalExtent::of(m_view.get())->extent(), widest + 10);
        QApplication::processEvents();
        // Once events are processed, a view 120 pixels wide must offer horizontal scrolling across
        // that extent.
        QVERIFY(m_view->horizontalScrollBar()->maximum() > 0);
    }

    void otherAdditionsOnlyWidenTheExtent()
    {
        HorizontalExtent* extent = HorizontalExtent::of(m_view.get());
        const QString longPath = "/scan/" + QString(80, 'w') + ".jpg";
        m_answer = { longPath };
        m_commands->addFiles();
        const int wide = QFontMetrics(m_view->font()).horizontalAdvance(longPath) + 10;
        QCOMPARE(extent->extent(), wide);
        // A drop of a shorter path leaves the wider extent as it was.
        m_commands->drop({ "/scan/short.jpg" });
        QCOMPARE(extent->extent(), wide);
        // a folder sets it outright, narrower or not
        m_answer = { path("box2") };
        m_commands->addFolder();
        QCOMPARE(extent->extent(), QFontMetrics(m_view->font()).horizontalAdvance(path("box2/c.bmp")) + 10);
    }

    void addFilesAddsTheChosenFilesToTheList()
    {
        setEntries({ "/earlier/z.jpg" });
        m_answer = { "/scan/b.jpg", "/scan/a.jpg", "/scan/a.jpg" };
        m_commands->addFiles();
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(m_requests[0].kind, FileDialogs::Request::Kind::OpenFiles);
        QVERIFY(m_requests[0].filter.startsWith(QStringLiteral("图片文件（*.jpg,;*.bmp;*.png;;*.tif)")));
        // The expected order is sorted by path, with the duplicate chosen twice kept both times.
        QCOMPARE(m_list->entries(),
            QStringList({ "/earlier/z.jpg", "/scan/a.jpg", "/scan/a.jpg", "/scan/b.jpg" }));
        QCOMPARE(m_countLine->text(), QStringLiteral("共选择图片文件-4-个"));
        QCOMPARE(m_fills, 1);
    }

    // Unlike addFolder, a cancelled addFiles still updates the count line and calls zrdr.
    void cancelledAddFilesStillCountsAndFills()
    {
        m_commands->addFiles();
        QCOMPARE(m_list->count(), 0);
        QCOMPARE(m_countLine->text(), QStringLiteral("共选择图片文件-0-个"));
        QCOMPARE(m_fills, 1);
    }

    void openFileDialogShowsPicturesWhateverTheirCase()
    {
        // the real dialog, looked at while it is open, then cancelled
        const FileDialogs::Chooser fake = FileDialogs::setChooser(nullptr);
        const QString folder = path("camera");
        QStringList shown;
        QString filterShown;
        // A zero-delay timer runs inside the modal dialog's own event loop, once the dialog is the
        // active modal widget.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->setDirectory(folder);
            auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
            auto* filters = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            if (filters)
                filterShown = filters->currentText();
            QElapsedTimer waited;
            waited.start();
            // The folder is listed asynchronously, so the loop waits up to 5 seconds for the four
            // expected rows.
            while (view && view->model()->rowCount(view->rootIndex()) < 4 && waited.elapsed() < 5000)
                QApplication::processEvents(QEventLoop::AllEvents, 50);
            for (int row = 0; view && row < view->model()->rowCount(view->rootIndex()); ++row)
                shown << view->model()->index(row, 0, view->rootIndex()).data().toString();
            // Rejecting the dialog is a cancel, which addFiles still follows with a count and a
            // zrdr call.
            dialog->reject();
        });
        m_commands->addFiles();
        FileDialogs::setChooser(fake);
        // With a native dialog there are no child widgets to read, so nothing is shown and the
        // test is skipped.
        if (shown.isEmpty())
            QSKIP("no widget-based file dialog here");
        shown.sort();
        // Pictures in any letter case, plus the folder x.jpg, are shown; notes.txt and the PDF
        // files are not.
        QCOMPARE(shown, QStringList({ "IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.jpg", "x.jpg" }));
        QCOMPARE(filterShown, QStringLiteral("图片文件（*.jpg,;*.bmp;*.png;;*.tif)"));
        QCOMPARE(m_list->count(), 0);
        QCOMPARE(m_fills, 1);
    }

    void dropWalksTheDroppedFolders()
    {
        m_commands->drop({ path("box1") });
        // A dropped folder is kept as an entry itself, and doc.pdf is listed as well, so the files
        // it adds are not limited to pictures.
        const QStringList afterFirst
            = { path("box1"), path("box1/a.jpg"), path("box1/doc.pdf"), path("box1/sub/b.Tif") };
        QCOMPARE(m_list->entries(), afterFirst);
        QCOMPARE(m_countLine->text(), QStringLiteral("共选择图片文件-4-个"));
        QCOMPARE(m_fills, 1);
        // every folder entry is walked again at the next drop
        m_commands->drop({ path("box2") });
        // box1 is walked again, so each of its three files appears twice, and box2 then adds its
        // own folder entry and c.bmp, making nine entries.
        QCOMPARE(m_list->entries(),
            QStringList({ path("box1"), path("box1/a.jpg"), path("box1/a.jpg"), path("box1/doc.pdf"),
                path("box1/doc.pdf"), path("box1/sub/b.Tif"), path("box1/sub/b.Tif"), path("box2"),
                path("box2/c.bmp") }));
        QCOMPARE(m_fills, 2);
    }

    void backslashInANameIsNoSeparator_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("chosen with the folder picker") << false;
        QTest::newRow("dropped") << true;
    }
    void backslashInANameIsNoSeparator()
    {
        // names/a\b is one folder; names/a/b, which a separator would make of it, holds
        // a picture of its own that must not turn up
        QFETCH(bool, dropped);
        const QString folder = path("names/a\\b");
        if (dropped) {
            m_commands->drop({ folder });
            // A drop keeps the folder entry, while the picker lists only the picture. Either way,
            // the backslash stays part of one folder's name.
            QCOMPARE(m_list->entries(), QStringList({ folder, folder + "/right.jpg" }));
        } else {
            m_answer = { folder };
            m_commands->addFolder();
            QCOMPARE(m_list->entries(), QStringList { folder + "/right.jpg" });
        }
    }

    void dropAddsFilesAsTheyAre_data()
    {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QStringList>("expected");
        const QString jpeg = path("p.jpeg");
        const QString gone = path("gone/folder");
        QTest::newRow("four-letter extension, walked but holds nothing")
            << QStringList { jpeg } << QStringList { jpeg };
        QTest::newRow("picture") << QStringList { path("box1/a.jpg") } << QStringList { path("box1/a.jpg") };
        // A path that no longer exists is added as it is, and zrdr is still called once.
        QTest::newRow("path that no longer exists") << QStringList { gone } << QStringList { gone };
        QTest::newRow("nothing") << QStringList {} << QStringList {};
    }
    void dropAddsFilesAsTheyAre()
    {
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, expected);
        m_commands->drop(dropped);
        QCOMPARE(m_list->entries(), expected);
        QCOMPARE(m_fills, 1);
    }

    // These rows agree with a purely textual test: an entry is a file exactly when its fourth
    // character from the end is a dot. For example, "/s/a.jpg" has "." there, while "/s/a.jpeg"
    // has "j". Entries shorter than four characters count as folders.
    void droppedFolderTest_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("folder");
        QTest::newRow("three-letter extension") << "/s/a.jpg" << false;
        QTest::newRow("four-letter extension") << "/s/a.jpeg" << true;
        QTest::newRow("folder") << "/s/box1" << true;
        QTest::newRow("root") << "/" << true;
        QTest::newRow("short") << "/.a" << true;
        QTest::newRow("dot four from the end") << ".jpg" << false;
    }
    void droppedFolderTest()
    {
        QFETCH(QString, entry);
        QFETCH(bool, folder);
        QCOMPARE(PictureListCommands::isDroppedFolder(entry), folder);
    }

    void previousAndNextMoveTheSelection_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("after");
        // Moves do not wrap at either end. From no selection, next picks the first row, but with a
        // single entry it selects nothing, and previous selects nothing.
        QTest::newRow("next from nothing selects the first") << 3 << -1 << true << 0;
        QTest::newRow("next") << 3 << 0 << true << 1;
        QTest::newRow("next on the last") << 3 << 2 << true << 2;
        QTest::newRow("next with one entry") << 1 << -1 << true << -1;
        QTest::newRow("previous") << 3 << 2 << false << 1;
        QTest::newRow("previous from the second to the first") << 3 << 1 << false << 0;
        QTest::newRow("previous on the first") << 3 << 0 << false << 0;
        QTest::newRow("previous from nothing") << 3 << -1 << false << -1;
        QTest::newRow("previous with one entry") << 1 << 0 << false << 0;
    }
    void previousAndNextMoveTheSelection()
    {
        QFETCH(int, count);
        QFETCH(int, selected);
        QFETCH(bool, forward);
        QFETCH(int, after);
        QStringList entries;
        for (int i = 0; i < count; ++i)
            entries << QStringLiteral("/s/%1.jpg").arg(i);
        setEntries(entries);
        if (selected >= 0)
            m_view->setCurrentIndex(m_list->index(selected));
        forward ? m_commands->next() : m_commands->previous();
        const QModelIndexList rows = m_view->selectionModel()->selectedRows();
        QCOMPARE(rows.isEmpty() ? -1 : rows.front().row(), after);
        // Moving the selection never calls zrdr.
        QCOMPARE(m_fills, 0);
    }

    void clearEmptiesListAndActiveSheetOnly()
    {
        setEntries({ "/s/a.jpg", "/s/b.jpg" });
        m_countLine->setText(PictureListCommands::countLine(2));
        // The workbook is given at least two sheets, so that sheet 2 can show it is left alone.
        while (m_book->count() < 2)
            m_book->add();
        m_book->sheet(1)->setText(1, 1, "title");
        m_book->sheet(1)->setText(5, 7, "data");
        m_book->sheet(2)->setText(3, 3, "other sheet");
        // clear empties the list and sheet 1 and nothing else: sheet 2 keeps its text, the count
        // line keeps its old figure, and zrdr is not called.
        m_commands->clear();
        QCOMPARE(m_list->count(), 0);
        QVERIFY(m_book->sheet(1)->isEmpty());
        QCOMPARE(m_book->sheet(2)->cell(3, 3).toText(), QStringLiteral("other sheet"));
        // the count line keeps its figure until the next addition
        QCOMPARE(m_countLine->text(), QStringLiteral("共选择图片文件-2-个"));
        QCOMPARE(m_fills, 0);
    }
};

QTEST_MAIN(PictureListCommandsTest)
#include "picture_list_commands_test.moc"
