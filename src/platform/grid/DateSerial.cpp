/*
 * Converts between spreadsheet serials and calendar parts or text. split rounds the serial to
 * whole units of the requested precision before breaking it into Parts. editText and isoText
 * format those Parts. parse reads typed dates and times back into a serial, which CellValue uses
 * for cells in date formats.
 */
#include "platform/grid/DateSerial.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace DateSerial {

namespace {
// The Julian day of serial 0; adding a serial's whole days gives its QDate.
const qint64 ZeroDay = QDate(1899, 12, 30).toJulianDay();

qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}
} // namespace

std::optional<Parts> split(double serial, int subsecondDigits, bool timeOnly)
{
    // A date must fall on a day from FirstDay through the whole of LastDay. A time only needs to
    // be non-negative, so durations of many days pass.
    if (!std::isfinite(serial) || (timeOnly ? serial < 0 : (serial < FirstDay || serial >= LastDay + 1)))
        return std::nullopt;
    subsecondDigits = qBound(0, subsecondDigits, 3);
    const qint64 unitsPerSecond = pow10(subsecondDigits);
    const qint64 unitsPerDay = 86400 * unitsPerSecond;
    // rounded as a whole, so 23:59:59.6 becomes the next day's 00:00:00
    const double total = std::round(serial * double(unitsPerDay));
    // Keeps the unit count below 2^53, where a double still holds every integer, and within
    // qint64.
    if (total > 9.0e15)
        return std::nullopt;
    const qint64 units = qint64(total);
    // Example: 45000.25 at second precision gives 3888021600 units. That is 45000 days with 21600
    // seconds left, so 06:00:00, and totalHours is 1080006.
    const qint64 days = units / unitsPerDay;
    qint64 rest = units % unitsPerDay;
    Parts p;
    p.subsecond = int(rest % unitsPerSecond);
    rest /= unitsPerSecond;
    p.second = int(rest % 60);
    p.minute = int(rest / 60 % 60);
    p.hour = int(rest / 3600);
    p.totalHours = days * 24 + p.hour;
    // A duration longer than LastDay days gets no calendar date, only its time fields and
    // totalHours.
    if (!timeOnly || days <= LastDay) {
        const QDate date = QDate::fromJulianDay(ZeroDay + days);
        // Rounding can still push 23:59:59.6 on the last day into year 10000, which is refused.
        if (!timeOnly && date.year() > 9999)
            return std::nullopt;
        p.year = date.year();
        p.month = date.month();
        p.day = date.day();
        p.dayOfWeek = date.dayOfWeek();
    }
    return p;
}

QString editText(double serial, bool hasDate, bool hasTime)
{
    const auto p = split(serial, 0, !hasDate);
    // split is asked for a time only when the format has no date, so a negative value also gives
    // the empty text here.
    if (!p || (!hasDate && p->totalHours >= 24))
        return {}; // a duration past a day: edited as its plain value
    const QString date = QStringLiteral("%1-%2-%3")
                             .arg(p->year, 4, 10, QLatin1Char('0'))
                             .arg(p->month, 2, 10, QLatin1Char('0'))
                             .arg(p->day, 2, 10, QLatin1Char('0'));
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(hasDate ? p->hour : p->totalHours, 2, 10, QLatin1Char('0'))
                             .arg(p->minute, 2, 10, QLatin1Char('0'))
                             .arg(p->second, 2, 10, QLatin1Char('0'));
    if (hasDate && hasTime)
        return date + QLatin1Char(' ') + time;
    return hasDate ? date : time;
}

QString isoText(double serial)
{
    const auto p = split(serial, 3);
    if (!p)
        return {};
    return QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
        .arg(p->year, 4, 10, QLatin1Char('0'))
        .arg(p->month, 2, 10, QLatin1Char('0'))
        .arg(p->day, 2, 10, QLatin1Char('0'))
        .arg(p->hour, 2, 10, QLatin1Char('0'))
        .arg(p->minute, 2, 10, QLatin1Char('0'))
        .arg(p->second, 2, 10, QLatin1Char('0'))
        .arg(p->subsecond, 3, 10, QLatin1Char('0'));
}

std::optional<double> parse(const QString& text)
{
    // The separator is captured once and required again by \2, so "2026-03/17" is refused. The
    // year form needs 年 and 月, while 日 is optional. A blank text matches with nothing captured.
    static const QRegularExpression form(
        QStringLiteral("^\\s*(?:(\\d{4})(?:([-/.])(\\d{1,2})\\2(\\d{1,2})|年(\\d{1,2})月(\\d{1,2})日?))?"
                       "\\s*(?:(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    const bool hasDate = m.hasMatch() && !m.captured(1).isEmpty();
    const bool hasTime = m.hasMatch() && !m.captured(7).isEmpty();
    if (!hasDate && !hasTime)
        return std::nullopt;
    double serial = 0;
    if (hasDate) {
        const bool dashed = !m.captured(3).isEmpty();
        // Month and day come from groups 3 and 4 in the separator form and from 5 and 6 in the 年
        // form. QDate rejects impossible days such as February 30.
        const QDate date(m.captured(1).toInt(), (dashed ? m.captured(3) : m.captured(5)).toInt(),
            (dashed ? m.captured(4) : m.captured(6)).toInt());
        if (!date.isValid())
            return std::nullopt;
        serial = double(date.toJulianDay() - ZeroDay);
        // Days before 1900-01-01 and after 9999-12-31 are refused.
        if (serial < FirstDay || serial > LastDay)
            return std::nullopt;
    }
    if (hasTime) {
        const int h = m.captured(7).toInt(), min = m.captured(8).toInt(), s = m.captured(9).toInt();
        if (h > 23 || min > 59 || s > 59)
            return std::nullopt;
        // A time alone gives a fraction below 1: "8:30" gives 30600 / 86400.
        serial += (h * 3600 + min * 60 + s) / 86400.0;
    }
    return serial;
}

} // namespace DateSerial
