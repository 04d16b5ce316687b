#include "pictures/FolderWalk.h"
#include "pictures/NamePattern.h"
#include "pictures/PictureList.h"

#include "TestTree.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class FolderWalkTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_root;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_root = m_dir.path() + QStringLiteral("/tree");
        QVERIFY(buildTree(m_root,
            {
                "a.jpg",
                "B.JPG",
                "c.Png",
                "d.txt",
                "e.tiff",
                "f.jpeg",
                "empty/",
                "x.jpg/y.bmp",
                "x.jpg/z.jpg",
                "sub/g.jpg",
                "sub/deeper/h.TIF",
                "sub/back -> ..",
                "link-to-x -> x.jpg",
            }));
    }

    void walkFindsMatchesFolderFirstDepthFirst_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("expected");
        // matches of a folder, then each subfolder whole; a folder named x.jpg is both
        // found and walked; a link back up is walked once, a link elsewhere like a folder
        QTest::newRow("jpg") << "*.jpg"
                             << QStringList { "B.JPG", "a.jpg", "x.jpg", "link-to-x/z.jpg", "sub/g.jpg",
                                    "x.jpg/z.jpg" };
        QTest::newRow("upper-case pattern")
            << "*.JPG"
            << QStringList { "B.JPG", "a.jpg", "x.jpg", "link-to-x/z.jpg", "sub/g.jpg", "x.jpg/z.jpg" };
        QTest::newRow("mixed case name") << "*.png" << QStringList { "c.Png" };
        QTest::newRow("longer extension by its short alias")
            << "*.tif" << QStringList { "e.tiff", "sub/deeper/h.TIF" };
        QTest::newRow("bmp inside a folder named like a picture")
            << "*.bmp" << QStringList { "link-to-x/y.bmp", "x.jpg/y.bmp" };
        QTest::newRow("nothing") << "*.PDF" << QStringList {};
    }
    void walkFindsMatchesFolderFirstDepthFirst()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, expected);
        QString folder = m_root;
        QCOMPARE(FolderWalk::find(folder, pattern), prefixed(m_root + "/", expected));
    }

    void callerFolderTextEndsInSeparator_data()
    {
        QTest::addColumn<QString>("given");
        QTest::newRow("without separator") << m_root;
        QTest::newRow("with separator") << m_root + "/";
        QTest::newRow("backslashes") << QString(m_root).replace('/', '\\');
        QTest::newRow("backslash at the end") << QString(m_root + "/").replace('/', '\\');
    }
    void callerFolderTextEndsInSeparator()
    {
        QFETCH(QString, given);
        QString folder = given;
        const QStringList found = FolderWalk::find(folder, QStringLiteral("*.png"));
        QCOMPARE(folder, m_root + "/");
        QCOMPARE(found, QStringList { m_root + "/c.Png" });
    }

    void severalPatternsAtOnceGiveTheSequentialResult()
    {
        const QStringList patterns { "*.jpg", "*.bmp", "*.png", "*.tif", "*.PDF" };
        QStringList sequential;
        for (const QString& p : patterns) {
            QString folder = m_root;
            sequential += FolderWalk::find(folder, p);
        }
        QString folder = m_root;
        QCOMPARE(FolderWalk::find(folder, patterns), sequential);
    }

    void walkingTwiceAddsEverythingTwice()
    {
        PictureList list;
        QString folder = m_root;
        FindFilesAPI(folder, "*.png", list);
        FindFilesAPI(folder, "*.png", list);
        QCOMPARE(list.entries(), QStringList({ m_root + "/c.Png", m_root + "/c.Png" }));
    }

    void missingFolderYieldsNothing()
    {
        QString folder = m_dir.path() + "/no such folder";
        QVERIFY(FolderWalk::find(folder, "*.jpg").isEmpty());
        QString file = m_root + "/a.jpg"; // a file is no folder either
        QVERIFY(FolderWalk::find(file, "*.jpg").isEmpty());
    }

    void unreadableFolderYieldsNothingAndTheWalkGoesOn()
    {
        if (::geteuid() == 0)
            QSKIP("permissions do not stop root from reading a folder");
        const QString root = m_dir.path() + "/locked";
        QVERIFY(buildTree(root, { "a/1.jpg", "b/2.jpg", "c/3.jpg" }));
        QVERIFY(QFile::setPermissions(root + "/b", QFileDevice::Permissions()));
        QString folder = root;
        const QStringList found = FolderWalk::find(folder, "*.jpg");
        QFile::setPermissions(
            root + "/b", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(found, QStringList({ root + "/a/1.jpg", root + "/c/3.jpg" }));
    }

    void awkwardNamesAreFoundAndWalked()
    {
        const QString root = m_dir.path() + "/awkward";
        QVERIFY(buildTree(root, { "-leading dash.jpg", "quote\"s'.jpg", "new\nline.jpg", "图片/档案.JPG" }));
        // names that are not valid UTF-8, a folder among them
        const QByteArray native = QFile::encodeName(root);
        QVERIFY(::mkdir((native + "/bad\xff").constData(), 0755) == 0);
        const int fd = ::open((native + "/bad\xff/in\xfe.jpg").constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        // the temporary folder cannot remove names it cannot decode
        const auto removeBadNames = qScopeGuard([native] {
            ::unlink((native + "/bad\xff/in\xfe.jpg").constData());
            ::rmdir((native + "/bad\xff").constData());
        });
        QString folder = root;
        const QStringList found = FolderWalk::find(folder, "*.jpg");
        QCOMPARE(found.size(), 5);
        QVERIFY(found.contains(root + "/-leading dash.jpg"));
        QVERIFY(found.contains(root + "/quote\"s'.jpg"));
        QVERIFY(found.contains(root + "/new\nline.jpg"));
        QVERIFY(found.contains(root + "/图片/档案.JPG"));
    }

    void deepTreeIsWalkedToTheBottom()
    {
        // deep enough that a walk recursing with large frames would be at risk
        QString path = m_dir.path() + "/deep";
        const int depth = 1500;
        for (int i = 0; i < depth; ++i)
            path += "/d";
        QVERIFY(QDir().mkpath(path));
        QFile bottom(path + "/bottom.jpg");
        QVERIFY(bottom.open(QIODevice::WriteOnly));
        bottom.close();
        QString folder = m_dir.path() + "/deep";
        QCOMPARE(FolderWalk::find(folder, "*.jpg"), QStringList { path + "/bottom.jpg" });
    }

    void stripNullsCutsAtTheFirstNul_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("remains of a longer name")
            << QString::fromUtf16(u"a.jpg\0ong-name.jpg", 18) << "a.jpg";
        QTest::newRow("no nul") << "abc"
                                << "abc";
        QTest::newRow("nul first") << QString::fromUtf16(u"\0abc", 4) << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void stripNullsCutsAtTheFirstNul()
    {
        QFETCH(QString, field);
        QFETCH(QString, expected);
        QString text = field;
        QCOMPARE(StripNulls(text), expected);
        QCOMPARE(text, expected);
        const QByteArray bytes = field.toUtf8();
        QCOMPARE(QString::fromUtf8(StripNulls(bytes.constData(), std::size_t(bytes.size()))), expected);
    }

    void patternMatchesLikeTheFileSearch_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("matches");
        QTest::newRow("upper-case name") << "*.jpg" << QByteArray("IMG_0001.JPG") << true;
        QTest::newRow("upper-case pattern") << "*.PDF" << QByteArray("doc.pdf") << true;
        QTest::newRow("other extension") << "*.jpg" << QByteArray("a.jpeg") << false;
        QTest::newRow("extension continues") << "*.tif" << QByteArray("scan.tiff") << true;
        QTest::newRow("alias needs a longer extension") << "*.tif" << QByteArray("scan.ti") << false;
        QTest::newRow("earlier extension") << "*.tif" << QByteArray("scan.tif.bak") << false;
        QTest::newRow("bare extension") << "*.jpg" << QByteArray(".jpg") << true;
        QTest::newRow("no dot") << "*.jpg" << QByteArray("jpg") << false;
        QTest::newRow("Chinese name") << "*.jpg" << QByteArray("图片.JPG") << true;
        QTest::newRow("not UTF-8") << "*.jpg" << QByteArray("\xff\xfe.jpg") << true;
        QTest::newRow("question mark, Chinese") << "a?c.*" << QByteArray("a张c.txt") << true;
        QTest::newRow("question mark, one too many") << "a?c.*" << QByteArray("abbc.txt") << false;
        QTest::newRow("star in the middle") << "IMG*.jpg" << QByteArray("img_7.Jpg") << true;
        QTest::newRow("Chinese pattern") << "*档案*" << QByteArray("第一档案卷.jpg") << true;
    }
    void patternMatchesLikeTheFileSearch()
    {
        QFETCH(QString, pattern);
        QFETCH(QByteArray, name);
        QFETCH(bool, matches);
        QCOMPARE(NamePattern(pattern).matches(name.constData(), name.size()), matches);
    }
};

QTEST_GUILESS_MAIN(FolderWalkTest)
#include "folder_walk_test.moc"
