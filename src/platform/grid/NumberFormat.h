#pragma once

#include <QString>
#include <QVector>

class CellValue;

// A number format code as spreadsheet applications write it ("YYYY-MM-DD", "0.00%",
// "#,##0.00", "@", "General", up to four sections), read once and then used to show values.
// The codes a catalogue uses are rendered: dates and times with literal text, fixed
// decimals, thousands separators, percent, scientific. A code it cannot render (conditions,
// native numerals, fractions, stray letters) shows the plain value.
class NumberFormat
{
public:
    NumberFormat() = default; // General
    static NumberFormat parse(const QString& code);

    QString code() const { return m_code; }
    bool isGeneral() const { return m_general; }
    bool isRenderable() const { return m_renderable; }
    // The first section shows dates or times: such a cell is edited and exported as a date.
    bool hasDate() const;
    bool hasTime() const;
    bool isDateTime() const { return hasDate() || hasTime(); }

    // What the cell shows: the plain decimal value where the code does not fit the value.
    QString render(const CellValue& value) const;

private:
    struct Token
    {
        enum Type {
            Literal,
            Year,
            Month,
            Day,
            DayName,
            Hour,
            Minute,
            Second,
            SubSecond,
            AmPm,
            ElapsedHours,
            ElapsedMinutes,
            ElapsedSeconds,
            Digits,
            GeneralNumber,
            TextValue
        } type
            = Literal;
        int width = 0;
        QString text;
    };
    struct Section
    {
        QVector<Token> tokens;
        bool date = false, time = false, digits = false, general = false, text = false;
        bool ampm = false, grouping = false, decimalPoint = false, scientific = false, exponentPlus = false;
        int integerZeros = 0, decimals = 0, decimalZeros = 0, percent = 0, thousandScale = 0;
        int exponentDigits = 0, subsecondDigits = 0;
        QString am = QStringLiteral("AM"), pm = QStringLiteral("PM");
    };

    static bool parseSection(const QString& text, Section& section);
    QString renderSection(const Section& section, double value, bool withSign) const;
    static QString renderDigits(const Section& section, double value);
    static QString renderDateTime(const Section& section, double value, bool& ok);

    QString m_code;
    QVector<Section> m_sections;
    bool m_general = true;
    bool m_renderable = true;
};
