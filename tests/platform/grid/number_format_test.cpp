/*
 * Checks the cell number-format layer end to end. NumberFormats::indexOf interns a format code as
 * an index, and CellValue::withFormat attaches that index to a value. The cell then yields three
 * texts: shownText for the grid, editText for the editor and toText for handlers. The typed-input
 * direction runs through CellValue::fromInput, which reads text against a format index and may
 * turn date-like text into a serial number. Each *_data table feeds the test of the same name,
 * which fetches its columns by name and type, so both sides must agree.
 */
#include "platform/grid/CellValue.h"
#include "platform/grid/DateSerial.h"
#include "platform/grid/NumberFormats.h"

#include <QTest>

namespace {
// Interns the code first, so rows with the same code share one index; only the format index of the
// returned copy differs from the value passed in.
CellValue formatted(const CellValue& value, const QString& code)
{
    return value.withFormat(NumberFormats::indexOf(code));
}
} // namespace

// What a cell shows through its number format, how its editor shows it, and what typing into it stores.
class NumberFormatTest : public QObject
{
    Q_OBJECT
private slots:
    void cellsShowTheirFormat_data();
    void cellsShowTheirFormat();
    void typedDates_data();
    void typedDates();
    void dateCellsAreEditedAsDates_data();
    void dateCellsAreEditedAsDates();
    void formatsAreSharedByCode();
};

void NumberFormatTest::cellsShowTheirFormat_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<CellValue>("value");
    QTest::addColumn<QString>("shown");
    // Serials count whole days and the fraction is the time of day, so adding 8.5/24 below adds 8
    // hours 30 minutes.
    const CellValue date = CellValue::number(46098); // 2026-03-17
    const CellValue dateTime = CellValue::number(46098 + 8.5 / 24);
    QTest::newRow("iso date") << "YYYY-MM-DD" << date << "2026-03-17";
    QTest::newRow("slashed date") << "YYYY/M/D" << date << "2026/3/17";
    // Quoted runs print literally between the date parts, and unpadded M and D give single-digit
    // month and day.
    QTest::newRow("literal 年月日") << "YYYY\"年\"M\"月\"D\"日\"" << date << "2026年3月17日";
    // Codes are read without regard to case: lower-case yyyy-mm-dd gives the same text as the
    // upper-case row.
    QTest::newRow("lower case") << "yyyy-mm-dd" << date << "2026-03-17";
    // DDD gives the short weekday name, MMM the short month name and YY the last two digits of the
    // year.
    QTest::newRow("two-digit year, names") << "DDD, MMM D YY" << date << "Tue, Mar 17 26";
    // The bracketed prefix does not show; the rest formats as in the row above.
    QTest::newRow("locale prefix") << "[$-804]YYYY\"年\"M\"月\"D\"日\"" << date << "2026年3月17日";
    // The prefix also sets the text of the AM/PM marker; 08:30 takes the morning one, and a single
    // H leaves the hour unpadded.
    QTest::newRow("locale prefix AM/PM") << "[$-804]H:MM AM/PM" << dateTime << "8:30 上午";
    QTest::newRow("date and time") << "YYYY-MM-DD HH:MM:SS" << dateTime << "2026-03-17 08:30:00";
    // After h, mm is taken as minutes, not the month: 0.75 of a day is 18 hours, so 18:00.
    QTest::newRow("time, m as minutes") << "h:mm" << CellValue::number(0.75) << "18:00";
    // 0.3541666 days is 30599.994 seconds; rounding to the whole second gives 30600 s, exactly
    // 08:30:00 rather than a truncated 08:29:59.
    QTest::newRow("time rounds to the second") << "HH:MM:SS" << CellValue::number(0.3541666) << "08:30:00";
    // The half second rounds up past midnight, so the date part moves on by one day as well as the
    // clock.
    QTest::newRow("23:59:59.6 rounds up")
        << "YYYY-MM-DD HH:MM:SS" << CellValue::number(46098 + 86399.6 / 86400) << "2026-03-18 00:00:00";
    // Bracketed [h] keeps counting past 24: 1.5 days is 36 hours.
    QTest::newRow("elapsed hours") << "[h]:mm" << CellValue::number(1.5) << "36:00";
    QTest::newRow("percent") << "0.00%" << CellValue::number(0.45) << "45.00%";
    // 0.125 becomes 12.5 and rounds half up to 13, not to the even 12.
    QTest::newRow("percent half up") << "0%" << CellValue::number(0.125) << "13%";
    QTest::newRow("thousands") << "#,##0.00" << CellValue::number(1234.5) << "1,234.50";
    QTest::newRow("thousands, negative") << "#,##0" << CellValue::number(-9876543.4) << "-9,876,543";
    // The second section takes negatives and prints their absolute value: 2.25 rounds half up to
    // 2.3, inside the section's brackets.
    QTest::newRow("negative section") << "0.0;(0.0)" << CellValue::number(-2.25) << "(2.3)";
    // A third section is used for exactly zero and may be nothing but quoted text.
    QTest::newRow("zero section") << "0;-0;\"无\"" << CellValue::number(0) << "无";
    QTest::newRow("fixed decimals") << "0.000" << CellValue::number(12.5) << "12.500";
    // In binary, 1.005 lies slightly below 1.005. Rounding from its 15-significant-digit decimal
    // form gives 1.01, where rounding the binary value would give 1.00.
    QTest::newRow("decimals from 15 digits") << "0.00" << CellValue::number(1.005) << "1.01";
    QTest::newRow("optional decimals") << "0.0#" << CellValue::number(3) << "3.0";
    // -0.01 rounds to zero at one decimal, and the sign is dropped so no "-0.0" appears.
    QTest::newRow("minus zero is zero") << "0.0" << CellValue::number(-0.01) << "0.0";
    // 12345 is 1.2345 × 10^4; two mantissa decimals round it to 1.23, and the exponent keeps its
    // sign and two digits.
    QTest::newRow("scientific") << "0.00E+00" << CellValue::number(12345) << "1.23E+04";
    // The bracket's symbol is printed before the number, and the quoted text after it.
    QTest::newRow("currency and text")
        << "[$¥-804]#,##0.00\" 元\"" << CellValue::number(1500) << "¥1,500.00 元";
    QTest::newRow("General") << "General" << CellValue::number(0.1) << "0.1";
    // The text format @ shows a number as its plain value.
    QTest::newRow("text format, number") << "@" << CellValue::number(12.5) << "12.5";
    QTest::newRow("text format, text") << "@" << CellValue::text("007") << "007";
    // With four sections, the fourth applies to text, and @ stands for the text itself.
    QTest::newRow("text section") << "0;-0;0;\"编号\"@" << CellValue::text("12") << "编号12";
    // Text under a date format is shown as it is.
    QTest::newRow("text in a date format") << "YYYY-MM-DD" << CellValue::text("未知") << "未知";
    // where the code does not fit, the plain value
    QTest::newRow("before 1900") << "YYYY-MM-DD" << CellValue::number(1) << "1";
    QTest::newRow("negative serial") << "YYYY-MM-DD" << CellValue::number(-5) << "-5";
    QTest::newRow("after 9999") << "YYYY-MM-DD" << CellValue::number(2958466) << "2958466";
    QTest::newRow("negative time") << "HH:MM" << CellValue::number(-0.5) << "-0.5";
    QTest::newRow("condition") << "[>100]0;0.00" << CellValue::number(12.5) << "12.5";
    QTest::newRow("native numerals") << "[DBNum1]0" << CellValue::number(12) << "12";
    QTest::newRow("fraction") << "# ?/?" << CellValue::number(1.5) << "1.5";
    QTest::newRow("stray letters") << "0 QQ" << CellValue::number(7) << "7";
    QTest::newRow("date beside digits") << "YYYY 0.0" << CellValue::number(7) << "7";
    QTest::newRow("unclosed bracket") << "[Red0.0" << CellValue::number(7) << "7";
    // Grouping covers every integer digit, even past the 15 significant digits of a double, with
    // no switch to exponent form.
    QTest::newRow("huge number") << "#,##0" << CellValue::number(1e20) << "100,000,000,000,000,000,000";
}

