/*
 * Calls PictureDecoder::decode directly and checks the DecodedPicture it returns. Some files are
 * made in a temporary folder at start and others are fixtures from the test data folder.
 * Unreadable files must give error text and a null image, and multi-page TIFF and PDF files must
 * give the right page count and colour. The natural, drawn and decoded sizes must follow each
 * request's sizing mode, box and factor.
 */
#include "ViewerTestData.h"

#include "platform/pane/HtmlPictureLayout.h"
#include "platform/pane/PictureDecoder.h"

#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

class PictureDecoderTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // This runs first, so the pictures saved below and every later decode get the raised
        // limit. The allocation limit is counted in megabytes, so at least 1024 means a gigabyte
        // or more.
        PictureDecoder::raiseAllocationLimit();
        QVERIFY(QImageReader::allocationLimit() >= 1024);
        QImage photo(1200, 900, QImage::Format_RGB32);
        photo.fill(QColor(20, 120, 220));
        // A uniform 1200 × 900 picture is saved in two formats, and the sizing rows below expect a
        // natural size of 1200 × 900 from either.
        QVERIFY(photo.save(m_dir.filePath("scan-1200x900.jpg"), "JPEG", 85));
        QVERIFY(photo.save(m_dir.filePath("scan-1200x900.png"), "PNG"));
        QImage small(64, 48, QImage::Format_RGB32);
        small.fill(Qt::green);
        // PNG bytes under a .jpg name, so picking a reader by extension alone would fail on it.
        QVERIFY(small.save(m_dir.filePath("png-with-jpg-extension.jpg"), "PNG"));
        // A named pipe, not a regular file. It lives in the temporary folder and goes away with
        // it.
        QVERIFY(::mkfifo(QFile::encodeName(m_dir.filePath("fifo.jpg")).constData(), 0600) == 0);
        // Four 128 × 96 quadrants in distinct colours let a shrunk decode be checked for each part
        // landing in its own corner. One TIFF is RGB and the other greyscale.
        QImage quadrants(256, 192, QImage::Format_RGB888);
        QPainter painter(&quadrants);
        painter.fillRect(0, 0, 128, 96, QColor(220, 30, 30));
        painter.fillRect(128, 0, 128, 96, QColor(30, 200, 30));
        painter.fillRect(0, 96, 128, 96, QColor(30, 30, 220));
        painter.fillRect(128, 96, 128, 96, QColor(240, 240, 240));
        painter.end();
        QVERIFY(quadrants.save(m_dir.filePath("quadrants-rgb.tif"), "TIFF"));
        QVERIFY(quadrants.convertToFormat(QImage::Format_Grayscale8)
                    .save(m_dir.filePath("quadrants-grey.tif"), "TIFF"));
    }

    void badFilesSayWhy_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("reason");
        // Each row gives a file, a zero-based page and the text that the error must contain.
        QTest::newRow("missing") << data("no-such-file.jpg") << 0 << "找不到这个文件";
        QTest::newRow("folder") << QStringLiteral(TEST_DATA_DIR "/viewer") << 0 << "文件夹";
        QTest::newRow("zero bytes") << data("zero-bytes.jpg") << 0 << "0 字节";
        QTest::newRow("text with a picture name")
            << data("text-with-jpg-extension.jpg") << 0 << "不是能识别的图片格式";
        QTest::newRow("header claims 60000 x 60000")
            << data("header-claims-60000x60000.png") << 0 << "60000 × 60000";
        QTest::newRow("pdf that fails to open") << data("fails-to-open.pdf") << 0 << "PDF 文件无法打开";
        // Page index 1 is the second page, and the reason counts pages from one, hence the 2.
        QTest::newRow("broken tiff page") << data("second-page-broken.tif") << 1 << "第 2 页";
        // a reader of a pipe would wait for a writer for good
        QTest::newRow("fifo named .jpg") << m_dir.filePath("fifo.jpg") << 0 << "不是普通文件";
        // Damaged or misleading headers, from a cut JPEG to a BMP with negative height, all expect
        // the same reason text.
        QTest::newRow("jpeg cut before its size header")
            << data("jpeg-cut-before-size-header.jpg") << 0 << "无法解码";
        QTest::newRow("jpeg frame 0 x 0") << data("jpeg-frame-0x0.jpg") << 0 << "无法解码";
        QTest::newRow("tiff with only a header") << data("tiff-header-only.tif") << 0 << "无法解码";
        QTest::newRow("png 2^31 wide") << data("png-header-claims-2pow31-wide.png") << 0 << "无法解码";
        QTest::newRow("bmp 60000 x 60000") << data("bmp-header-claims-60000x60000.bmp") << 0 << "无法解码";
        QTest::newRow("bmp negative height") << data("bmp-negative-height.bmp") << 0 << "无法解码";
    }
    void badFilesSayWhy()
    {
        QFETCH(QString, path);
        QFETCH(int, page);
        QFETCH(QString, reason);
        const DecodedPicture picture = PictureDecoder::decode(fit(path, page));
        // The actual error goes into the failure message so a mismatch shows what was said. A
        // failed decode must also leave the image null.
        QVERIFY2(picture.error.contains(reason), qPrintable(picture.error));
        QVERIFY(picture.image.isNull());
    }

    void pagesAndContent_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("tiff page 1") << data("three-pages-red-green-blue.tif") << 0 << 3 << QColor(Qt::red);
        QTest::newRow("tiff page 3") << data("three-pages-red-green-blue.tif") << 2 << 3 << QColor(Qt::blue);
        // Index 7 on a three-page file is not an error: the last page is shown and the count stays
        // 3.
        QTest::newRow("tiff page past the end shows the last")
            << data("three-pages-red-green-blue.tif") << 7 << 3 << QColor(Qt::blue);
        // A broken second page must not stop the third page from decoding.
        QTest::newRow("tiff after a broken page")
            << data("second-page-broken.tif") << 2 << 3 << QColor(Qt::blue);
        QTest::newRow("pdf page 1") << data("two-pages-red-blue.pdf") << 0 << 2 << QColor(Qt::red);
        QTest::newRow("pdf page 2") << data("two-pages-red-blue.pdf") << 1 << 2 << QColor(Qt::blue);
        // A directory chain that loops back must end. The expected page count is 1, not an endless
        // count.
        QTest::newRow("tiff whose directory points back at itself")
            << data("tiff-directory-loops-to-itself.tif") << 0 << 1 << QColor(128, 128, 128);
        QTest::newRow("png named .jpg, read by content")
            << m_dir.filePath("png-with-jpg-extension.jpg") << 0 << 1 << QColor(Qt::green);
    }
    void pagesAndContent()
    {
        QFETCH(QString, path);
        QFETCH(int, page);
        QFETCH(int, pageCount);
        QFETCH(QColor, colour);
        const DecodedPicture picture = PictureDecoder::decode(fit(path, page));
        QVERIFY2(!picture.failed(), qPrintable(picture.error));
        QCOMPARE(picture.pageCount, pageCount);
        // Each page is one flat colour, so the centre pixel stands for the whole page.
        const QColor centre = picture.image.pixelColor(picture.image.width() / 2, picture.image.height() / 2);
        QCOMPARE(centre.rgb(), colour.rgb());
    }

    // Scan pages are shrunk while they decode; every quadrant must still land where it was.
    void tiffPagesShrinkAsTheyDecode_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("page");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("decoded");
        QTest::addColumn<bool>("grey");
        const QString jpeg = data("two-pages-jpeg-ycbcr-quadrants.tif");
        QTest::newRow("jpeg ycbcr, a quarter in the codec")
            << jpeg << 1 << QSize(64, 48) << QSize(64, 48) << false;
        // Fit keeps the shape. 51 / 256 is about 0.2, and 192 × 51 / 256 = 38.25 rounds to 38,
        // which is under the box's 60, so width is the limiting side.
        QTest::newRow("jpeg ycbcr, a fifth") << jpeg << 0 << QSize(51, 60) << QSize(51, 38) << false;
        // A box larger than the page is not filled, so the decode stays at the natural 256 × 192.
        QTest::newRow("jpeg ycbcr, whole") << jpeg << 0 << QSize(400, 300) << QSize(256, 192) << false;
        // 256 / 3 ≈ 85.3 and 192 / 3 = 64, so a third of each side gives 85 × 64.
        QTest::newRow("rgb strips, a third")
            << m_dir.filePath("quadrants-rgb.tif") << 0 << QSize(85, 64) << QSize(85, 64) << false;
        QTest::newRow("grey strips, a quarter")
            << m_dir.filePath("quadrants-grey.tif") << 0 << QSize(64, 48) << QSize(64, 48) << true;
    }
    void tiffPagesShrinkAsTheyDecode()
    {
        QFETCH(QString, path);
        QFETCH(int, page);
        QFETCH(QSize, box);
        QFETCH(QSize, decoded);
        QFETCH(bool, grey);
        const DecodedPicture picture
            = PictureDecoder::decode({ path, page, { PictureSizing::Mode::Fit, box, 1.0 } });
        QVERIFY2(!picture.failed(), qPrintable(picture.error));
        // The natural size is the page's own, whatever the box.
        QCOMPARE(picture.naturalSize, QSize(256, 192));
        QCOMPARE(picture.image.size(), decoded);
        const QImage& image = picture.image;
        const int w = image.width(), h = image.height();
        const QColor expected[]
            = { QColor(220, 30, 30), QColor(30, 200, 30), QColor(30, 30, 220), QColor(240, 240, 240) };
        // Sample the middle of each quadrant, a quarter and three quarters across and down. This
        // keeps away from the seams, where shrinking blends neighbouring colours.
        const QPoint at[]
            = { { w / 4, h / 4 }, { 3 * w / 4, h / 4 }, { w / 4, 3 * h / 4 }, { 3 * w / 4, 3 * h / 4 } };
        for (int i = 0; i < 4; ++i) {
            const QColor got = image.pixelColor(at[i]);
            // Greyscale files are compared against the grey value of the colour that was painted
            // before conversion.
            const QColor want = grey
                ? QColor(qGray(expected[i].rgb()), qGray(expected[i].rgb()), qGray(expected[i].rgb()))
                : expected[i];
            // Each channel may be off by less than 40. That allows for JPEG loss and averaging
            // during the shrink, yet still tells the four quadrant colours apart.
            QVERIFY2(qAbs(got.red() - want.red()) < 40 && qAbs(got.green() - want.green()) < 40
                    && qAbs(got.blue() - want.blue()) < 40,
                qPrintable(QStringLiteral("quadrant %1: %2").arg(i).arg(got.name())));
        }
    }

    void truncatedJpegShowsWhatDecodes()
    {
        // A file cut at half its bytes still decodes. It is not marked failed, and its full
        // natural size comes from the header.
        const DecodedPicture picture = PictureDecoder::decode(fit(data("truncated-at-half.jpg")));
        QVERIFY(!picture.failed());
        QCOMPARE(picture.naturalSize, QSize(200, 150));
        // the top of the gradient is there
        QVERIFY(qGray(picture.image.pixel(100, 2)) > 200);
    }

    void decodesAtTheDrawnSize_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QSize>("drawn");
        QTest::addColumn<QSize>("decoded");
        using M = PictureSizing::Mode;
        // Stretch ignores shape, so 1200 × 900 into a 300 × 200 box is drawn and decoded at
        // exactly the box.
        QTest::newRow("jpeg stretched smaller") << "scan-1200x900.jpg" << int(M::Stretch) << QSize(300, 200)
                                                << 1.0 << QSize(300, 200) << QSize(300, 200);
        QTest::newRow("png stretched smaller") << "scan-1200x900.png" << int(M::Stretch) << QSize(300, 200)
                                               << 1.0 << QSize(300, 200) << QSize(300, 200);
        // The drawn size follows the box, but the decode never goes past the natural size. The
        // image stays 1200 × 900 and is scaled up when drawn.
        QTest::newRow("zoomed past its size decodes it whole")
            << "scan-1200x900.jpg" << int(M::Stretch) << QSize(2400, 1000) << 1.0 << QSize(2400, 1000)
            << QSize(1200, 900);
        // The cap applies per side: width 2400 clamps to 1200 while height 450 is kept.
        QTest::newRow("larger in one direction only")
            << "scan-1200x900.jpg" << int(M::Stretch) << QSize(2400, 450) << 1.0 << QSize(2400, 450)
            << QSize(1200, 450);
        // Fit scales by the smaller ratio, min(600/1200, 600/900) = 0.5, which gives 600 × 450.
        QTest::newRow("fit keeps the shape") << "scan-1200x900.jpg" << int(M::Fit) << QSize(600, 600) << 1.0
                                             << QSize(600, 450) << QSize(600, 450);
        // The factor multiplies the fitted size: 600 × 450 × 2 = 1200 × 900.
        QTest::newRow("fit times 2") << "scan-1200x900.jpg" << int(M::Fit) << QSize(600, 600) << 2.0
                                     << QSize(1200, 900) << QSize(1200, 900);
        // Fit only shrinks, so a 4000 box leaves the picture at its own 1200 × 900.
        QTest::newRow("small picture is not enlarged to fit")
            << "scan-1200x900.jpg" << int(M::Fit) << QSize(4000, 4000) << 1.0 << QSize(1200, 900)
            << QSize(1200, 900);
        // Scale mode needs no box; a factor of 0.5 halves each side.
        QTest::newRow("half its size")
            << "scan-1200x900.jpg" << int(M::Scale) << QSize() << 0.5 << QSize(600, 450) << QSize(600, 450);
        // A huge factor clamps each drawn side to MaxExtent separately, so the drawn size becomes
        // square while the decode stays at the natural size.
        QTest::newRow("twenty-digit zoom draws at the largest extent")
            << "scan-1200x900.jpg" << int(M::Scale) << QSize() << 1e20
            << QSize(HtmlPictureLayout::MaxExtent, HtmlPictureLayout::MaxExtent) << QSize(1200, 900);
        QTest::newRow("twenty-digit zoom of the fitted size")
            << "scan-1200x900.jpg" << int(M::Fit) << QSize(600, 600) << 1e20
            << QSize(HtmlPictureLayout::MaxExtent, HtmlPictureLayout::MaxExtent) << QSize(1200, 900);
        // An empty box gives an empty drawn size and a null image, which the check below reads as
        // 0 × 0.
        QTest::newRow("zero size decodes nothing")
            << "scan-1200x900.jpg" << int(M::Stretch) << QSize(0, 0) << 1.0 << QSize(0, 0) << QSize(0, 0);
    }
    void decodesAtTheDrawnSize()
    {
        QFETCH(QString, file);
        QFETCH(int, mode);
        QFETCH(QSize, box);
        QFETCH(double, factor);
        QFETCH(QSize, drawn);
        QFETCH(QSize, decoded);
        const DecodedPicture picture
            = PictureDecoder::decode({ m_dir.filePath(file), 0, { PictureSizing::Mode(mode), box, factor } });
        QVERIFY2(!picture.failed(), qPrintable(picture.error));
        QCOMPARE(picture.naturalSize, QSize(1200, 900));
        QCOMPARE(picture.drawnSize, drawn);
        QCOMPARE(picture.image.isNull() ? QSize(0, 0) : picture.image.size(), decoded);
    }

    void pdfRendersAtTheDrawnSize()
    {
        // The same file reads as 267 × 133 in the loader test. Unlike the raster rows, this PDF
        // page is rendered at the full 800 × 400 box instead of being capped at its natural size.
        const DecodedPicture picture = PictureDecoder::decode(
            { data("two-pages-red-blue.pdf"), 0, { PictureSizing::Mode::Stretch, QSize(800, 400), 1.0 } });
        QVERIFY(!picture.failed());
        QCOMPARE(picture.image.size(), QSize(800, 400));
    }
};

QTEST_MAIN(PictureDecoderTest)
#include "picture_decoder_test.moc"
