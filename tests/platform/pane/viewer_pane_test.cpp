/*
 * Runs ViewerPane on screen, either navigating it to single files or writing HTML pages into it.
 * It then checks message text, page turning, layout, scrolling, zoom and the colours in a grab of
 * the viewport. Pictures are made in a temporary folder, and some are renamed to byte names that
 * are not valid UTF-8 to check that such paths reach the decoder and renderer intact. Most checks
 * wait for isComplete. A few check it at once, to show that a picture fetched ahead needs no wait.
 */
#include "ViewerTestData.h"

#include "platform/desktop/FileNames.h"
#include "platform/pane/PageToolbar.h"
#include "platform/pane/ViewerPane.h"
#include "viewer/PicturePage.h"

#include <QAccessible>
#include <QAction>
#include <QImageReader>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <sys/stat.h>

class ViewerPaneTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_orange;

    // What the pane shows at a point of its page.
    static QColor colourAt(ViewerPane& pane, QPoint onPage)
    {
        // The grab is in device pixels. The page point is first moved into viewport coordinates by
        // subtracting the scroll position, then scaled by the device pixel ratio.
        const QImage shot = pane.viewport()->grab().toImage();
        return shot.pixelColor((onPage - pane.scrollPosition()) * shot.devicePixelRatio());
    }
    static bool near(QColor a, QColor b)
    {
        // A tolerance of 24 per channel absorbs JPEG loss in the flat test colours.
        return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24
            && qAbs(a.blue() - b.blue()) < 24;
    }
    // Moves a file to a name whose bytes are not all UTF-8; gives that name as the
    // folder walk lists it.
    QString movedToRawName(const QString& file, const QByteArray& rawName)
    {
        // The path is built as bytes rather than a QString, so rawName's bytes reach the file
        // system unchanged. An empty result means the rename failed.
        const QByteArray bytes = QFile::encodeName(m_dir.path()) + '/' + rawName;
        if (std::rename(QFile::encodeName(file).constData(), bytes.constData()) != 0)
            return {};
        return FileNames::decode(bytes);
    }
    QString copiedToRawName(const QString& file, const QByteArray& rawName)
    {
        // QFile::copy does not overwrite, so any earlier copy is removed first. The copy is then
        // renamed, which leaves the source file in place for other tests.
        const QString copy = m_dir.filePath("copy-in-progress");
        QFile::remove(copy);
        return QFile::copy(file, copy) ? movedToRawName(copy, rawName) : QString();
    }
    static void write(ViewerPane& pane, const QString& html)
    {
        // Open, write and close must come in this order; a written page is only checked after
        // close.
        pane.documentOpen();
        pane.documentWrite(html);
        pane.documentClose();
    }