void NumberFormatTest::cellsShowTheirFormat()
{
    QFETCH(QString, code);
    QFETCH(CellValue, value);
    QFETCH(QString, shown);
    // Each row formats its value through the shared helper, so the format index comes from the
    // same interning as elsewhere.
    const CellValue cell = formatted(value, code);
    QCOMPARE(cell.shownText(), shown);
    QCOMPARE(cell.toText(), value.toText()); // what the handlers read stays the value
}

void NumberFormatTest::typedDates_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    QTest::addColumn<CellValue>("stored");
    // The text is read as a date only because the cell's format is a date format; the resulting
    // serial keeps that format.
    QTest::newRow("iso date") << "2026-03-17"
                              << "YYYY-MM-DD" << CellValue::number(46098);
    QTest::newRow("slashed date") << "2026/3/17"
                                  << "YYYY-MM-DD" << CellValue::number(46098);
    // Year, month and day joined by the literal characters shown are read as the same serial as
    // the ISO form.
    QTest::newRow("年月日") << "2026年3月17日"
                            << "YYYY-MM-DD" << CellValue::number(46098);
    // The typed time 08:30 adds 8.5/24 of a day to the date serial.
    QTest::newRow("date and time") << "2026-03-17 08:30"
                                   << "YYYY-MM-DD HH:MM" << CellValue::number(46098 + 8.5 / 24);
    // A time alone stores only the day fraction: 18 hours is 0.75.
    QTest::newRow("time") << "18:00"
                          << "HH:MM" << CellValue::number(0.75);
    // A day that does not exist in its month is not rolled over; the typed text is kept as text.
    QTest::newRow("no such day") << "2026-02-30"
                                 << "YYYY-MM-DD" << CellValue::text("2026-02-30");
    QTest::newRow("before 1900") << "1899-12-01"
                                 << "YYYY-MM-DD" << CellValue::text("1899-12-01");
    // The leading apostrophe forces text and is not itself stored.
    QTest::newRow("apostrophe keeps text") << "'2026-03-17"
                                           << "YYYY-MM-DD" << CellValue::text("2026-03-17");
    // Plain digits stay a number even under a date format, so the serial is stored as typed.
    QTest::newRow("a number stays a number") << "46098"
                                             << "YYYY-MM-DD" << CellValue::number(46098);
    // Without a date format the same text stays text, whether the format is numeric or General.
    QTest::newRow("not in a date format") << "2026-03-17"
                                          << "0.00" << CellValue::text("2026-03-17");
    QTest::newRow("not in General") << "2026-03-17"
                                    << "General" << CellValue::text("2026-03-17");
}

