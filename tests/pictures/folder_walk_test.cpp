/*
 * Tests FolderWalk::find, which lists the paths below a folder whose names match a pattern,
 * against trees that buildTree makes inside one temporary folder shared by all tests. The checks
 * cover the order of results: a folder's own matches come first, then each subfolder in full. They
 * also check that links are followed but each folder is entered only once, that unreadable or
 * too-long folders are skipped while the walk goes on, and that names which are not UTF-8 still
 * lead back to their files. FindFilesAPI, StripNulls and NamePattern are tested here too. Walks
 * that might loop run through walkWithin, so a hang fails the test instead of stopping the whole
 * run.
 */
#include "pictures/FolderWalk.h"
#include "pictures/NamePattern.h"
#include "pictures/PictureList.h"

#include "TestTree.h"

#include "platform/desktop/FileNames.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The walk's result, or nothing when it has not come back after a generous while; a
// walk that never ends is left running on its own thread, and the test fails.
std::optional<QStringList> walkWithin(int seconds, const QString& root, const QString& pattern)
{
    // The task is held by a shared_ptr that the thread also captures, so it stays alive if
    // walkWithin returns on a timeout while the walk is still running.
    auto task = std::make_shared<std::packaged_task<QStringList()>>([root, pattern] {
        // find takes the folder by non-const reference and rewrites it (see
        // callerFolderTextEndsInSeparator), so a local copy is passed.
        QString folder = root;
        return FolderWalk::find(folder, pattern);
    });
    std::future<QStringList> result = task->get_future();
    // The thread is detached rather than joined, because joining a walk that never ends would
    // block the test here.
    std::thread([task] { (*task)(); }).detach();
    if (result.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready)
        return std::nullopt;
    return result.get();
}

} // namespace

