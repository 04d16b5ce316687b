/*
 * Runs WorkbookCopyIn against the real office through OfficeClientLauncher, with a profile folder
 * inside a temporary directory. The file dialog is answered with the given path and every message
 * box with Ok while its text is collected; cleanup resets both and fails if a process using that
 * profile is still running after ten seconds. The tests check which sheets and cells arrive, that
 * the source file keeps its bytes and modification time, and what the single message says for
 * unreadable files and for an office killed before the open.
 */
#include "platform/desktop/FileDialogs.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/grid/Workbook.h"
#include "platform/office/OfficeClient.h"
#include "support/OfficeProcesses.h"
#include "workbooks/WorkbookCopyIn.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>

namespace {

QString dataFile(const QString& name)
{
    return QStringLiteral(TEST_DATA_DIR "/workbooks/") + name;
}

// SHA-256 of the contents followed by the modification time in milliseconds, so a rewrite with
// identical bytes still changes it; a file that can't be opened gives an empty array.
QByteArray fingerprint(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
        + QFileInfo(path).lastModified().toString(Qt::ISODateWithMs).toUtf8();
}

// Whether any process still runs with the test's own office profile.
bool officeLeft(const QString& profile)
{
    // Polls every 100 ms for up to ten seconds: false as soon as no command line under /proc holds
    // the profile path, true if one still does at the end.
    QElapsedTimer t;
    t.start();
    do {
        bool found = false;
        for (const QString& e : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool ok = false;
            const int pid = e.toInt(&ok);
            // Entries that aren't numbers aren't processes, and the test's own process is left
            // out.
            if (!ok || pid == QCoreApplication::applicationPid())
                continue;
            QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(profile.toUtf8()))
                found = true;
        }
        if (!found)
            return false;
        QThread::msleep(100);
    } while (t.elapsed() < 10000);
    return true;
}

} // namespace

// The copy-in against the real office, with workbooks of our own making.
class CopyInOfficeTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void catalogueArrivesFromA1AndTheFileStaysUnwritten();
    void unreadableFileIsReported_data();
    void unreadableFileIsReported();
    void aKilledOfficeIsToldAsStoppedNotAsABadFile();

private:
    QStringList copyIn(Workbook& entry, const QString& path);

    QTemporaryDir m_dir;
};

void CopyInOfficeTest::initTestCase()
{
    // Every test here skips when the helper binary is missing.
    if (!QFileInfo::exists(OfficeClientLauncher::defaultHelperPath()))
        QSKIP("the office helper is not built");
}

void CopyInOfficeTest::cleanup()
{
    // Resetting the hooks keeps one test's answers out of the next.
    FileDialogs::setChooser(nullptr);
    MessageBoxes::setAnswerer(nullptr);
    QVERIFY2(!officeLeft(m_dir.filePath("profile")), "an office process stayed behind");
}

QStringList CopyInOfficeTest::copyIn(Workbook& entry, const QString& path)
{
    QStringList messages;
    FileDialogs::setChooser([path](const FileDialogs::Request&) { return QStringList { path }; });
    MessageBoxes::setAnswerer([&messages](const MessageBoxes::Request& r) {
        messages << r.text;
        return MessageBoxes::Answer::Ok;
    });
    OfficeClientOptions options;
    options.profileDir = m_dir.filePath("profile");
    OfficeClientLauncher launcher(options);
    WorkbookCopyIn(entry, launcher, {}).run();
    return messages;
}

void CopyInOfficeTest::catalogueArrivesFromA1AndTheFileStaysUnwritten()
{
    const QString file = m_dir.filePath("目录.xlsx");
    QVERIFY(QFile::copy(dataFile("catalogue-from-C5-with-hidden-row-and-column.xlsx"), file));
    const QByteArray before = fingerprint(file);
    // Filled beforehand, so the empty clipboard at the end shows that the copy-in cleared it.
    QGuiApplication::clipboard()->setText("before");
    Workbook entry;
    // The entry starts with three sheets: its first sheet plus two added.
    entry.add();
    entry.add();

    const QStringList messages = copyIn(entry, file);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    QCOMPARE(entry.count(), 3);
    QCOMPARE(entry.sheet(1)->name(), QStringLiteral("卷内目录"));
    const Worksheet* first = entry.sheet(1);
    // The data starts at C5 in the file but lands at A1 here, with the hidden row and column
    // included.
    QCOMPARE(first->cell(1, 1), CellValue::text("007"));
    QCOMPARE(first->cell(1, 2), CellValue::number(3.5));
    QCOMPARE(first->cell(1, 3), CellValue::text("档案 & <卷>"));
    QCOMPARE(first->cell(2, 1), CellValue::text("隐藏行"));
    QCOMPARE(first->cell(2, 3), CellValue::number(-2));
    QCOMPARE(first->cell(3, 2), CellValue::text("隐藏列"));
    QCOMPARE(first->cell(3, 3), CellValue::number(20260317));
    // Seven cells in all, so nothing outside the used range came in.
    QCOMPARE(first->cellCount(), 7);
    // "Sheet1" is free once the first sheet has taken its new name
    QCOMPARE(entry.sheet(2)->name(), QStringLiteral("Sheet1"));
    QCOMPARE(entry.sheet(2)->cell(1, 1), CellValue::text("第二张"));
    QCOMPARE(entry.sheet(3)->name(), QStringLiteral("Sheet3"));
    // A sheet the file doesn't have keeps its name and stays empty.
    QVERIFY(entry.sheet(3)->isEmpty());
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    QVERIFY(!clip || clip->formats().isEmpty());
    // Same hash and time: the office never saved over the file.
    QCOMPARE(fingerprint(file), before);
}

