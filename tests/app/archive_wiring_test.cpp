/*
 * Drives Form1 through its import button Command7 and direct calls to procedures.zrdr. The setup
 * is three pictures in two item folders and a two-row catalogue. The tests check where picture
 * paths land, what sp2 holds and which messages appear. Message boxes are answered Ok by a
 * recorder installed in init and removed in cleanup.
 */
#include "app/Form1.h"
#include "pictures/PictureList.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/grid/SheetView.h"
#include "platform/grid/Workbook.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {
// Two pictures sit under 005 and one under 006, so matching places one per document: the first of
// 005 in row 2 and the one of 006 in row 3.
const QStringList Pictures { "/scan/1234/005/001.jpg", "/scan/1234/005/002.jpg", "/scan/1234/006/001.jpg" };
const QString Title = QStringLiteral("Tabulyn图片信息快速采集");
}

class ArchiveWiringTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void importWithMatchingPlacesTheFirstPictureOfEachDocument();
    void importWithoutMatchingFillsPlainlyAndEmptiesTheIndex();
    void partOfTheRowsFindsOnlyThoseRows();
    void unusableRowRangeStopsTheImport();
    void indexOutlivesAFillOfAnEmptyList();

private:
    // The active worksheet of ssp1, which the import writes into.
    Worksheet& catalogue() { return *m_form->ssp1->workbook()->activeSheet(); }
    void pressImport() { QTest::mouseClick(m_form->Command7, Qt::LeftButton); }

    std::unique_ptr<Form1> m_form;
    QStringList m_messages;
};

void ArchiveWiringTest::init()
{
    m_messages.clear();
    // Every message box is answered Ok and its text kept, so tests can count or compare messages
    // without a dialog blocking.
    MessageBoxes::setAnswerer([this](const MessageBoxes::Request& request) {
        m_messages << request.text;
        return MessageBoxes::Answer::Ok;
    });
    m_form = std::make_unique<Form1>();
    m_form->procedures.pictureList->add(Pictures);
    // an item-level catalogue as it is opened: volume in E, item in G, a title in F
    Workbook& book = *m_form->ssp1->workbook();
    book.rename(1, QStringLiteral("卷内目录"));
    catalogue().setText(1, 1, QStringLiteral("档号"));
    for (int row : { 2, 3 }) {
        catalogue().setText(row, 5, QStringLiteral("1234"));
        catalogue().setText(row, 6, QStringLiteral("题名%1").arg(row));
        catalogue().setText(row, 7, QString::number(row + 3)); // items 5 and 6
    }
}

void ArchiveWiringTest::cleanup()
{
    // The form goes before the answerer is removed, so a message shown while it is destroyed is
    // still answered.
    m_form.reset();
    MessageBoxes::setAnswerer(nullptr);
}

void ArchiveWiringTest::importWithMatchingPlacesTheFirstPictureOfEachDocument()
{
    m_form->Check1->setChecked(true);
    pressImport();
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(catalogue().cell(1, 1).toText(), Title);
    QCOMPARE(catalogue().cell(2, 1).toText(), Pictures.at(0));
    QCOMPARE(catalogue().cell(3, 1).toText(), Pictures.at(2));
    QVERIFY(catalogue().cell(2, 2).toText().startsWith(QStringLiteral("kk")));
    QVERIFY(catalogue().cell(3, 2).toText().startsWith(QStringLiteral("kk")));
    QCOMPARE(catalogue().cell(4, 1).toText(), QString());
    QCOMPARE(catalogue().cell(3, 8).toText(), QStringLiteral("题名3"));
    QCOMPARE(m_form->PBar1->maximum(), 3);
    QCOMPARE(m_form->PBar1->value(), 2);
    const Worksheet& scratch = *m_form->sp2->workbook()->sheet(1);
    QCOMPARE(scratch.cell(1, 3).toText(), QStringLiteral("1234"));
    QCOMPARE(scratch.cell(2, 2).toText(), QStringLiteral("005"));

    // the fill emptied the index: a fill of its own places nothing
    catalogue().setText(2, 1, QString());
    // Runs the fill alone, without pressing Command7, to show the emptied index now places
    // nothing.
    m_form->procedures.zrdr();
    QCOMPARE(catalogue().cell(2, 1).toText(), QString());
}

void ArchiveWiringTest::importWithoutMatchingFillsPlainlyAndEmptiesTheIndex()
{
    pressImport();
    for (int i = 0; i < Pictures.size(); ++i) {
        QCOMPARE(catalogue().cell(i + 2, 1).toText(), Pictures.at(i));
        QCOMPARE(catalogue().cell(i + 2, 2).toText(), QStringLiteral("Velmora"));
    }
    QCOMPARE(catalogue().cell(2, 7).toText(), QStringLiteral("1234"));
    m_form->Check1->setChecked(true);
    // Empties the filled cells, so the later checks see only what zrdr places.
    catalogue().clearRange(2, 1, 4, 2);
    m_form->procedures.zrdr();
    QCOMPARE(catalogue().cell(2, 1).toText(), QString());
    QCOMPARE(catalogue().cell(2, 2).toText(), QString());
}

void ArchiveWiringTest::partOfTheRowsFindsOnlyThoseRows()
{
    m_form->Check1->setChecked(true);
    m_form->bufen->setChecked(true);
    // A range of row 3 to row 3 leaves row 2 empty, while row 3 still gets the 006 picture.
    m_form->hang1->setText(QStringLiteral("3"));
    m_form->hang2->setText(QStringLiteral("3"));
    pressImport();
    QCOMPARE(catalogue().cell(2, 1).toText(), QString());
    QCOMPARE(catalogue().cell(2, 2).toText(), QString());
    QCOMPARE(catalogue().cell(3, 1).toText(), Pictures.at(2));
}

void ArchiveWiringTest::unusableRowRangeStopsTheImport()
{
    m_form->Check1->setChecked(true);
    m_form->bufen->setChecked(true);
    // A non-numeric row bound gives exactly one message and leaves the catalogue as init wrote it.
    m_form->hang1->setText(QStringLiteral("abc"));
    pressImport();
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(catalogue().cell(1, 1).toText(), QStringLiteral("档号"));
    QCOMPARE(catalogue().cell(2, 5).toText(), QStringLiteral("1234"));
    QCOMPARE(catalogue().cell(2, 1).toText(), QString());
}

void ArchiveWiringTest::indexOutlivesAFillOfAnEmptyList()
{
    // With an empty list the import gives the single no-file message. The index survives, so a
    // later zrdr on the refilled list places pictures in rows 2 and 3.
    m_form->procedures.pictureList->clear();
    m_form->Check1->setChecked(true);
    pressImport();
    QCOMPARE(m_messages, QStringList { QStringLiteral("没有选择文件！") });
    // The header cell was overwritten, so the import changed the sheet despite the message.
    QCOMPARE(catalogue().cell(1, 1).toText(), QStringLiteral("Velmora"));
    QCOMPARE(catalogue().cell(2, 7).toText(), QStringLiteral("1234"));

    m_form->procedures.pictureList->add(Pictures);
    m_form->procedures.zrdr();
    QCOMPARE(catalogue().cell(2, 1).toText(), Pictures.at(0));
    QCOMPARE(catalogue().cell(3, 1).toText(), Pictures.at(2));
}

QTEST_MAIN(ArchiveWiringTest)
#include "archive_wiring_test.moc"