class FolderWalkTest : public QObject
{
    Q_OBJECT

private:
    // Every tree is built under this folder, which is removed with the test object.
    QTemporaryDir m_dir;
    // The shared tree made once in initTestCase and only read by the tests.
    QString m_root;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_root = m_dir.path() + QStringLiteral("/tree");
        // In the expected results below, "sub/back" and "link-to-x" act as links, "empty/" as a
        // folder with no files, and "x.jpg" as a folder that holds two files.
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
        // found and walked; a link back up is not walked again, and a folder that a link
        // reaches first is listed under the link's path only
        QTest::newRow("jpg") << "*.jpg"
                             << QStringList { "B.JPG", "a.jpg", "x.jpg", "link-to-x/z.jpg", "sub/g.jpg" };
        QTest::newRow("upper-case pattern")
            << "*.JPG" << QStringList { "B.JPG", "a.jpg", "x.jpg", "link-to-x/z.jpg", "sub/g.jpg" };
        QTest::newRow("mixed case name") << "*.png" << QStringList { "c.Png" };
        // A pattern's extension also matches a longer extension that begins with it, so "*.tif"
        // finds e.tiff, while "*.jpg" does not find f.jpeg.
        QTest::newRow("longer extension by its short alias")
            << "*.tif" << QStringList { "e.tiff", "sub/deeper/h.TIF" };
        // y.bmp lives in the folder x.jpg, which link-to-x reaches first, so it is listed only
        // under the link.
        QTest::newRow("bmp inside a folder named like a picture")
            << "*.bmp" << QStringList { "link-to-x/y.bmp" };
        QTest::newRow("nothing") << "*.PDF" << QStringList {};
    }
    void walkFindsMatchesFolderFirstDepthFirst()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, expected);
        QString folder = m_root;
        // The expected names are written relative to the root, and prefixed puts the root path in
        // front of each.
        QCOMPARE(FolderWalk::find(folder, pattern), prefixed(m_root + "/", expected));
    }

    void callerFolderTextEndsInSeparator_data()
    {
        QTest::addColumn<QString>("given");
        QTest::newRow("without separator") << m_root;
        QTest::newRow("with separator") << m_root + "/";
    }
    // Whether or not the caller's text ends in "/", find leaves the folder ending in exactly one
    // separator, and the results are built from it without a doubled "/".
    void callerFolderTextEndsInSeparator()
    {
        QFETCH(QString, given);
        QString folder = given;
        const QStringList found = FolderWalk::find(folder, QStringLiteral("*.png"));
        QCOMPARE(folder, m_root + "/");
        QCOMPARE(found, QStringList { m_root + "/c.Png" });
    }

    // The list overload must give each pattern's results in full, in the order of the patterns,
    // instead of mixing them folder by folder.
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

    // Trace: the root entries sort as "0", "a", "b", "c". "0" enters c/d and gives 0/3.jpg. "a"
    // gives 1.jpg, while a/again and a/self lead to folders already entered. b repeats a, and c
    // gives 2.jpg but does not enter c/d again.
    void eachFolderIsEnteredOnceUnderTheFirstPathReachingIt()
    {
        // "0" reaches c/d before c does; the links in a lead back to folders walked already
        const QString root = m_dir.path() + "/loop";
        QVERIFY(buildTree(root,
            { "a/1.jpg", "a/again -> ..", "a/self -> .", "b -> a", "c/2.jpg", "c/d/3.jpg", "0 -> c/d" }));
        // Two minutes is the limit before a looping walk counts as failed.
        const std::optional<QStringList> found = walkWithin(120, root, "*.jpg");
        QVERIFY2(found, "the walk did not come back");
        QCOMPARE(*found, prefixed(root + "/", { "0/3.jpg", "a/1.jpg", "c/2.jpg" }));
    }

    void walkThroughLinksToTheSystemFoldersEnds_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("kernel objects") << "/sys";
        QTest::newRow("the root") << "/";
    }
    void walkThroughLinksToTheSystemFoldersEnds()
    {
        QFETCH(QString, target);
        if (!QFileInfo(target).isDir())
            QSKIP("no such folder here");
        // The hash of the target gives each data row its own box, so the rows do not share a tree
        // inside the common temporary folder.
        const QString root = m_dir.path() + "/box-" + QString::number(qHash(target));
        QVERIFY(buildTree(root, { "a.jpg", "z: -> " + target }));
        // Through "/" the walk covers the whole file system, including this temporary folder,
        // which is why the limit is longer.
        const std::optional<QStringList> found = walkWithin(240, root, "*.jpg");
        QVERIFY2(found, "the walk did not come back");
        // the box itself, reached again through "/", is listed once
        QCOMPARE(found->count(root + "/a.jpg"), 1);
        // Any path ending in the box's name and a.jpg counts, which catches a second listing
        // reached through "z:" as well as the direct one.
        const QString ownPicture = QFileInfo(root).fileName() + "/a.jpg";
        QCOMPARE(std::count_if(
                     found->begin(), found->end(), [&](const QString& p) { return p.endsWith(ownPicture); }),
            1);
    }

    // FindFilesAPI appends to the list it is given: the earlier entries stay, and the duplicates
    // are not merged.
    void walkingTwiceAddsEverythingTwice()
    {
        PictureList list;
        QString folder = m_root;
        FindFilesAPI(folder, "*.png", list);
        FindFilesAPI(folder, "*.png", list);
        QCOMPARE(list.entries(), QStringList({ m_root + "/c.Png", m_root + "/c.Png" }));
    }

    // A missing path and a path that is a plain file both give an empty result, not an error.
    void missingFolderYieldsNothing()
    {
        QString folder = m_dir.path() + "/no such folder";
        QVERIFY(FolderWalk::find(folder, "*.jpg").isEmpty());
        QString file = m_root + "/a.jpg"; // a file is no folder either
        QVERIFY(FolderWalk::find(file, "*.jpg").isEmpty());
    }

    void unreadableFolderYieldsNothingAndTheWalkGoesOn()
    {
        // The effective user id is checked because, for root, taking the permissions away would
        // not make the folder unreadable.
        if (::geteuid() == 0)
            QSKIP("permissions do not stop root from reading a folder");
        const QString root = m_dir.path() + "/locked";
        QVERIFY(buildTree(root, { "a/1.jpg", "b/2.jpg", "c/3.jpg" }));
        // Taking every permission bit away makes b impossible to list.
        QVERIFY(QFile::setPermissions(root + "/b", QFileDevice::Permissions()));
        QString folder = root;
        const QStringList found = FolderWalk::find(folder, "*.jpg");
        // The permissions are restored before the comparison, because a failing QCOMPARE returns
        // at once and would leave a folder that the temporary folder cannot remove.
        QFile::setPermissions(
            root + "/b", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(found, QStringList({ root + "/a/1.jpg", root + "/c/3.jpg" }));
    }

    void folderTooLongToOpenYieldsNothingAndTheWalkGoesOn()
    {
        // a folder the system refuses to list even to root: its path is longer than a
        // path may be
        const QString root = m_dir.path() + "/toolong";
        QVERIFY(buildTree(root, { "a/1.jpg", "c/3.jpg" }));
        // Twenty-five levels with 200-character names put about 5025 characters below b, well over
        // the usual path limit.
        const QByteArray level(200, 'n');
        QVERIFY(QDir().mkpath(root + "/b"));
        // each level opened from the one above, since no path may name the deepest
        std::vector<int> levels { ::open(
            QFile::encodeName(root + "/b").constData(), O_RDONLY | O_DIRECTORY) };
        // the temporary folder cannot remove what lies that deep: undo it level by level
        const auto removeDeep = qScopeGuard([&levels, level] {
            ::unlinkat(levels.back(), "deep.jpg", 0);
            // The guard works from the bottom up: it removes the file, then closes each level and
            // removes it through its parent's descriptor, and finally closes b. It runs even when
            // a QVERIFY returns early.
            for (std::size_t i = levels.size() - 1; i > 0; --i) {
                ::close(levels[i]);
                ::unlinkat(levels[i - 1], level.constData(), AT_REMOVEDIR);
            }
            ::close(levels.front());
        });
        QVERIFY(levels.back() >= 0);
        for (int i = 0; i < 25; ++i) {
            QVERIFY(::mkdirat(levels.back(), level.constData(), 0755) == 0);
            // Each level is opened relative to the descriptor above it, so no full path to the
            // deepest level is ever needed.
            levels.push_back(::openat(levels.back(), level.constData(), O_RDONLY | O_DIRECTORY));
            QVERIFY(levels.back() >= 0);
        }
        const int file = ::openat(levels.back(), "deep.jpg", O_CREAT | O_WRONLY, 0644);
        QVERIFY(file >= 0);
        ::close(file);
        QString folder = root;
        // deep.jpg is missing from the result, while a and c on either side of b are still found.
        QCOMPARE(FolderWalk::find(folder, "*.jpg"), prefixed(root + "/", { "a/1.jpg", "c/3.jpg" }));
    }

    void nameThatIsNotUtf8KeepsItsBytes()
    {
        const QString root = m_dir.path() + "/bytes";
        QVERIFY(QDir().mkpath(root));
        // The file name is built from raw bytes that are not valid UTF-8, so it is created with
        // open and not through QFile.
        const QByteArray native = QFile::encodeName(root) + "/scan\xff\xfe\xc3.jpg";
        {
            const int fd = ::open(native.constData(), O_CREAT | O_WRONLY, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, "page", 4), ssize_t(4));
            ::close(fd);
        }
        // The guard unlinks the file by those same raw bytes, since the temporary folder cannot
        // remove a name it cannot decode.
        const auto removeBadName = qScopeGuard([native] { ::unlink(native.constData()); });
        QString folder = root;
        const QStringList found = FolderWalk::find(folder, "*.jpg");
        QCOMPARE(found.size(), 1);
        // the listed path leads back to the very file
        QCOMPARE(FileNames::encode(found[0]), native);
        QFile file;
        // The file is opened by its encoded bytes and the descriptor is handed to QFile, which
        // closes it when the QFile is destroyed.
        const int fd = ::open(FileNames::encode(found[0]).constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        QVERIFY(file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        // Reading back the four bytes written earlier shows that the path leads to the same file.
        QCOMPARE(file.readAll(), QByteArray("page"));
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
        // Five results: the four from buildTree plus in.jpg inside the folder whose name is not
        // UTF-8. That last one is only counted, since it has no exact QString spelling here.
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
        // Each "/d" adds only two characters, so the path stays short while the depth reaches 1500
        // folders.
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
        // 18 UTF-16 units: "a.jpg" (5), one NUL, then "ong-name.jpg" (12). Only the part before
        // the NUL is kept.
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
        // The QString overload cuts the text in place and also returns the result.
        QCOMPARE(StripNulls(text), expected);
        QCOMPARE(text, expected);
        const QByteArray bytes = field.toUtf8();
        // The byte overload takes a pointer and an explicit length, and its result is decoded as
        // UTF-8 for the comparison.
        QCOMPARE(QString::fromUtf8(StripNulls(bytes.constData(), std::size_t(bytes.size()))), expected);
    }

    // The rows set the matching rules: case is ignored, a pattern's extension may continue in the
    // name but must be the last one, a bare ".jpg" matches "*.jpg", and "?" stands for exactly one
    // character even when that character takes several bytes.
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
        // Bytes that are not UTF-8 in front of the extension do not stop a match.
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
        // matches works on raw name bytes with a length, not on a QString.
        QCOMPARE(NamePattern(pattern).matches(name.constData(), name.size()), matches);
    }
};

// The tests need no widgets, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(FolderWalkTest)
#include "folder_walk_test.moc"