void CopyInOfficeTest::unreadableFileIsReported_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("told"); // what the message says the matter is
    const QString refused = QStringLiteral("可能已损坏、设有密码，或者不是表格文件");
    const QString damaged = QStringLiteral("已损坏，没有复制任何内容");
    QTest::newRow("text under a workbook's name") << dataFile("text-with-xlsx-name.xlsx") << refused;
    QTest::newRow("zip cut short") << dataFile("catalogue-truncated-at-400-bytes.xlsx") << damaged;
    // the office would repair it silently and bring in only the cells before the cut
    QTest::newRow("valid zip, sheet XML cut short")
        << dataFile("valid-zip-with-sheet-xml-cut-short.xlsx") << damaged;
    // A path that never existed gets the same message as a refused file.
    QTest::newRow("gone before it was opened") << m_dir.filePath("gone.xlsx") << refused;
}

void CopyInOfficeTest::unreadableFileIsReported()
{
    QFETCH(QString, file);
    QFETCH(QString, told);
    Workbook entry;
    // Five sheets, the first with content: after a failed copy-in three remain and all are empty.
    for (int i = 0; i < 4; ++i)
        entry.add();
    entry.sheet(1)->setCell(1, 1, CellValue::text("old"));

    const QStringList messages = copyIn(entry, file);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(QFileInfo(file).fileName()), qPrintable(messages[0]));
    QVERIFY2(messages[0].contains(told), qPrintable(messages[0]));
    QCOMPARE(entry.count(), 3);
    for (int i = 1; i <= entry.count(); ++i)
        QVERIFY(entry.sheet(i)->isEmpty());
}

// Kills the office as soon as it has started, before the workbook is opened in it.
class KillingLauncher : public OfficeClientLauncher
{
public:
    using OfficeClientLauncher::OfficeClientLauncher;
    QString profile;
    std::unique_ptr<OfficeApplication> start() override
    {
        auto app = OfficeClientLauncher::start();
        // Only soffice.bin processes started with this profile are killed, after the application
        // object exists, so the failure hits the next calls made on it.
        for (int pid : processesOf(profile, "soffice.bin"))
            ::kill(pid, SIGKILL);
        return app;
    }
};

void CopyInOfficeTest::aKilledOfficeIsToldAsStoppedNotAsABadFile()
{
    const QString file = m_dir.filePath("完好.xlsx");
    QVERIFY(QFile::copy(dataFile("catalogue-from-C5-with-hidden-row-and-column.xlsx"), file));
    const QByteArray before = fingerprint(file);
    QStringList messages;
    FileDialogs::setChooser([file](const FileDialogs::Request&) { return QStringList { file }; });
    MessageBoxes::setAnswerer([&messages](const MessageBoxes::Request& r) {
        messages << r.text;
        return MessageBoxes::Answer::Ok;
    });
    OfficeClientOptions options;
    options.profileDir = m_dir.filePath("profile");
    KillingLauncher launcher(options);
    launcher.profile = options.profileDir;
    Workbook entry;
    WorkbookCopyIn(entry, launcher, {}).run();

    // The one message names the file, says the office stopped rather than that the file is
    // damaged, and the file stays untouched.
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(QStringLiteral("停止了运行")), qPrintable(messages[0]));
    QVERIFY2(!messages[0].contains(QStringLiteral("损坏")), qPrintable(messages[0]));
    QVERIFY2(messages[0].contains(QFileInfo(file).fileName()), qPrintable(messages[0]));
    QCOMPARE(fingerprint(file), before);
}

QTEST_MAIN(CopyInOfficeTest)
#include "copy_in_office_test.moc"
