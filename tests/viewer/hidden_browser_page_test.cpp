/*
 * Checks the calls HiddenBrowserPage::show makes on a fake pane that logs each one: navigate to
 * about:blank, then open, write an image tag and close. When a call throws, the sequence stops
 * right after it and show returns without throwing.
 */
#include "FakeViewerPane.h"

#include "viewer/HiddenBrowserPage.h"

#include <QtTest>

class HiddenBrowserPageTest : public QObject
{
    Q_OBJECT
private slots:
    void blankThenThePdfPage_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("calls");
        // show appends 003.pdf to the folder it is given and writes the apostrophe as &#39;.
        const QString page
            = "write <img border='0' src='/opt/O&#39;Neil/003.pdf' width='100%' height='100%'>";
        QTest::newRow("all goes") << "" << QStringList { "navigate about:blank", "open", page, "close" };
        QTest::newRow("a failure ends it quietly")
            << "open" << QStringList { "navigate about:blank", "open" };
    }
    void blankThenThePdfPage()
    {
        QFETCH(QString, failing);
        QFETCH(QStringList, calls);
        QStringList log;
        FakeViewerPane w1(log);
        w1.failOn = failing;
        HiddenBrowserPage::show(w1, "/opt/O'Neil");
        QCOMPARE(log, calls);
    }
};

QTEST_GUILESS_MAIN(HiddenBrowserPageTest)
#include "hidden_browser_page_test.moc"
