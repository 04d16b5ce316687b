/*
 * Checks the image-tag text PicturePage builds and which paths it hands to navigation. zoomed puts
 * the zoom text into width and height as written, fullPane always uses 100%, and in the path only
 * & and the apostrophe are escaped. isNavigated matches lower-case tif, tiff or pdf anywhere in
 * the path, not only at its end.
 */
#include "viewer/PicturePage.h"

#include <QtTest>

class PicturePageTest : public QObject
{
    Q_OBJECT
private slots:
    void pageTexts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("zoom");
        QTest::addColumn<bool>("zoomed");
        QTest::addColumn<QString>("page");

        QTest::newRow("zoomed form") << "/scans/a/0001.jpg"
                                     << "100" << true
                                     << "<img border='0' src='/scans/a/0001.jpg' width='100%' height='100%'>";
        // The zoom is never parsed or checked: -1 and abc go in unchanged.
        QTest::newRow("zoom text as it stands")
            << "/scans/b.png"
            << "-1" << true << "<img border='0' src='/scans/b.png' width='-1%' height='-1%'>";
        QTest::newRow("zoom text not a number")
            << "/s/b.png"
            << "abc" << true << "<img border='0' src='/s/b.png' width='abc%' height='abc%'>";
        QTest::newRow("full pane ignores the zoom")
            << "/scans/a/0001.jpg"
            << "250" << false << "<img border='0' src='/scans/a/0001.jpg' width='100%' height='100%'>";
        // & becomes &amp; and ' becomes &#39;, so the path cannot end the single-quoted src early.
        QTest::newRow("apostrophe and ampersand") << "/a/O'Neil & Co/p.jpg"
                                                  << "120" << true
                                                  << "<img border='0' src='/a/O&#39;Neil &amp; Co/p.jpg' "
                                                     "width='120%' height='120%'>";
        // Escaping does not look at what is already there, so an &amp; in the path comes out as
        // &amp;amp;.
        QTest::newRow("references already in the path are escaped again")
            << "/a/&amp;.jpg"
            << "100" << false << "<img border='0' src='/a/&amp;amp;.jpg' width='100%' height='100%'>";
        // Double quotes and angle brackets are left alone; the src attribute is quoted with
        // apostrophes.
        QTest::newRow("quotes and angle brackets go in unchanged")
            << "/a/\"x\" <y>.jpg"
            << "100" << false << "<img border='0' src='/a/\"x\" <y>.jpg' width='100%' height='100%'>";
        QTest::newRow("chinese path")
            << "/档案/卷内/001.jpg"
            << "99.5" << true << "<img border='0' src='/档案/卷内/001.jpg' width='99.5%' height='99.5%'>";
        // Any text is taken as the src, even text that is no path.
        QTest::newRow("the sheet title") << "Tabulyn图片信息快速采集"
                                         << "100" << true
                                         << "<img border='0' src='Tabulyn图片信息快速采集' width='100%' "
                                            "height='100%'>";
    }
    void pageTexts()
    {
        QFETCH(QString, path);
        QFETCH(QString, zoom);
        QFETCH(bool, zoomed);
        QFETCH(QString, page);
        QCOMPARE(zoomed ? PicturePage::zoomed(path, zoom) : PicturePage::fullPane(path), page);
    }

    void navigatedPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("navigated");
        QTest::newRow("tif") << "/s/a.tif" << true;
        QTest::newRow("tiff") << "/s/a.tiff" << true;
        QTest::newRow("pdf") << "/s/a.pdf" << true;
        // The match is case-sensitive, so upper-case extensions get a written page instead.
        QTest::newRow("upper-case TIF is written") << "/s/A.TIF" << false;
        QTest::newRow("upper-case PDF is written") << "/s/A.PDF" << false;
        // A .tif inside a folder name counts too, so this jpg is navigated.
        QTest::newRow("inside a folder name") << "/s/x.tif.d/a.jpg" << true;
        QTest::newRow("jpg") << "/s/a.jpg" << false;
    }
    void navigatedPaths()
    {
        QFETCH(QString, path);
        QFETCH(bool, navigated);
        QCOMPARE(PicturePage::isNavigated(path), navigated);
    }
};

QTEST_GUILESS_MAIN(PicturePageTest)
#include "picture_page_test.moc"
