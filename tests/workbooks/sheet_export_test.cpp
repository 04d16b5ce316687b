/*
 * Tests SheetExport, which writes a workbook as one XML file into the process's current folder,
 * naming the file from its clock. Each test gives the exporter the fixed clock Moment, so
 * exportFileName(Moment) predicts the file name. Message boxes are replaced by an answerer that
 * records each text and answers Ok. The first test checks that a normal export leaves exactly one
 * well-formed file with one Data element per cell. The data-driven test makes the write fail in
 * four ways and checks three things: exactly one message names both the file and the cause, a file
 * already at that name keeps its bytes, and nothing else is left in the folder.
 */
#include "platform/desktop/MessageBoxes.h"
#include "platform/grid/Workbook.h"
#include "workbooks/ExportFileName.h"
#include "workbooks/SheetExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <QScopeGuard>

#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Fixed time handed to every exporter, so the export's file name is known before it runs.
const QDateTime Moment(QDate(2026, 3, 7), QTime(14, 5, 9));

// Puts two text cells in each of the first rows of sheet 1: a path with non-ASCII characters in
// column A and a fixed text in column B, so rows = 3 gives 6 cells.
void fill(Workbook& book, int rows)
{
    Worksheet* sheet = book.sheet(1);
    for (int r = 1; r <= rows; ++r) {
        sheet->setCell(r, 1, CellValue::text(QStringLiteral("/扫描/卷%1/0001.jpg").arg(r)));
        sheet->setCell(r, 2, CellValue::text("Velmora"));
    }
}

// Every file in the folder, so that a temporary file left behind shows.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

class SheetExportTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void writesIntoTheCurrentFolder();
    void failureKeepsTheEarlierFileAndNamesTheCause_data();
    void failureKeepsTheEarlierFileAndNamesTheCause();

private:
    // Current folder when the test began, restored in cleanup() because every test changes into a
    // temporary folder.
    QString m_startFolder;
    QStringList m_messages;
    // Set once in initTestCase(); the full-disk and read-only-disk rows are skipped while it is
    // false.
    bool m_canMount = false;
};

void SheetExportTest::init()
{
    m_startFolder = QDir::currentPath();
    m_messages.clear();
    // Records each message instead of showing a dialog, so a test can count the messages and read
    // their text.
    MessageBoxes::setAnswerer([this](const MessageBoxes::Request& r) {
        m_messages << r.text;
        return MessageBoxes::Answer::Ok;
    });
}

void SheetExportTest::cleanup()
{
    MessageBoxes::setAnswerer(nullptr);
    QDir::setCurrent(m_startFolder);
}

void SheetExportTest::writesIntoTheCurrentFolder()
{
    QTemporaryDir folder;
    // The exporter writes into the current folder, so the test moves into an empty temporary one.
    QVERIFY(QDir::setCurrent(folder.path()));
    Workbook book;
    fill(book, 3);
    SheetExport exporter(book);
    exporter.setClock([] { return Moment; });
    exporter.run();

    QVERIFY(m_messages.isEmpty());
    const QStringList files = filesIn(folder.path());
    QCOMPARE(files.size(), 1);
    QVERIFY(files[0].endsWith(QLatin1String(".xml")));
    QFile file(folder.filePath(files[0]));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader in(&file);
    // Each cell becomes one Data element, so 3 rows of 2 cells must give 6.
    int cells = 0;
    while (!in.atEnd())
        if (in.readNext() == QXmlStreamReader::StartElement && in.name() == u"Data")
            ++cells;
    QVERIFY2(!in.hasError(), qPrintable(in.errorString()));
    QCOMPARE(cells, 6);
}

// unshare needs root here, and marking / recursively private keeps the tmpfs mounts made later
// from propagating out of this namespace.
void SheetExportTest::initTestCase()
{
    // A mount namespace of its own lets the test make a full and a read-only disk; where
    // mounting is not allowed, those cases are skipped.
    m_canMount = geteuid() == 0 && unshare(CLONE_NEWNS) == 0
        && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

void SheetExportTest::failureKeepsTheEarlierFileAndNamesTheCause_data()
{
    // how selects the failure set up below; cause is text that the single message must contain.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("cause");
    QTest::newRow("folder without write permission") << "no permission"
                                                     << "没有写入这个文件夹的权限";
    QTest::newRow("file size limit reached midway") << "size limit"
                                                    << "文件超过了系统允许的大小";
    QTest::newRow("disk full midway") << "full disk"
                                      << "磁盘已满";
    QTest::newRow("read-only disk") << "read-only disk"
                                    << "磁盘是只读的";
}

void SheetExportTest::failureKeepsTheEarlierFileAndNamesTheCause()
{
    QFETCH(QString, how);
    QFETCH(QString, cause);
    QTemporaryDir base;
    QString folder = base.path();
    // Both of these rows need a 256 KiB tmpfs mounted on a subfolder, where the export either runs
    // out of room or is refused by the file system.
    const bool onOwnDisk = how == u"full disk" || how == u"read-only disk";
    if (onOwnDisk) {
        if (!m_canMount)
            QSKIP("no disk of its own can be mounted here");
        folder = base.filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=256k"), 0);
    }
    // The guard unmounts lazily even when a QVERIFY or QCOMPARE returns early, so no mount
    // outlives the row.
    auto unmount = qScopeGuard([&] {
        if (onOwnDisk)
            umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    });
    QVERIFY(QDir::setCurrent(folder));
    const QString name = exportFileName(Moment);
    const QString target = QDir(folder).filePath(name);
    {
        // A file already at the target name; after the failed export it must still hold exactly
        // these bytes.
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier export");
    }
    Workbook book;
    fill(book, 20000); // some megabytes: more than the small disk holds

    SheetExport exporter(book);
    exporter.setClock([] { return Moment; });
    if (how == u"no permission") {
        // The owner keeps read and search rights but loses write. Root ignores this, and the probe
        // detects that case so the row is skipped.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("this user may write into any folder");
        }
        exporter.run();
        // Write permission comes back so QTemporaryDir can remove the folder.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else if (how == u"size limit") {
        // a file size limit makes the writes fail once a few kilobytes are out
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process. The 8192-byte limit is far below 20000 rows but above the small earlier file.
        rlimit previous {};
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit small = previous;
        small.rlim_cur = 8192;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        exporter.run();
        // The limit and the handler are put back so later rows and tests write normally.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    } else if (how == u"read-only disk") {
        // The disk is remounted read-only after the earlier file was written, so that file exists
        // but nothing new can be created.
        QCOMPARE(
            mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
            0);
        exporter.run();
    } else {
        // Full-disk row: 20000 rows exceed the 256 KiB tmpfs partway through the write.
        exporter.run();
    }

    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages[0].contains(name), "the message names the file");
    QVERIFY2(m_messages[0].contains(cause), qPrintable(m_messages[0]));
    QFile earlier(target);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("the earlier export"));
    // Only the earlier file may remain; no partial or temporary file from the failed run.
    QCOMPARE(filesIn(folder), QStringList { name });
}

QTEST_GUILESS_MAIN(SheetExportTest)
#include "sheet_export_test.moc"
