/*
 * Builds cell values and turns them into text. Typed input goes through fromInput: in a date or
 * time format it first tries DateSerial::parse, and otherwise it reads a C-locale number or keeps
 * the text. shownText hands non-General values to NumberFormats. editText checks its own result
 * against fromInput in the same format.
 */
#include "platform/grid/CellValue.h"

#include "platform/grid/DateSerial.h"
#include "platform/grid/NumberFormats.h"

#include <QLocale>
#include <cmath>

CellValue CellValue::number(double value)
{
    CellValue v;
    v.m_kind = Kind::Number;
    v.m_number = value;
    return v;
}

CellValue CellValue::text(const QString& value)
{
    // The empty text gives the empty value, so a Text value always holds at least one character.
    if (value.isEmpty())
        return {};
    CellValue v;
    v.m_kind = Kind::Text;
    v.m_text = value;
    return v;
}

CellValue CellValue::fromInput(const QString& typed)
{
    // This is checked before trimming, so "' 12" becomes the text " 12" with its space.
    if (typed.startsWith(QLatin1Char('\'')))
        return text(typed.mid(1));
    const QString trimmed = typed.trimmed();
    // Whitespace alone stays a text of those spaces; only "" empties the cell.
    if (trimmed.isEmpty())
        return text(typed);
    bool ok = false;
    const double d = QLocale::c().toDouble(trimmed, &ok);
    // The C locale makes "1.5" a number and "1,5" a text on any system; a result that is not
    // finite stays text.
    if (ok && std::isfinite(d))
        return number(d);
    return text(typed);
}

CellValue CellValue::fromInput(const QString& typed, quint32 format)
{
    CellValue v;
    // A failed parse leaves v empty, so the plain reading below decides; "abc" in a date column
    // stays text.
    if (format != NumberFormats::General && !typed.startsWith(QLatin1Char('\''))
        && NumberFormats::at(format).isDateTime()) {
        if (const auto serial = DateSerial::parse(typed))
            v = number(*serial);
    }
    if (v.isEmpty())
        v = fromInput(typed);
    return v.withFormat(format);
}

CellValue CellValue::withFormat(quint32 format) const
{
    CellValue v = *this;
    v.m_format = isEmpty() ? NumberFormats::General : format;
    return v;
}

QString CellValue::shownText() const
{
    if (m_format == NumberFormats::General || isEmpty())
        return toText();
    return NumberFormats::at(m_format).render(*this);
}

QString CellValue::editText() const
{
    if (isNumber() && m_format != NumberFormats::General) {
        const NumberFormat& f = NumberFormats::at(m_format);
        if (f.isDateTime()) {
            const QString date = DateSerial::editText(m_number, f.hasDate(), f.hasTime());
            if (!date.isEmpty())
                return date;
        }
    }
    const QString text = toText();
    // The text is read again as it would be committed. A text "42", or "2026-03-17" in a date
    // column, would come back as a number, so it gets an apostrophe, which fromInput strips again.
    if (isText() && fromInput(text, m_format) != *this)
        return QLatin1Char('\'') + text;
    return text;
}

QString CellValue::toText() const
{
    switch (m_kind) {
    case Kind::Empty:
        return {};
    case Kind::Number:
        return plainDecimal(m_number);
    case Kind::Text:
        return m_text;
    }
    return {};
}

QString CellValue::plainDecimal(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    // Integers under 1e15 print with neither decimals nor exponent: 3.0 gives "3".
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return QString::number(static_cast<qint64>(value));
    // 15 significant digits, as a spreadsheet shows a double, without an exponent where it fits
    QString s = QString::number(value, 'g', 15);
    if (!s.contains(QLatin1Char('e')))
        return s;
    // This is reached only when 'g' chose an exponent. 1e-7 gives "0.000000100000000" here and
    // "0.0000001" after trimming; 1e20 ends as "100000000000000000000".
    s = QString::number(value, 'f', 15);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

bool CellValue::operator==(const CellValue& other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::Empty:
        return true;
    case Kind::Number:
        return m_number == other.m_number;
    case Kind::Text:
        return m_text == other.m_text;
    }
    return false;
}