void NumberFormatTest::typedDates()
{
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QFETCH(CellValue, stored);
    const quint32 format = NumberFormats::indexOf(code);
    // fromInput takes the format index because the index decides which text forms count as dates.
    const CellValue cell = CellValue::fromInput(typed, format);
    // stored carries no format while cell does, so this comparison passing means CellValue
    // equality looks only at the value; the format is checked on the next line.
    QCOMPARE(cell, stored);
    QCOMPARE(cell.format(), format); // the cell keeps its format
    // Empty input clears the cell, and its format falls back to General rather than keeping the
    // date format.
    QCOMPARE(CellValue::fromInput(QString(), format).format(), NumberFormats::General);
}

void NumberFormatTest::dateCellsAreEditedAsDates_data()
{
    QTest::addColumn<CellValue>("cell");
    QTest::addColumn<QString>("editor");
    // The editor uses a fixed year-month-day form, whatever display code the cell carries.
    QTest::newRow("date") << formatted(CellValue::number(46098), "YYYY\"年\"M\"月\"D\"日\"") << "2026-03-17";
    // A serial with a fraction is edited as the date plus a full time with seconds: .75 gives
    // 18:00:00.
    QTest::newRow("date and time") << formatted(CellValue::number(46098.75), "YYYY/M/D H:MM")
                                   << "2026-03-17 18:00:00";
    QTest::newRow("time") << formatted(CellValue::number(8.5 / 24), "HH:MM") << "08:30:00";
    // A duration of more than a day is edited as the plain number 1.5 rather than as a clock time.
    QTest::newRow("duration past a day") << formatted(CellValue::number(1.5), "[h]:mm") << "1.5";
    QTest::newRow("date out of range") << formatted(CellValue::number(-5), "YYYY-MM-DD") << "-5";
    // Text that would read as a date gets an apostrophe in front, so committing it unchanged
    // stores text again rather than a serial.
    QTest::newRow("date-like text") << formatted(CellValue::text("2026-03-17"), "YYYY-MM-DD")
                                    << "'2026-03-17";
    // Percent cells are edited as the raw fraction, not as 45%.
    QTest::newRow("percent") << formatted(CellValue::number(0.45), "0%") << "0.45";
}

// What the editor starts with, committed unchanged, gives back the same cell.
void NumberFormatTest::dateCellsAreEditedAsDates()
{
    QFETCH(CellValue, cell);
    QFETCH(QString, editor);
    QCOMPARE(cell.editText(), editor);
    const CellValue back = CellValue::fromInput(editor, cell.format());
    QCOMPARE(back, cell);
    // The format is compared on its own because value equality ignores it.
    QCOMPARE(back.format(), cell.format());
}

void NumberFormatTest::formatsAreSharedByCode()
{
    // An empty code and "General" both map to the General index.
    QCOMPARE(NumberFormats::indexOf(QString()), NumberFormats::General);
    QCOMPARE(NumberFormats::indexOf(QStringLiteral("General")), NumberFormats::General);
    const quint32 date = NumberFormats::indexOf(QStringLiteral("YYYY-MM-DD"));
    QVERIFY(date != NumberFormats::General);
    // Interning the same code again returns the same index, so cells with one code share one
    // format.
    QCOMPARE(NumberFormats::indexOf(QStringLiteral("YYYY-MM-DD")), date);
    QCOMPARE(NumberFormats::at(date).code(), QStringLiteral("YYYY-MM-DD"));
    // at() answers General for an unknown index, so a stale index still formats as General.
    QCOMPARE(NumberFormats::at(0xFFFFFFFF).isGeneral(), true); // an index never given out
    // isoText writes the date and the time with milliseconds; half a day is 12:00:00.000.
    QCOMPARE(DateSerial::isoText(46098.5), QStringLiteral("2026-03-17T12:00:00.000"));
}

// No widgets are needed here, so the test runs with a core application only.
QTEST_GUILESS_MAIN(NumberFormatTest)
#include "number_format_test.moc"
