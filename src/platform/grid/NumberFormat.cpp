/*
 * Parses spreadsheet number-format codes and renders cell values through them. parse splits a code
 * into semicolon sections and turns each into a Section of tokens plus flags: digit counts,
 * scaling, and date and time parts. A section it cannot handle leaves the whole format
 * unrenderable, and render then shows the plain value. render picks a section by the value's kind
 * and sign. renderSection then builds the text either through renderDigits, which rounds with
 * fixedText, or through renderDateTime, which takes the serial's Parts from DateSerial.
 */
#include "platform/grid/NumberFormat.h"

#include "platform/grid/CellValue.h"
#include "platform/grid/DateSerial.h"

#include <QLocale>
#include <cmath>

namespace {

bool isPlaceholder(QChar c)
{
    return c == u'0' || c == u'#' || c == u'?';
}

bool startsWithAt(const QString& text, int i, QLatin1StringView word)
{
    return QStringView(text).mid(i).startsWith(word, Qt::CaseInsensitive);
}

// Sections are split at semicolons outside quotes, escapes and brackets.
QStringList splitSections(const QString& code)
{
    // The list starts with one empty section, so an empty code or a code without ';' yields
    // exactly one section.
    QStringList sections(QString {});
    bool quoted = false, bracket = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        // An escaped character is copied with its backslash and skipped, so "\;" never splits.
        if (!quoted && !bracket && c == u'\\' && i + 1 < code.size()) {
            sections.last() += c;
            sections.last() += code[++i];
            continue;
        }
        if (c == u'"' && !bracket)
            quoted = !quoted;
        else if (c == u'[' && !quoted)
            bracket = true;
        else if (c == u']' && !quoted)
            bracket = false;
        else if (c == u';' && !quoted && !bracket) {
            sections.append(QString {});
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

// Chinese locales show AM/PM in Chinese.
bool isChineseLocale(const QString& locale)
{
    const QString l = locale.toLower();
    return l.endsWith(QLatin1String("804")) || l.endsWith(QLatin1String("404"))
        || l.endsWith(QLatin1String("c04")) || l.endsWith(QLatin1String("1004"))
        || l.endsWith(QLatin1String("1404")) || l.startsWith(QLatin1String("zh"));
}

// The value with the given number of decimals, rounded as spreadsheets do: first to the 15
// significant digits a double holds, then halves away from zero (1.005 -> "1.01").
QString fixedText(double x, int decimals)
{
    if (x == 0)
        return decimals > 0 ? QStringLiteral("0.") + QString(decimals, u'0') : QStringLiteral("0");
    // Example for 1.005 with 2 decimals: the 15 digits are "100500000000000" and integerDigits is
    // 1, so keep is 3. digits[3] is '5', so the kept "100" rounds up to "101", giving "1.01".
    const QString e = QString::number(x, 'e', 14); // "d.dddddddddddddde+XX"
    QByteArray digits = (e.left(1) + e.mid(2, 14)).toLatin1();
    int integerDigits = e.mid(e.indexOf(u'e') + 1).toInt() + 1;
    const int keep = integerDigits + decimals;
    // A value smaller than the last kept decimal rounds to nothing: 0.0004 with 2 decimals has
    // keep -1 and gives "0.00".
    if (keep < 0)
        digits.clear();
    else if (keep < digits.size()) {
        const bool up = digits[keep] >= '5';
        digits.truncate(keep);
        // The carry runs left through nines, and at i = -1 a new leading 1 is added. So 9.996 with
        // 2 decimals becomes "1000" and then "10.00", and 0.006 (keep 0) becomes "0.01".
        for (int i = keep - 1; up && i >= -1; --i) {
            if (i < 0) {
                digits.prepend('1');
                ++integerDigits;
                break;
            }
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
        }
    }
    // place the digits around the decimal point
    QString integer, fraction;
    for (int i = 0; i < integerDigits; ++i)
        integer += QLatin1Char(i < digits.size() ? digits[i] : '0');
    // Positions before the first digit (negative i) or past the last one are zeros.
    for (int i = integerDigits; i < integerDigits + decimals; ++i)
        fraction += QLatin1Char(i >= 0 && i < digits.size() ? digits[i] : '0');
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    return decimals > 0 ? integer + u'.' + fraction : integer;
}

QString padded(qint64 value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

NumberFormat NumberFormat::parse(const QString& code)
{
    NumberFormat f;
    f.m_code = code;
    const QString trimmed = code.trimmed();
    // Blank, General and Standard leave the format general with no sections.
    if (trimmed.isEmpty() || trimmed.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0
        || trimmed.compare(QLatin1String("Standard"), Qt::CaseInsensitive) == 0)
        return f;
    f.m_general = false;
    for (const QString& text : splitSections(code)) {
        Section s;
        // One failed section discards all sections, so render falls back to the plain value for
        // every kind of value.
        if (!parseSection(text, s)) {
            f.m_renderable = false;
            f.m_sections.clear();
            return f;
        }
        f.m_sections.append(s);
    }
    return f;
}

bool NumberFormat::parseSection(const QString& t, Section& s)
{
    // Adjacent literal pieces are merged into one token.
    auto literal = [&s](const QString& text) {
        if (!s.tokens.isEmpty() && s.tokens.last().type == Token::Literal)
            s.tokens.last().text += text;
        else
            s.tokens.append({ Token::Literal, 0, text });
    };
    auto add = [&s](Token::Type type, int width) { s.tokens.append({ type, width, {} }); };
    enum { None, Integer, Decimal, Exponent } phase = None;
    bool literalInsideDigits = false, splitDigits = false;
    // Only the first placeholder adds a Digits token; renderDigits renders all of a section's
    // placeholders as that one token. A placeholder that comes after text has interrupted the
    // digits, as in "000-0000", makes the section fail.
    auto placeholder = [&] {
        if (!s.digits) {
            s.digits = true;
            add(Token::Digits, 0);
        } else if (literalInsideDigits) {
            splitDigits = true; // placeholders on both sides of a text: not rendered
        }
    };
    auto lastTimeToken = [&s]() {
        for (int k = s.tokens.size() - 1; k >= 0; --k)
            if (s.tokens[k].type != Token::Literal)
                return s.tokens[k].type;
        return Token::Literal;
    };

    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        const QChar lower = c.toLower();
        // Consumes a run of the same letter in any case and leaves i on its last character, so
        // "yyyy" gives n = 4.
        auto run = [&](QChar letter) {
            int n = 1;
            while (i + n < t.size() && t[i + n].toLower() == letter)
                ++n;
            i += n - 1;
            return n;
        };
        // Once digits have begun, any character counts as text among the digits except a
        // placeholder, ",", ".", "%", or an exponent marker after integer or decimal digits.
        if (phase != None && !isPlaceholder(c) && c != u',' && c != u'.' && c != u'%'
            && !(phase == Integer || phase == Decimal
                    ? (lower == u'e' && i + 1 < t.size() && (t[i + 1] == u'+' || t[i + 1] == u'-'))
                    : false))
            literalInsideDigits = true;
        if (c == u'"') {
            const int end = t.indexOf(u'"', i + 1);
            // An unclosed quote takes the rest of the section as text.
            literal(t.mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? t.size() : end;
        } else if (c == u'\\') {
            if (i + 1 < t.size())
                literal(QString(t[++i]));
        } else if (c == u'_') {
            // The character after "_" is skipped and one space is shown in its place.
            ++i;
            literal(QStringLiteral(" "));
        } else if (c == u'*') {
            ++i; // a fill character: the grid does not repeat it
        } else if (c == u'[') {
            const int end = t.indexOf(u']', i + 1);
            if (end < 0)
                return false;
            const QString inner = t.mid(i + 1, end - i - 1);
            i = end;
            const QString lowerInner = inner.toLower();
            // A "[$symbol-locale]" block shows its symbol; the locale part only switches AM/PM to
            // the Chinese words.
            if (inner.startsWith(u'$')) {
                const int dash = inner.indexOf(u'-');
                const QString symbol = inner.mid(1, dash < 0 ? -1 : dash - 1);
                if (!symbol.isEmpty())
                    literal(symbol);
                if (dash >= 0 && isChineseLocale(inner.mid(dash + 1))) {
                    s.am = QStringLiteral("上午");
                    s.pm = QStringLiteral("下午");
                }
            } else if (!inner.isEmpty()
                && inner.count(inner[0].toLower()) + inner.count(inner[0].toUpper()) == inner.size()
                && QStringLiteral("hms").contains(lowerInner[0])) {
                // A block made of one letter h, m or s, repeated in any case, such as "[h]" or
                // "[mm]", is an elapsed time whose width is the block's length.
                add(lowerInner[0] == u'h'       ? Token::ElapsedHours
                        : lowerInner[0] == u'm' ? Token::ElapsedMinutes
                                                : Token::ElapsedSeconds,
                    int(inner.size()));
                s.time = true;
            } else if (inner.startsWith(u'<') || inner.startsWith(u'>') || inner.startsWith(u'=')
                || lowerInner.startsWith(QLatin1String("dbnum"))
                || lowerInner.startsWith(QLatin1String("natnum"))) {
                return false; // conditions and native numerals
            }
            // anything else is a colour or a calendar note: nothing to show
        } else if (isPlaceholder(c)) {
            placeholder();
            if (phase == None)
                phase = Integer;
            // integerZeros counts only '0' before the point. decimals counts every placeholder
            // after it, and decimalZeros counts its '0's, so "#,##0.0#" gives 1, 2 and 1.
            if (phase == Integer && c == u'0')
                ++s.integerZeros;
            else if (phase == Decimal) {
                ++s.decimals;
                if (c == u'0')
                    ++s.decimalZeros;
            } else if (phase == Exponent)
                ++s.exponentDigits;
        } else if (c == u'.' && lastTimeToken() == Token::Second && i + 1 < t.size() && t[i + 1] == u'0') {
            // After seconds, ".000" becomes three digits of fractional seconds, and split is later
            // asked for that precision.
            int n = 0;
            while (i + 1 < t.size() && t[i + 1] == u'0') {
                ++n;
                ++i;
            }
            add(Token::SubSecond, n);
            s.subsecondDigits = std::max(s.subsecondDigits, n);
        } else if (c == u'.'
            && (phase == Integer || (phase == None && i + 1 < t.size() && isPlaceholder(t[i + 1])))) {
            // A point after integer digits, or a leading point before a placeholder as in ".00",
            // starts the decimals; any other point falls through to a literal.
            placeholder();
            phase = Decimal;
            s.decimalPoint = true;
        } else if (c == u',' && phase == Integer) {
            // A comma before a placeholder turns on grouping. Each other comma in the integer part
            // divides by 1000, so "0," shows thousands.
            if (i + 1 < t.size() && isPlaceholder(t[i + 1]))
                s.grouping = true;
            else
                ++s.thousandScale;
        } else if (c == u'%') {
            // Each "%" multiplies the value by 100 and is also shown.
            ++s.percent;
            literal(QStringLiteral("%"));
        } else if (c == u'@') {
            add(Token::TextValue, 0);
            s.text = true;
        } else if (lower == u'e' && (phase == Integer || phase == Decimal) && i + 1 < t.size()
            && (t[i + 1] == u'+' || t[i + 1] == u'-')) {
            // The exponent sign is consumed with the E; with "E-" a sign shows only for negative
            // exponents.
            s.scientific = true;
            s.exponentPlus = t[i + 1] == u'+';
            ++i;
            phase = Exponent;
        } else if (startsWithAt(t, i, QLatin1StringView("am/pm"))) {
            add(Token::AmPm, 0);
            s.ampm = s.time = true;
            i += 4;
        } else if (startsWithAt(t, i, QLatin1StringView("a/p"))) {
            add(Token::AmPm, 0);
            s.ampm = s.time = true;
            s.am = QStringLiteral("A");
            s.pm = QStringLiteral("P");
            i += 2;
        } else if (QStringView(t).mid(i).startsWith(u"上午/下午")) {
            add(Token::AmPm, 0);
            s.ampm = s.time = true;
            s.am = QStringLiteral("上午");
            s.pm = QStringLiteral("下午");
            i += 4;
        } else if (startsWithAt(t, i, QLatin1StringView("general"))) {
            add(Token::GeneralNumber, 0);
            s.general = true;
            i += 6;
        } else if (c.unicode() < 0x80 && c.isLetter()) {
            // ASCII letters outside the cases below, such as "x", make the section fail. Non-ASCII
            // characters other than the Chinese AM/PM pair are literals.
            const char16_t l = lower.unicode();
            const int n = run(lower);
            switch (l) {
            case u'y':
            case u'e':
                add(Token::Year, n);
                s.date = true;
                break;
            case u'm':
                add(Token::Month, n);
                s.date = true; // a minute, when an hour or a second stands beside it
                break;
            case u'd':
                // Three or more d's are a weekday name; widths up to 3 render it short, longer
                // ones long.
                add(n >= 3 ? Token::DayName : Token::Day, n);
                s.date = true;
                break;
            case u'n':
                // "n" and "nn" give a short weekday name, "nnn" and longer a long one.
                add(Token::DayName, n >= 3 ? 4 : 3);
                s.date = true;
                break;
            case u'a':
                // One or two a's are refused, since the "a/p" and "am/pm" forms were tried above.
                // "aaa" and longer give Chinese weekday names, marked by the token text "zh".
                if (n < 3)
                    return false;
                add(Token::DayName, n);
                s.tokens.last().text = QStringLiteral("zh");
                s.date = true;
                break;
            case u'h':
                add(Token::Hour, n);
                s.time = true;
                break;
            case u's':
                add(Token::Second, n);
                s.time = true;
                break;
            default:
                return false;
            }
        } else {
            literal(QString(c));
        }
    }

    // "m" and "mm" next to an hour or a second are minutes
    for (int k = 0; k < s.tokens.size(); ++k) {
        Token& tok = s.tokens[k];
        if (tok.type != Token::Month || tok.width > 2)
            continue;
        Token::Type before = Token::Literal, after = Token::Literal;
        for (int b = k - 1; b >= 0 && before == Token::Literal; --b)
            before = s.tokens[b].type;
        for (int a = k + 1; a < s.tokens.size() && after == Token::Literal; ++a)
            after = s.tokens[a].type;
        // Literals between tokens are skipped. In "h:mm" and "mm:ss" the m's become minutes, while
        // in "yyyy-mm-dd" they stay months, and "mmm" or longer is always a month.
        if (before == Token::Hour || before == Token::ElapsedHours || after == Token::Second
            || after == Token::ElapsedSeconds) {
            tok.type = Token::Minute;
            s.time = true;
        }
    }
    // The date flag is recomputed because every m set it above, so "h:mm" ends up a time-only
    // section.
    s.date = false;
    for (const Token& tok : s.tokens)
        if (tok.type == Token::Year || tok.type == Token::Month || tok.type == Token::Day
            || tok.type == Token::DayName)
            s.date = true;
    if (splitDigits)
        return false;
    // Digits or "General" may not share a section with date or time parts, nor with each other.
    if ((s.date || s.time) && (s.digits || s.general))
        return false;
    if (s.digits && s.general)
        return false;
    return true;
}

bool NumberFormat::hasDate() const
{
    // Only the first section counts.
    return !m_general && m_renderable && !m_sections.isEmpty() && m_sections[0].date;
}

bool NumberFormat::hasTime() const
{
    return !m_general && m_renderable && !m_sections.isEmpty() && m_sections[0].time;
}

QString NumberFormat::render(const CellValue& value) const
{
    if (value.isEmpty())
        return {};
    if (m_general || !m_renderable || m_sections.isEmpty())
        return value.toText();
    if (value.isText()) {
        // A text uses the fourth section when that has "@", or else the only section of a
        // one-section format with "@". So with `"Name: "@`, "abc" shows as "Name: abc"; in any
        // other case the text is shown unchanged.
        const Section* textSection = m_sections.size() >= 4 ? &m_sections[3] : nullptr;
        if (!textSection || !textSection->text)
            textSection = m_sections.size() == 1 && m_sections[0].text ? &m_sections[0] : nullptr;
        if (!textSection)
            return value.toText();
        QString out;
        for (const Token& tok : textSection->tokens)
            out += tok.type == Token::Literal  ? tok.text
                : tok.type == Token::TextValue ? value.toText()
                                               : QString();
        return out;
    }
    const double x = value.toNumber();
    const int numeric = std::min<int>(int(m_sections.size()), 3);
    const Section* s = &m_sections[0];
    double shown = x;
    bool withSign = x < 0;
    // With two or more sections a negative value uses the second, passed as its magnitude with no
    // sign, so "0;(0)" shows -5 as "(5)". With three or more sections, zero uses the third.
    if (numeric >= 2 && x < 0) {
        s = &m_sections[1];
        shown = -x;
        withSign = false;
    } else if (numeric >= 3 && x == 0) {
        s = &m_sections[2];
    }
    if (s->text && !s->digits && !s->date && !s->time)
        return value.toText(); // "@": a number keeps its plain form
    return renderSection(*s, shown, withSign);
}

QString NumberFormat::renderSection(const Section& s, double value, bool withSign) const
{
    if (s.date || s.time) {
        bool ok = true;
        const QString text = renderDateTime(s, value, ok);
        // A value outside the date or time range is shown as its plain decimal.
        return ok ? text : CellValue::plainDecimal(value);
    }
    const double magnitude = std::fabs(value);
    QString out;
    bool nonZero = false;
    for (const Token& tok : s.tokens) {
        if (tok.type == Token::Literal) {
            out += tok.text;
        } else if (tok.type == Token::Digits) {
            const QString digits = renderDigits(s, magnitude);
            // An infinite magnitude has no digits and is shown plain.
            if (digits.isEmpty() && !std::isfinite(magnitude))
                return CellValue::plainDecimal(value);
            const qsizetype exponentAt = digits.indexOf(u'E');
            // Digits after the E belong to the exponent and do not count as nonzero.
            for (QChar c : QStringView(digits).left(exponentAt < 0 ? digits.size() : exponentAt))
                nonZero |= c >= u'1' && c <= u'9';
            out += digits;
        } else if (tok.type == Token::GeneralNumber || tok.type == Token::TextValue) {
            out += CellValue::plainDecimal(magnitude);
            nonZero |= magnitude != 0;
        }
    }
    // The sign is added only when a nonzero digit shows, so -0.001 in "0.00" gives "0.00".
    if (withSign && nonZero)
        out.prepend(u'-');
    return out;
}

QString NumberFormat::renderDigits(const Section& s, double x)
{
    if (!std::isfinite(x))
        return {};
    // Percent and thousands scaling come first: 0.125 in "0.0%" becomes 12.5 and shows "12.5%".
    x *= std::pow(100.0, s.percent);
    x /= std::pow(1000.0, s.thousandScale);
    if (s.scientific) {
        int exponent = x == 0 ? 0 : int(std::floor(std::log10(x)));
        double mantissa = x == 0 ? 0 : x / std::pow(10.0, exponent);
        // When the rounded mantissa reaches 10 it is shifted: 9.99 in "0.0E+00" gives mantissa
        // 0.999 and exponent 1. That rounds to "1.0", so the result is "1.0E+01".
        if (std::round(mantissa * std::pow(10.0, s.decimals)) >= 10 * std::pow(10.0, s.decimals)) {
            mantissa /= 10;
            ++exponent;
        }
        QString m = fixedText(mantissa, s.decimals);
        // Optional decimal places ("#") drop trailing zeros down to the number of '0' places.
        if (s.decimals > s.decimalZeros)
            while (m.endsWith(u'0') && m.size() - m.indexOf(u'.') - 1 > s.decimalZeros)
                m.chop(1);
        if (m.endsWith(u'.') && !s.decimalPoint)
            m.chop(1);
        const QString sign = exponent < 0 ? QStringLiteral("-")
            : s.exponentPlus              ? QStringLiteral("+")
                                          : QString();
        return m + u'E' + sign + padded(std::abs(exponent), std::max(1, s.exponentDigits));
    }
    const QString fixed = fixedText(x, s.decimals);
    const int point = fixed.indexOf(u'.');
    QString integer = point < 0 ? fixed : fixed.left(point);
    QString fraction = point < 0 ? QString() : fixed.mid(point + 1);
    // Example: 0.5 in "#.##" is fixed as "0.50". The fraction trims to "5" and the lone "0"
    // integer is dropped, giving ".5".
    while (fraction.size() > s.decimalZeros && fraction.endsWith(u'0'))
        fraction.chop(1);
    if (integer == QLatin1String("0") && s.integerZeros == 0)
        integer.clear();
    while (integer.size() < s.integerZeros)
        integer.prepend(u'0');
    // Grouping inserts a comma every three digits from the right: "1234567" becomes "1,234,567".
    if (s.grouping)
        for (int k = integer.size() - 3; k > 0; k -= 3)
            integer.insert(k, u',');
    return s.decimalPoint ? integer + u'.' + fraction : integer;
}

QString NumberFormat::renderDateTime(const Section& s, double value, bool& ok)
{
    // A section without date parts is split as a time only, so any non-negative duration passes.
    // With date parts the value must lie within the calendar range.
    const auto p = DateSerial::split(value, s.subsecondDigits, !s.date);
    ok = p.has_value();
    if (!ok)
        return {};
    const QLocale c = QLocale::c();
    QString out;
    for (const Token& tok : s.tokens) {
        switch (tok.type) {
        case Token::Literal:
            out += tok.text;
            break;
        case Token::Year:
            out += tok.width <= 2 ? padded(p->year % 100, 2) : padded(p->year, 4);
            break;
        case Token::Month:
            // A width of 1 or 2 gives the month number, 3 the short name, 4 the long name and 5 or
            // more the narrow name, all from the C locale.
            out += tok.width <= 2 ? padded(p->month, tok.width)
                : tok.width == 3  ? c.monthName(p->month, QLocale::ShortFormat)
                : tok.width == 4  ? c.monthName(p->month, QLocale::LongFormat)
                                  : c.monthName(p->month, QLocale::NarrowFormat);
            break;
        case Token::Day:
            out += padded(p->day, tok.width);
            break;
        case Token::DayName: {
            const QLocale names = tok.text.isEmpty() ? c : QLocale(QLocale::Chinese, QLocale::China);
            out += names.dayName(p->dayOfWeek, tok.width <= 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        }
        case Token::Hour:
            // With AM/PM the hour runs 12, 1 .. 11: both 0 and 12 show as 12, and 13 shows as 1.
            out += padded(s.ampm ? (p->hour % 12 == 0 ? 12 : p->hour % 12) : p->hour, std::min(tok.width, 2));
            break;
        case Token::Minute:
            out += padded(p->minute, std::min(tok.width, 2));
            break;
        case Token::Second:
            out += padded(p->second, std::min(tok.width, 2));
            break;
        case Token::SubSecond:
            out += u'.' + padded(p->subsecond, tok.width);
            break;
        case Token::AmPm:
            out += p->hour < 12 ? s.am : s.pm;
            break;
        case Token::ElapsedHours:
            // Elapsed hours include whole days: 1.5 in "[h]:mm" gives totalHours 36 and shows
            // "36:00".
            out += padded(p->totalHours, tok.width);
            break;
        case Token::ElapsedMinutes:
            out += padded(p->totalHours * 60 + p->minute, tok.width);
            break;
        case Token::ElapsedSeconds:
            out += padded((p->totalHours * 60 + p->minute) * 60 + p->second, tok.width);
            break;
        default:
            break;
        }
    }
    return out;
}
