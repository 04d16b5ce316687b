/*
 * Checks that exportFileName makes an .xml name from the date and time as the given locale writes
 * them, with slashes, colons and spaces taken out but dots and other characters kept.
 */
#include "workbooks/ExportFileName.h"

#include <QTest>

class ExportFileNameTest : public QObject
{
    Q_OBJECT
private slots:
    void dateAndTimeWithoutSeparators_data();
    void dateAndTimeWithoutSeparators();
};

void ExportFileNameTest::dateAndTimeWithoutSeparators_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("expected");
    const QDateTime afternoon(QDate(2026, 3, 7), QTime(14, 5, 9));
    QTest::newRow("chinese") << "zh_CN" << afternoon << "202637140509.xml";
    QTest::newRow("chinese, two-digit month and day")
        << "zh_CN" << QDateTime(QDate(2026, 12, 17), QTime(9, 30, 0)) << "20261217093000.xml";
    // At exactly 00:00 the time is left out.
    QTest::newRow("chinese midnight has no time")
        << "zh_CN" << QDateTime(QDate(2026, 3, 7), QTime(0, 0)) << "202637.xml";
    // 3/7/26 2:05:09 PM loses its slashes, colons and spaces, giving 372620509PM.
    QTest::newRow("american, twelve-hour") << "en_US" << afternoon << "372620509PM.xml";
    QTest::newRow("german keeps its dots") << "de_DE" << afternoon << "07.03.26140509.xml";
    QTest::newRow("french") << "fr_FR" << afternoon << "07032026140509.xml";
    // The Japanese hour, minute and second marks stay, since only slashes, colons and spaces are
    // removed.
    QTest::newRow("japanese") << "ja_JP" << afternoon << "2026030714時05分09秒.xml";
}

void ExportFileNameTest::dateAndTimeWithoutSeparators()
{
    QFETCH(QString, locale);
    QFETCH(QDateTime, when);
    QFETCH(QString, expected);
    const QString name = exportFileName(when, QLocale(locale));
    QCOMPARE(name, expected);
}

QTEST_GUILESS_MAIN(ExportFileNameTest)
#include "export_file_name_test.moc"
