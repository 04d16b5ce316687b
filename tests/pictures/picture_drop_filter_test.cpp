/*
 * Checks PictureDropFilter on a QListView by sending a drag-enter and a drop, both carrying URL
 * mime data, to the view's viewport. The enter event must be accepted as a copy even though a move
 * is also offered. The drop must call the callback exactly once, with the local paths in their
 * original order and web addresses left out. The view's model must stay empty.
 */
#include "pictures/PictureDropFilter.h"

#include "platform/desktop/FileNames.h"

#include <QListView>
#include <QMimeData>
#include <QStringListModel>
#include <QtTest>

class PictureDropFilterTest : public QObject
{
    Q_OBJECT

private slots:
    void dropHandsOnLocalPathsInOrder_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("files and folders") << QList<QUrl> { QUrl::fromLocalFile("/scan/b.jpg"),
            QUrl::fromLocalFile("/scan/box1/"), QUrl::fromLocalFile("/scan/a b.JPG") }
                                           << QStringList { "/scan/b.jpg", "/scan/box1", "/scan/a b.JPG" };
        QTest::newRow("web addresses are passed over") << QList<QUrl> { QUrl("https://example.org/a.jpg"),
            QUrl::fromLocalFile("/scan/c.png") } << QStringList { "/scan/c.png" };
        QTest::newRow("nothing local") << QList<QUrl> { QUrl("https://example.org/a.jpg") } << QStringList {};
        QTest::newRow("no addresses at all") << QList<QUrl> {} << QStringList {};
        // Because these URLs come from fromLocalFile, "#" and a literal "%20" stay part of the
        // path.
        QTest::newRow("Chinese and odd names") << QList<QUrl> { QUrl::fromLocalFile("/档案/卷 1/#1.jpg"),
            QUrl::fromLocalFile("/scan/-x%20.jpg") }
                                               << QStringList { "/档案/卷 1/#1.jpg", "/scan/-x%20.jpg" };
        // as a file manager sends a name whose bytes are not UTF-8
        QTest::newRow("name not UTF-8")
            << QList<QUrl> { QUrl("file:///scan/%FF%FE%20pages.pdf") }
            << QStringList { FileNames::decode(QByteArray("/scan/\xff\xfe pages.pdf")) };
    }
    void dropHandsOnLocalPathsInOrder()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QStringList, paths);
        QListView view;
        QStringListModel model;
        view.setModel(&model);
        QList<QStringList> received;
        new PictureDropFilter(&view, [&](const QStringList& p) { received << p; });
        QMimeData mime;
        mime.setUrls(urls);

        QDragEnterEvent enter(
            QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(
            QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &drop);
        QVERIFY(drop.isAccepted());
        // There is one callback call for the whole drop, not one for each path.
        QCOMPARE(received, QList<QStringList> { paths });
        // the drop only hands the paths on; the list view itself is left alone
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_MAIN(PictureDropFilterTest)
#include "picture_drop_filter_test.moc"
