/*
 * Drives a real office through the helper process via OfficeClientLauncher and checks the results
 * end to end. It covers typed cells written to a workbook and read back after a restart, plain
 * errors for files that cannot be opened, for broken helpers and for damaged workbooks, and
 * OfficeError::Kind::Stopped when the office or helper dies. Each test starts a launcher from
 * options(), whose profile lies inside the temporary folder m_dir. Most tests end by checking
 * through noneLeft that no process naming that folder still runs. The helpers above the class read
 * /proc to find the office's sockets and run soffice directly to convert files.
 */
#include "platform/grid/ComponentError.h"
#include "platform/grid/NumberFormats.h"
#include "platform/office/OfficeClient.h"
#include "platform/office/OfficeError.h"
#include "support/OfficeProcesses.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <csignal>
#include <unistd.h>

namespace {

// Polls processesMentioning every 50 ms until nothing matches text. It returns true at once when
// the list is already empty, and false once more than 10 seconds have passed with processes still
// listed.
bool noneLeft(const QString& text)
{
    QElapsedTimer t;
    t.start();
    while (!processesMentioning(text).isEmpty()) {
        if (t.elapsed() > 10000)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// The office itself (not the helper) of the processes that mention the text.
int officeOf(const QString& text)
{
    // value(0) yields 0 when no matching process exists, which is why callers check for a pid
    // above zero.
    return processesOf(text, "soffice.bin").value(0);
}

// The named sockets the process holds open, as listed in /proc/net/unix.
QStringList socketsOf(int pid)
{
    // Collects the inode of every socket descriptor the process holds, then keeps the
    // /proc/net/unix rows whose inode matches and whose path starts with '/'. Rows for sockets
    // without such a path are dropped.
    QSet<QByteArray> inodes;
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    // QDir::System is needed so that links resolving to nothing, such as socket links, are listed
    // at all.
    for (const QString& fd : QDir(fds).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        // a socket's link reads "socket:[inode]", which no file name resolves
        char link[64] = {};
        const QByteArray path = QFile::encodeName(fds + QLatin1Char('/') + fd);
        // readlink writes no terminator; the buffer starts zeroed and one byte is held back, so
        // link always stays terminated. A failed or empty read skips the descriptor.
        if (::readlink(path.constData(), link, sizeof link - 1) <= 0)
            continue;
        const QByteArray raw(link);
        if (raw.contains("socket:["))
            inodes.insert(raw.mid(raw.indexOf('[') + 1, raw.indexOf(']') - raw.indexOf('[') - 1));
    }
    QStringList paths;
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly))
        return paths;
    for (const QByteArray& line : table.readAll().split('\n')) {
        // simplified collapses the runs of spaces so split gives one column per field. Field 6 is
        // the inode and field 7 the path. Rows with fewer than 8 fields, such as unnamed sockets
        // and the trailing empty line, are skipped.
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() >= 8 && inodes.contains(f[6]) && f[7].startsWith('/'))
            paths << QString::fromUtf8(f[7]);
    }
    return paths;
}

// Runs soffice headless to convert file to the format in to, writing the output next to the input.
// A separate "convert-profile" beside the file keeps this run away from the client's profile.
// Returns true only if the process ends within 120 s with exit code 0.
bool convertWithOffice(const QString& soffice, const QString& file, const QString& to)
{
    QProcess convert;
    const QString folder = QFileInfo(file).absolutePath();
    convert.start(soffice,
        { QStringLiteral("-env:UserInstallation=")
                + QUrl::fromLocalFile(folder + QStringLiteral("/convert-profile")).toString(),
            QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:44,34,76"),
            QStringLiteral("--convert-to"), to, QStringLiteral("--outdir"), folder, file });
    return convert.waitForFinished(120000) && convert.exitCode() == 0;
}

// Files built alongside the tests sit in the test executable's folder.
QString builtFile(const QString& name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

} // namespace

