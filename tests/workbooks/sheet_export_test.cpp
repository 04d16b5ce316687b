#include "platform/desktop/MessageBoxes.h"
#include "platform/grid/Workbook.h"
#include "workbooks/ExportFileName.h"
#include "workbooks/SheetExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <csignal>
#include <sys/resource.h>

namespace {

const QDateTime Moment(QDate(2026, 3, 7), QTime(14, 5, 9));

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
    void init();
    void cleanup();
    void writesIntoTheCurrentFolder();
    void failureKeepsTheEarlierFile_data();
    void failureKeepsTheEarlierFile();

private:
    QString m_startFolder;
    QStringList m_messages;
};

void SheetExportTest::init()
{
    m_startFolder = QDir::currentPath();
    m_messages.clear();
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
    int cells = 0;
    while (!in.atEnd())
        if (in.readNext() == QXmlStreamReader::StartElement && in.name() == u"Data")
            ++cells;
    QVERIFY2(!in.hasError(), qPrintable(in.errorString()));
    QCOMPARE(cells, 6);
}

void SheetExportTest::failureKeepsTheEarlierFile_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("folder without write permission") << true;
    QTest::newRow("disk refuses more bytes midway") << false;
}

void SheetExportTest::failureKeepsTheEarlierFile()
{
    QFETCH(bool, readOnlyFolder);
    QTemporaryDir folder;
    QVERIFY(QDir::setCurrent(folder.path()));
    const QString name = exportFileName(Moment);
    const QString target = folder.filePath(name);
    {
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier export");
    }
    Workbook book;
    fill(book, 20000);

    SheetExport exporter(book);
    exporter.setClock([] { return Moment; });
    if (readOnlyFolder) {
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
        QFile probe(folder.filePath(QStringLiteral("probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("this user may write into any folder");
        }
        exporter.run();
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else {
        // a file size limit makes the writes fail once a few kilobytes are out
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous {};
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit small = previous;
        small.rlim_cur = 8192;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        exporter.run();
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }

    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages[0].contains(name), "the message names the file");
    QFile earlier(target);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("the earlier export"));
    QCOMPARE(filesIn(folder.path()), QStringList { name });
}

QTEST_GUILESS_MAIN(SheetExportTest)
#include "sheet_export_test.moc"
