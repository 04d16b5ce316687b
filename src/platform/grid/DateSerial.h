#pragma once

#include <QString>
#include <optional>

// Dates and times as spreadsheets keep them: a number of days since 1899-12-30, the
// fraction of a day being the time of day.
namespace DateSerial {

struct Parts
{
    int year = 0, month = 0, day = 0, dayOfWeek = 0; // dayOfWeek 1 = Monday .. 7 = Sunday
    int hour = 0, minute = 0, second = 0;
    int subsecond = 0; // in units of 10^-subsecondDigits
    qint64 totalHours = 0; // whole hours since the serial's zero, for elapsed times
};

// The first and last day a date format shows: 1900-01-01 .. 9999-12-31.
inline constexpr double FirstDay = 2;
inline constexpr double LastDay = 2958465;

// Splits a serial, rounded to the second (or to subsecondDigits decimals of it).
// Empty when the day lies outside FirstDay..LastDay, or, with timeOnly, when the serial is negative.
std::optional<Parts> split(double serial, int subsecondDigits = 0, bool timeOnly = false);

// "2026-03-17", "08:30:00" or both, the form in which an editor shows a date cell.
QString editText(double serial, bool hasDate, bool hasTime);
// "2026-03-17T08:30:00.000", the form XML Spreadsheet files carry; empty outside FirstDay..LastDay.
QString isoText(double serial);

// Reads a typed date, time or both: 2026-03-17, 2026/3/17, 2026.3.17, 2026年3月17日,
// 8:30, 08:30:15, or a date followed by a time. Empty when the text is none of these.
std::optional<double> parse(const QString& text);

} // namespace DateSerial