// The real office through the helper. Each test has a profile of its own.
class OfficeClientTest : public QObject
{
    Q_OBJECT
private:
    // Holds every test's profile and files, so its path in a command line marks the processes this
    // test object started.
    QTemporaryDir m_dir;
    // Every call gives the same profile path. The stopped-office test relies on this when it
    // starts the office again so the profile's tmp folder gets cleared.
    OfficeClientOptions options() const
    {
        OfficeClientOptions o;
        o.profileDir = m_dir.filePath(QStringLiteral("profile"));
        return o;
    }

private slots:
    // QSKIP in initTestCase skips every test function of the class.
    void initTestCase()
    {
        if (!QFileInfo::exists(builtFile(QStringLiteral("vellumpix-office"))))
            QSKIP("the office helper was not built");
    }

    // Writes one row holding CJK text with a newline and a trailing backslash, texts that look
    // like numbers or a formula, numbers and an empty cell into Sheet3 of a copy of test.xls. It
    // saves, starts a second office on the same file and profile, and checks each cell comes back
    // with the same kind and value.
    void typedCellsRoundTripThroughAFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("round trip.xls"));
        QVERIFY(QFile::copy(builtFile(QStringLiteral("test.xls")), path));
        const QVector<CellValue> row { CellValue::text("代码 含义\n第二行\\"), CellValue::text("007"),
            CellValue::text("12"), CellValue::number(12), CellValue::number(0.1), CellValue(),
            CellValue::number(-1234567.875), CellValue::text("=1+1") };
        {
            // The enclosing block destroys this launcher and client before the second start uses
            // the same profile and file.
            OfficeClientLauncher launcher(options());
            auto app = launcher.start();
            app->open(path);
            QCOMPARE(app->worksheetCount(), 3);
            QCOMPARE(app->worksheetName(1), QStringLiteral("Sheet1"));
            QCOMPARE(app->worksheetName(2), QStringLiteral("Sheet2"));
            QCOMPARE(app->worksheetName(3), QStringLiteral("Sheet3"));
            const UsedRange used = app->usedRange(2);
            QCOMPARE(used.firstRow, 1);
            QCOMPARE(used.firstColumn, 2);
            QCOMPARE(used.lastRow(), 5);
            QCOMPARE(used.lastColumn(), 3);
            // Reads rows 1 to 2 and columns 1 to 3 of Sheet2. The used range starts at column 2,
            // so [0][0] is empty while [0][1] holds the header in B1.
            const CellBlock shipped = app->readRange(2, 1, 1, 2, 3);
            QCOMPARE(shipped[0][0], CellValue());
            QCOMPARE(shipped[0][1], CellValue::text("代码"));
            QCOMPARE(shipped[1][1], CellValue::text("k01"));
            app->unhideAll(2); // accepted by the office: no row or column property is misnamed
            app->writeRange(3, 4, 2, { row });
            // emptying a filled cell through a write
            app->writeRange(2, 5, 2, { { CellValue(), CellValue() } });
            app->save();
            app->quit();
        }
        OfficeClientLauncher launcher(options());
        auto app = launcher.start();
        app->open(path);
        // One row of row.size() cells, 8 here, from row 4, column 2 of sheet 3, where the first
        // session wrote them.
        const CellBlock back = app->readRange(3, 4, 2, 1, row.size());
        for (int c = 0; c < row.size(); ++c) {
            QCOMPARE(back[0][c].kind(), row[c].kind());
            QVERIFY2(back[0][c] == row[c], qPrintable(back[0][c].toText() + " != " + row[c].toText()));
        }
        const CellBlock emptied = app->readRange(2, 5, 2, 1, 2);
        QVERIFY(emptied[0][0].isEmpty() && emptied[0][1].isEmpty());
        // The neighbouring row 4 keeps its value, so the emptying write touched row 5 only.
        QCOMPARE(app->readRange(2, 4, 2, 1, 1)[0][0], CellValue::text("k03"));
        app->closeWithoutSaving();
        app->quit();
        QVERIFY(noneLeft(m_dir.path()));
    }

    void filesThatCannotBeOpenedFailPlainly_data()
    {
        QTest::addColumn<QByteArray>("content"); // none: the file is missing
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("not a workbook")
            << QByteArray("\x01\x02\x03 this is no workbook \xff\xfe", 22) << true;
        QTest::newRow("empty") << QByteArray() << true;
    }
    // Either open throws ComponentError whose text names the path, or it opens with no worksheets.
    // Opening with worksheets fails the test. A good copy is then opened on the same client to
    // show the office survived.
    void filesThatCannotBeOpenedFailPlainly()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        const QString path = m_dir.filePath(QStringLiteral("bad.xls"));
        // Clears the file left by the previous data row; for the "missing" row this guarantees the
        // path is absent.
        QFile::remove(path);
        if (exists) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        OfficeClientLauncher launcher(options());
        auto app = launcher.start();
        try {
            app->open(path);
            if (app->worksheetCount() > 0)
                QFAIL("a file that is no workbook opened");
        } catch (const ComponentError& e) {
            QVERIFY2(QString::fromStdString(e.what()).contains(path), e.what());
        }
        // the office is still usable after a failed open
        QVERIFY(QFile::copy(builtFile(QStringLiteral("test.xls")), path + QStringLiteral(".ok.xls")));
        app->open(path + QStringLiteral(".ok.xls"));
        QCOMPARE(app->worksheetCount(), 3);
        app->quit();
        QVERIFY(noneLeft(m_dir.path()));
        QFile::remove(path + QStringLiteral(".ok.xls"));
    }

    void aHelperThatCannotServeFailsPlainly_data()
    {
        QTest::addColumn<QString>("script"); // empty: no helper at all
        QTest::newRow("missing") << QString();
        QTest::newRow("ends at once, as without the office's libraries") << QStringLiteral("exit 127");
        // tail -f with "$0" keeps a process alive whose command line names the fake helper's path,
        // so noneLeft can see whether the client ended it. The redirect keeps tail's output of the
        // script off the helper's output.
        QTest::newRow("never answers") << QStringLiteral("exec tail -f /dev/null \"$0\" >/dev/null");
        QTest::newRow("answers nonsense")
            << QStringLiteral("echo nonsense; exec tail -f /dev/null \"$0\" >/dev/null");
    }
    void aHelperThatCannotServeFailsPlainly()
    {
        QFETCH(QString, script);
        OfficeClientOptions o = options();
        // This path lies in a folder that is never created, and the "missing" row uses it as is.
        o.helperPath = m_dir.filePath(QStringLiteral("nowhere/vellumpix-office"));
        // A 1000 ms start limit keeps the rows that never answer short.
        o.startLimitMs = 1000;
        if (!script.isEmpty()) {
            o.helperPath = m_dir.filePath(QStringLiteral("fake-helper"));
            QFile f(o.helperPath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n" + script.toUtf8() + "\n");
            f.close();
            // Owner execute permission lets the shell run the script through its #! line.
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        OfficeClientLauncher launcher(o);
        try {
            launcher.start();
            QFAIL("a helper that cannot serve was taken for working");
        } catch (const ComponentError& e) {
            QVERIFY(!QString::fromStdString(e.what()).isEmpty());
        }
        // For the rows running tail with "$0", the leftover process would name helperPath, so this
        // catches a helper left running.
        QVERIFY(noneLeft(o.helperPath)); // the helper does not stay behind either
    }

    void aStoppedOfficeIsToldAsSuchAndLeavesNothingBehind_data()
    {
        QTest::addColumn<bool>("helperEnded"); // else the office alone is killed
        QTest::newRow("office killed before the open") << false;
        // as the tool ends a helper that stopped answering
        QTest::newRow("helper ended by the tool after the open") << true;
    }
    // Copies a book beside two lock files: one naming this profile's URL and one naming another
    // profile. It starts the office and records its named sockets, then either kills the office
    // with SIGKILL before any open, or opens the book and sends SIGTERM to the helper. The next
    // call must throw Stopped. Afterwards, no process remains, only our lock is gone, the
    // profile's tmp folder is empty, the socket files are gone and the book's bytes are unchanged.
    void aStoppedOfficeIsToldAsSuchAndLeavesNothingBehind()
    {
        QFETCH(bool, helperEnded);
        const QString books = m_dir.filePath(QStringLiteral("books"));
        // QFile::copy does not overwrite, so the previous row's folder is removed first.
        QDir(books).removeRecursively();
        QVERIFY(QDir().mkpath(books));
        const QString book = books + QStringLiteral("/目录.xls");
        QVERIFY(QFile::copy(builtFile(QStringLiteral("test.xls")), book));
        const QByteArray before = [&] {
            QFile f(book);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const QString profile = options().profileDir;
        const QString profileUrl = QUrl::fromLocalFile(profile).toString();
        // a lock as an office of this profile writes it, and one of someone else's office
        auto writeLock = [](const QString& path, const QString& owner) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(
                (QStringLiteral(",archivist,host,17.12.2026 16:16,") + owner + QLatin1Char(';')).toUtf8());
        };
        const QString ours = books + QStringLiteral("/.~lock.目录.xls#");
        const QString theirs = books + QStringLiteral("/.~lock.other.xls#");
        // The owner field is this profile's URL, so this lock counts as written by the office
        // under test.
        writeLock(ours, profileUrl);
        writeLock(theirs, QStringLiteral("file:///home/archivist/.config/libreoffice/4"));

        OfficeClientLauncher launcher(options());
        auto app = launcher.start();
        const int office = officeOf(m_dir.path());
        QVERIFY(office > 0);
        // its pipes in /tmp: the one the helper talks through, and its single-instance one
        const QStringList pipes = socketsOf(office);
        QVERIFY2(pipes.size() >= 2, qPrintable(pipes.join(' ')));
        if (helperEnded) {
            // Opening first means the book is open in the office when the helper ends.
            app->open(book);
            for (int pid : processesOf(m_dir.path(), "vellumpix-office"))
                ::kill(pid, SIGTERM);
        } else {
            ::kill(office, SIGKILL);
        }
        try {
            app->open(book);
            app->worksheetCount();
            QFAIL("a killed office answered");
        } catch (const OfficeError& e) {
            QCOMPARE(e.kind(), OfficeError::Kind::Stopped);
        }
        app->quit();
        QVERIFY(noneLeft(m_dir.path()));
        if (helperEnded) // its temporary folder is cleared by the next run on the profile
            OfficeClientLauncher(options()).start()->quit();

        // The lock of this profile's office is gone, while the one naming another profile must be
        // left in place.
        QVERIFY(!QFileInfo::exists(ours));
        QVERIFY(QFileInfo::exists(theirs));
        // Hidden is included so dot-files in tmp count as leftovers too.
        const QStringList left = QDir(profile + QStringLiteral("/tmp"))
                                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
        for (const QString& pipe : pipes)
            QVERIFY2(!QFileInfo::exists(pipe) && !QFileInfo(pipe).isSymLink(), qPrintable(pipe));
        QFile f(book);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    void aWorkbookThatOnlyOpensThroughRepairIsRefusedAsDamaged_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("valid zip, sheet XML cut short")
            << QStringLiteral("valid-zip-with-sheet-xml-cut-short.xlsx");
        QTest::newRow("zip cut short") << QStringLiteral("catalogue-truncated-at-400-bytes.xlsx");
    }
    // The open must throw OfficeError of kind Damaged rather than open the file through repair. A
    // whole workbook is then opened on the same office to show it still serves.
    void aWorkbookThatOnlyOpensThroughRepairIsRefusedAsDamaged()
    {
        QFETCH(QString, file);
        OfficeClientLauncher launcher(options());
        auto app = launcher.start();
        try {
            app->open(QStringLiteral(TEST_DATA_DIR "/workbooks/") + file);
            QFAIL("a damaged workbook opened");
        } catch (const OfficeError& e) {
            QCOMPARE(e.kind(), OfficeError::Kind::Damaged);
        }
        // the whole workbook the damaged one was cut from still opens
        app->open(
            QStringLiteral(TEST_DATA_DIR "/workbooks/catalogue-from-C5-with-hidden-row-and-column.xlsx"));
        QCOMPARE(app->worksheetCount(), 2);
        app->quit();
        QVERIFY(noneLeft(m_dir.path()));
    }

    // A workbook the office made from a CSV line, as an operator's catalogue is: the cells
    // arrive with the formats the office gave them and show what the office shows (its own
    // CSV of the same workbook, which holds the shown texts).
    void cellsArriveWithTheirNumberFormats_data()
    {
        // the office reads format codes in its desktop's language; the tool gets them in English
        QTest::addColumn<QByteArray>("desktopLanguage");
        QTest::newRow("as the test runs") << QByteArray();
        QTest::newRow("Chinese desktop") << QByteArrayLiteral("zh_CN.UTF-8");
        QTest::newRow("German desktop") << QByteArrayLiteral("de_DE.UTF-8");
    }
    // Converts a one-line CSV to xlsx with soffice, then converts that xlsx back to CSV to learn
    // the texts the office shows. It starts the client, under the row's LANG and LC_ALL when one
    // is given, and reads the seven cells. Their shown texts must match the office's for the first
    // six fields.
    void cellsArriveWithTheirNumberFormats()
    {
        QFETCH(QByteArray, desktopLanguage);
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("soffice is not installed");
        QFile csv(m_dir.filePath(QStringLiteral("catalogue.csv")));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("档案甲,2026-03-17,12.5,45%,08:30,2026-03-17 08:30:15,1899-12-01\n");
        csv.close();
        const QString xlsx = m_dir.filePath(QStringLiteral("catalogue.xlsx"));
        QVERIFY(convertWithOffice(soffice, csv.fileName(), QStringLiteral("xlsx")));
        // Removing the CSV means the file read below can only be the one the second conversion
        // writes.
        QVERIFY(QFile::remove(csv.fileName()));
        QVERIFY(convertWithOffice(soffice, xlsx, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // The single line's seven fields contain no commas, so splitting on ',' gives one entry
        // per cell.
        const QStringList officeShows = QString::fromUtf8(csv.readAll()).trimmed().split(u',');

        const QByteArray lang = qgetenv("LANG");
        const QByteArray all = qgetenv("LC_ALL");
        if (!desktopLanguage.isEmpty()) {
            qputenv("LANG", desktopLanguage);
            qputenv("LC_ALL", desktopLanguage);
        }
        OfficeClientLauncher launcher(options());
        auto app = launcher.start();
        // The environment is restored right after start, so only the office launched here sees the
        // row's language.
        qputenv("LANG", lang);
        qputenv("LC_ALL", all);
        app->open(xlsx);
        const CellBlock cells = app->readRange(1, 1, 1, 1, 7);
        app->closeWithoutSaving();
        app->quit();
        QStringList shown;
        for (const CellValue& v : cells[0])
            shown << v.shownText();
        // Only six fields are compared; the seventh, the 1899 date, is checked on its own at the
        // end.
        QCOMPARE(shown.mid(0, 6), officeShows.mid(0, 6));
        QCOMPARE(shown[1], QStringLiteral("2026-03-17"));
        QCOMPARE(cells[0][0].format(), NumberFormats::General);
        QCOMPARE(cells[0][1], CellValue::number(46098)); // the value itself stays the serial
        QVERIFY(NumberFormats::at(cells[0][1].format()).hasDate());
        // a date before 1900 shows its plain value in the grid
        QCOMPARE(shown[6], cells[0][6].toText());
    }

    void aKilledHelperTakesItsOfficeAlongAndFailsTheNextCall()
    {
        OfficeClientLauncher launcher(options());
        auto app = launcher.start();
        // Two or more processes name m_dir: the helper and the office it started.
        QVERIFY(processesMentioning(m_dir.path()).size() >= 2); // the helper and its office
        for (int pid : processesOf(m_dir.path(), "vellumpix-office"))
            ::kill(pid, SIGKILL);
        try {
            app->worksheetCount();
            QFAIL("a killed helper answered");
        } catch (const OfficeError& e) {
            QCOMPARE(e.kind(), OfficeError::Kind::Stopped);
        }
        // Checked after the throw, so the office must end along with its killed helper.
        QVERIFY(noneLeft(m_dir.path()));
        app->quit(); // harmless after a crash
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, which builtFile's applicationDirPath needs.
QTEST_GUILESS_MAIN(OfficeClientTest)
#include "office_client_test.moc"