private slots:
    void initTestCase()
    {
        QImage orange(640, 480, QImage::Format_RGB32);
        orange.fill(QColor(255, 128, 0));
        m_orange = m_dir.filePath("orange.jpg");
        // A flat orange 640 × 480 JPEG used by most tests below, whose 4:3 shape checks rely on
        // these numbers.
        QVERIFY(orange.save(m_orange, "JPEG", 90));
        QVERIFY(::mkfifo(QFile::encodeName(m_dir.filePath("fifo.jpg")).constData(), 0600) == 0);
        // raw-fifo and raw-folder are made under plain names here; the bad-files data rows later
        // move them to byte names.
        QVERIFY(::mkfifo(QFile::encodeName(m_dir.filePath("raw-fifo")).constData(), 0600) == 0);
        QVERIFY(QDir(m_dir.path()).mkdir("raw-folder"));
    }

    void raisesTheAllocationLimit()
    {
        // Creating the pane alone is expected to raise the QImageReader limit.
        ViewerPane pane;
        QVERIFY(QImageReader::allocationLimit() >= 1024);
    }

    void badFilesGetAMessage_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << data("no-such.jpg") << "找不到这个文件";
        QTest::newRow("folder") << QStringLiteral(TEST_DATA_DIR "/viewer") << "文件夹";
        QTest::newRow("zero bytes") << data("zero-bytes.jpg") << "0 字节";
        QTest::newRow("text named .jpg") << data("text-with-jpg-extension.jpg") << "不是能识别的图片格式";
        // This is the file from the decoder test's 60000 × 60000 row, but here the pane's own
        // message text is checked.
        QTest::newRow("60000 x 60000") << data("header-claims-60000x60000.png") << "超出了能显示的上限";
        QTest::newRow("pdf fails to open") << data("fails-to-open.pdf") << "PDF 文件无法打开";
        // An http address is never fetched; the pane answers it with a message.
        QTest::newRow("web address") << "http://example.org/a.jpg"
                                     << "不访问网络";
        QTest::newRow("fifo named .jpg") << m_dir.filePath("fifo.jpg") << "不是普通文件";
        // The missing name is built straight from bytes, since no file exists to rename.
        QTest::newRow("missing, name not UTF-8")
            << FileNames::decode(QFile::encodeName(m_dir.path()) + "/no-such-\xff\xfe.jpg")
            << "找不到这个文件";
        QTest::newRow("folder, name not UTF-8")
            << movedToRawName(m_dir.filePath("raw-folder"), "folder-\xff\xfe.jpg") << "文件夹";
        QTest::newRow("fifo, name not UTF-8")
            << movedToRawName(m_dir.filePath("raw-fifo"), "fifo-\xff\xfe.jpg") << "不是普通文件";
        QTest::newRow("jpeg cut before its size header")
            << data("jpeg-cut-before-size-header.jpg") << "无法解码";
        QTest::newRow("jpeg frame 0 x 0") << data("jpeg-frame-0x0.jpg") << "无法解码";
        QTest::newRow("tiff with only a header") << data("tiff-header-only.tif") << "无法解码";
        QTest::newRow("png 2^31 wide") << data("png-header-claims-2pow31-wide.png") << "无法解码";
        QTest::newRow("bmp 60000 x 60000") << data("bmp-header-claims-60000x60000.bmp") << "无法解码";
        QTest::newRow("bmp negative height") << data("bmp-negative-height.bmp") << "无法解码";
    }
    void badFilesGetAMessage()
    {
        QFETCH(QString, address);
        QFETCH(QString, reason);
        ViewerPane pane;
        pane.resize(400, 300);
        pane.show();
        pane.navigate(address);
        QTRY_VERIFY(pane.isComplete());
        QVERIFY2(pane.message().contains(reason), qPrintable(pane.message()));
        // The message must repeat the address as given, including names decoded from non-UTF-8
        // bytes.
        QVERIFY(pane.message().contains(address));
        QVERIFY(pane.description().contains(reason));
        // the message is painted, not a blank pane
        const QImage shot = pane.viewport()->grab().toImage();
        int dark = 0;
        // Every other pixel in each direction is sampled. More than 20 dark ones means text was
        // actually drawn.
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                dark += qGray(shot.pixel(x, y)) < 128;
        QVERIFY(dark > 20);
    }

    void navigatedPictureFitsThePane()
    {
        ViewerPane pane;
        pane.resize(400, 300);
        pane.show();
        pane.navigate(m_orange);
        // The toolbar appears straight after navigate, before the picture is complete.
        QVERIFY(pane.toolbar()->isVisible());
        QTRY_VERIFY(pane.isComplete());
        QVERIFY(pane.message().isEmpty());
        const QRect r = pane.fileRect();
        QVERIFY(r.width() <= pane.viewport()->width() && r.height() <= pane.viewport()->height());
        // For a 4:3 picture, 3 × width equals 4 × height; 4 pixels of slack allows for rounding.
        QVERIFY(qAbs(r.width() * 3 - r.height() * 4) <= 4); // shape kept
        QVERIFY(near(colourAt(pane, r.center()), QColor(255, 128, 0)));

        // about:blank clears the pane and hides the page toolbar.
        pane.navigate("about:blank");
        QCOMPARE(pane.content(), ViewerPane::Content::Blank);
        QVERIFY(!pane.toolbar()->isVisible());
    }

    void multiPageFilesTurnPages_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("colours");
        QTest::newRow("tiff") << data("three-pages-red-green-blue.tif")
                              << QStringList { "red", "lime", "blue" };
        QTest::newRow("pdf") << data("two-pages-red-blue.pdf") << QStringList { "red", "blue" };
        // An empty colour marks the second page as broken. Its message must name that page, and no
        // colour is checked.
        QTest::newRow("tiff with a broken page")
            << data("second-page-broken.tif") << QStringList { "red", "", "blue" };
    }
    void multiPageFilesTurnPages()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, colours);
        ViewerPane pane;
        pane.resize(500, 400);
        pane.show();
        pane.navigate(file);
        // The toolbar parts are found by object name.
        auto* label = pane.toolbar()->findChild<QLabel*>("pageNumber");
        auto* next = pane.toolbar()->findChild<QAction*>("nextPage");
        auto* previous = pane.toolbar()->findChild<QAction*>("previousPage");
        for (int i = 0; i < colours.size(); ++i) {
            if (i > 0)
                next->trigger();
            QTRY_VERIFY(pane.isComplete());
            QCOMPARE(pane.pageCount(), int(colours.size()));
            // The label counts pages from one, so index i shows i + 1 out of the total.
            QCOMPARE(label->text(), QStringLiteral("第 %1 页，共 %2 页").arg(i + 1).arg(colours.size()));
            if (colours[i].isEmpty()) {
                QVERIFY(pane.message().contains(QStringLiteral("第 %1 页").arg(i + 1)));
                continue;
            }
            QVERIFY(pane.message().isEmpty());
            QVERIFY(near(colourAt(pane, pane.fileRect().center()), QColor(colours[i])));
        }
        // On the last page, next is disabled and previous enabled. One step back lands on index
        // size - 2.
        QVERIFY(!next->isEnabled());
        QVERIFY(previous->isEnabled());
        previous->trigger();
        QTRY_COMPARE(pane.page(), int(colours.size()) - 2);
    }

    // Names kept as bytes by the folder walk: each page is read, also in the renderer
    // process, and a written page's picture shows.
    void namesThatAreNotUtf8ShowTheirPages_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("rawName");
        QTest::addColumn<QStringList>("colours");
        QTest::newRow("jpeg") << m_orange << QByteArray("\xff\xfe scan.jpg") << QStringList { "#ff8000" };
        QTest::newRow("tiff") << data("three-pages-red-green-blue.tif") << QByteArray("\xff\xfe pages.tif")
                              << QStringList { "red", "lime", "blue" };
        QTest::newRow("pdf") << data("two-pages-red-blue.pdf") << QByteArray("\xff\xfe pages.pdf")
                             << QStringList { "red", "blue" };
    }
    void namesThatAreNotUtf8ShowTheirPages()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, rawName);
        QFETCH(QStringList, colours);
        // Works on a copy, so the shared test files keep their own names for other tests.
        const QString path = copiedToRawName(file, rawName);
        QVERIFY(!path.isEmpty());
        ViewerPane pane;
        pane.resize(500, 400);
        pane.show();
        pane.navigate(path);
        auto* next = pane.toolbar()->findChild<QAction*>("nextPage");
        for (int i = 0; i < colours.size(); ++i) {
            if (i > 0)
                next->trigger();
            QTRY_VERIFY(pane.isComplete());
            QVERIFY2(pane.message().isEmpty(), qPrintable(pane.message()));
            QCOMPARE(pane.page(), i);
            QCOMPARE(pane.pageCount(), int(colours.size()));
            QVERIFY(near(colourAt(pane, pane.fileRect().center()), QColor(colours[i])));
        }
        // After navigating, the same path is written into an HTML page at 100. It must show its
        // first page and report the path unchanged.
        write(pane, PicturePage::zoomed(path, "100"));
        QTRY_VERIFY(pane.isComplete());
        QCOMPARE(pane.shownPath(), path);
        QVERIFY2(pane.message().isEmpty(), qPrintable(pane.message()));
        QVERIFY(near(colourAt(pane, pane.pictureRects().value(0).center()), QColor(colours[0])));
    }

    void nextPageIsFetchedAhead_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("tiff") << data("three-pages-red-green-blue.tif");
        QTest::newRow("pdf") << data("two-pages-red-blue.pdf");
    }
    void nextPageIsFetchedAhead()
    {
        QFETCH(QString, file);
        ViewerPane pane;
        pane.resize(500, 400);
        pane.show();
        pane.navigate(file);
        QTRY_VERIFY(pane.isComplete());
        // Waiting until the loader is idle gives the pane time to fetch the next page ahead.
        QTRY_VERIFY(pane.loader().isIdle());
        pane.showPage(1);
        QVERIFY(pane.isComplete()); // at once, from what was fetched ahead
        QCOMPARE(pane.page(), 1);
    }

    void runawayPdfIsToldWhileOtherPicturesShow()
    {
        const QString looping = data("page-tree-points-back-at-itself.pdf");
        // Two panes, where the one on the looping PDF must not hold back the other.
        ViewerPane stuck;
        stuck.resize(400, 300);
        stuck.show();
        stuck.navigate(looping);
        ViewerPane other;
        other.resize(400, 300);
        other.show();
        other.navigate(data("two-pages-red-blue.pdf"));
        QTRY_VERIFY(other.isComplete());
        QVERIFY(near(colourAt(other, other.fileRect().center()), Qt::red));
        // The stuck pane is still pending after the other has shown. It ends only through its time
        // limit, hence the 60 s wait.
        QVERIFY(!stuck.isComplete());
        QTRY_VERIFY_WITH_TIMEOUT(stuck.isComplete(), 60000);
        QVERIFY2(stuck.message().contains("秒内读完"), qPrintable(stuck.message()));
        QVERIFY(stuck.message().contains(looping));
    }

    void pageSizeIsNotReadOnTheWindowThread()
    {
        ViewerPane pane;
        pane.resize(500, 400);
        pane.show();
        // a size read of this file never ends; the page is laid out all the same
        const QString looping = m_dir.filePath("looping.PDF");
        QVERIFY(QFile::copy(data("page-tree-points-back-at-itself.pdf"), looping));
        write(pane, "<img src='" + looping + "'><img src='" + m_orange + "'>");
        // This is checked straight after the write, without waiting. While the size is unknown,
        // the box is 300 × 150.
        QCOMPARE(pane.pictureRects().value(0).size(), QSize(300, 150));
        // once read, the picture takes its own size
        QTRY_COMPARE(pane.pictureRects().value(1).size(), QSize(640, 480));
        QTRY_VERIFY_WITH_TIMEOUT(pane.isComplete(), 60000);
        QVERIFY(pane.message().contains("秒内读完"));
        // The stuck size read must also clear in the end, or the loader would stay busy.
        QTRY_VERIFY_WITH_TIMEOUT(pane.loader().isIdle(), 60000);
    }

    void zoomStepOnANavigatedFile()
    {
        ViewerPane pane;
        pane.resize(500, 400);
        pane.show();
        const QString tif = data("three-pages-red-green-blue.tif");
        pane.navigate(tif);
        QTRY_VERIFY(pane.isComplete());
        QCOMPARE(pane.fileRect().size(), QSize(40, 30)); // small: its own size
        // 250 acts as a percentage: 40 × 2.5 = 100 and 30 × 2.5 = 75.
        pane.zoomNavigated(tif, 250);
        QTRY_VERIFY(pane.isComplete());
        QCOMPARE(pane.fileRect().size(), QSize(100, 75));
        pane.zoomNavigated(tif, -5); // the smallest view, not nothing
        QTRY_VERIFY(pane.isComplete());
        QVERIFY(!pane.fileRect().isEmpty());
        // The actualSize action returns the picture to its own 40 × 30.
        pane.toolbar()->findChild<QAction*>("actualSize")->trigger();
        QTRY_VERIFY(pane.isComplete());
        QCOMPARE(pane.fileRect().size(), QSize(40, 30));
    }

    void writtenPageIsLaidOutWhenClosed()
    {
        ViewerPane pane;
        pane.resize(500, 400);
        pane.show();
        // Wait until the window is shown, so the viewport has its final size before the layout is
        // measured.
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        const QSize client = pane.viewport()->size();
        write(pane, PicturePage::zoomed(m_orange, "200"));
        QCOMPARE(pane.content(), ViewerPane::Content::Page);
        const QRect r = pane.pictureRects().value(0);
        // There is a margin of 8 on each side. The expected box is the client less 16, doubled on
        // both axes for zoom 200.
        QCOMPARE(r, QRect(8, 8, qRound((client.width() - 16) * 2.0), qRound((client.height() - 16) * 2.0)));
        // The page ends 8 pixels past the picture's right and bottom edges; right() + 1 is the
        // exclusive edge.
        QCOMPARE(pane.pageSize(), QSize(r.right() + 1 + 8, r.bottom() + 1 + 8));
        // a scroll right after the write acts on the new page
        pane.scrollBy(0, 30);
        // Scrolling left past 0 stops at 0, and the y of 30 is kept.
        pane.scrollBy(-15, 0);
        QCOMPARE(pane.scrollPosition(), QPoint(0, 30));
        // A huge step clamps each axis to the page size less the client size.
        pane.scrollBy(1 << 30, 1 << 30);
        QCOMPARE(pane.scrollPosition(),
            QPoint(pane.pageSize().width() - client.width(), pane.pageSize().height() - client.height()));
        QTRY_VERIFY(pane.isComplete());
        QVERIFY(near(colourAt(pane, pane.scrollPosition() + QPoint(client.width() / 2, client.height() / 2)),
            QColor(255, 128, 0)));
        // a new page starts at its top left corner
        write(pane, PicturePage::fullPane(m_orange));
        // fullPane fits the client exactly, so the page is the client size and nothing can scroll.
        QCOMPARE(pane.scrollPosition(), QPoint(0, 0));
        QCOMPARE(pane.pageSize(), client);
    }

    void awkwardPathsShowTheirPicture_data()
    {
        QTest::addColumn<QString>("name");
        // These names contain characters with meaning in HTML, or text that looks like character
        // references. The shown path must come back exactly as given.
        QTest::newRow("apostrophe and ampersand") << "O'Neil & Co.jpg";
        QTest::newRow("quotes and angle brackets") << "\"quoted\" <angle>.jpg";
        QTest::newRow("spaces and chinese") << "档案 卷内 001.jpg";
        QTest::newRow("character reference text") << "a &amp; b &#39;.jpg";
    }
    void awkwardPathsShowTheirPicture()
    {
        QFETCH(QString, name);
        const QString path = m_dir.filePath(name);
        // Removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(path);
        QVERIFY(QFile::copy(m_orange, path));
        ViewerPane pane;
        pane.resize(300, 300);
        pane.show();
        write(pane, PicturePage::zoomed(path, "100"));
        QTRY_VERIFY(pane.isComplete());
        QCOMPARE(pane.shownPath(), path);
        QVERIFY2(pane.message().isEmpty(), qPrintable(pane.message()));
        QVERIFY(near(colourAt(pane, pane.pictureRects().value(0).center()), QColor(255, 128, 0)));
        // The same path must also open when navigated to directly.
        pane.navigate(path);
        QTRY_VERIFY(pane.isComplete());
        QVERIFY(pane.message().isEmpty());
    }

    void unreadablePictureKeepsItsBox()
    {
        ViewerPane pane;
        pane.resize(300, 300);
        pane.show();
        write(pane,
            PicturePage::zoomed(data("zero-bytes.jpg"), "50") + "<img src='https://example.org/x.png'>");
        QTRY_VERIFY(pane.isComplete());
        QCOMPARE(pane.pictureRects().size(), 2);
        QVERIFY(!pane.pictureRects().value(0).isEmpty());
        QVERIFY(pane.message().contains("0 字节"));
        QVERIFY(pane.message().contains("不访问网络"));
    }

    void fetchedAheadShowsAtOnce()
    {
        ViewerPane pane;
        pane.resize(400, 400);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        const QString page = PicturePage::zoomed(m_orange, "90");
        // Both fetches ahead reach the loader before anything is shown. The write and navigate
        // below must then complete at once, with no QTRY wait.
        pane.prefetchPage(page);
        pane.prefetchNavigate(data("two-pages-red-blue.pdf"));
        QTRY_VERIFY(pane.loader().isIdle());
        write(pane, page);
        QVERIFY(pane.isComplete());
        pane.navigate(data("two-pages-red-blue.pdf"));
        QVERIFY(pane.isComplete());
    }

    void pictureChangedOnDiskIsReadAfresh_data()
    {
        QTest::addColumn<QByteArray>("rawName");
        QTest::newRow("UTF-8 name") << QByteArray("rescanned.jpg");
        QTest::newRow("name not UTF-8") << QByteArray("rescanned-\xff\xfe.jpg");
    }
    void pictureChangedOnDiskIsReadAfresh()
    {
        QFETCH(QByteArray, rawName);
        const QString saved = m_dir.filePath("saved.jpg");
        QImage before(200, 100, QImage::Format_RGB32);
        before.fill(Qt::red);
        QVERIFY(before.save(saved, "JPEG", 95));
        const QString path = movedToRawName(saved, rawName);
        ViewerPane pane;
        pane.resize(300, 300);
        pane.show();
        write(pane, PicturePage::fullPane(path));
        QTRY_VERIFY(pane.isComplete());
        QImage after(300, 150, QImage::Format_RGB32);
        after.fill(Qt::blue);
        // A blue 300 × 150 picture is saved and moved over the same raw name, and decoding those
        // bytes gives the same path as before.
        QVERIFY(after.save(saved, "JPEG", 95));
        QCOMPARE(movedToRawName(saved, rawName), path);
        // Writing the same path again must show the new blue picture, not the red one read
        // earlier.
        write(pane, PicturePage::fullPane(path));
        QTRY_VERIFY(pane.isComplete());
        QVERIFY(near(colourAt(pane, pane.pictureRects().value(0).center()), Qt::blue));
    }

    void accessibleNameRoleAndDescription()
    {
        ViewerPane pane;
        pane.resize(300, 300);
        pane.show();
        // The pane and its viewport have separate accessible interfaces: a named pane and a
        // graphic.
        QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(&pane);
        QVERIFY(frame);
        QCOMPARE(frame->role(), QAccessible::Pane);
        QVERIFY(!frame->text(QAccessible::Name).isEmpty());
        QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(pane.viewport());
        QVERIFY(picture);
        QCOMPARE(picture->role(), QAccessible::Graphic);
        pane.navigate(m_orange);
        QTRY_VERIFY(pane.isComplete());
        // After navigating, the viewport's accessible description includes the file path.
        QVERIFY(picture->text(QAccessible::Description).contains(m_orange));
    }
};

QTEST_MAIN(ViewerPaneTest)
#include "viewer_pane_test.moc"
