/*
 * Tests three parts of HtmlPictureLayout. parse pulls each img tag's src and width out of HTML.
 * localPath turns a src into a local path, or an empty string for web and about addresses. layOut
 * places parsed tags in a client area, taking each picture's natural size from a callback, and
 * reports content rectangles and the page size. Data rows cover quoting, entity references, script
 * and comments, bad numbers and sizes clamped to MaxExtent.
 */
#include "platform/pane/HtmlPictureLayout.h"

#include "platform/desktop/FileNames.h"

#include <QtTest>

using namespace HtmlPictureLayout;

// Needed so QVector<QRect> can serve as a QTest data column.
Q_DECLARE_METATYPE(QVector<QRect>)

class HtmlPictureLayoutTest : public QObject
{
    Q_OBJECT
private slots:
    void readsImgTags_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QString>("firstWidth");

        QTest::newRow("apostrophes") << "<img border='0' src='/a/b.jpg' width='100%' height='100%'>"
                                     << QStringList { "/a/b.jpg" } << "100%";
        QTest::newRow("quotes") << "<IMG SRC=\"/a/b c.jpg\" WIDTH=\"40\">" << QStringList { "/a/b c.jpg" }
                                << "40px";
        // An unquoted value ends at the next space or '>', giving "/a/b.jpg" and "25%".
        QTest::newRow("unquoted") << "<img src=/a/b.jpg width=25%>" << QStringList { "/a/b.jpg" } << "25%";
        QTest::newRow("references decoded") << "<img src='/a/O&#39;N &amp; &#x41;&lt;&gt;&quot;.jpg'>"
                                            << QStringList { "/a/O'N & A<>\".jpg" } << "auto";
        QTest::newRow("unknown reference kept")
            << "<img src='/a/&bogus;&#0;.jpg'>" << QStringList { "/a/&bogus;&#0;.jpg" } << "auto";
        QTest::newRow("two tags and text")
            << "hello <p>x</p><img src='1.jpg' width='50%'> and <img src='2.png'>"
            << QStringList { "1.jpg", "2.png" } << "50%";
        QTest::newRow("script and comment ignored")
            << "<script>var s='<img src=\"x.jpg\">';</script><!-- <img src='y.jpg'> --><img src='z.jpg'>"
            << QStringList { "z.jpg" } << "auto";
        // A negative width leaves the length Auto instead of keeping the number.
        QTest::newRow("negative width is ignored")
            << "<img src='a.jpg' width='-1%'>" << QStringList { "a.jpg" } << "auto";
        QTest::newRow("no number") << "<img src='a.jpg' width='abc%'>" << QStringList { "a.jpg" } << "auto";
        QTest::newRow("fraction") << "<img src='a.jpg' width='99.5%'>" << QStringList { "a.jpg" } << "99.5%";
        QTest::newRow("first attribute wins")
            << "<img src='a.jpg' src='b.jpg'>" << QStringList { "a.jpg" } << "auto";
        QTest::newRow("unclosed value") << "<img src='a.jpg" << QStringList { "a.jpg" } << "auto";
        // No tags means readsImgTags returns before comparing widths, so the empty firstWidth is
        // never used.
        QTest::newRow("no tag") << "about nothing" << QStringList {} << "";
    }
    void readsImgTags()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, sources);
        QFETCH(QString, firstWidth);
        const auto tags = parse(html);
        QStringList found;
        for (const auto& tag : tags)
            found << tag.src;
        QCOMPARE(found, sources);
        if (tags.isEmpty())
            return;
        const Length w = tags.first().width;
        // Renders the first tag's width as "auto", or the number followed by "%" or "px". A plain
        // WIDTH="40" is therefore expected as "40px".
        const QString text = w.kind == Length::Kind::Auto
            ? QStringLiteral("auto")
            : QString::number(w.value) + (w.kind == Length::Kind::Percent ? "%" : "px");
        QCOMPARE(text, firstWidth);
    }

    void localPaths_data()
    {
        QTest::addColumn<QString>("src");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain path") << "/a/b.jpg"
                                    << "/a/b.jpg";
        QTest::newRow("file url") << "file:///a/b%20c.jpg"
                                  << "/a/b c.jpg";
        QTest::newRow("file url, name not UTF-8")
            << "file:///a/%FF%FE%20c.jpg" << FileNames::decode(QByteArray("/a/\xff\xfe c.jpg"));
        QTest::newRow("file url, chinese name") << "file:///a/%E6%A1%A3.jpg"
                                                << "/a/档.jpg";
        QTest::newRow("web address is not fetched") << "http://example.org/a.jpg"
                                                    << "";
        QTest::newRow("about") << "about:blank"
                               << "";
        QTest::newRow("relative path") << "b.jpg"
                                       << "b.jpg";
    }
    void localPaths()
    {
        QFETCH(QString, src);
        QFETCH(QString, path);
        QCOMPARE(localPath(src), path);
    }

    // Worked numbers in an 800 by 600 pane with 8 px margins: 100% gives 784 by 584, and 150%
    // gives 1176 by 876 with a page 16 larger each way. At 33%, 258.72 rounds to 259 and 192.72 to
    // 193. A given width of 128 with a natural size of 64 by 48 keeps the shape at a height of 96.
    // Border 3 moves the content to 11,11. For the wrap row, the third picture would end at 798,
    // past 792, so it starts a new line at y 8 + 100.
    void layout_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QVector<QRect>>("rects");
        QTest::addColumn<QSize>("page");

        const QSize pane(800, 600);
        QTest::newRow("fills the pane less the margin")
            << "<img border='0' src='a' width='100%' height='100%'>" << pane << QSize()
            << QVector<QRect> { QRect(8, 8, 784, 584) } << pane;
        QTest::newRow("zoomed past the pane scrolls")
            << "<img border='0' src='a' width='150%' height='150%'>" << pane << QSize()
            << QVector<QRect> { QRect(8, 8, 1176, 876) } << QSize(1192, 892);
        QTest::newRow("percent rounds to whole pixels")
            << "<img src='a' width='33%' height='33%'>" << pane << QSize()
            << QVector<QRect> { QRect(8, 8, 259, 193) } << pane;
        QTest::newRow("zero percent") << "<img src='a' width='0%' height='0%'>" << pane << QSize()
                                      << QVector<QRect> { QRect(8, 8, 0, 0) } << pane;
        QTest::newRow("negative percent shows the picture's own size")
            << "<img src='a' width='-1%' height='-1%'>" << pane << QSize(64, 48)
            << QVector<QRect> { QRect(8, 8, 64, 48) } << pane;
        QTest::newRow("one size given keeps the shape")
            << "<img src='a' width='128'>" << pane << QSize(64, 48) << QVector<QRect> { QRect(8, 8, 128, 96) }
            << pane;
        QTest::newRow("unreadable picture of open size")
            << "<img src='a'>" << pane << QSize() << QVector<QRect> { QRect(8, 8, 300, 150) } << pane;
        QTest::newRow("border around the picture")
            << "<img border='3' src='a' width='100' height='50'>" << pane << QSize()
            << QVector<QRect> { QRect(11, 11, 100, 50) } << pane;
        QTest::newRow("pictures side by side, then a new line")
            << "<img src='a' width='400' height='100'><img src='b' width='380' height='50'>"
               "<img src='c' width='10' height='20'>"
            << pane << QSize()
            << QVector<QRect> { QRect(8, 8, 400, 100), QRect(408, 8, 380, 50), QRect(8, 108, 10, 20) }
            << pane;
        // A 10 by 10 pane leaves no room inside the margins, so the content is 0 by 0 and the page
        // is just the 16 px of margins.
        QTest::newRow("tiny pane") << "<img src='a' width='100%' height='100%'>" << QSize(10, 10) << QSize()
                                   << QVector<QRect> { QRect(8, 8, 0, 0) } << QSize(16, 16);
        QTest::newRow("absurd zoom stays in range")
            << "<img src='a' width='99999999999%' height='100%'>" << pane << QSize()
            << QVector<QRect> { QRect(8, 8, MaxExtent, 584) } << QSize(MaxExtent + 16, 600);
        QTest::newRow("twenty-digit percent as 100000 does")
            << "<img src='a' width='100000000000000000000%' height='100000000000000000000%'>" << pane
            << QSize() << QVector<QRect> { QRect(8, 8, MaxExtent, MaxExtent) }
            << QSize(MaxExtent + 16, MaxExtent + 16);
        QTest::newRow("four-hundred-digit size")
            << QStringLiteral("<img src='a' width='%1' height='%1%'>").arg(QString(400, QLatin1Char('9')))
            << pane << QSize() << QVector<QRect> { QRect(8, 8, MaxExtent, MaxExtent) }
            << QSize(MaxExtent + 16, MaxExtent + 16);
        QTest::newRow("a number ends at its first other character")
            << "<img src='a' width='1e12%' height='50px'>" << pane << QSize()
            << QVector<QRect> { QRect(8, 8, 1, 50) } << pane;
    }
    void layout()
    {
        QFETCH(QString, html);
        QFETCH(QSize, client);
        QFETCH(QSize, natural);
        QFETCH(QVector<QRect>, rects);
        QFETCH(QSize, page);
        // The callback ignores the picture index and returns natural for every tag; a null QSize
        // stands for a picture that cannot be read.
        const PageLayout result = layOut(parse(html), client, [natural](int) { return natural; });
        QVector<QRect> contents;
        for (const auto& placed : result.images)
            contents << placed.content;
        QCOMPARE(contents, rects);
        QCOMPARE(result.pageSize, page);
    }
};

QTEST_GUILESS_MAIN(HtmlPictureLayoutTest)
#include "html_picture_layout_test.moc"
