/*
 * Turns cells into tab-separated text fields and back. encodeCell tags a number with 'n' followed
 * by its digits, and a text with 's' followed by its UTF-8 with backslash, tab, newline and
 * carriage return escaped, so no field can hold a raw tab; an empty cell becomes an empty field.
 * splitFields cuts a line at raw tabs and undoes the escapes, and decodeCell then reads each field
 * back.
 */
#include "platform/OfficeWire.h"

#include <charconv>
#include <cmath>

namespace OfficeWire {

QByteArray escape(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (char c : field) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

QList<QByteArray> splitFields(const QByteArray& line)
{
    // The list starts with one empty field, so an empty line gives one empty field and "a\tb\t"
    // gives three: "a", "b" and "".
    QList<QByteArray> fields(1);
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.append(QByteArray());
        } else if (c == '\\' && i + 1 < line.size()) {
            const char e = line[++i];
            fields.last() += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
        } else {
            fields.last() += c;
        }
    }
    return fields;
}

QByteArray encodeCell(const CellValue& cell)
{
    switch (cell.kind()) {
    case CellValue::Kind::Empty:
        return {};
    case CellValue::Kind::Number: {
        char buf[64];
        // Without a format, to_chars writes the shortest text that reads back to the same double,
        // so 0.1 becomes the field "n0.1".
        const auto res = std::to_chars(buf, buf + sizeof buf, cell.toNumber());
        return 'n' + QByteArray(buf, int(res.ptr - buf));
    }
    case CellValue::Kind::Text:
        return 's' + escape(cell.toText().toUtf8());
    }
    return {};
}

bool decodeCell(const QByteArray& field, CellValue& cell)
{
    // The cell is reset first, so a refused field leaves it empty.
    cell = CellValue();
    if (field.isEmpty())
        return true;
    if (field[0] == 's') {
        cell = CellValue::text(QString::fromUtf8(field.constData() + 1, field.size() - 1));
        return true;
    }
    if (field[0] == 'n') {
        double d = 0;
        const char* end = field.constData() + field.size();
        const auto res = std::from_chars(field.constData() + 1, end, d);
        // The number must fill the whole rest of the field: "n12x", a lone "n", "ninf" and "nnan"
        // are all refused.
        if (res.ec != std::errc() || res.ptr != end || !std::isfinite(d))
            return false;
        cell = CellValue::number(d);
        return true;
    }
    return false;
}

} // namespace OfficeWire
