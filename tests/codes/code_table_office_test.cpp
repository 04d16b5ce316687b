#include "codes/CodeTableFile.h"
#include "codes/CodeTableStartWorkbook.h"
#include "platform/grid/ComponentError.h"
#include "platform/office/OfficeClient.h"
#include "platform/grid/Workbook.h"
#include "platform/grid/Worksheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The code table file through the real office; each test with a profile of its own.
class CodeTableOfficeTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString built(const QString& name) const { return QCoreApplication::applicationDirPath() + '/' + name; }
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

    void anEditedShorterTableSurvivesSaveAndLoad()
    {
        const QString path = m_dir.filePath(QStringLiteral("test.xls"));
        QVERIFY(QFile::copy(built(QStringLiteral("test.xls")), path));
        OfficeClientLauncher launcher(options(QStringLiteral("round-trip")));
        CodeTableFile file(launcher, path);

        Workbook first;
        CodeTableStartWorkbook::fill(first);
        file.load(*first.sheet(1));
        Worksheet& table = *first.sheet(1);
        QCOMPARE(table.cell(2, 2), t("k01"));
        QCOMPARE(table.cell(2, 3), t("文书档案"));
        QCOMPARE(table.cell(5, 2), t("k04"));
        QCOMPARE(table.usedRange().lastRow(), 5);

        // the last two pairs removed, one meaning changed, a number code added in their place
        table.setCell(2, 3, t("文书档案（永久）"));
        table.setCell(4, 2, CellValue::number(12));
        table.setCell(4, 3, t("十二"));
        table.setCell(5, 2, CellValue());
        table.setCell(5, 3, CellValue());
        file.save(table);

        Workbook second;
        CodeTableStartWorkbook::fill(second);
        file.load(*second.sheet(1));
        const Worksheet& back = *second.sheet(1);
        QCOMPARE(back.cell(2, 3), t("文书档案（永久）"));
        QCOMPARE(back.cell(3, 2), t("k02"));
        QCOMPARE(back.cell(4, 2), CellValue::number(12));
        QVERIFY(back.cell(5, 2).isEmpty()); // a removed pair stays removed
        QVERIFY(back.cell(5, 3).isEmpty());
        QCOMPARE(back.usedRange().lastRow(), 4);
    }

    void theLastPairSurvivesEmptiedHeadingsAndAGapRow()
    {
        const QString path = m_dir.filePath(QStringLiteral("no-headings.xls"));
        QVERIFY(QFile::copy(built(QStringLiteral("test.xls")), path));
        OfficeClientLauncher launcher(options(QStringLiteral("no-headings")));
        CodeTableFile file(launcher, path);

        Workbook first;
        CodeTableStartWorkbook::fill(first);
        Worksheet& table = *first.sheet(1);
        file.load(table);
        for (int column = 1; column <= 3; ++column)
            table.setCell(1, column, CellValue());
        table.setCell(3, 2, CellValue()); // k02's row left empty in the middle
        table.setCell(3, 3, CellValue());
        file.save(table);

        Workbook second;
        CodeTableStartWorkbook::fill(second);
        file.load(*second.sheet(1));
        const Worksheet& back = *second.sheet(1);
        QCOMPARE(back.cell(2, 2), t("k01"));
        QVERIFY(back.cell(3, 2).isEmpty());
        QCOMPARE(back.cell(4, 2), t("k03"));
        QCOMPARE(back.cell(5, 2), t("k04"));
        QCOMPARE(back.cell(5, 3), t("声像档案"));
    }

    void aReadOnlyFileIsLeftAsItWas()
    {
        const QString path = m_dir.filePath(QStringLiteral("read-only.xls"));
        QVERIFY(QFile::copy(built(QStringLiteral("test.xls")), path));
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
        o.helperPath = m_dir.filePath(QStringLiteral("nowhere/vellumpix-office"));
        OfficeClientLauncher launcher(o);
        Worksheet table(QStringLiteral("Sheet1"));
        QVERIFY_THROWS_EXCEPTION(
            ComponentError, CodeTableFile(launcher, built(QStringLiteral("test.xls"))).save(table));
    }
};

QTEST_GUILESS_MAIN(CodeTableOfficeTest)
#include "code_table_office_test.moc"
