/*
 * Tests PictureLoader and the RendererPool it exposes. Together they decode pictures away from the
 * calling thread and hand PDF pages to separate renderer processes. The tests cover a renderer
 * stuck on a looping page tree being stopped at its time limit, a missing renderer program, and
 * child processes being gone after destruction. They also cover owners dropping their pending
 * requests, named pipes, reuse of a whole decode for larger zooms, and natural sizes read on a
 * worker.
 */
#include "ViewerTestData.h"

#include "platform/pane/PictureLoader.h"
#include "platform/pane/RendererPool.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {
QRgb centre(const DecodedPicture& picture)
{
    // The test files are flat colours, so the middle pixel stands for the page.
    return picture.image.pixel(picture.image.width() / 2, picture.image.height() / 2);
}
} // namespace

class PictureLoaderTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_scan;

private slots:
    void initTestCase()
    {
        QImage scan(1600, 1200, QImage::Format_RGB32);
        scan.fill(QColor(200, 60, 60));
        m_scan = m_dir.filePath("scan.jpg");
        QVERIFY(scan.save(m_scan, "JPEG", 90));
    }

    void runawayPageIsStoppedAndTheNextRendersAfresh()
    {
        // A 1.5 s limit keeps the runaway case short.
        RendererPool pool(RendererPool::defaultProgram(), std::chrono::milliseconds(1500));
        const DecodedPicture stuck = pool.decode(fit(data("page-tree-points-back-at-itself.pdf")));
        QVERIFY2(stuck.error.contains("秒内读完"), qPrintable(stuck.error));
        // The stuck process was ended, not left running beside later ones.
        QCOMPARE(pool.processCount(), 0);
        // a fresh process, one document for both pages
        const DecodedPicture second = pool.decode(fit(data("two-pages-red-blue.pdf"), 1));
        QVERIFY2(!second.failed(), qPrintable(second.error));
        QCOMPARE(second.pageCount, 2);
        QCOMPARE(centre(second), QColor(Qt::blue).rgb());
        const DecodedPicture first = pool.decode(fit(data("two-pages-red-blue.pdf"), 0));
        QCOMPARE(centre(first), QColor(Qt::red).rgb());
        QCOMPARE(pool.processCount(), 1);
    }

    void missingRendererIsTold()
    {
        // This program path does not exist in the temporary folder, so starting the renderer fails
        // and the error must say so.
        RendererPool pool(m_dir.filePath("no-such-renderer"));
        const DecodedPicture picture = pool.decode(fit(data("two-pages-red-blue.pdf")));
        QVERIFY(picture.error.contains("辅助程序"));
    }

    void exitDoesNotWaitForAStuckDecode()
    {
        // Allocated on the heap so it can be destroyed at a chosen moment, while its renderer is
        // still stuck.
        auto* loader = new PictureLoader;
        loader->request(fit(data("page-tree-points-back-at-itself.pdf")));
        QTRY_COMPARE(loader->renderers().processCount(), 1);
        delete loader;
        // the renderer is gone with it: no child of this test is left
        QCOMPARE(::waitpid(-1, nullptr, WNOHANG), -1);
        QCOMPARE(errno, ECHILD);
    }

    // The operator moves on from a page that never ends: the pane's next picture is not
    // held behind it until its time limit.
    void paneMovingOnFromARunawayPageIsNotHeldBehindIt()
    {
        PictureLoader loader;
        QSignalSpy ready(&loader, &PictureLoader::ready);
        const PictureLoader::Owner pane = PictureLoader::newOwner();
        // A Ticket's key names its request, and ready later reports that key together with the
        // picture.
        const QString stuck = loader.request(fit(data("page-tree-points-back-at-itself.pdf")), pane).key;
        QTRY_COMPARE(loader.renderers().processCount(), 1); // at work on it
        // Drops what this owner has waiting, so the next request is not queued behind the stuck
        // one.
        loader.supersede(pane);
        const QString next = loader.request(fit(data("two-pages-red-blue.pdf")), pane).key;
        QTRY_VERIFY_WITH_TIMEOUT(!ready.isEmpty(), 30000);
        // The first ready signal must belong to the next picture, showing its red first page, so
        // nothing was held back by the stuck page.
        QCOMPARE(ready.first().at(0).toString(), next);
        QCOMPARE(centre(*ready.first().at(1).value<SharedPicture>()), QColor(Qt::red).rgb());
        QVERIFY(stuck != next);
    }

    void pipesNamedAsPicturesBlockNoWorker()
    {
        PictureLoader loader;
        QSignalSpy ready(&loader, &PictureLoader::ready);
        QStringList keys;
        // Six pipes named as JPEGs, then one real picture. If opening a pipe blocked a worker, the
        // scan's ready signal would not arrive.
        for (int i = 0; i < 6; ++i) {
            const QString fifo = m_dir.filePath(QStringLiteral("fifo-%1.jpg").arg(i));
            QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
            keys << loader.request(fit(fifo)).key;
        }
        const QString scan = loader.request(fit(m_scan)).key;
        // Seven signals are expected: each pipe is answered with an error and the scan with a
        // picture.
        QTRY_COMPARE(ready.size(), 7);
        for (const auto& signal : ready) {
            const auto picture = signal.at(1).value<SharedPicture>();
            if (signal.at(0).toString() == scan)
                QVERIFY(!picture->failed() && !picture->image.isNull());
            else
                QVERIFY(picture->error.contains("不是普通文件"));
        }
    }

    void heldZoomLeavesNoQueue()
    {
        PictureLoader loader;
        QSignalSpy ready(&loader, &PictureLoader::ready);
        const PictureLoader::Owner pane = PictureLoader::newOwner();
        QString last;
        // a zoom chord held down: every tick asks for the next size and drops the one before
        for (int step = 0; step < 60; ++step) {
            // Each tick drops the previous request before asking for a size 10 pixels larger, from
            // 400 × 300 up to 990 × 890.
            loader.supersede(pane);
            const QSize size(400 + 10 * step, 300 + 10 * step);
            last = loader.request({ m_scan, 0, { PictureSizing::Mode::Stretch, size, 1.0 } }, pane).key;
        }
        QTRY_VERIFY(loader.isIdle());
        // At most three pictures may be delivered for sixty requests, and the last one delivered
        // must be the final size.
        QVERIFY2(ready.size() <= 3, qPrintable(QString::number(ready.size())));
        QCOMPARE(ready.last().at(0).toString(), last);
    }

    void zoomPastItsOwnSizeDecodesNoMore_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<bool>("reused");
        QTest::newRow("raster: its whole decode is drawn larger") << QString() << QSize(1600, 1200) << true;
        // a PDF page is rendered afresh: larger is sharper
        QTest::newRow("pdf") << data("two-pages-red-blue.pdf") << QSize(267, 133) << false;
    }
    void zoomPastItsOwnSizeDecodesNoMore()
    {
        QFETCH(QString, path);
        QFETCH(QSize, natural);
        QFETCH(bool, reused);
        if (path.isEmpty())
            path = m_scan;
        PictureLoader loader;
        auto stretched = [&](QSize box) {
            return PictureRequest { path, 0, { PictureSizing::Mode::Stretch, box, 1.0 } };
        };
        // Decode once at the natural size and wait until idle, so the larger request below can
        // find that result.
        loader.request(stretched(natural));
        QTRY_VERIFY(loader.isIdle());
        const PictureLoader::Ticket larger = loader.request(stretched(natural * 2));
        // For a raster file the ticket already carries a picture, because the whole decode is
        // reused and drawn at twice its size. A PDF ticket has none, since the page is rendered
        // again.
        QCOMPARE(larger.picture != nullptr, reused);
        if (reused) {
            QCOMPARE(larger.picture->drawnSize, natural * 2);
            QCOMPARE(larger.picture->image.size(), natural);
        }
        // Half size gets no picture at once, because a smaller decode is made for it.
        QVERIFY(!loader.request(stretched(natural / 2)).picture); // smaller is decoded smaller
    }

    void sizeIsReadOnAWorker_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("jpeg") << QString() << QSize(1600, 1200);
        QTest::newRow("pdf in the renderer") << data("two-pages-red-blue.pdf") << QSize(267, 133);
        QTest::newRow("unreadable") << data("zero-bytes.jpg") << QSize();
    }
    void sizeIsReadOnAWorker()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        if (path.isEmpty())
            path = m_scan;
        PictureLoader loader;
        QSignalSpy known(&loader, &PictureLoader::sizeKnown);
        // The first call answers at once with no size. The read runs on a worker, and sizeKnown
        // then reports the path.
        QVERIFY(!loader.naturalSize(path));
        QTRY_COMPARE(known.size(), 1);
        QCOMPARE(known.first().first().toString(), path);
        // An unreadable file still gets an answer: an optional holding an invalid QSize, not an
        // empty optional.
        QCOMPARE(loader.naturalSize(path), std::optional<QSize>(size));
    }
};

QTEST_MAIN(PictureLoaderTest)
#include "picture_loader_test.moc"
