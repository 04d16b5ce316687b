/*
 * Checks generalDateText: the locale's short date, a blank and its long time, with the time left
 * out only when it is exactly midnight.
 */
#include "platform/desktop/GeneralDate.h"

#include <QTest>

class GeneralDateTest : public QObject
{
    Q_OBJECT
private slots:
    void shortDateBlankLongTime_data();
    void shortDateBlankLongTime();
};

void GeneralDateTest::shortDateBlankLongTime_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("expected");
    const QDateTime afternoon(QDate(2026, 3, 7), QTime(14, 5, 9));
    const QDateTime midnight(QDate(2026, 3, 7), QTime(0, 0));
    QTest::newRow("chinese") << "zh_CN" << afternoon << "2026/3/7 14:05:09";
    QTest::newRow("chinese midnight") << "zh_CN" << midnight << "2026/3/7";
    // The German short date has a two-digit year and zero-padded day and month.
    QTest::newRow("german") << "de_DE" << afternoon << "07.03.26 14:05:09";
    // One second past midnight keeps the time, so only a time of zero is dropped.
    QTest::newRow("one second past midnight") << "de_DE" << QDateTime(QDate(2026, 3, 7), QTime(0, 0, 1))
                                              << "07.03.26 00:00:01";
}

void GeneralDateTest::shortDateBlankLongTime()
{
    QFETCH(QString, locale);
    QFETCH(QDateTime, when);
    QFETCH(QString, expected);
    QCOMPARE(generalDateText(when, QLocale(locale)), expected);
}

QTEST_GUILESS_MAIN(GeneralDateTest)
#include "general_date_test.moc"
