#include "app/Form1.h"
#include "platform/MessageBoxes.h"
#include "platform/SheetView.h"
#include "platform/Workbook.h"
#include "sheet/FillProgress.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QTest>

namespace {
const QStringList Pictures { "/scan/1234/005/001.jpg", "/scan/1234/005/002.jpg", "/scan/1234/006/001.jpg" };
}

class ArchiveWiringTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void importPreparesTheSheetAndRunsTheFill();
    void unusableRowRangeStopsTheImport();
    void placementWritesTheEntrySheetFromThePictureList();

private:
    Worksheet& catalogue() { return *m_form->ssp1->workbook()->activeSheet(); }

    std::unique_ptr<Form1> m_form;
    QStringList m_messages;
    int m_fills = 0;
};

void ArchiveWiringTest::init()
{
    m_messages.clear();
    m_fills = 0;
    MessageBoxes::setAnswerer([this](const MessageBoxes::Request& request) {
        m_messages << request.text;
        return MessageBoxes::Answer::Ok;
    });
    m_form = std::make_unique<Form1>();
    m_form->List1->setModel(new QStringListModel(Pictures, m_form->List1));
    m_form->procedures.zrdr = [this] { ++m_fills; };
    // an item-level catalogue as it is opened: volume in E, item in G
    Workbook& book = *m_form->ssp1->workbook();
    book.rename(1, QStringLiteral("卷内目录"));
    catalogue().setText(1, 1, QStringLiteral("档号"));
    catalogue().setText(2, 5, QStringLiteral("1234"));
    catalogue().setText(2, 7, QStringLiteral("5"));
    catalogue().setText(3, 5, QStringLiteral("1234"));
    catalogue().setText(3, 7, QStringLiteral("6"));
}

void ArchiveWiringTest::cleanup()
{
    m_form.reset();
    MessageBoxes::setAnswerer(nullptr);
}

void ArchiveWiringTest::importPreparesTheSheetAndRunsTheFill()
{
    QTest::mouseClick(m_form->Command7, Qt::LeftButton);
    QCOMPARE(m_fills, 1);
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(catalogue().cell(1, 1).toText(), QStringLiteral("Velmora"));
    QCOMPARE(catalogue().cell(2, 7).toText(), QStringLiteral("1234"));
    QCOMPARE(catalogue().cell(3, 9).toText(), QStringLiteral("6"));
}

void ArchiveWiringTest::unusableRowRangeStopsTheImport()
{
    m_form->bufen->setChecked(true);
    m_form->hang1->setText(QStringLiteral("abc"));
    QTest::mouseClick(m_form->Command7, Qt::LeftButton);
    QCOMPARE(m_fills, 0);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(catalogue().cell(1, 1).toText(), QStringLiteral("档号"));
    QCOMPARE(catalogue().cell(2, 5).toText(), QStringLiteral("1234"));
}

void ArchiveWiringTest::placementWritesTheEntrySheetFromThePictureList()
{
    m_form->bufen->setChecked(true);
    m_form->hang1->setText(QStringLiteral("3"));
    m_form->hang2->setText(QStringLiteral("3"));
    QTest::mouseClick(m_form->Command7, Qt::LeftButton);
    QCOMPARE(m_fills, 1);

    FillProgress progress;
    progress.setRange(0, int(Pictures.size()));
    m_form->procedures.archivePlacement(progress);
    // only row 3 was scanned, so only the document of item 006 finds its row
    QCOMPARE(catalogue().cell(2, 1).toText(), QString());
    QCOMPARE(catalogue().cell(3, 1).toText(), Pictures.at(2));
    QVERIFY(catalogue().cell(3, 2).toText().startsWith(QStringLiteral("kk")));
    QCOMPARE(progress.value(), 2);
    const Worksheet& scratch = *m_form->sp2->workbook()->sheet(1);
    QCOMPARE(scratch.cell(1, 3).toText(), QStringLiteral("1234"));
    QCOMPARE(scratch.cell(2, 2).toText(), QStringLiteral("005"));

    // once emptied, the index places nothing more
    catalogue().setText(3, 1, QString());
    m_form->procedures.emptyArchiveIndex();
    m_form->procedures.archivePlacement(progress);
    QCOMPARE(catalogue().cell(3, 1).toText(), QString());
}

QTEST_MAIN(ArchiveWiringTest)
#include "archive_wiring_test.moc"
