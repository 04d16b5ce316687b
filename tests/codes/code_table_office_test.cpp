/*
 * Runs CodeTableFile against the real office helper through OfficeClientLauncher. Each test uses
 * its own profile directory and its own copy of the built test.xls, both inside one temporary
 * directory. All tests are skipped when the helper is missing beside the test binary. The tests
 * check that edits survive a save and reload, that a read-only file stays byte-identical with no
 * .tmp file left behind, and that a missing file or a missing helper ends in a ComponentError.
 */
#include "codes/CodeTableFile.h"
#include "codes/CodeTableStartWorkbook.h"
#include "platform/grid/ComponentError.h"
#include "platform/grid/Workbook.h"
#include "platform/grid/Worksheet.h"
#include "platform/office/OfficeClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {
// One cell to write or expect. Row and column are 1-based, as Worksheet::setCell takes them.
struct CellAt
{
    int row = 0, column = 0;
    CellValue value;
};
using CellsAt = QList<CellAt>;
} // namespace

Q_DECLARE_METATYPE(CellsAt)

// The code table file through the real office; each test with a profile of its own.
class CodeTableOfficeTest : public QObject
{
    Q_OBJECT
private:
    // Holds every copied file and profile. QTemporaryDir removes it when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    // Resolves a file that the build put next to the test executable.
    QString built(const QString& name) const { return QCoreApplication::applicationDirPath() + '/' + name; }
    // A profile per name keeps the helper instances of different tests from sharing one profile.
    OfficeClientOptions options(const QString& profile) const
    {
        OfficeClientOptions o;
        o.profileDir = m_dir.filePath(profile);
        return o;
    }
    CellValue t(const char* s) { return CellValue::text(QString::fromUtf8(s)); }

private slots:
    void initTestCase()
    {
        if (!QFileInfo::exists(built(QStringLiteral("vellumpix-office"))))
            QSKIP("the office helper was not built");
    }

    void anEditedTableSurvivesSaveAndLoad_data()
    {
        QTest::addColumn<QString>("name"); // of the file and its profile
        QTest::addColumn<CellsAt>("edits");
        QTest::addColumn<CellsAt>("back");
        QTest::addColumn<int>("lastRow"); // of the table loaded back
        // Removes the last two pairs, changes one meaning and puts a number code in row 4. After
        // reloading, row 3 keeps k02 and the table ends at row 4.
        const CellValue none;
        // the last two pairs removed, one meaning changed, a number code added in their place
        QTest::newRow("shorter") << QStringLiteral("round-trip")
                                 << CellsAt { { 2, 3, t("文书档案（永久）") },
                                        { 4, 2, CellValue::number(12) }, { 4, 3, t("十二") }, { 5, 2, none },
                                        { 5, 3, none } }
                                 << CellsAt { { 2, 3, t("文书档案（永久）") }, { 3, 2, t("k02") },
                                        { 4, 2, CellValue::number(12) }, { 5, 2, none }, { 5, 3, none } }
                                 << 4;
        // k02's row left empty in the middle: the last pair must not be cut off
        QTest::newRow("headings emptied, a gap row")
            << QStringLiteral("no-headings")
            << CellsAt { { 1, 1, none }, { 1, 2, none }, { 1, 3, none }, { 3, 2, none }, { 3, 3, none } }
            << CellsAt { { 2, 2, t("k01") }, { 3, 2, none }, { 4, 2, t("k03") }, { 5, 2, t("k04") },
                   { 5, 3, t("声像档案") } }
            << 5;
    }
    void anEditedTableSurvivesSaveAndLoad()
    {
        QFETCH(QString, name);
        QFETCH(CellsAt, edits);
        QFETCH(CellsAt, back);
        QFETCH(int, lastRow);
        const QString path = m_dir.filePath(name + QStringLiteral(".xls"));
        // QFile::copy does not overwrite, so each case needs its own name.
        QVERIFY(QFile::copy(built(QStringLiteral("test.xls")), path));
        OfficeClientLauncher launcher(options(name));
        CodeTableFile file(launcher, path);

        Workbook first;
        CodeTableStartWorkbook::fill(first);
        Worksheet& table = *first.sheet(1);
        file.load(table);
        QCOMPARE(table.cell(2, 2), t("k01"));
        QCOMPARE(table.cell(2, 3), t("文书档案"));
        QCOMPARE(table.cell(5, 2), t("k04"));
        QCOMPARE(table.usedRange().lastRow(), 5);
        for (const CellAt& edit : edits)
            table.setCell(edit.row, edit.column, edit.value);
        file.save(table);

        // A fresh start workbook makes sure that what is checked comes from the file, not from the
        // first load.
        Workbook second;
        CodeTableStartWorkbook::fill(second);
        file.load(*second.sheet(1));
        const Worksheet& loaded = *second.sheet(1);
        for (const CellAt& expected : back) {
            // A removed cell is only required to be empty; its kind is not compared.
            if (expected.value.isEmpty()) // a removed pair stays removed
                QVERIFY(loaded.cell(expected.row, expected.column).isEmpty());
            else
                QCOMPARE(loaded.cell(expected.row, expected.column), expected.value);
        }
        QCOMPARE(loaded.usedRange().lastRow(), lastRow);
    }

    void aReadOnlyFileIsLeftAsItWas()
    {
        const QString path = m_dir.filePath(QStringLiteral("read-only.xls"));
        QVERIFY(QFile::copy(built(QStringLiteral("test.xls")), path));
        // With only read permissions the save must throw an error that names the path. The file's
        // bytes must stay the same, and no .tmp file may be left in the directory, hidden ones
        // included.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        OfficeClientLauncher launcher(options(QStringLiteral("read-only")));
        Worksheet table(QStringLiteral("Sheet1"));
        table.setCell(2, 2, t("x"));
        try {
            CodeTableFile(launcher, path).save(table);
            QFAIL("a read-only file was written");
        } catch (const ComponentError& e) {
            QVERIFY2(QString::fromStdString(e.what()).contains(path), e.what());
        }
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QCOMPARE(QDir(m_dir.path()).entryList({ QStringLiteral("*.tmp") }, QDir::Files | QDir::Hidden),
            QStringList());
    }

    void aMissingFileFailsPlainly()
    {
        OfficeClientLauncher launcher(options(QStringLiteral("missing")));
        // The folder "no such" does not exist, so the load must fail with the path in its message
        // and leave the table empty.
        const QString path = m_dir.filePath(QStringLiteral("no such/test.xls"));
        Worksheet table(QStringLiteral("Sheet1"));
        try {
            CodeTableFile(launcher, path).load(table);
            QFAIL("a missing file loaded");
        } catch (const ComponentError& e) {
            QVERIFY2(QString::fromStdString(e.what()).contains(path), e.what());
        }
        QVERIFY(table.isEmpty());
    }

    void aMissingOfficeFailsPlainly()
    {
        OfficeClientOptions o = options(QStringLiteral("no-office"));
        // The helper path points at a folder that does not exist, so starting the office must fail
        // with a ComponentError.
        o.helperPath = m_dir.filePath(QStringLiteral("nowhere/vellumpix-office"));
        OfficeClientLauncher launcher(o);
        Worksheet table(QStringLiteral("Sheet1"));
        QVERIFY_THROWS_EXCEPTION(
            ComponentError, CodeTableFile(launcher, built(QStringLiteral("test.xls"))).save(table));
    }
};

QTEST_GUILESS_MAIN(CodeTableOfficeTest)
#include "code_table_office_test.moc"
