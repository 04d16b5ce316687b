// The application's style at start: the main window's menu bar, tool bars and framed groups
// are made and painted without loading an image plugin, and what is deferred still draws as
// the plain style draws it.
#include "platform/desktop/DeferredIconStyle.h"
#include "platform/desktop/StylePictures.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QImageReader>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QStyleFactory>
#include <QTest>
#include <QToolBar>

namespace {
bool imagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}
} // namespace

class StartUpStyleTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QApplication::setStyle(new DeferredIconStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
        StylePictures::preload();
    }

    // first, while no picture of any other kind has been read in this process
    void paintingTheWindowLoadsNoImagePlugin()
    {
        QVERIFY(!imagePluginLoaded());
        QMainWindow window;
        window.menuBar()->addAction(QStringLiteral("关于"));
        window.addToolBar(QStringLiteral("pages"))->addAction(QStringLiteral("1"));
        auto* frame = new QGroupBox(QStringLiteral("Step1: 选择文件"));
        window.setCentralWidget(frame);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.grab().isNull());
        QVERIFY2(!imagePluginLoaded(), "an image plugin was loaded for the style's own pictures");
    }

    void deferredIconDrawsAsTheStyle_data()
    {
        QTest::addColumn<int>("icon");
        QTest::newRow("tool bar overflow") << int(QStyle::SP_ToolBarHorizontalExtensionButton);
        QTest::newRow("message box warning") << int(QStyle::SP_MessageBoxWarning);
        QTest::newRow("dialog yes") << int(QStyle::SP_DialogYesButton);
        QTest::newRow("arrow right") << int(QStyle::SP_ArrowRight);
    }

    void deferredIconDrawsAsTheStyle()
    {
        QFETCH(int, icon);
        const auto which = QStyle::StandardPixmap(icon);
        const QIcon deferred = QApplication::style()->standardIcon(which);
        const QIcon plain = QStyleFactory::create(QStringLiteral("Fusion"))->standardIcon(which);
        QCOMPARE(deferred.isNull(), plain.isNull());
        QCOMPARE(deferred.availableSizes(), plain.availableSizes());
        QCOMPARE(deferred.pixmap(16).toImage(), plain.pixmap(16).toImage());
        QCOMPARE(QIcon(deferred).pixmap(32).toImage(), plain.pixmap(32).toImage()); // copies too
    }

    void preloadedFramePictureIsTheFileItself()
    {
        const QString file = QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
        const QImage cached = QPixmap(file).toImage(); // found in the cache
        QImageReader reader(file);
        const QImage read = reader.read();
        QVERIFY(!read.isNull());
        QCOMPARE(cached, QPixmap::fromImage(read).toImage());
    }
};

QTEST_MAIN(StartUpStyleTest)
#include "start_up_style_test.moc"
